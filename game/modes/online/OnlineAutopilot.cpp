#include "game/modes/online/OnlineAutopilot.h"

#include "engine/core/World.h"
#include "game/modes/derby/DerbyAutopilot.h"
#include "game/modes/online/DerbyModeOnlineManager.h"

namespace game {

std::optional<AutopilotRoute> OnlineAutopilotRoute::RouteFor(ht::GameObject&) {
    auto* m = world().FindObjectOfType<DerbyModeOnlineManager>();
    return m ? ArenaFightRoute(m->levelRecord(), &m->AICar) : std::nullopt;
}

}  // namespace game
