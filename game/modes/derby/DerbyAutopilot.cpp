#include "game/modes/derby/DerbyAutopilot.h"

#include "engine/core/World.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/modes/derby/DerbyPilot.h"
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
bool WellInside(const DerbyLevelData& arena, const ht::Vec3& at) {
    float h = 0;
    for (float dx : {-kEdgeRoom, 0.f, kEdgeRoom})
        for (float dz : {-kEdgeRoom, 0.f, kEdgeRoom})
            if (!arena.SurfaceAt(at.x + dx, at.z + dz, h)) return false;
    return true;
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
    // The fight itself is the pilot's: it drives over the computer driver while the autopilot is on.
    if (!car.GetComponent<DerbyPilot>()) car.AddComponent<DerbyPilot>();
    return r;
}

}  // namespace game
