#include "frontend/ShadowCache.h"

#include <algorithm>
#include <iterator>

namespace ht::frontend {

void ShadowCache::Init(int size) {
    valid_ = false;
    refused_ = false;
    target_.Release();
    aheadRefused_ = false;
    aheadTarget_.Release();
    DropAhead();
    size_ = size;
}

void ShadowCache::Release() {
    valid_ = false;
    target_.Release();
    aheadTarget_.Release();
    DropAhead();
    size_ = 0;
    casters_.clear();
}

RenderTarget* ShadowCache::OwnTarget() {
    if (size_ <= 0 || refused_) return nullptr;
    if (!target_.valid() || target_.kind() != RenderTarget::Kind::Depth || target_.width() != size_)
        refused_ = !target_.CreateDepth(size_);
    return refused_ ? nullptr : &target_;
}

RenderTarget* ShadowCache::AheadTarget() {
    if (size_ <= 0 || aheadRefused_) return nullptr;
    if (!aheadTarget_.valid() || aheadTarget_.kind() != RenderTarget::Kind::Depth ||
        aheadTarget_.width() != size_) {
        aheadRefused_ = !aheadTarget_.CreateDepth(size_);
        // A view that moves (a level's intro, a drive) soon has something moving in it too: the map of the
        // cache's own is made now, in a frame with room for it, rather than the frame a car sets off.
        if (!aheadRefused_) OwnTarget();
    }
    return aheadRefused_ ? nullptr : &aheadTarget_;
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
    const Vec3 moved = seen_ ? wanted.center - lastCenter_ : Vec3(0.f);
    const float step = glm::length(moved);
    lastCenter_ = wanted.center;
    seen_ = true;
    // A speed-up counts at once, a slow-down over a few dozen frames.
    const bool jump = step > wanted.radius;
    motion_ = jump ? 0.f : std::max(step, motion_ * 0.95f);
    heading_ = jump ? Vec3(0.f) : glm::mix(heading_, moved, 0.5f);
    room_ = std::clamp(motion_ * kRoomFrames, wanted.radius / 6, std::max(wanted.radius / 2, 0.f));
    return room_;
}

bool ShadowCache::Covering(const ShadowFit& wanted) const {
    return valid_ && fit_.Covers(wanted) && fit_.radius <= 1.2f * (wanted.radius + room_);
}

bool ShadowCache::Serves(const ShadowFit& wanted, std::uint64_t stillSignature, bool own) const {
    return ready() && signature_ == stillSignature && own_ == own && Covering(wanted);
}

bool ShadowCache::RunningOut(const ShadowFit& wanted) const {
    // Only for a view that outruns its room within a second or so (a drive, an intro's flight): a slow one
    // (a menu's camera drifting round a car) draws a new fit whole every few seconds, without the maps.
    if (!valid_ || !Covering(wanted) || motion_ * kAheadSpeedFrames < room_) return false;
    ShadowFit later = wanted;
    later.center += heading_ * static_cast<float>(kAheadShares + 2);
    return !fit_.Covers(later) || fit_.radius > 1.1f * (wanted.radius + room_);
}

void ShadowCache::StartAhead(const ShadowFit& fit, std::uint64_t stillSignature) {
    ahead_ = fit;
    aheadSignature_ = stillSignature;
    aheadShares_ = 0;
    aheadStarted_ = true;
}

bool ShadowCache::AheadServes(const ShadowFit& wanted, std::uint64_t stillSignature) const {
    return aheadStarted_ && aheadShares_ >= kAheadShares && aheadSignature_ == stillSignature &&
           ahead_.Covers(wanted) && ahead_.radius <= 1.2f * (wanted.radius + room_);
}

void ShadowCache::CheckAhead(const ShadowFit& wanted, std::uint64_t stillSignature) {
    if (!aheadStarted_) return;
    const bool done = aheadShares_ >= kAheadShares;
    if (aheadSignature_ != stillSignature || glm::dot(ahead_.toLight, wanted.toLight) < 0.99999f ||
        (done && !AheadServes(wanted, stillSignature)))
        DropAhead();
}

void ShadowCache::TakeAhead(bool own) {
    Kept(ahead_, aheadSignature_, own);
    DropAhead();
}

void ShadowCache::Kept(const ShadowFit& fit, std::uint64_t stillSignature, bool own) {
    fit_ = fit;
    signature_ = stillSignature;
    own_ = own;
    valid_ = true;
}

}  // namespace ht::frontend
