#include "game/modes/derby/DerbyAutopilot.h"

#include "engine/core/World.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"
#include "game/modes/derby/levels/DerbyLevelData.h"

#include <memory>

namespace game {
namespace {

constexpr float kEdgeRoom = 12;  // metres of floor a target needs round it
constexpr float kMetresPerHealth = 0.4f;

bool WellInside(const DerbyLevelData& arena, const ht::Vec3& at) {
    float h = 0;
    for (float dx : {-kEdgeRoom, 0.f, kEdgeRoom})
        for (float dz : {-kEdgeRoom, 0.f, kEdgeRoom})
            if (!arena.SurfaceAt(at.x + dx, at.z + dz, h)) return false;
    return true;
}

}  // namespace

std::optional<AutopilotRoute> DerbyAutopilotRoute::RouteFor(ht::GameObject&) {
    auto* m = world().FindObjectOfType<DerbyModeIGM>();
    LevelDataDerbyModeScript* record = m ? m->levelRecord() : nullptr;
    if (!record || !record->built() || !record->data || record->waypoints.empty()) return std::nullopt;
    AutopilotRoute r;
    r.waypoints = record->waypoints.front();
    r.loop = true;
    r.passRadius = static_cast<float>(record->nextwaypoinypassRadius);
    r.cruise = 70;
    std::shared_ptr<const DerbyLevelData> arena = record->data;
    r.chase = [m, arena](const ht::Vec3& from) -> ht::GameObject* {
        ht::GameObject* best = nullptr;
        float bestDistance = 1e30f;
        for (ht::GameObject* car : m->AICar) {
            ht::Vec3 at = car->transform().position();
            // A car at an edge is left alone: ramming it there would take the player over too.
            if (!WellInside(*arena, at)) continue;
            // The nearest, a wounded car counting as nearer: finishing one off beats denting them all.
            float cost = glm::length(at - from);
            if (auto* ai = car->GetComponent<aiDerbyScript>())
                cost += kMetresPerHealth * static_cast<float>(ai->Health);
            if (cost < bestDistance) {
                bestDistance = cost;
                best = car;
            }
        }
        return best;
    };
    return r;
}

}  // namespace game
