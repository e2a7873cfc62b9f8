#pragma once
// The race scene's route for the autopilot: the player's line of the level being raced, driven as the
// opponents drive theirs (as a racer, up to the car's own top speed).

#include "game/core/AutopilotRoute.h"

namespace game {

class RaceAutopilotRoute : public AutopilotRouteSource {
    HT_COMPONENT(RaceAutopilotRoute)
  public:
    std::optional<AutopilotRoute> RouteFor(ht::GameObject& car) override;
};

}  // namespace game
