#pragma once
// The online match's route for the autopilot: a loop round the middle of the arena, crossed by every
// opponent's route, driven at a brawler's pace.

#include "game/core/AutopilotRoute.h"

namespace game {

class OnlineAutopilotRoute : public AutopilotRouteSource {
    HT_COMPONENT(OnlineAutopilotRoute)
  public:
    std::optional<AutopilotRoute> RouteFor(ht::GameObject& car) override;
};

}  // namespace game
