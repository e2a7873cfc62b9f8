#include "game/modes/derby/DerbyAutopilot.h"

#include "engine/core/World.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"

namespace game {

std::optional<AutopilotRoute> ArenaFightRoute(const LevelDataDerbyModeScript* record,
                                              const std::vector<ht::GameObject*>* cars) {
    if (!record || !record->built() || record->waypoints.empty() || !cars) return std::nullopt;
    AutopilotRoute r;
    r.waypoints = record->waypoints.front();
    r.loop = true;
    r.passRadius = static_cast<float>(record->nextwaypoinypassRadius);
    r.cruise = 70;
    r.chase = [cars](const ht::Vec3& from) -> ht::GameObject* {
        ht::GameObject* best = nullptr;
        float bestDistance = 1e30f;
        for (ht::GameObject* car : *cars) {
            if (!car) continue;
            ht::Vec3 d = car->transform().position() - from;
            float dd = glm::dot(d, d);
            if (dd < bestDistance) {
                bestDistance = dd;
                best = car;
            }
        }
        return best;
    };
    return r;
}

std::optional<AutopilotRoute> DerbyAutopilotRoute::RouteFor(ht::GameObject&) {
    auto* m = world().FindObjectOfType<DerbyModeIGM>();
    return m ? ArenaFightRoute(m->levelRecord(), &m->AICar) : std::nullopt;
}

}  // namespace game
