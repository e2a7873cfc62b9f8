#include "game/modes/derby/DerbyAutopilot.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/modes/derby/DerbyCars.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"
#include "game/modes/derby/levels/DerbyLevelData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace game {
namespace {

constexpr float kEdgeRoom = 12;  // metres of floor a target needs round it
constexpr float kMetresPerHealth = 1.f;
constexpr double kRocketGap = 2.5;  // seconds between rockets, so each can find a target still standing
constexpr int kWantsHealth = 60;    // at or under this the health pickup comes first
// A car driving straight at the player costs this much more: meeting it head-on hurts the player (any
// touch over 2 m/s) far more than it hurts the computer car (over 6 m/s); its side is the place to hit.
constexpr float kHeadOnMetres = 25;
// Closing on a car, the player's car slows to meet it gently (under the 2 m/s a touch needs to hurt the
// player) and then leans on it: a held push wears the computer car down and costs the player nothing.
constexpr float kGentleClosing = 1.5f;  // m/s
constexpr float kContactGap = 4.5f;     // metres between the cars' centres as they touch
constexpr float kBraking = 5;           // m/s² the approach plans with
constexpr float kPickupSpeed = 4;       // m/s over a pickup
constexpr float kLookAhead = 2.f;       // seconds: where the car will be, for keeping off the edges

bool WellInside(const DerbyLevelData& arena, const ht::Vec3& at) {
    float h = 0;
    for (float dx : {-kEdgeRoom, 0.f, kEdgeRoom})
        for (float dz : {-kEdgeRoom, 0.f, kEdgeRoom})
            if (!arena.SurfaceAt(at.x + dx, at.z + dz, h)) return false;
    return true;
}

bool Available(const ht::GameObject* o) {
    return o && !o->destroyed() && o->activeInHierarchy();
}

ht::Vec3 Flat(ht::Vec3 v) {
    v.y = 0;
    return v;
}

}  // namespace

std::optional<AutopilotRoute> ArenaFightRoute(const LevelDataDerbyModeScript* record,
                                              const std::vector<ht::GameObject*>* cars,
                                              std::function<int(const ht::GameObject&)> healthOf) {
    if (!record || !record->built() || !record->data || record->waypoints.empty() || !cars)
        return std::nullopt;
    AutopilotRoute r;
    r.waypoints = record->waypoints.front();
    r.loop = true;
    r.passRadius = static_cast<float>(record->nextwaypoinypassRadius);
    r.cruise = 70;
    std::shared_ptr<const DerbyLevelData> arena = record->data;
    r.chase = [cars, arena, healthOf](const ht::Vec3& from) -> ht::GameObject* {
        ht::GameObject* best = nullptr;
        float bestDistance = 1e30f;
        for (ht::GameObject* car : *cars) {
            if (!car) continue;
            ht::Vec3 at = car->transform().position();
            // A car at an edge is left alone: ramming it there would take the player over too.
            if (!WellInside(*arena, at)) continue;
            // The nearest, a wounded car counting as nearer: finishing one off beats denting them all.
            float cost = glm::length(at - from);
            if (healthOf) cost += kMetresPerHealth * static_cast<float>(healthOf(*car));
            if (cost < bestDistance) {
                bestDistance = cost;
                best = car;
            }
        }
        return best;
    };
    return r;
}

std::optional<AutopilotRoute> DerbyAutopilotRoute::RouteFor(ht::GameObject& car) {
    auto* m = world().FindObjectOfType<DerbyModeIGM>();
    LevelDataDerbyModeScript* record = m ? m->levelRecord() : nullptr;
    if (!record || !record->built() || !record->data || record->waypoints.empty()) return std::nullopt;
    AutopilotRoute r;
    r.waypoints = record->waypoints.front();
    r.loop = true;
    r.passRadius = static_cast<float>(record->nextwaypoinypassRadius);
    r.cruise = 70;
    std::shared_ptr<const DerbyLevelData> arena = record->data;
    struct Fight {
        double lastRocket = -1e9;
        ht::GameObject* target = nullptr;  // the computer car gone for last step, if any
        // Or where the pickup (or the arena's middle) is: a taken pickup is freed, so not the object.
        std::optional<ht::Vec3> pickupAt;
    };
    auto fight = std::make_shared<Fight>();
    ht::World* w = &world();
    // A mark at the middle of the arena, to turn back to from an edge.
    if (!centre_ || centre_->destroyed()) {
        centre_ = &world().CreateObject("AutopilotArenaCentre", &gameObject().transform());
        centre_->transform().SetPosition(record->centre);
    }
    ht::GameObject* centre = centre_;
    auto* body = car.GetComponent<ht::Rigidbody>();
    r.pace = [m, fight](const ht::Vec3& from) -> float {
        // A pickup is small: coming in too fast the car circles round it.
        if (fight->pickupAt) {
            float room = std::max(glm::length(Flat(*fight->pickupAt - from)) - 2, 0.f);
            return (kPickupSpeed + std::sqrt(2 * kBraking * room)) * 3.6f;
        }
        ht::GameObject* target = fight->target;
        if (!target || std::find(m->AICar.begin(), m->AICar.end(), target) == m->AICar.end()) return 1e9f;
        ht::Vec3 toCar = Flat(target->transform().position() - from);
        float distance = glm::length(toCar);
        if (distance < 1e-3f) return 1e9f;
        ht::Vec3 d = toCar / distance;
        auto* rb = target->GetComponent<ht::Rigidbody>();
        float theirs = rb ? glm::dot(Flat(rb->velocity), d) : 0.f;
        float room = std::max(distance - kContactGap, 0.f);
        float closing = kGentleClosing + std::sqrt(2 * kBraking * room);
        return std::max((theirs + closing) * 3.6f, kGentleClosing * 3.6f);
    };
    r.chase = [m, arena, fight, w, centre, body](const ht::Vec3& from) -> ht::GameObject* {
        fight->target = nullptr;
        fight->pickupAt.reset();
        auto goTo = [&fight](ht::GameObject* o) {
            fight->pickupAt = o->transform().position();
            return o;
        };
        // Rockets go at the weakest car as soon as the fight is on, one at a time.
        double now = w->time().time;
        if (m->startGame && !m->GameFinished && m->numberRocket > 0 && !m->AICar.empty() &&
            now - fight->lastRocket >= kRocketGap) {
            fight->lastRocket = now;
            m->ClickButtonRocket();
        }
        // Heading for an edge: back to the middle first.
        if (body) {
            ht::Vec3 ahead = from + Flat(body->velocity) * kLookAhead;
            float h = 0;
            if (!arena->SurfaceAt(ahead.x, ahead.z, h)) return goTo(centre);
        }
        // Hurt: the health pickup first.
        PlayerDerbyScript* self = m->playerScript();
        ht::GameObject* heart = m->HealthOnArena();
        if (self && self->Health <= kWantsHealth && Available(heart) &&
            WellInside(*arena, heart->transform().position()))
            return goTo(heart);

        ht::GameObject* best = nullptr;
        float bestCost = 1e30f;
        for (ht::GameObject* car : m->AICar) {
            ht::Vec3 at = car->transform().position();
            // A car at an edge is left alone: ramming it there would take the player over too.
            if (!WellInside(*arena, at)) continue;
            // The nearest, a wounded car counting as nearer: finishing one off beats denting them all.
            ht::Vec3 toCar = Flat(at - from);
            float distance = glm::length(toCar);
            float cost = distance;
            if (auto* ai = car->GetComponent<aiDerbyScript>())
                cost += kMetresPerHealth * static_cast<float>(ai->Health);
            if (distance > 1e-3f) {
                ht::Vec3 facing = Flat(car->transform().forward());
                if (glm::length(facing) > 1e-3f)
                    cost +=
                        kHeadOnMetres * std::max(0.f, -glm::dot(glm::normalize(facing), toCar / distance));
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = car;
            }
        }
        // Out of rockets: the rocket pickup when it is no further than the car to go for (a rocket takes 20
        // and costs the player nothing).
        ht::GameObject* pickup = m->rocketPickup;
        if (m->numberRocket == 0 && Available(pickup)) {
            auto* bullet = pickup->GetComponent<BulletDerby>();
            ht::Vec3 at = pickup->transform().position();
            if (bullet && !bullet->taken() && WellInside(*arena, at) &&
                (!best ||
                 glm::length(Flat(at - from)) <= glm::length(Flat(best->transform().position() - from))))
                return goTo(pickup);
        }
        fight->target = best;
        return best;
    };
    return r;
}

}  // namespace game
