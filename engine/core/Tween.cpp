/*
 * Moves and scales objects, and feeds changing numbers to functions, one step per Tick. The
 * factory methods store a kind, a target and a goal; Tick waits out the delay, reads the start
 * value from the transform, then writes an eased mix of start and goal. Cancelling and finishing
 * both set the same mark, and Tick erases the marked tweens after its loop. Completion functions
 * run last, when the list is no longer being walked.
 */
#include "engine/core/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace ht {

// Maps progress to the share of the way covered. InOutQuad at 0.75 gives 1 - 0.5 * 0.5 / 2 =
// 0.875.
float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutSine:
            return -(std::cos(3.14159265f * t) - 1) / 2;
        case Ease::OutBack: {
            // The curve passes the goal before settling: it peaks at about 1.10 near t = 0.58, so
            // a move from 0 to 10 reaches about 11.
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        }
        case Ease::InBack: {
            // The mirror of OutBack: it first backs away, to about -0.10 near t = 0.42.
            const float c1 = 1.70158f, c3 = c1 + 1;
            return c3 * t * t * t - c1 * t * t;
        }
    }
    return t;
}

// Tweens the object already has are left running; if two drive the same property, both write it
// and the one added later wins. A negative duration becomes 0, which finishes on the first tick
// after the delay.
Tween& TweenManager::Add(Tween::Kind kind, GameObject* obj, float duration) {
    Tween& t = tweens_.emplace_back();
    t.id_ = nextId_++;
    t.kind_ = kind;
    t.target_ = obj;
    t.duration_ = std::max(0.f, duration);
    return t;
}

Tween& TweenManager::AddTo(Tween::Kind kind, GameObject& o, const Vec3& to, float duration) {
    auto& t = Add(kind, &o, duration);
    t.to_ = to;
    return t;
}

Tween& TweenManager::AddTo(Tween::Kind kind, GameObject& o, float to, float duration) {
    auto& t = Add(kind, &o, duration);
    t.toValue_ = to;
    return t;
}

Tween& TweenManager::Move(GameObject& o, const Vec3& to, float d) {
    return AddTo(Tween::Kind::Move, o, to, d);
}
Tween& TweenManager::MoveLocal(GameObject& o, const Vec3& to, float d) {
    return AddTo(Tween::Kind::MoveLocal, o, to, d);
}
Tween& TweenManager::MoveX(GameObject& o, float v, float d) {
    return AddTo(Tween::Kind::MoveX, o, v, d);
}
Tween& TweenManager::MoveY(GameObject& o, float v, float d) {
    return AddTo(Tween::Kind::MoveY, o, v, d);
}
Tween& TweenManager::MoveZ(GameObject& o, float v, float d) {
    return AddTo(Tween::Kind::MoveZ, o, v, d);
}
Tween& TweenManager::MoveLocalX(GameObject& o, float v, float d) {
    return AddTo(Tween::Kind::MoveLocalX, o, v, d);
}
Tween& TweenManager::MoveLocalY(GameObject& o, float v, float d) {
    return AddTo(Tween::Kind::MoveLocalY, o, v, d);
}
Tween& TweenManager::MoveLocalZ(GameObject& o, float v, float d) {
    return AddTo(Tween::Kind::MoveLocalZ, o, v, d);
}
Tween& TweenManager::Scale(GameObject& o, const Vec3& to, float d) {
    return AddTo(Tween::Kind::Scale, o, to, d);
}
// The start value comes from the caller, not from a transform. The owner may be null; if given,
// its destruction ends the tween.
Tween& TweenManager::Value(GameObject* owner, float from, float to, float d, std::function<void(float)> fn) {
    auto& t = Add(Tween::Kind::Value, owner, d);
    t.fromValue_ = from;
    t.toValue_ = to;
    t.onUpdate_ = std::move(fn);
    return t;
}

// The object stays where the last tick put it. Marking without erasing lets an update function
// call this during Tick.
void TweenManager::Cancel(long long id) {
    for (auto& t : tweens_)
        if (t.id_ == id) t.cancelled_ = true;
}

// This also ends the Value tweens the object owns.
void TweenManager::Cancel(const GameObject& obj) {
    for (auto& t : tweens_)
        if (t.target_ == &obj) t.cancelled_ = true;
}

bool TweenManager::IsTweening(const GameObject& obj) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](auto& t) { return t.target_ == &obj && !t.cancelled_; });
}

std::size_t TweenManager::Count() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t.cancelled_; });
}

void TweenManager::Tick() {
    // Tweens added by a completion callback start on the next tick.
    auto end = tweens_.end();
    // A completion gathered here still runs even if an earlier one cancels its object's tweens.
    std::vector<std::function<void()>> completions;
    for (auto it = tweens_.begin(); it != end; ++it) {
        Tween& t = *it;
        if (t.cancelled_) continue;
        // This reads the object, so it must still be allocated here unless its tweens were
        // cancelled before.
        if (t.target_ && t.target_->destroyed()) {
            t.cancelled_ = true;
            continue;
        }
        float dt = t.unscaled_ ? time_.unscaledDeltaTime : time_.deltaTime;
        if (t.delay_ > 0) {
            t.delay_ -= dt;
            if (t.delay_ > 0) continue;
            // The rest of the step after the delay counts as movement: a delay of 0.1 and a step
            // of 0.25 leave dt at 0.15.
            dt = -t.delay_;
            t.delay_ = 0;
        }
        Transform* tr = t.target_ ? &t.target_->transform() : nullptr;
        // The start is read once, after the delay, so the tween begins from wherever the object
        // has got to by then.
        if (!t.started_) {
            t.started_ = true;
            if (tr) {
                switch (t.kind_) {
                    case Tween::Kind::Move:
                        t.from_ = tr->position();
                        break;
                    case Tween::Kind::MoveLocal:
                        t.from_ = tr->localPosition;
                        break;
                    case Tween::Kind::MoveX:
                        t.fromValue_ = tr->position().x;
                        break;
                    case Tween::Kind::MoveY:
                        t.fromValue_ = tr->position().y;
                        break;
                    case Tween::Kind::MoveZ:
                        t.fromValue_ = tr->position().z;
                        break;
                    case Tween::Kind::MoveLocalX:
                        t.fromValue_ = tr->localPosition.x;
                        break;
                    case Tween::Kind::MoveLocalY:
                        t.fromValue_ = tr->localPosition.y;
                        break;
                    case Tween::Kind::MoveLocalZ:
                        t.fromValue_ = tr->localPosition.z;
                        break;
                    case Tween::Kind::Scale:
                        t.from_ = tr->localScale;
                        break;
                    case Tween::Kind::Value:
                        break;
                }
            }
        }
        t.elapsed_ += dt;
        // A zero duration counts as complete at once, which also avoids dividing by it.
        float raw = t.duration_ <= 0 ? 1.f : std::min(1.f, t.elapsed_ / t.duration_);
        float k = ApplyEase(t.ease_, raw);
        // Rounding in a curve can leave its last value just off 1, and the final write should use
        // the full distance.
        if (raw >= 1.f) k = 1.f;
        auto lerp1 = [&](float a, float b) { return a + (b - a) * k; };
        if (tr) {
            switch (t.kind_) {
                case Tween::Kind::Move:
                    tr->SetPosition(t.from_ + (t.to_ - t.from_) * k);
                    break;
                case Tween::Kind::MoveLocal:
                    tr->localPosition = t.from_ + (t.to_ - t.from_) * k;
                    break;
                case Tween::Kind::MoveX:
                case Tween::Kind::MoveY:
                case Tween::Kind::MoveZ: {
                    int axis = t.kind_ == Tween::Kind::MoveX ? 0 : t.kind_ == Tween::Kind::MoveY ? 1 : 2;
                    // The position is read afresh and one axis replaced, so a MoveX and a MoveY
                    // tween can drive the same object together.
                    Vec3 p = tr->position();
                    p[axis] = lerp1(t.fromValue_, t.toValue_);
                    tr->SetPosition(p);
                    break;
                }
                case Tween::Kind::MoveLocalX:
                case Tween::Kind::MoveLocalY:
                case Tween::Kind::MoveLocalZ: {
                    Vec3 p = tr->localPosition;
                    p[t.kind_ == Tween::Kind::MoveLocalX   ? 0
                      : t.kind_ == Tween::Kind::MoveLocalY ? 1
                                                           : 2] = lerp1(t.fromValue_, t.toValue_);
                    tr->localPosition = p;
                    break;
                }
                case Tween::Kind::Scale:
                    tr->localScale = t.from_ + (t.to_ - t.from_) * k;
                    break;
                case Tween::Kind::Value:
                    break;
            }
        }
        // This stands outside the transform blocks because a Value tween may have no target.
        if (t.kind_ == Tween::Kind::Value && t.onUpdate_) t.onUpdate_(lerp1(t.fromValue_, t.toValue_));
        if (raw >= 1.f) {
            // Marked before its completion runs, so IsTweening and Count no longer include this
            // tween there.
            t.cancelled_ = true;
            if (t.onComplete_) completions.push_back(std::move(t.onComplete_));
        }
    }
    std::erase_if(tweens_, [](auto& t) { return t.cancelled_; });
    for (auto& fn : completions)
        fn();
}

}  // namespace ht
