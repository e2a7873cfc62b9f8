#pragma once
// The shadow of what stands still, drawn once and kept: the track, the scenery and anything parked. Where
// something moves in view, the still casters are kept in a map of their own, copied into the shadow map
// each frame, and only what moves is drawn over the copy; with nothing moving in view (a garage) they are
// kept in the shadow map itself. The kept shadow is drawn again when something in it moves, or when the
// view leaves the part of the world it covers (its fit has room round the view, more for a faster view, so
// a moving camera needs a new one only every few dozen frames). A moving view's next kept shadow is drawn
// ahead, round where the view is going, a share of its casters a frame: when it is done it takes the kept
// one's place, and no frame draws the whole map but the one after a jump (a cut, a respawn).

#include "engine/core/Math.h"
#include "frontend/RenderTarget.h"
#include "frontend/Shadows.h"

#include <cstdint>
#include <unordered_map>

namespace ht::frontend {

class ShadowCache {
  public:
    // Frames a caster that moved or changed must keep its place and mesh before it counts as still again.
    static constexpr long long kSettleFrames = 30;

    // Maps of `size` texels a side; the cache's own map is made on first need (OwnTarget).
    void Init(int size);
    void Release();
    bool ready() const { return size_ > 0; }
    // The map that keeps the still casters while moving ones are drawn over a copy of it; null when the
    // driver refuses it.
    RenderTarget* OwnTarget();

    // Called for each caster every gathered frame: true from the first frame it is seen until it moves or
    // changes, then again once it has stood still for kSettleFrames. `key` names the caster (its
    // renderer), `id` tells a new one at a reused address from the old one.
    bool Still(const void* key, std::uint64_t id, const Mat4& model, const void* mesh, int version,
               long long frame);
    // Forgets casters not seen since `frame`.
    void Forget(long long before);

    // The room round the view that a new kept fit gets, from this frame's `wanted` fit: about kRoomFrames
    // frames of how fast the view's sphere has been moving (turning moves it as much as driving does),
    // from a sixth of its radius to half of it, so that a fast camera (a level's intro flight) does not need
    // the map drawn again every few frames. A jump of more than its radius (a respawn, a cut) is no motion.
    static constexpr float kRoomFrames = 24;
    float Room(const ShadowFit& wanted);
    // Whether the kept fit still covers the view that wants `wanted`, and is not much coarser than a new
    // one would be now (one made for a fast flight is drawn again, sharper, once the view slows down).
    bool Covering(const ShadowFit& wanted) const;
    // Whether the kept shadow serves that view while the still casters hash to `stillSignature`, kept in
    // the cache's own map (`own`) or in the shadow map itself. When not, the caller draws it again for a
    // fit and calls Kept.
    bool Serves(const ShadowFit& wanted, std::uint64_t stillSignature, bool own) const;
    void Kept(const ShadowFit& fit, std::uint64_t stillSignature, bool own);
    const ShadowFit& fit() const { return fit_; }
    void Invalidate() {
        valid_ = false;
        DropAhead();
    }

    // The map drawn ahead, in kAheadShares shares of its casters' triangles, one a frame. Made on first
    // need; null when the driver refuses it.
    static constexpr int kAheadShares = 4;
    static constexpr float kAheadSpeedFrames = 60;
    RenderTarget* AheadTarget();
    // Whether one should be started now, for a view fast enough to cross its room in kAheadSpeedFrames: the
    // kept fit serves `wanted` but, at the view's recent heading, not for as many frames as drawing one ahead
    // takes (two to spare), or it is getting coarse for the view (a view slowing down: it is drawn again,
    // sharper, at 1.2 times the radius wanted).
    bool RunningOut(const ShadowFit& wanted) const;
    // The view's recent motion, metres a frame (none after a jump).
    Vec3 heading() const { return heading_; }
    // The room the last Room call gave.
    float room() const { return room_; }
    void StartAhead(const ShadowFit& fit, std::uint64_t stillSignature);
    bool aheadStarted() const { return aheadStarted_; }
    const ShadowFit& aheadFit() const { return ahead_; }
    // Shares drawn so far; AheadDrew after drawing the next.
    int aheadDrawn() const { return aheadShares_; }
    void AheadDrew() { ++aheadShares_; }
    // Every share drawn, for the still casters that hash to `stillSignature`, under the light of `wanted`,
    // and its fit covers `wanted`: it can take the kept one's place (TakeAhead, after swapping the maps).
    bool AheadServes(const ShadowFit& wanted, std::uint64_t stillSignature) const;
    // The ahead map is now the kept one, in the cache's own map (`own`) or in the shadow map.
    void TakeAhead(bool own);
    // Drops the one under way when what stands still changed, the sun moved, or, drawn, it does not serve
    // the view (which went elsewhere than where it was heading).
    void CheckAhead(const ShadowFit& wanted, std::uint64_t stillSignature);
    void DropAhead() {
        aheadStarted_ = false;
        aheadShares_ = 0;
    }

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
    RenderTarget aheadTarget_;
    bool aheadRefused_ = false;
    bool aheadStarted_ = false;
    int aheadShares_ = 0;
    ShadowFit ahead_;
    std::uint64_t aheadSignature_ = 0;
    int size_ = 0;
    bool refused_ = false;  // the driver would not make the map
    bool own_ = false;
    std::unordered_map<const void*, Caster> casters_;
    ShadowFit fit_;
    std::uint64_t signature_ = 0;
    bool valid_ = false;
    Vec3 lastCenter_{0.f};
    bool seen_ = false;
    float motion_ = 0;  // metres a frame, the recent fastest, fading
    Vec3 heading_{0.f};
    float room_ = 0;
};

}  // namespace ht::frontend
