#pragma once
// The derby scene's route for the autopilot: the player's car goes for the nearest computer car still in
// play and rams it, circling the arena on the first opponent's loop when none is left.

#include "game/core/AutopilotRoute.h"

namespace game {

class DerbyAutopilotRoute : public AutopilotRouteSource {
    HT_COMPONENT(DerbyAutopilotRoute)
  public:
    std::optional<AutopilotRoute> RouteFor(ht::GameObject& car) override;
};

}  // namespace game
