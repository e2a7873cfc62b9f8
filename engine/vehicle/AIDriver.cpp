#include "engine/vehicle/AIDriver.h"

#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace ht {

namespace {

constexpr float kG = 9.81f;

Vec3 Flat(const Vec3& v) {
    return {v.x, 0, v.z};
}

float FlatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Flat(a - b));
}

}  // namespace

void AIDriver::Describe(TypeBuilder<AIDriver>& t) {
    t.Enum("mode", &AIDriver::mode, {{"FollowWaypoints", FollowWaypoints}, {"ChaseTarget", ChaseTarget}})
        .Field("waypointContainer", &AIDriver::waypointContainer)
        .Field("currentWaypoint", &AIDriver::currentWaypoint)
        .Field("nextWaypointPassRadius", &AIDriver::nextWaypointPassRadius)
        .Field("loop", &AIDriver::loop)
        .Field("target", &AIDriver::target)
        .Field("maxSpeed", &AIDriver::maxSpeed)
        .Field("derby", &AIDriver::derby)
        .Field("skill", &AIDriver::skill)
        .Field("racing", &AIDriver::racing);
}

AIDriver::~AIDriver() {
    if (physics_) physics_->RemoveStepListener(this);
}

void AIDriver::OnEnable() {
    physics_ = physics::Get(world());
    // Drives from the step's driver phase: its input is used in the same step, whatever the component order.
    if (physics_) physics_->AddStepListener(StepPhase::Drivers, this);
    // A weaker driver is slower off the mark (0.45 s at skill 0, none at 1).
    reaction_ = racing ? 0.45f * (1 - std::clamp(skill, 0.f, 1.f)) : 0.f;
}

void AIDriver::OnDisable() {
    if (physics_) physics_->RemoveStepListener(this);
    physics_ = nullptr;
}

int AIDriver::WaypointCount() const {
    return waypointContainer && !waypointContainer->destroyed() ? waypointContainer->transform().childCount()
                                                                : 0;
}

Vec3 AIDriver::Waypoint(int i) const {
    const Transform& wp = *waypointContainer->transform().GetChild(i);
    if (routeCached_) return Vec3(routeToWorld_ * Vec4(wp.localPosition, 1.f));
    return wp.position();
}

int AIDriver::Next(int i) const {
    int n = WaypointCount();
    if (i + 1 < n) return i + 1;
    return loop ? 0 : n - 1;
}

void AIDriver::OnPhysicsStep(StepPhase, float dt) {
    if (!car_ || !car_->isActiveAndEnabled()) car_ = gameObject().GetComponent<CarController>();
    if (!car_ || !car_->isActiveAndEnabled()) return;
    Transform& t = transform();
    Vec3 pos = t.position();
    float speed = car_->speedKmh();

    // Flipped: on its side or roof for a while, it is set back on its wheels where it is.
    if (t.up().y < 0.3f) {
        flippedFor_ += dt;
        if (flippedFor_ > flipTime) {
            RightTheCar();
            flippedFor_ = 0;
        }
    } else {
        flippedFor_ = 0;
    }

    if (mode == ChaseTarget && target && !target->destroyed()) {
        Chase(pos);
    } else {
        routeCached_ = WaypointCount() > 0;
        if (routeCached_) routeToWorld_ = waypointContainer->transform().localToWorld();
        FollowRoute(pos, speed);
        if (racing && !derby && WaypointCount() > 0) Traffic(pos, speed / 3.6f, dt);
        routeCached_ = false;
    }
    if (reaction_ > 0) {
        reaction_ -= dt;
        car_->input = CarInput{0, 0, 0, false};
        return;
    }

    Vec3 local = t.InverseTransformDirection(aim_ - pos);
    float angle = glm::degrees(std::atan2(local.x, local.z));
    // Pure pursuit: the wheel angle that puts the car on an arc through the aim point.
    float dist = std::max(glm::length(Flat(aim_ - pos)), 1.f);
    float wheelbase = 2.6f;
    float steerDeg = glm::degrees(std::atan(2 * wheelbase * std::sin(glm::radians(angle)) / dist));
    float steerLimit =
        std::max(car_->maxSteerAngle * (1 - std::clamp(speed / car_->steerReferenceSpeed, 0.f, 1.f)) +
                     car_->highSpeedSteerAngle * std::clamp(speed / car_->steerReferenceSpeed, 0.f, 1.f),
                 1.f);
    float steer = std::clamp(steerDeg / steerLimit, -1.f, 1.f);
    if (std::fabs(angle) > 90) steer = angle > 0 ? 1.f : -1.f;

    float throttle = 0, brake = 0;
    float err = desired_ - speed;
    if (err > 0) {
        throttle = std::clamp(err / 8.f, 0.2f, 1.f);
    } else if (err < -4) {
        brake = std::clamp(-err / 25.f, 0.1f, 1.f);
    }
    if (std::fabs(angle) > 100 && speed < 20) throttle = std::min(throttle, 0.6f);
    if (racing && speed > 25) {
        // Sliding: less power the further the car is sideways, and steer into the slide.
        if (auto* rb = gameObject().GetComponent<Rigidbody>()) {
            Vec3 vel = t.InverseTransformDirection(Flat(rb->velocity));
            float slip = glm::degrees(std::atan2(vel.x, std::max(vel.z, 0.1f)));
            if (std::fabs(slip) > 5) {
                throttle *= std::clamp(1 - (std::fabs(slip) - 5) / 12, 0.f, 1.f);
                steer = std::clamp(steer + std::clamp(slip / 25, -0.6f, 0.6f), -1.f, 1.f);
            }
        }
        // Full lock and full power at speed spin a strong car: ease off while the wheel is turned.
        throttle = std::min(throttle, 1 - 0.5f * std::fabs(steer));
    }

    // No progress while trying to go: back out, steering the other way, then try again.
    rammingCooldown_ = std::max(0.f, rammingCooldown_ - dt);
    if (reverseLeft_ > 0) {
        reverseLeft_ -= dt;
        car_->input = CarInput{reverseSteer_, 0, 1, false};
        return;
    }
    if (throttle > 0.3f && speed < 3 && desired_ > 5) {
        stuckFor_ += dt;
    } else {
        stuckFor_ = std::max(0.f, stuckFor_ - dt * 2);
    }
    // Turned round on a route (a spin, a shove): slow and facing well away from it, it backs round.
    if (racing && mode == FollowWaypoints && std::fabs(angle) > 110 && speed < 25) {
        wrongWayFor_ += dt;
    } else {
        wrongWayFor_ = 0;
    }
    if (wrongWayFor_ > 1) {
        wrongWayFor_ = 0;
        reverseLeft_ = reverseTime;
        reverseSteer_ = angle > 0 ? -1.f : 1.f;
        car_->input = CarInput{reverseSteer_, 0, 1, false};
        return;
    }
    // A derby car shoving its target backs off sooner, to ram again.
    bool shoving =
        derby && mode == ChaseTarget && target && FlatDistance(target->transform().position(), pos) < 6;
    if (stuckFor_ > (shoving ? stuckTime * 0.5f : stuckTime)) {
        stuckFor_ = 0;
        reverseLeft_ = reverseTime;
        reverseSteer_ = -steer;
        car_->input = CarInput{reverseSteer_, 0, 1, false};
        return;
    }
    car_->input = CarInput{steer, throttle, brake, false};
}

void AIDriver::FollowRoute(const Vec3& pos, float speed) {
    int n = WaypointCount();
    if (n == 0) {
        aim_ = pos + transform().forward() * 10.f;
        desired_ = 0;
        return;
    }
    currentWaypoint = std::clamp(currentWaypoint, 0, n - 1);
    // Passed: within the radius, or beyond the waypoint along the route (a wide line still counts).
    for (int guard = 0; guard < n; ++guard) {
        Vec3 wp = Waypoint(currentWaypoint);
        int next = Next(currentWaypoint);
        bool last = !loop && currentWaypoint == n - 1;
        Vec3 outDir = next != currentWaypoint ? Flat(Waypoint(next) - wp) : Vec3(0.f);
        bool beyond = glm::dot(outDir, outDir) > 1e-4f &&
                      glm::dot(Flat(pos - wp), glm::normalize(outDir)) > 0 &&
                      FlatDistance(pos, wp) < nextWaypointPassRadius * 3;
        if (last || (FlatDistance(pos, wp) > nextWaypointPassRadius && !beyond)) break;
        if (next == 0 && currentWaypoint == n - 1) ++laps_;
        currentWaypoint = next;
    }

    // The aim point: from the car's place on the current leg, lookAhead metres further along the route.
    float v = speed / 3.6f;
    float ahead = lookAhead + v * lookAheadTime;
    int prev = currentWaypoint > 0 ? currentWaypoint - 1 : (loop ? n - 1 : 0);
    Vec3 a = Waypoint(prev), b = Waypoint(currentWaypoint);
    Vec3 ab = Flat(b - a);
    float legLen = glm::length(ab);
    Vec3 cursor = b;
    float remaining = ahead;
    if (legLen > 1e-3f) {
        float s = std::clamp(glm::dot(Flat(pos - a), ab) / (legLen * legLen), 0.f, 1.f);
        Vec3 onLeg = a + (b - a) * s;
        float toEnd = legLen * (1 - s);
        if (remaining < toEnd) {
            cursor = onLeg + (b - a) * (remaining / legLen);
            remaining = 0;
        } else {
            remaining -= toEnd;
        }
    }
    int i = currentWaypoint;
    for (int guard = 0; guard < n && remaining > 0; ++guard) {
        int j = Next(i);
        if (j == i) break;
        Vec3 p = Waypoint(i), q = Waypoint(j);
        float len = glm::length(Flat(q - p));
        if (len >= remaining) {
            cursor = p + (q - p) * (remaining / len);
            remaining = 0;
            break;
        }
        remaining -= len;
        cursor = q;
        i = j;
    }
    aim_ = cursor;

    aimOnLine_ = aim_;
    if (racing)
        RouteSpeed(pos, v);
    else
        NearCornerSpeed(pos, b);
}

// Without racing: the slowest of what the next few corners allow, given the braking distance to each.
void AIDriver::NearCornerSpeed(const Vec3& pos, const Vec3& b) {
    int n = WaypointCount();
    desired_ = maxSpeed;
    float along = FlatDistance(pos, b);
    int i = currentWaypoint;
    for (int k = 0; k < std::min(n, 6); ++k) {
        int j = Next(i);
        int h = i > 0 ? i - 1 : (loop ? n - 1 : 0);
        if (j == i) {
            // The end of an open route: stop there.
            desired_ = std::min(desired_, std::sqrt(2 * brakingDecel * std::max(along - 2.f, 0.f)) * 3.6f);
            break;
        }
        Vec3 in = Flat(Waypoint(i) - Waypoint(h)), out = Flat(Waypoint(j) - Waypoint(i));
        float li = glm::length(in), lo = glm::length(out);
        if (li > 1e-3f && lo > 1e-3f) {
            float cosT = std::clamp(glm::dot(in, out) / (li * lo), -1.f, 1.f);
            float turn = std::acos(cosT);
            if (turn > 0.05f) {
                // The arc that meets both legs at their midpoints.
                float radius = 0.5f * std::min(li, lo) / std::tan(turn * 0.5f);
                float corner = std::sqrt(cornerGrip * kG * std::max(radius, 2.f));
                float allowed =
                    std::sqrt(corner * corner + 2 * brakingDecel * std::max(along - 3.f, 0.f)) * 3.6f;
                desired_ = std::min(desired_, allowed);
            }
        }
        along += lo;
        if (along > 250) break;
        i = j;
    }
    desired_ = std::max(desired_, 12.f);
}

Vec3 AIDriver::RouteDirection(int i) const {
    int n = WaypointCount();
    int j = Next(i);
    int h = i > 0 ? i - 1 : (loop ? n - 1 : 0);
    Vec3 d = Flat(Waypoint(j) - Waypoint(h == i && j == i ? i : h));
    if (glm::dot(d, d) < 1e-6f) return Flat(transform().forward());
    return glm::normalize(d);
}

float AIDriver::CornerSpeed(float curvature) const {
    // The grip its tyres give (with the downforce that grows with speed), less the share a weaker driver
    // dares.
    float grip = 1;
    float down = 0, mass = 1200;
    if (car_) {
        if (car_->wheelColliders[0]) grip = std::clamp(car_->wheelColliders[0]->sidewaysGrip, 0.8f, 1.25f);
        down = car_->downforce;
    }
    if (auto* rb = gameObject().GetComponent<Rigidbody>()) mass = std::max(rb->mass, 100.f);
    float k = std::max(std::fabs(curvature), 1e-4f);
    float mu = cornerGrip * grip * (0.88f + 0.12f * std::clamp(skill, 0.f, 1.f));
    float r = 1 / k;
    float denom = std::max(0.3f, 1 - mu * down * r / mass);
    return std::sqrt(mu * kG * r / denom);
}

// What each waypoint of the route allows, worked out once per route (routes do not move during a race):
// the corner speed from the three-point curvature on the ground plan, and over a crest the speed at which
// the road falls away faster than the car.
void AIDriver::StudyRoute() {
    int n = WaypointCount();
    route_.container = waypointContainer;
    route_.count = n;
    route_.limit.assign(static_cast<std::size_t>(n), 1e9f);
    route_.leg.assign(static_cast<std::size_t>(n), 0.f);
    // Points of the route at least `kSpacing` apart, for a curvature that does not see waypoint jitter.
    constexpr float kSpacing = 5;
    auto farPoint = [&](int from, int dir) {
        Vec3 p = Waypoint(from);
        int k = from;
        for (int guard = 0; guard < 8; ++guard) {
            int nk = dir > 0 ? Next(k) : (k > 0 ? k - 1 : (loop ? n - 1 : 0));
            if (nk == k) break;
            k = nk;
            if (glm::length(Waypoint(k) - p) >= kSpacing) break;
        }
        return Waypoint(k);
    };
    for (int i = 0; i < n; ++i) {
        auto at = static_cast<std::size_t>(i);
        route_.leg[at] = FlatDistance(Waypoint(Next(i)), Waypoint(i));
        Vec3 p0 = farPoint(i, -1), p1 = Waypoint(i), p2 = farPoint(i, 1);
        Vec3 a = Flat(p0 - p1), b = Flat(p2 - p1), c = Flat(p2 - p0);
        float la = glm::length(a), lb = glm::length(b), lc = glm::length(c);
        if (la < 0.5f || lb < 0.5f || lc < 0.5f) continue;
        float cross = a.x * b.z - a.z * b.x;
        float kappa = 2 * std::fabs(cross) / (la * lb * lc);
        if (kappa > 1e-3f) route_.limit[at] = CornerSpeed(kappa);
        float rise0 = (p1.y - p0.y) / la, rise1 = (p2.y - p1.y) / lb;
        float crest = (rise0 - rise1) / (0.5f * (la + lb));  // > 0: the road falls away
        if (crest > 2e-3f) route_.limit[at] = std::min(route_.limit[at], std::sqrt(0.85f * kG / crest));
    }
}

// The speed to drive now: the slowest of what each waypoint ahead allows, after braking for it from here.
// It looks as far ahead as it needs to stop from its speed.
void AIDriver::RouteSpeed(const Vec3& pos, float v) {
    int n = WaypointCount();
    if (route_.container != waypointContainer || route_.count != n) StudyRoute();
    float decel = brakingDecel * (0.78f + 0.22f * std::clamp(skill, 0.f, 1.f));
    float horizon = std::min(600.f, v * v / (2 * decel) + 60);
    float best = maxSpeed / 3.6f;
    int i = currentWaypoint;
    float along = FlatDistance(pos, Waypoint(i));
    for (int guard = 0; guard < n; ++guard) {
        int j = Next(i);
        if (j == i) {
            // The end of an open route: stop there.
            best = std::min(best, std::sqrt(2 * decel * std::max(along - 2.f, 0.f)));
            break;
        }
        float limit = route_.limit[static_cast<std::size_t>(i)];
        if (limit < best)
            best = std::min(best, std::sqrt(limit * limit + 2 * decel * std::max(along - 3.f, 0.f)));
        along += route_.leg[static_cast<std::size_t>(i)];
        if (along > horizon) break;
        i = j;
    }
    desired_ = std::clamp(best * 3.6f, 12.f, maxSpeed);
}

// Other cars: lift behind a slower one, or move off the line to pass it on the side with room.
void AIDriver::Traffic(const Vec3& pos, float v, float dt) {
    Transform& t = transform();
    Vec3 fwd = Flat(t.forward());
    if (glm::dot(fwd, fwd) < 1e-6f) return;
    fwd = glm::normalize(fwd);
    Vec3 right(fwd.z, 0, -fwd.x);
    float want = 0;  // where it wants its offset: 0 is its own line
    bool blocked = false;
    float nearest = 1e9f;
    for (CarController* other : CarController::ActiveCars()) {
        if (other == car_ || &other->world() != &world() || !other->isActiveAndEnabled()) continue;
        Vec3 rel = Flat(other->transform().position() - pos);
        float ahead = glm::dot(rel, fwd), side = glm::dot(rel, right);
        if (ahead < 0.5f || ahead > 50 || std::fabs(side) > 3.5f) continue;
        float otherV = glm::dot(Flat(other->forwardSpeed() * other->transform().forward()), fwd);
        float closing = v - otherV;
        float gap = ahead - carLength;
        if (gap > nearest) continue;
        nearest = gap;
        if (closing < 0.3f && gap > 2) continue;  // pulling away: no matter
        // Pass on the side away from it, if its own line leaves room there.
        float dir = side > 0 ? -1.f : 1.f;
        want = std::clamp(offset_ + dir * (2.6f - std::fabs(side) + 0.4f), -passWidth, passWidth);
        // Would not clear it in time: lift to its speed, keeping a gap that grows with speed.
        float keep = 2 + v * 0.25f;
        float timeToHit = closing > 0.1f ? gap / closing : 1e9f;
        if (std::fabs(side) < 2.3f && (gap < keep || timeToHit < 1.3f)) {
            blocked = true;
            float allowed =
                std::max(0.f, otherV) + std::sqrt(2 * brakingDecel * std::max(0.f, gap - keep * 0.5f));
            desired_ = std::min(desired_, allowed * 3.6f);
        }
    }
    float rate = blocked ? 3.5f : 1.5f;  // m/s of sideways shift; back to its line more gently
    float target = nearest < 1e8f ? want : 0.f;
    offset_ += std::clamp(target - offset_, -rate * dt, rate * dt);
    // A weaker driver wanders a little about its line.
    noiseClock_ += dt;
    float wander = (1 - std::clamp(skill, 0.f, 1.f)) * 0.8f * std::sin(noiseClock_ * 0.37f + 1.3f) *
                   std::sin(noiseClock_ * 0.11f);
    Vec3 routeRight(0.f);
    int n = WaypointCount();
    if (n > 0) {
        Vec3 d = RouteDirection(std::clamp(currentWaypoint, 0, n - 1));
        routeRight = Vec3(d.z, 0, -d.x);
    }
    aim_ = aimOnLine_ + routeRight * (offset_ + wander);
}

void AIDriver::Chase(const Vec3& pos) {
    Transform& tt = target->transform();
    Vec3 tp = tt.position();
    Vec3 tv(0.f);
    if (auto* rb = target->GetComponent<Rigidbody>()) tv = rb->velocity;
    float dist = FlatDistance(tp, pos);
    // Lead a moving target by the time it takes to close the gap.
    float closing = std::max(car_->speedKmh() / 3.6f, 8.f);
    float lead = std::min(dist / closing, 2.f);
    aim_ = tp + Flat(tv) * lead;
    if (derby) {
        desired_ = maxSpeed;
    } else {
        float room = std::max(dist - chaseStopDistance, 0.f);
        float targetSpeed = glm::length(Flat(tv)) * 3.6f;
        desired_ = std::min(maxSpeed, targetSpeed + std::sqrt(2 * brakingDecel * room) * 3.6f);
        if (room <= 0) desired_ = 0;
    }
}

void AIDriver::RightTheCar() {
    auto* rb = gameObject().GetComponent<Rigidbody>();
    Transform& t = transform();
    Vec3 pos = t.position();
    Vec3 look = aim_;
    int n = WaypointCount();
    if (mode == ChaseTarget && target) {
        look = target->transform().position();
    } else if (n > 0) {
        look = Waypoint(std::clamp(currentWaypoint, 0, n - 1));
    }
    Vec3 dir = Flat(look - pos);
    float yaw = glm::dot(dir, dir) > 1e-4f ? std::atan2(dir.x, dir.z) : 0.f;
    Quat upright = glm::angleAxis(yaw, Vec3(0, 1, 0));
    Vec3 raised = pos + Vec3(0, 1.0f, 0);
    if (rb) {
        rb->velocity = Vec3(0.f);
        rb->angularVelocity = Vec3(0.f);
        rb->Teleport(raised, upright);
    } else {
        t.SetPosition(raised);
        t.SetRotation(upright);
    }
}

void AIDriver::DrawDebug(PhysicsDebugDraw& out) {
    out.Line(transform().position() + Vec3(0, 1, 0), aim_ + Vec3(0, 1, 0), Color(0.3f, 0.6f, 1));
}

}  // namespace ht
