#include "game/modes/derby/DerbyPilot.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "game/core/Autopilot.h"
#include "game/modes/derby/DerbyCars.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"
#include "game/modes/derby/levels/DerbyLevelData.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr double kRocketGap = 2.5;  // seconds between rockets, so each can find a target still standing
constexpr int kWantsHealth = 60;    // at or under this the health pickup comes first
// Meeting a car: the closing speed it plans to touch at, under the 2 m/s that would hurt the player.
constexpr float kTouchClosing = 1.f;  // m/s
constexpr float kTouchGap = 4.8f;     // metres between centres as two cars meet end to end
constexpr float kPlanBraking = 1.5f;  // m/s² an approach plans to shed its closing speed with
constexpr float kPushOn = 2.5f;       // m/s faster than the car it leans on, to keep the contact
constexpr float kEdgePush = 5.f;      // m/s over an edge: enough to tip the car off, little to follow it
constexpr float kStopBraking = 5.f;   // m/s² the edge guard counts on
constexpr float kFrontOverhang = 2.6f;
constexpr float kEdgeMargin = 1.5f;
constexpr float kPickupSpeed = 4;         // m/s over a pickup
constexpr float kChaserHeed = 50;         // metres: a chaser nearer than this is watched
constexpr float kWallRoom = 9;            // metres a bowl's fight keeps a fleeing car from the banks
constexpr float kNearEdge = 14;           // metres: a car this close to an open edge is worth pushing off
constexpr float kKeepMoving = 7;          // m/s at least while a chaser comes
constexpr float kLetIn = 0.5f;            // m/s of closing let in per metre of gap to a chaser
constexpr float kAvoidAhead = 0.5f;       // seconds ahead a car in the way is looked for
constexpr float kAvoidSide = 3.2f;        // metres either side of the heading that are in the way
constexpr float kSteerAhead = 5;          // metres the steering looks ahead, plus half a second of travel
constexpr float kPickupTop = 16;          // m/s at most on the way to a pickup
constexpr float kChaserNear = 16;         // metres: a chaser coming from further is left to come
constexpr float kTurningSpeed = 8;        // m/s at most while turning far round
constexpr float kSlowTarget = 3;          // m/s: a car slower than this is met head on
constexpr float kTailWidth = 2.5f;        // metres either side of a car's line that count as its tail
constexpr float kTailDistance = 8;        // metres behind a car where the approach joins its line
constexpr float kCatchUp = 5;             // m/s faster than a car while getting round to its tail
constexpr float kOnLoop = 3;              // metres off a car's loop that count as on it
constexpr float kLeadPace = 8;            // m/s driven while a car shoves the pilot's car round its loop
constexpr float kLeadSlowest = 3;         // m/s at least while waiting for it
constexpr float kJoinAhead = 15;          // metres ahead of a car at least where the pilot joins its loop
constexpr float kJoinSpeed = 8;           // m/s onto the loop
constexpr float kJoinTop = 16;            // m/s at most on the way there
constexpr float kGiveWay = 0.5f;          // m/s slower than the car shoving the pilot's car along
constexpr float kArcGrip = 0.6f;          // share of g the pilot asks of the tyres on an arc
constexpr float kDodgeHorizon = 1.0f;     // seconds the pilot looks ahead for cars in its way
constexpr float kDodgeSettle = 0.8f;      // seconds its car takes to go the way asked
constexpr float kDodgeRoom = 4;           // metres between centres that count as clear
constexpr float kShoveBack = 7;           // metres on a car's inner side where a shove lines up
constexpr float kShoveWidth = 3.f;        // metres either side of that line that count as lined up
constexpr float kShoveSlowRoom = 6;       // metres from the edge where a shove slows
constexpr float kShoveNearEdge = 3;       // m/s then, so the pilot's car can stop short of the edge
constexpr float kShoveMargin = 0.3f;      // metres the edge guard keeps while shoving
constexpr float kCrawlerBonus = 40;       // metres nearer a car that crawls counts
constexpr float kPress = 0.6f;            // throttle held while leaning on a car from behind
constexpr float kBackRound = 10;          // metres: an aim behind and this near is backed round to
constexpr float kMetresPerHealth = 0.5f;  // a wounded car counts as nearer: the rockets go to it as well
constexpr float kRocketReach = 50;        // metres: a rocket pickup further off is not worth the detour
constexpr float kStuckSeconds = 1.2f;     // trying to go without moving
constexpr float kUnstickSeconds = 1.f;

ht::Vec3 Flat(ht::Vec3 v) {
    v.y = 0;
    return v;
}

ht::Vec3 Dir(ht::Vec3 v) {
    v = Flat(v);
    float l = glm::length(v);
    return l > 1e-4f ? v / l : ht::Vec3(0, 0, 1);
}

ht::Vec3 Turn(const ht::Vec3& d, float degrees) {
    float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {d.x * c + d.z * s, 0, -d.x * s + d.z * c};
}

bool On(const DerbyLevelData& arena, const ht::Vec3& p) {
    float h = 0;
    return arena.SurfaceAt(p.x, p.z, h);
}

// Metres from `p` along `d` to where the arena ends (a bowl's banks, a platform's edge), up to `most`.
float RoomAlong(const DerbyLevelData& arena, const ht::Vec3& p, const ht::Vec3& d, float most) {
    for (float s = 0; s < most; s += 1)
        if (!On(arena, p + d * s)) return s;
    return most;
}

ht::Vec3 Velocity(const ht::GameObject& o) {
    auto* rb = o.GetComponent<ht::Rigidbody>();
    return rb ? Flat(rb->velocity) : ht::Vec3(0.f);
}

bool Available(const ht::GameObject* o) {
    return o && !o->destroyed() && o->activeInHierarchy();
}

bool Chasing(const ht::GameObject& car) {
    auto* d = car.GetComponent<ht::AIDriver>();
    return d && d->enabled() && d->mode == ht::AIDriver::ChaseTarget;
}

}  // namespace

void DerbyPilot::Start() {
    car_ = gameObject().GetComponent<ht::CarController>();
    body_ = gameObject().GetComponent<ht::Rigidbody>();
    if (car_) {
        car_->AddInputHook(this);
        hooked_ = true;
    }
}

void DerbyPilot::OnDestroy() {
    if (hooked_ && car_) car_->RemoveInputHook(this);
    hooked_ = false;
}

// Only the cars still in the fight are kept, and they are let go as soon as they leave it: an object freed
// while touching this car (a wreck, a loose wheel, a rocket) sends no contact end, so a pointer to anything
// else could be left dangling.
bool DerbyPilot::InFight(const ht::GameObject* o) const {
    return match_ && std::find(match_->AICar.begin(), match_->AICar.end(), o) != match_->AICar.end();
}

void DerbyPilot::OnCollisionEnter(const ht::Collision& c) {
    if (c.other && InFight(c.other) && !Touching(c.other)) touching_.push_back(c.other);
}

void DerbyPilot::OnCollisionStay(const ht::Collision& c) {
    OnCollisionEnter(c);
}

void DerbyPilot::OnCollisionExit(const ht::Collision& c) {
    std::erase(touching_, c.other);
}

bool DerbyPilot::Touching(const ht::GameObject* car) const {
    return car && std::find(touching_.begin(), touching_.end(), car) != touching_.end();
}

bool DerbyPilot::Ready() {
    if (!gameObject().GetComponent<Autopilot>()) return false;
    if (!match_) match_ = world().FindObjectOfType<DerbyModeIGM>();
    if (!match_ || !match_->startGame || match_->GameFinished) return false;
    if (!arena_) {
        LevelDataDerbyModeScript* record = match_->levelRecord();
        if (!record || !record->data) return false;
        arena_ = record->data;
        centre_ = record->centre;
    }
    return true;
}

void DerbyPilot::FireRockets() {
    double now = world().time().time;
    if (match_->numberRocket > 0 && !match_->AICar.empty() && now - lastRocket_ >= kRocketGap) {
        lastRocket_ = now;
        match_->ClickButtonRocket();
    }
}

ht::Vec3 DerbyPilot::PushDirection(const ht::Vec3& at) const {
    ht::Vec3 fromMiddle = Dir(at - centre_);
    if (arena_->floor.kind == FloorKind::Bowl) return fromMiddle;
    // The open edge nearest to the car, among the ways that lead out from the middle.
    ht::Vec3 best = fromMiddle;
    float bestRoom = 1e9f;
    for (int k = 0; k < 16; ++k) {
        ht::Vec3 d = Turn(ht::Vec3(0, 0, 1), 22.5f * static_cast<float>(k));
        if (glm::dot(d, fromMiddle) < 0.2f) continue;
        float room = RoomAlong(*arena_, at, d, 80);
        if (room < bestRoom) {
            bestRoom = room;
            best = d;
        }
    }
    return best;
}

// A chaser caught up from behind at a crawl hurts nobody and goes back to its loop as a ram would send it:
// run ahead of it, letting it close only as fast as it can shed that speed by the time it touches.
std::optional<DerbyPilot::Drive> DerbyPilot::Evade() {
    ht::Vec3 pos = transform().position();
    ht::GameObject* chaser = nullptr;
    float nearest = kChaserHeed;
    for (ht::GameObject* car : match_->AICar) {
        if (!Chasing(*car)) continue;
        float d = glm::length(Flat(car->transform().position() - pos));
        if (d < nearest) {
            nearest = d;
            chaser = car;
        }
    }
    if (!chaser) return std::nullopt;
    ht::Vec3 cp = chaser->transform().position();
    ht::Vec3 cv = Velocity(*chaser);
    ht::Vec3 away = Dir(pos - cp);
    float closing = glm::dot(cv - Velocity(gameObject()), away);
    if ((closing < 4 || nearest > kChaserNear) && nearest > 8) return std::nullopt;
    // Away from it, turned as little as will keep the run on the arena.
    ht::Vec3 run = away;
    float room = arena_->floor.kind == FloorKind::Bowl ? kWallRoom + 12 : 24;
    for (float turn : {0.f, 30.f, -30.f, 60.f, -60.f, 90.f, -90.f, 120.f, -120.f}) {
        ht::Vec3 d = Turn(away, turn);
        if (RoomAlong(*arena_, pos, d, room) >= room) {
            run = d;
            break;
        }
    }
    // It gathers speed as it comes: plan for its top speed, not what it does now.
    auto* driver = chaser->GetComponent<ht::AIDriver>();
    float top = driver ? driver->maxSpeed / 3.6f : 14.f;
    float theirs = std::max(glm::dot(cv, run), 0.9f * top);
    // The closing speed let in shrinks with the gap, to a crawl at the touch: the pilot's car gathers
    // speed only slowly, so the run starts long before the chaser arrives.
    float allowed = kTouchClosing + kLetIn * std::max(nearest - kTouchGap - 1, 0.f);
    Drive d;
    d.aim = pos + run * 20.f;
    // Always on the move: a car standing still turns slowly and cannot gather speed in time.
    d.speed = std::max(theirs - allowed, kKeepMoving);
    doing_ = Doing::Evading;
    return d;
}

std::optional<DerbyPilot::Drive> DerbyPilot::Fetch() {
    ht::Vec3 pos = transform().position();
    PlayerDerbyScript* self = match_->playerScript();
    const ht::GameObject* goal = nullptr;
    ht::GameObject* heart = match_->HealthOnArena();
    if (self && self->Health <= kWantsHealth && Available(heart) &&
        On(*arena_, heart->transform().position()))
        goal = heart;
    ht::GameObject* rockets = match_->rocketPickup;
    if (!goal && Available(rockets)) {
        auto* pickup = rockets->GetComponent<BulletDerby>();
        ht::Vec3 at = rockets->transform().position();
        // Worth a detour only when it is near: a rocket is 20, and the walk is time off the fight.
        if (pickup && !pickup->taken() && On(*arena_, at) && glm::length(Flat(at - pos)) < kRocketReach)
            goal = rockets;
    }
    if (!goal) return std::nullopt;
    // A push that is wearing a car down, or about to tip it off, is worth more than the walk.
    if (target_ && Touching(target_) && goal != heart) return std::nullopt;
    ht::Vec3 at = goal->transform().position();
    float room = std::max(glm::length(Flat(at - pos)) - 2, 0.f);
    Drive d;
    d.aim = at;
    d.speed = std::min(kPickupSpeed + std::sqrt(2 * kStopBraking * room), kPickupTop);
    doing_ = Doing::Fetching;
    return d;
}

ht::GameObject* DerbyPilot::PickTarget() {
    ht::Vec3 pos = transform().position();
    bool platform = arena_->floor.kind == FloorKind::Platform;
    ht::GameObject* best = nullptr;
    float bestCost = 1e30f;
    for (ht::GameObject* car : match_->AICar) {
        ht::Vec3 at = car->transform().position();
        if (!On(*arena_, at)) continue;  // already going over
        float cost = glm::length(Flat(at - pos));
        if (auto* ai = car->GetComponent<aiDerbyScript>())
            cost += kMetresPerHealth * static_cast<float>(ai->Health);
        // A car that has fallen once crawls (its top speed is cut): the easiest to catch and to push.
        if (auto* d = car->GetComponent<ht::AIDriver>(); d && d->maxSpeed <= aiDerbyScript::kLeftTriggerSpeed)
            cost -= kCrawlerBonus;
        if (platform) {
            // Near an open edge a push wrecks it whole.
            float edge = RoomAlong(*arena_, at, PushDirection(at), 60);
            cost += 2 * edge;
        }
        // Sticking to the car already leant on: every break in the contact starts its count again.
        if (car == target_) cost -= Touching(car) ? 80 : 40;
        if (cost < bestCost) {
            bestCost = cost;
            best = car;
        }
    }
    return best;
}

namespace {

// A computer car's loop as the pilot reads it: the waypoints on the plan, with the distance along the loop.
struct Loop {
    std::vector<ht::Vec3> points;
    std::vector<float> at;  // metres along the loop to each point
    float length = 0;

    explicit Loop(const ht::GameObject* container) {
        if (!container || container->destroyed()) return;
        for (ht::Transform* c : container->transform().children())
            points.push_back(Flat(c->position()));
        for (std::size_t i = 0; i < points.size(); ++i) {
            at.push_back(length);
            length += glm::length(points[(i + 1) % points.size()] - points[i]);
        }
    }
    bool usable() const { return points.size() >= 3 && length > 20; }
    ht::Vec3 Point(float s) const {
        s = std::fmod(s, length);
        if (s < 0) s += length;
        std::size_t i = std::upper_bound(at.begin(), at.end(), s) - at.begin() - 1;
        ht::Vec3 a = points[i], b = points[(i + 1) % points.size()];
        float leg = glm::length(b - a);
        return leg > 1e-3f ? a + (b - a) * ((s - at[i]) / leg) : a;
    }
    ht::Vec3 Direction(float s) const { return Dir(Point(s + 1) - Point(s - 1)); }
    // Where along the loop `p` lies, and how far off it.
    float Along(const ht::Vec3& p, float& off) const {
        float best = 0;
        off = 1e9f;
        for (std::size_t i = 0; i < points.size(); ++i) {
            ht::Vec3 a = points[i], b = points[(i + 1) % points.size()];
            ht::Vec3 ab = b - a;
            float leg2 = glm::dot(ab, ab);
            float t = leg2 > 1e-6f ? std::clamp(glm::dot(Flat(p) - a, ab) / leg2, 0.f, 1.f) : 0.f;
            float d = glm::length(Flat(p) - (a + ab * t));
            if (d < off) {
                off = d;
                best = at[i] + t * std::sqrt(leg2);
            }
        }
        return best;
    }
};

}  // namespace

// The free damage is a contact held, whoever pushes: so the pilot gets on a car's loop ahead of it and
// drives on a little slower than it, letting it run up gently and then shove the pilot's car round its loop
// (its driver keeps pushing to hold its speed). Every 3 s or so of that costs the car a step of damage and
// the player nothing. Without a loop it comes up on the car's tail instead.
std::optional<DerbyPilot::Drive> DerbyPilot::Fight() {
    target_ = PickTarget();
    behind_ = false;
    if (!target_) return std::nullopt;
    if (arena_->floor.kind == FloorKind::Platform) return Shove();
    auto* driver = target_->GetComponent<ht::AIDriver>();
    Loop loop(driver ? driver->waypointContainer : nullptr);
    if (!loop.usable() || Chasing(*target_)) return Tail();
    ht::Vec3 pos = transform().position();
    ht::Vec3 at = target_->transform().position();
    float theirSpeed = glm::length(Velocity(*target_));
    float theirOff = 0, ourOff = 0;
    float theirs = loop.Along(at, theirOff);
    float ours = loop.Along(pos, ourOff);
    float leadBy = std::fmod(ours - theirs + loop.length, loop.length);  // metres the pilot is ahead of it
    float trailBy = loop.length - leadBy;
    float v = std::max(car_->forwardSpeed(), 0.f);
    Drive d;
    d.aim = loop.Point(ours + kSteerAhead + v * 0.5f);
    bool onLoop = ourOff < kOnLoop && glm::dot(Dir(transform().forward()), loop.Direction(ours)) > 0.7f;
    if (!onLoop && !Touching(target_)) {
        // Onto its loop the way it goes, wherever is nearest.
        doing_ = Doing::Joining;
        d.aim = loop.Point(ours + kJoinAhead);
        d.speed = kJoinSpeed;
        return d;
    }
    behind_ = true;
    float pace = std::max(theirSpeed, kLeadSlowest);
    if (leadBy < trailBy) {
        // Ahead of it: let it run up gently, then let it shove.
        doing_ = Touching(target_) ? Doing::Pushing : Doing::Leading;
        float gap = std::max(leadBy - kTouchGap, 0.f);
        float allowed = kTouchClosing + std::sqrt(2 * kPlanBraking * gap);
        d.speed = Touching(target_) ? std::max(theirSpeed - kGiveWay, kLeadSlowest)
                                    : std::clamp(pace - allowed, kLeadSlowest, kLeadPace);
    } else {
        // Behind it: run up gently and lean on its tail.
        doing_ = Touching(target_) ? Doing::Pushing : Doing::Hunting;
        float gap = std::max(trailBy - kTouchGap, 0.f);
        float allowed = kTouchClosing + std::sqrt(2 * kPlanBraking * gap);
        d.speed = Touching(target_) ? theirSpeed + kPushOn : theirSpeed + allowed;
    }
    return d;
}

// Over a platform's edge a car pushed out is wrecked whole: the pilot gets round to the car's side towards
// the middle, meets it there at a crawl and shoves it straight out, slowing as the edge nears so that it can
// stop short of it itself.
std::optional<DerbyPilot::Drive> DerbyPilot::Shove() {
    ht::Vec3 pos = transform().position();
    ht::Vec3 at = target_->transform().position();
    ht::Vec3 theirV = Velocity(*target_);
    // Straight out from the middle: unlike the nearest edge, it does not jump about as the car goes round.
    ht::Vec3 push = Dir(at - centre_);
    float room = RoomAlong(*arena_, at, push, 80);
    ht::Vec3 rel = Flat(pos - at);
    float along = glm::dot(rel, push);
    float side = glm::length(rel - push * along);
    float distance = glm::length(rel);
    float theirs = glm::dot(theirV, push);
    Drive d;
    if (Touching(target_) && along < -1) {
        doing_ = Doing::Pushing;
        behind_ = true;
        shoving_ = true;
        d.aim = at + push * 6.f;
        d.speed = room < kShoveSlowRoom ? kShoveNearEdge : kEdgePush;
        return d;
    }
    if (along < -1.5f && side < kShoveWidth + std::max(-along - 4, 0.f) * 0.3f) {
        // Lined up on its inner side: in at a crawl.
        doing_ = Doing::Hunting;
        behind_ = true;
        float gap = std::max(distance - kTouchGap, 0.f);
        d.aim = at + theirV * 0.3f;
        d.speed = std::max(theirs, 0.f) + kTouchClosing + std::sqrt(2 * kPlanBraking * gap);
        return d;
    }
    // Round to its inner side first, wide of it.
    doing_ = Doing::Joining;
    float lead = std::min(distance / std::max(car_->forwardSpeed() + 2, 5.f), 1.f);
    d.aim = at - push * kShoveBack + theirV * lead;
    float toSpot = glm::length(Flat(d.aim - pos));
    d.speed = std::min(kJoinSpeed + std::sqrt(2 * kStopBraking * std::max(toSpot - 3, 0.f)), kJoinTop);
    return d;
}

// A car is worn down from behind: come up on its tail at a crawl, then keep the bumper on it. Over an
// arena's open edge the push leans outwards and tips it off.
std::optional<DerbyPilot::Drive> DerbyPilot::Tail() {
    ht::Vec3 pos = transform().position();
    ht::Vec3 at = target_->transform().position();
    ht::Vec3 theirV = Velocity(*target_);
    float theirSpeed = glm::length(theirV);
    ht::Vec3 heading = theirSpeed > 1 ? theirV / theirSpeed : Dir(target_->transform().forward());
    ht::Vec3 ours = Dir(transform().forward());
    bool platform = arena_->floor.kind == FloorKind::Platform;
    ht::Vec3 push = PushDirection(at);
    bool atEdge = platform && RoomAlong(*arena_, at, push, kNearEdge) < kNearEdge;
    float distance = glm::length(Flat(at - pos));
    Drive d;
    if (Touching(target_)) {
        doing_ = Doing::Pushing;
        behind_ = true;
        ht::Vec3 way = atEdge ? Dir(heading + push * 2.f) : heading;
        d.aim = at + way * 4.f + theirV * 0.3f;
        d.speed = std::max(glm::dot(theirV, ours), 0.f) + kPushOn;
        if (atEdge) d.speed = std::max(d.speed, kEdgePush);
        return d;
    }
    doing_ = Doing::Hunting;
    ht::Vec3 rel = Flat(pos - at);
    float along = glm::dot(rel, heading);
    float side = glm::length(rel - heading * along);
    float closing = kTouchClosing + std::sqrt(2 * kPlanBraking * std::max(distance - kTouchGap, 0.f));
    if (theirSpeed < kSlowTarget || (along < -2 && side < kTailWidth)) {
        // On its tail (or it is barely moving): straight at it, closing gently.
        behind_ = true;
        d.aim = at + theirV * 0.4f;
        d.speed = std::max(glm::dot(theirV, ours), 0.f) + closing;
        return d;
    }
    // Round to its tail first, wide of it: a touch from the side or the front at its speed would hurt.
    float lead = std::min(distance / std::max(car_->forwardSpeed() + 2, 5.f), 1.5f);
    d.aim = at - heading * kTailDistance + theirV * lead;
    d.speed = theirSpeed + kCatchUp;
    return d;
}

// Any car in the way but the one leant on is a hit waiting to happen (a touch over 2 m/s costs the player):
// the aim moves aside from each car that is, or soon will be, in front.
void DerbyPilot::Avoid(Drive& d) const {
    ht::Vec3 pos = transform().position();
    ht::Vec3 fwd = Dir(transform().forward());
    ht::Vec3 right(fwd.z, 0, -fwd.x);
    ht::Vec3 ours = body_ ? Flat(body_->velocity) : ht::Vec3(0.f);
    float v = std::max(glm::dot(ours, fwd), 0.f);
    for (ht::GameObject* car : match_->AICar) {
        if (car == target_ && behind_) continue;
        ht::Vec3 rel = Flat(car->transform().position() - pos) + (Velocity(*car) - ours) * kAvoidAhead;
        float ahead = glm::dot(rel, fwd), side = glm::dot(rel, right);
        if (ahead < 1 || ahead > kTouchGap + v * 1.2f || std::fabs(side) > kAvoidSide) continue;
        float shift = (kAvoidSide + 0.5f - std::fabs(side)) * 2;
        d.aim += right * (side > 0 ? -shift : shift);
    }
}

// Cars going round their loops cross the pilot's way all the time, and a touch over 2 m/s from any of them
// costs the player 10. Before each step the pilot tries a few ways of going on (its own, slower, a
// standstill, turned either side), plays each forward with every car holding its course, and takes its own
// unless another keeps clearly further from them all.
void DerbyPilot::Dodge(Drive& d) const {
    ht::Vec3 pos = transform().position();
    ht::Vec3 ours = body_ ? Flat(body_->velocity) : ht::Vec3(0.f);
    ht::Vec3 toAim = Dir(d.aim - pos);
    struct Way {
        ht::Vec3 dir;
        float speed;
    };
    std::vector<Way> ways{{toAim, d.speed}};
    for (float turn : {0.f, 45.f, -45.f, 90.f, -90.f})
        for (float speed : {0.f, d.speed * 0.5f, std::max(d.speed, 8.f), 14.f, 18.f})
            ways.push_back({Turn(toAim, turn), speed});
    auto clearance = [&](const Way& w) {
        float worst = 1e9f;
        ht::Vec3 want = w.dir * w.speed;
        for (ht::GameObject* car : match_->AICar) {
            if (car == target_ && behind_) continue;
            ht::Vec3 them = Flat(car->transform().position());
            ht::Vec3 theirV = Velocity(*car);
            if (glm::length(them - Flat(pos)) > 40) continue;
            // From a moment on: what is already touching counts by where it is going.
            for (float t = 0.3f; t <= kDodgeHorizon; t += 0.1f) {
                float k = std::min(t / kDodgeSettle, 1.f);
                // Its own velocity eases to the one asked for over the first part of the look.
                ht::Vec3 mine = Flat(pos) + (ours * (1 - k * 0.5f) + want * (k * 0.5f)) * t;
                worst = std::min(worst, glm::length(them + theirV * t - mine));
            }
        }
        return worst;
    };
    float own = clearance(ways.front());
    if (own >= kDodgeRoom) return;
    const Way* best = &ways.front();
    float bestScore = own;
    for (const Way& w : ways) {
        if (!On(*arena_, pos + w.dir * 6.f)) continue;
        float c = clearance(w);
        if (c > bestScore + 0.5f) {
            bestScore = c;
            best = &w;
        }
    }
    if (best == &ways.front()) return;
    d.aim = pos + best->dir * 12.f;
    d.speed = best->speed;
}

ht::CarInput DerbyPilot::Steer(const Drive& d) {
    ht::Transform& t = transform();
    ht::Vec3 local = t.InverseTransformDirection(d.aim - t.position());
    float angle = glm::degrees(std::atan2(local.x, local.z));
    float speed = car_->forwardSpeed();
    float kmh = std::fabs(speed) * 3.6f;
    // Pure pursuit over a short look-ahead: an aim far off would be met on a wide, slow arc.
    float dist =
        std::clamp(glm::length(Flat(d.aim - t.position())), 3.f, kSteerAhead + std::fabs(speed) * 0.5f);
    float steerDeg = glm::degrees(std::atan(2 * 2.6f * std::sin(glm::radians(angle)) / dist));
    float k = std::clamp(kmh / car_->steerReferenceSpeed, 0.f, 1.f);
    float limit = std::max(car_->maxSteerAngle * (1 - k) + car_->highSpeedSteerAngle * k, 1.f);
    ht::CarInput in;
    in.steer = std::clamp(steerDeg / limit, -1.f, 1.f);
    if (std::fabs(angle) > 90) in.steer = angle > 0 ? 1.f : -1.f;
    // A point behind and inside the turning circle is only ever circled: back round towards it instead.
    float reachNow = glm::length(Flat(d.aim - t.position()));
    if (std::fabs(angle) > 120 && reachNow < kBackRound && d.speed > 0) {
        in.steer = angle > 0 ? -1.f : 1.f;
        in.brake = 1;
        return in;
    }
    float want = d.speed;
    // Far off its heading it turns before it speeds up.
    if (std::fabs(angle) > 60) want = std::min(want, kTurningSpeed);
    // No faster than the tyres can take the arc to the aim (else it circles a pickup for ever).
    float reach = glm::length(Flat(d.aim - t.position()));
    float sinA = std::fabs(std::sin(glm::radians(std::min(std::fabs(angle), 90.f))));
    if (sinA > 0.05f) want = std::min(want, std::sqrt(kArcGrip * 9.81f * std::max(reach / (2 * sinA), 2.f)));
    float err = want - speed;
    if (want < 0) {
        in.brake = 1;  // held at a standstill this backs up
        in.steer = -in.steer;
    } else if (err > 0) {
        in.throttle = std::clamp(err / 2.f, 0.15f, 1.f);
    } else if (err < -0.6f) {
        in.brake = std::clamp(-err / 4.f, 0.1f, 1.f);
    }
    return in;
}

bool DerbyPilot::Guard(ht::CarInput& in, const Drive& d) {
    // A bowl's banks hold the cars in; only a platform's edges need watching.
    if (arena_->floor.kind == FloorKind::Bowl) return false;
    ht::Transform& t = transform();
    ht::Vec3 pos = t.position();
    ht::Vec3 fwd = Dir(t.forward());
    float speed = car_->forwardSpeed();
    ht::Vec3 vel = body_ ? Flat(body_->velocity) : fwd * speed;
    float v = glm::length(vel);
    // Where it would stop, with its bumper and a margin beyond.
    ht::Vec3 going = v > 0.5f ? vel / v : (speed >= 0 ? fwd : -fwd);
    float stop = v * v / (2 * kStopBraking) + kFrontOverhang + (shoving_ ? kShoveMargin : kEdgeMargin);
    if (On(*arena_, pos + going * stop)) {
        // Pointing at the edge from a standstill and asked to go on: back away instead.
        if (v < 0.5f && d.speed > 0 && !On(*arena_, pos + fwd * (kFrontOverhang + kEdgeMargin + 0.5f))) {
            // Backing away, the nose swings round towards the middle.
            ht::Vec3 local = t.InverseTransformDirection(centre_ - pos);
            float steer = local.x > 0 ? -1.f : 1.f;
            in = ht::CarInput{steer, 0, 1, false};
            unstickLeft_ = kUnstickSeconds;
            unstickSteer_ = steer;
            doing_ = Doing::Guarding;
            return true;
        }
        return false;
    }
    doing_ = Doing::Guarding;
    bool forwards = glm::dot(vel, fwd) >= 0;
    if (v > 0.5f) {
        in = forwards ? ht::CarInput{in.steer, 0, 1, false} : ht::CarInput{in.steer, 1, 0, false};
    } else {
        in = forwards ? ht::CarInput{in.steer, 0, 1, false} : ht::CarInput{in.steer, 0.6f, 0, false};
    }
    return true;
}

void DerbyPilot::OnCarInput(ht::CarInput& input) {
    if (!car_ || !Ready()) return;
    doing_ = Doing::Nothing;
    shoving_ = false;
    FireRockets();
    std::erase_if(touching_, [this](const ht::GameObject* o) { return !InFight(o); });
    if (target_ && std::find(match_->AICar.begin(), match_->AICar.end(), target_) == match_->AICar.end())
        target_ = nullptr;

    float dt = static_cast<float>(world().time().fixedDeltaTime);
    if (unstickLeft_ > 0) {
        unstickLeft_ -= dt;
        doing_ = Doing::Unsticking;
        input = ht::CarInput{unstickSteer_, 0, 1, false};
        Guard(input, Drive{transform().position() - transform().forward() * 5.f, -3});
        return;
    }

    // A push that is about to tip a car off an edge goes on whatever comes.
    bool tipping = false;
    if (target_ && Touching(target_) && arena_->floor.kind == FloorKind::Platform) {
        ht::Vec3 at = target_->transform().position();
        tipping = RoomAlong(*arena_, at, PushDirection(at), 6) < 6;
    }
    std::optional<Drive> d;
    if (!tipping) d = Evade();
    if (!d) d = Fetch();
    if (!d) d = Fight();
    if (!d) {
        doing_ = Doing::Nothing;
        d = Drive{centre_, 4};
    }
    Avoid(*d);
    if (doing_ != Doing::Pushing) Dodge(*d);
    ht::CarInput in = Steer(*d);
    if (doing_ == Doing::Evading && d->speed > car_->forwardSpeed() + 0.5f) in.throttle = 1;
    // Leaning on a car: keep the power on whatever the speed, so the bumpers stay together.
    bool inFront = target_ && glm::dot(Flat(target_->transform().position() - transform().position()),
                                       Dir(transform().forward())) > 2;
    if (doing_ == Doing::Pushing && !shoving_ && inFront) {
        in.throttle = std::max(in.throttle, kPress);
        in.brake = 0;
    }
    Guard(in, *d);

    // Trying to go and going nowhere, with nothing to lean on: back out and try again.
    bool leaning = target_ && Touching(target_);
    if (in.throttle > 0.4f && std::fabs(car_->forwardSpeed()) < 0.5f && !leaning) {
        stuckFor_ += dt;
    } else {
        stuckFor_ = std::max(0.f, stuckFor_ - dt);
    }
    if (stuckFor_ > kStuckSeconds) {
        stuckFor_ = 0;
        unstickLeft_ = kUnstickSeconds;
        unstickSteer_ = -in.steer;
    }
    input = in;
}

}  // namespace game
