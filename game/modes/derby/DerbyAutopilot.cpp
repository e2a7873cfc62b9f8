#include "game/modes/derby/DerbyAutopilot.h"

#include "engine/core/World.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"

namespace game {

std::optional<AutopilotRoute> DerbyAutopilotRoute::RouteFor(ht::GameObject&) {
    auto* m = world().FindObjectOfType<DerbyModeIGM>();
    LevelDataDerbyModeScript* record = m ? m->levelRecord() : nullptr;
    if (!record || !record->built() || record->waypoints.empty()) return std::nullopt;
    AutopilotRoute r;
    r.waypoints = record->waypoints.front();
    r.loop = true;
    r.passRadius = static_cast<float>(record->nextwaypoinypassRadius);
    r.cruise = 70;
    r.chase = [m](const ht::Vec3& from) -> ht::GameObject* {
        ht::GameObject* best = nullptr;
        float bestDistance = 1e30f;
        for (ht::GameObject* car : m->AICar) {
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

}  // namespace game
