#pragma once
// The derby scene's route for the autopilot: the player's car goes for the nearest computer car still in
// play and rams it, circling the arena on the first opponent's loop when none is left.

#include "game/core/AutopilotRoute.h"

#include <vector>

namespace game {

class LevelDataDerbyModeScript;

// A fight in a derby arena (either derby mode): ram the nearest of `cars` (the controller's list, read at
// every step) and, with none left, circle the arena's first route. Nothing before the arena is built.
std::optional<AutopilotRoute> ArenaFightRoute(const LevelDataDerbyModeScript* record,
                                              const std::vector<ht::GameObject*>* cars);

class DerbyAutopilotRoute : public AutopilotRouteSource {
    HT_COMPONENT(DerbyAutopilotRoute)
  public:
    std::optional<AutopilotRoute> RouteFor(ht::GameObject& car) override;
};

}  // namespace game
