#pragma once
// The shadow of what stands still, drawn once and kept: the track, the scenery and anything parked. Each
// frame the kept depth is copied into the shadow map and only what moves is drawn over it. The kept map
// is drawn again when something in it moves, or when the view leaves the part of the world it covers (its
// fit has a margin round the view, so a moving camera needs a new one only every few metres).

#include "engine/core/Math.h"
#include "frontend/RenderTarget.h"
#include "frontend/Shadows.h"

#include <cstdint>
#include <unordered_map>

namespace ht::frontend {

class ShadowCache {
  public:
    // Frames a caster must keep its place and mesh before it counts as still.
    static constexpr long long kSettleFrames = 30;

    bool Init(int size);
    void Release();
    bool ready() const { return target_.valid() && target_.kind() == RenderTarget::Kind::Depth; }
    RenderTarget& target() { return target_; }

    // Called for each caster every gathered frame: true once it has stood still for kSettleFrames.
    // `key` names the caster (its renderer), `id` tells a new one at a reused address from the old one.
    bool Still(const void* key, std::uint64_t id, const Mat4& model, const void* mesh, int version,
               long long frame);
    // Forgets casters not seen since `frame`.
    void Forget(long long before);

    // Whether the kept map can serve a view that wants `wanted` while its still casters hash to
    // `stillSignature`. When not, the caller draws them again for `fit` and calls Kept.
    bool Serves(const ShadowFit& wanted, std::uint64_t stillSignature) const;
    void Kept(const ShadowFit& fit, std::uint64_t stillSignature);
    const ShadowFit& fit() const { return fit_; }
    void Invalidate() { valid_ = false; }

  private:
    struct Caster {
        std::uint64_t id = 0;
        Mat4 model{1.f};
        const void* mesh = nullptr;
        int version = 0;
        long long since = 0;
        long long seen = 0;
    };
    RenderTarget target_;
    std::unordered_map<const void*, Caster> casters_;
    ShadowFit fit_;
    std::uint64_t signature_ = 0;
    bool valid_ = false;
};

}  // namespace ht::frontend
