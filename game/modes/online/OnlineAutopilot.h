#pragma once
// The online match's route for the autopilot: a fight, as in the offline derby: it rams the nearest
// opponent still in the match (a wounded one first, none at an edge) and, with none, circles the arena's
// first route.

#include "game/core/AutopilotRoute.h"

namespace game {

class OnlineAutopilotRoute : public AutopilotRouteSource {
    HT_COMPONENT(OnlineAutopilotRoute)
  public:
    std::optional<AutopilotRoute> RouteFor(ht::GameObject& car) override;
};

}  // namespace game
