#pragma once
// The derby scene's route for the autopilot: the player's car goes for the nearest computer car still in
// play and rams it (leaving alone a car at an edge of the arena, where it would go over too), circling the
// arena on the first opponent's loop while there is none to go for.

#include "game/core/AutopilotRoute.h"

#include <functional>
#include <vector>

namespace game {

class LevelDataDerbyModeScript;

// A fight in a derby arena (either derby mode): ram the best of `cars` (the controller's list, read at every
// step; the nearest, a wounded one by `healthOf` counting as nearer, none at an edge) and, with none to go
// for, circle the arena's first route. Nothing before the arena is built.
std::optional<AutopilotRoute> ArenaFightRoute(const LevelDataDerbyModeScript* record,
                                              const std::vector<ht::GameObject*>* cars,
                                              std::function<int(const ht::GameObject&)> healthOf);

class DerbyAutopilotRoute : public AutopilotRouteSource {
    HT_COMPONENT(DerbyAutopilotRoute)
  public:
    std::optional<AutopilotRoute> RouteFor(ht::GameObject& car) override;
};

}  // namespace game
