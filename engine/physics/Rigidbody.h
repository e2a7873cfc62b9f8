#pragma once
// A simulated body. Colliders on its object and on child objects (down to the next Rigidbody) form its shape.
//
// Fields are plain and may be written at any time; the physics world applies changes at the start of the
// next step (velocity, mass, kinematic switch, constraints, gravity, drag). Moving the object's transform
// from game code teleports a dynamic body and drives a kinematic one. After each step the fields and the
// transform hold the simulated state.
//
// With `interpolate` on, a dynamic body is drawn smoothly although it moves only on fixed steps: after the
// frame's steps its transform shows the pose blended between the last two steps' (by the share of a step not
// yet simulated), and before the next step it goes back to the simulated pose, so the simulation never sees
// the blend. Between frames (Update, LateUpdate, drawing) transform().position() is therefore the drawn
// pose, up to one step behind the simulation; FixedUpdate, step listeners and contact callbacks see the
// simulated pose as always, and position() / rotation() below give it at any time.

#include "engine/core/Component.h"

#include <cstdint>

namespace ht {

namespace detail {
struct BodyRecord;
struct PhysicsImpl;
}  // namespace detail

enum class ForceMode {
    Force,           // newtons, over the step
    Acceleration,    // m/s², over the step, whatever the mass
    Impulse,         // N·s, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

// Freeze flags in world axes; combine with |. None clears all.
namespace RigidbodyConstraints {
enum : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
}

class Rigidbody : public Component {
    HT_COMPONENT(Rigidbody)
  public:
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;             // linear: velocity decays as exp(-drag * t)
    float angularDrag = 0.05f;  // angular, likewise
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;
    // Continuous collision for fast bodies (cars), so they do not tunnel through thin walls.
    bool continuousCollision = false;
    // Never sleeps (cars: a sleeping chassis would not feel its wheels).
    bool neverSleep = false;
    // Drawn between its last two simulated poses (see above); cars have it. Kinematic bodies are always
    // drawn where game code puts them.
    bool interpolate = false;
    Vec3 velocity{0.f};         // m/s, world
    Vec3 angularVelocity{0.f};  // rad/s, world
    // Centre of mass in the object's local frame; used when automaticCenterOfMass is off.
    Vec3 centerOfMass{0.f};
    bool automaticCenterOfMass = true;

    static void Describe(TypeBuilder<Rigidbody>& t);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Velocity change at once, for scripts (a wreck's push).
    void AddVelocityChangeAtPosition(const Vec3& dv, const Vec3& worldPoint) {
        AddForceAtPosition(dv, worldPoint, ForceMode::VelocityChange);
    }

    // Kinematic: the body travels to the pose during the next step (pushing what is in the way).
    // Dynamic: same as Teleport.
    void MovePosition(const Vec3& worldPosition);
    void MoveRotation(const Quat& worldRotation);
    // Puts the body there at once, with no travel in between (no push, no interpolated sweep); velocities
    // kept.
    void Teleport(const Vec3& worldPosition, const Quat& worldRotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // The object's simulated pose: where the last step left it, or where game code has put it since (a
    // Teleport, a move), never the blended pose drawn between steps. Without interpolation it equals
    // transform().position() / rotation().
    Vec3 position() const;
    Quat rotation() const;

    // Velocity of the body at a world point (m/s), as of the last step.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    Vec3 worldCenterOfMass() const;
    // True while the body exists in the simulation (enabled, active, physics installed).
    bool simulated() const { return record_ != nullptr; }

    detail::BodyRecord* record() const { return record_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct detail::PhysicsImpl;
    friend struct detail::BodyRecord;
    detail::BodyRecord* record_ = nullptr;
    // Forces and impulses gathered between steps (world, about the centre of mass).
    Vec3 pendingForce_{0.f}, pendingTorque_{0.f};
    Vec3 pendingImpulse_{0.f}, pendingAngularImpulse_{0.f};
    Vec3 pendingVelocityChange_{0.f};
    // Velocity changes at a point, which need the inertia to turn into spin.
    struct PointChange {
        Vec3 dv, point;
    };
    std::vector<PointChange> pendingPointVelocityChanges_;
    bool teleportPending_ = false;
    bool sleepRequest_ = false, wakeRequest_ = false;
};

}  // namespace ht
