#pragma once
// The derby scene's route for the autopilot. The player's car gets a DerbyPilot, which fights the match as a
// strong player does (DerbyPilot.h); the route under it is the arena's first loop.

#include "game/core/AutopilotRoute.h"

#include <functional>
#include <vector>

namespace game {

class LevelDataDerbyModeScript;

// A plain fight in a derby arena, for the online match's autopilot: ram the best of `cars` (the controller's
// list, read at every step; the nearest, a wounded one by `healthOf` counting as nearer, none at an edge)
// and, with none to go for, circle the arena's first route. Nothing before the arena is built.
std::optional<AutopilotRoute> ArenaFightRoute(const LevelDataDerbyModeScript* record,
                                              const std::vector<ht::GameObject*>* cars,
                                              std::function<int(const ht::GameObject&)> healthOf);

class DerbyAutopilotRoute : public AutopilotRouteSource {
    HT_COMPONENT(DerbyAutopilotRoute)
  public:
    std::optional<AutopilotRoute> RouteFor(ht::GameObject& car) override;
};

}  // namespace game
