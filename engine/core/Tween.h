#pragma once
// Tweens: move, move along one axis and scale a transform over a duration, then call back.

#include "engine/core/Math.h"

#include <functional>
#include <list>

namespace ht {

class GameObject;
struct TimeState;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InBack, OutCubic, InOutSine };

float ApplyEase(Ease ease, float t);

class Tween {
  public:
    enum class Kind {
        Move,
        MoveLocal,
        MoveX,
        MoveY,
        MoveZ,
        MoveLocalX,
        MoveLocalY,
        MoveLocalZ,
        Scale,
        Value
    };

    Tween& OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    // Runs in real time, unaffected by the time scale.
    Tween& SetUnscaled(bool unscaled = true) {
        unscaled_ = unscaled;
        return *this;
    }
    // For Kind::Value: called with the eased value each frame.
    Tween& OnUpdate(std::function<void(float)> fn) {
        onUpdate_ = std::move(fn);
        return *this;
    }
    long long id() const { return id_; }
    GameObject* target() const { return target_; }

  private:
    friend class TweenManager;
    long long id_ = 0;
    Kind kind_ = Kind::Move;
    GameObject* target_ = nullptr;
    Vec3 from_{0.f}, to_{0.f};
    float fromValue_ = 0, toValue_ = 0;
    float duration_ = 0, elapsed_ = 0, delay_ = 0;
    bool started_ = false, unscaled_ = false, cancelled_ = false;
    Ease ease_ = Ease::Linear;
    std::function<void()> onComplete_;
    std::function<void(float)> onUpdate_;
};

class TweenManager {
  public:
    explicit TweenManager(const TimeState& time) : time_(time) {}

    // The returned reference is valid until the tween ends; use it to chain settings right away.
    Tween& Move(GameObject& obj, const Vec3& worldTarget, float duration);
    Tween& MoveLocal(GameObject& obj, const Vec3& localTarget, float duration);
    Tween& MoveX(GameObject& obj, float x, float duration);
    Tween& MoveY(GameObject& obj, float y, float duration);
    Tween& MoveZ(GameObject& obj, float z, float duration);
    Tween& MoveLocalX(GameObject& obj, float x, float duration);
    Tween& MoveLocalY(GameObject& obj, float y, float duration);
    Tween& MoveLocalZ(GameObject& obj, float z, float duration);
    Tween& Scale(GameObject& obj, const Vec3& localScale, float duration);
    Tween& Value(GameObject* owner, float from, float to, float duration,
                 std::function<void(float)> onUpdate);

    void Cancel(long long id);
    // Cancels every tween on the object (it is being destroyed, or a new animation replaces them).
    void Cancel(const GameObject& obj);
    bool IsTweening(const GameObject& obj) const;
    std::size_t Count() const;

    // Advances every tween; called once per frame by the world.
    void Tick();

  private:
    Tween& Add(Tween::Kind kind, GameObject* obj, float duration);
    Tween& AddTo(Tween::Kind kind, GameObject& obj, const Vec3& to, float duration);
    Tween& AddTo(Tween::Kind kind, GameObject& obj, float to, float duration);
    const TimeState& time_;
    std::list<Tween> tweens_;
    long long nextId_ = 1;
};

}  // namespace ht
