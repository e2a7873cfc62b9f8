#include "frontend/ShadowCache.h"

#include <algorithm>
#include <iterator>

namespace ht::frontend {

void ShadowCache::Init(int size) {
    valid_ = false;
    refused_ = false;
    target_.Release();
    size_ = size;
}

void ShadowCache::Release() {
    valid_ = false;
    target_.Release();
    size_ = 0;
    casters_.clear();
}

RenderTarget* ShadowCache::OwnTarget() {
    if (size_ <= 0 || refused_) return nullptr;
    if (!target_.valid() || target_.kind() != RenderTarget::Kind::Depth || target_.width() != size_)
        refused_ = !target_.CreateDepth(size_);
    return refused_ ? nullptr : &target_;
}

bool ShadowCache::Still(const void* key, std::uint64_t id, const Mat4& model, const void* mesh, int version,
                        long long frame) {
    auto [it, fresh] = casters_.try_emplace(key);
    Caster& c = it->second;
    // A caster seen for the first time (what a level starts with: its track, its scenery) stands still
    // until it moves; one that moved or changed counts as still again after kSettleFrames.
    const bool first = fresh || c.id != id;
    if (first || c.model != model || c.mesh != mesh || c.version != version) {
        c.id = id;
        c.model = model;
        c.mesh = mesh;
        c.version = version;
        c.since = first ? frame - kSettleFrames : frame;
    }
    c.seen = frame;
    return frame - c.since >= kSettleFrames;
}

void ShadowCache::Forget(long long before) {
    for (auto it = casters_.begin(); it != casters_.end();)
        it = it->second.seen < before ? casters_.erase(it) : std::next(it);
}

float ShadowCache::Room(const ShadowFit& wanted) {
    const float step = seen_ ? glm::length(wanted.center - lastCenter_) : 0.f;
    lastCenter_ = wanted.center;
    seen_ = true;
    // A speed-up counts at once, a slow-down over a few dozen frames.
    motion_ = step > wanted.radius ? 0.f : std::max(step, motion_ * 0.95f);
    room_ = std::clamp(motion_ * kRoomFrames, wanted.radius / 6, std::max(wanted.radius / 2, 0.f));
    return room_;
}

bool ShadowCache::Covering(const ShadowFit& wanted) const {
    return valid_ && fit_.Covers(wanted) && fit_.radius <= 1.2f * (wanted.radius + room_);
}

bool ShadowCache::Serves(const ShadowFit& wanted, std::uint64_t stillSignature, bool own) const {
    return ready() && signature_ == stillSignature && own_ == own && Covering(wanted);
}

void ShadowCache::Kept(const ShadowFit& fit, std::uint64_t stillSignature, bool own) {
    fit_ = fit;
    signature_ = stillSignature;
    own_ = own;
    valid_ = true;
}

}  // namespace ht::frontend
