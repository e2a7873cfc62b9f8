#pragma once
// The derby scene's route for the autopilot, played as a good player does: it fires its rockets at the
// weakest car as soon as it has them, goes for the health pickup when hurt and for the rocket pickup when out
// of rockets, and otherwise rams the nearest, weakest computer car still in play, from the side rather than
// head-on, leaving alone a car at an edge of the arena (where it would go over too). With none to go for it
// circles the arena on the first opponent's loop.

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

  private:
    ht::GameObject* centre_ = nullptr;
};

}  // namespace game
