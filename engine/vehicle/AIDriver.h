#pragma once
// A computer driver. Mode 0 follows the waypoints (the children of waypointContainer, in sibling order),
// steering towards a point ahead on the route and slowing for the corners it sees coming; mode 1 chases
// `target`. In derby mode a chaser rams its target at full speed and backs off to try again. A car that
// makes no progress reverses out; one left on its side or roof for flipTime is set back on its wheels.
// It writes the CarInput of the CarController on its object every physics step.

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

#include <vector>

namespace ht {

class CarController;

class AIDriver : public Component, public StepListener {
    HT_COMPONENT(AIDriver)
  public:
    enum Mode { FollowWaypoints = 0, ChaseTarget = 1 };
    ~AIDriver() override;

    int mode = FollowWaypoints;
    GameObject* waypointContainer = nullptr;
    int currentWaypoint = 0;  // the waypoint being driven to
    float nextWaypointPassRadius = 5;
    bool loop = true;
    GameObject* target = nullptr;
    float maxSpeed = 120;  // km/h
    bool derby = false;
    // 0..1: how well it drives a race route (reaction at the start, how close to the car's limit it takes
    // corners, how late it brakes, how tidily it holds its line). 1 drives at its best.
    float skill = 1;

    // Tuning.
    float lookAhead = 5;  // metres ahead on the route, plus lookAheadTime of travel
    float lookAheadTime = 0.45f;
    float cornerGrip = 0.75f;  // the share of g it dares in a corner
    float brakingDecel = 6;    // m/s² it plans to brake with
    float stuckTime = 2;       // seconds without progress before reversing
    float reverseTime = 1.4f;
    float flipTime = 2;           // seconds on its side or roof before righting
    float chaseStopDistance = 5;  // a non-derby chaser stops this close

    static void Describe(TypeBuilder<AIDriver>& t);

    Vec3 aimPoint() const { return aim_; }
    float desiredSpeed() const { return desired_; }
    int lapsCompleted() const { return laps_; }
    bool recovering() const { return reverseLeft_ > 0; }

    void OnPhysicsStep(StepPhase phase, float dt) override;
    void DrawDebug(PhysicsDebugDraw& out) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    int WaypointCount() const;
    Vec3 Waypoint(int i) const;
    int Next(int i) const;
    void FollowRoute(const Vec3& pos, float speed);
    void Chase(const Vec3& pos);
    void RightTheCar();

    PhysicsWorld* physics_ = nullptr;
    CarController* car_ = nullptr;
    Vec3 aim_{0.f};
    float desired_ = 0;
    int laps_ = 0;
    float stuckFor_ = 0, reverseLeft_ = 0, flippedFor_ = 0;
    float reverseSteer_ = 0;
    float rammingCooldown_ = 0;
    // During a step the route's world matrix, worked out once rather than once per waypoint read (the
    // waypoints come out bit for bit as Transform::position gives them).
    bool routeCached_ = false;
    Mat4 routeToWorld_{1.f};
};

}  // namespace ht
