#pragma once
// The physics world: rigid bodies and colliders simulated on fixed steps, contact and trigger events handed
// to components after each step, layer collision switches and ray queries. Game code sees these types
// only; the simulation library behind them stays private to engine/physics.
//
// Units: metres, kilograms, seconds; gravity (0, -9.81, 0). Speeds shown to players are km/h (vehicle code).
// README.md in this folder describes the design (bodies, the contact pipeline, the car model).

#include "engine/core/World.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace ht {

class Rigidbody;
class Collider;

// Layer bit masks for queries: bit n stands for layer n.
constexpr std::uint32_t kAllLayers = 0xffffffffu;
constexpr int kLayerCount = 32;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0;
    GameObject* object = nullptr;      // the object of the collider hit
    GameObject* bodyObject = nullptr;  // the object of its rigid body, or the collider's object when static
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for static colliders
};

// Lines for a debug overlay; the front end implements it.
class PhysicsDebugDraw {
  public:
    virtual ~PhysicsDebugDraw() = default;
    virtual void Line(const Vec3& from, const Vec3& to, const Color& color) = 0;
};

// Components that take part in every physics step (cars, wheels) register for these phases. Within one
// phase listeners run in registration order, which keeps runs reproducible.
enum class StepPhase {
    Drivers,      // after every FixedUpdate: AI drivers write their cars' inputs
    Controllers,  // cars turn their inputs into wheel commands
    Wheels,       // suspension and tyre forces
    AfterWheels,  // aids that read the wheels' new state (anti-roll, downforce)
    AfterStep,    // after the simulation step, before contact callbacks
};

class StepListener {
  public:
    virtual ~StepListener() = default;
    virtual void OnPhysicsStep(StepPhase phase, float dt) = 0;
    // Extra lines for PhysicsWorld::DrawDebug (suspension rays, AI targets).
    virtual void DrawDebug(PhysicsDebugDraw&) {}
};

namespace detail {
struct PhysicsImpl;
}

class PhysicsWorld final : public World::System, public PhysicsHook {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: sync transforms in, run the step phases, simulate, sync out, dispatch contacts.
    void Step(float dt) override;
    // The frame loop's calls around its fixed steps: bodies drawn at a blend go back to their simulated pose
    // before the first step, and interpolated bodies are blended for drawing after the last
    // (Rigidbody::interpolate), by drawBlend() = the share of a step not yet simulated.
    void BeginSteps() override;
    void EndSteps() override;
    // 0..1: how far between their last two simulated poses interpolated bodies are drawn this frame (wheel
    // models and other things drawn with a body use it).
    float drawBlend() const;

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);

    // The layer collision matrix: symmetric, every pair collides until switched off.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const { return !GetIgnoreLayerCollision(layerA, layerB); }
    // The layers that collide with `layer`, as a mask for queries.
    std::uint32_t CollisionMaskOf(int layer) const;

    // Queries see colliders where the last step left them; after moving static colliders from game code,
    // call this to query against the new poses before the next step. Bodies drawn at a blend go back to their
    // simulated pose (the frame loop blends them again after its steps).
    void SyncTransforms();

    // Closest hit along the ray within maxDistance. `ignore` skips one body (a car's own chassis).
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      std::uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore,
                                      const Rigidbody* ignore = nullptr);

    // Draws every collider and what step listeners add (wheels, AI targets) into `out`.
    void DrawDebug(PhysicsDebugDraw& out);

    void AddStepListener(StepPhase phase, StepListener* listener);
    void RemoveStepListener(StepListener* listener);

    World& world() const { return world_; }
    long long stepCount() const { return stepCount_; }
    int bodyCount() const;
    int colliderCount() const;

    // Internal to engine/physics and engine/vehicle.
    detail::PhysicsImpl& impl() { return *impl_; }

  private:
    World& world_;
    std::unique_ptr<detail::PhysicsImpl> impl_;
    long long stepCount_ = 0;
};

namespace physics {
// Adds the physics world to `world` (once; later calls return the same one) and hooks it into the frame loop.
PhysicsWorld& Install(World& world);
// The installed physics world, or null.
PhysicsWorld* Get(const World& world);
}  // namespace physics

}  // namespace ht
