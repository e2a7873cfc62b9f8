#pragma once
// A computer driver. Mode 0 follows the waypoints (the children of waypointContainer, in sibling order):
// it steers towards a point ahead on the route, further ahead the faster it goes, and brakes for each corner
// and crest ahead in time to take it at the speed its car's grip allows; it keeps to its own line but moves
// off it to pass a slower car with room beside it, or lifts behind one; it never drives the route backwards
// and reverses out when stuck or turned round. Mode 1 chases `target`. In derby mode a chaser rams its target
// at full speed and backs off to try again. A car that makes no progress reverses out; one left on its side
// or roof for flipTime is set back on its wheels. It writes the CarInput of the CarController on its object
// every physics step.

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
    // Races: looks as far ahead as it needs to brake (corners and crests), minds the other cars, recovers
    // when turned round, and drives to its skill. Off, it follows a route as a plain driver (the next few
    // corners only), which suits routes whose speeds are given from outside.
    bool racing = false;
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
    float passWidth = 3.5f;       // metres it may leave its line to pass (either side)
    float carLength = 4.8f;       // metres kept between bumpers, plus a margin at speed

    static void Describe(TypeBuilder<AIDriver>& t);

    Vec3 aimPoint() const { return aim_; }
    float desiredSpeed() const { return desired_; }
    int lapsCompleted() const { return laps_; }
    bool recovering() const { return reverseLeft_ > 0; }
    float lineOffset() const { return offset_; }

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
    float CornerSpeed(float curvature) const;  // m/s
    void RouteSpeed(const Vec3& pos, float v);
    void StudyRoute();
    void NearCornerSpeed(const Vec3& pos, const Vec3& b);
    void Traffic(const Vec3& pos, float v, float dt);
    Vec3 RouteDirection(int i) const;

    PhysicsWorld* physics_ = nullptr;
    CarController* car_ = nullptr;
    Vec3 aim_{0.f};
    float desired_ = 0;
    int laps_ = 0;
    float stuckFor_ = 0, reverseLeft_ = 0, flippedFor_ = 0;
    float reverseSteer_ = 0;
    float rammingCooldown_ = 0;
    float offset_ = 0;       // metres right of its line (passing)
    float reaction_ = 0;     // seconds before it moves off once enabled
    float wrongWayFor_ = 0;  // seconds facing away from its route
    float noiseClock_ = 0;
    Vec3 aimOnLine_{0.f};  // the aim point before the offset
    struct RouteStudy {
        GameObject* container = nullptr;
        int count = -1;
        std::vector<float> limit;  // m/s each waypoint allows
        std::vector<float> leg;    // metres on to the next
    } route_;
    // During a step the route's world matrix, worked out once rather than once per waypoint read (the
    // waypoints come out bit for bit as Transform::position gives them).
    bool routeCached_ = false;
    Mat4 routeToWorld_{1.f};
};

}  // namespace ht
