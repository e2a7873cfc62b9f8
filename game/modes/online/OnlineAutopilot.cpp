#include "game/modes/online/OnlineAutopilot.h"

#include "engine/core/World.h"
#include "game/modes/online/DerbyModeOnlineManager.h"
#include "game/modes/online/OnlineArena.h"

namespace game {

std::optional<AutopilotRoute> OnlineAutopilotRoute::RouteFor(ht::GameObject&) {
    auto* m = world().FindObjectOfType<DerbyModeOnlineManager>();
    OnlineArenaRecord* record = m ? m->levelRecord() : nullptr;
    if (!record || !record->playerRoute) return std::nullopt;
    AutopilotRoute r;
    r.waypoints = record->playerRoute;
    r.loop = true;
    r.passRadius = 6;
    r.cruise = 60;
    return r;
}

}  // namespace game
