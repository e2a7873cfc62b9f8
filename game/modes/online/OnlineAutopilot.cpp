/*
 * Builds the autopilot's route from the match manager's arena record and its list of opponents, or
 * gives no route when the world has no manager.
 */
#include "game/modes/online/OnlineAutopilot.h"

#include "engine/core/World.h"
#include "game/modes/derby/DerbyAutopilot.h"
#include "game/modes/online/DerbyModeOnlineManager.h"
#include "game/modes/online/OnlineCombatants.h"

namespace game {

std::optional<AutopilotRoute> OnlineAutopilotRoute::RouteFor(ht::GameObject&) {
    auto* m = world().FindObjectOfType<DerbyModeOnlineManager>();
    if (!m) return std::nullopt;
    return ArenaFightRoute(m->levelRecord(), &m->AICar, [](const ht::GameObject& car) {
        // A car without the script counts as health 0.
        auto* ai = car.GetComponent<AIDerbyOnlineScript>();
        return ai ? ai->Health : 0;
    });
}

}  // namespace game
