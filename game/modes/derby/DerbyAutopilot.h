#pragma once
// The derby scene's route for the autopilot: the player's car goes for the nearest computer car still in
// play and rams it (leaving alone a car at an edge of the arena, where it would go over too), circling the
// arena on the first opponent's loop while there is none to go for.

#include "game/core/AutopilotRoute.h"

namespace game {

class DerbyAutopilotRoute : public AutopilotRouteSource {
    HT_COMPONENT(DerbyAutopilotRoute)
  public:
    std::optional<AutopilotRoute> RouteFor(ht::GameObject& car) override;
};

}  // namespace game
