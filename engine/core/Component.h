#pragma once
// The base of every behaviour attached to a GameObject, with the lifecycle the world calls:
//
//   Awake      when the component is added (its object need not be active yet: then on first activation)
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update
//   Update     every frame;  FixedUpdate every physics step (50 Hz of game time)
//   LateUpdate every frame, after all frame work and physics
//   OnCollision*/OnTrigger*  after the physics step that produced them
//   OnDisable  each time it stops being active and enabled;  OnDestroy once, when destroyed
//
// The full order of one frame is written down in World.h.

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ht {

struct ContactPoint {
    Vec3 point{0.f};
    Vec3 normal{0.f};  // pointing towards the object that receives the event
};

// What a contact callback receives. Transient: do not keep a reference after the callback returns.
struct Collision {
    GameObject* other = nullptr;          // the object hit (the one owning the other collider or body)
    GameObject* otherCollider = nullptr;  // the collider object on the other side (may be a child of `other`)
    Vec3 relativeVelocity{0.f};  // velocity of this body relative to the other at impact, before the solver
    std::vector<ContactPoint> contacts;
};

enum class TimeKind { Game, Real };

using CoroutineId = long long;

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }
    template <typename B>
    static void Describe(B&) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    World& world() const { return owner_->world(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Timed sequences, owned by this component.
    CoroutineId StartCoroutine(Coroutine c);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    // Delayed calls of a named operation (one that the class lists in Describe, taking no arguments).
    // They run in game time, go on while the component is disabled, and end when it is destroyed.
    void Invoke(std::string_view operation, double delay);
    void InvokeRepeating(std::string_view operation, double delay, double rate);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;
    // A delayed function owned by this component (cancelled with CancelInvoke(name) or on destroy).
    void After(double delay, std::function<void()> fn, TimeKind kind = TimeKind::Game, std::string name = {});

    // Calls a named operation of this component with script-style arguments; false if none fits.
    bool CallOperation(std::string_view operation, const std::vector<Value>& args = {});

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults do nothing and note so: the world stops calling what a class does not override.
    virtual void Update() { unused_ |= kNoUpdate; }
    virtual void FixedUpdate() { unused_ |= kNoFixedUpdate; }
    virtual void LateUpdate() { unused_ |= kNoLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  public:
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(GameObject&) {}
    virtual void OnTriggerStay(GameObject&) {}
    virtual void OnTriggerExit(GameObject&) {}

  private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    bool awakeQueued_ = false;
    enum : std::uint8_t { kNoUpdate = 1, kNoFixedUpdate = 2, kNoLateUpdate = 4 };
    std::uint8_t unused_ = 0;  // the per-frame calls this component's class leaves to the defaults
};

// Declares a component class's run-time type. Put it first in the class body; the class may define
//   static void Describe(ht::TypeBuilder<Class>& t) { t.Field("speed", &Class::speed).Op("Go", &Class::Go); }
#define HT_COMPONENT(Class)                       \
  public:                                         \
    static const ::ht::TypeInfo& StaticType() {   \
        static const ::ht::TypeInfo info = [] {   \
            ::ht::TypeInfo i(#Class);             \
            ::ht::TypeBuilder<Class> b(i);        \
            Class::Describe(b);                   \
            return i;                             \
        }();                                      \
        return info;                              \
    }                                             \
    const ::ht::TypeInfo& Type() const override { \
        return StaticType();                      \
    }                                             \
                                                  \
  private:

}  // namespace ht
