/*
 * Turns the player's line of the current race level into a route that the autopilot can drive.
 */
#include "game/modes/race/RaceAutopilot.h"

#include "engine/core/World.h"
#include "engine/vehicle/CarController.h"
#include "game/modes/race/RaceModeIGM.h"

namespace game {

std::optional<AutopilotRoute> RaceAutopilotRoute::RouteFor(ht::GameObject& car) {
    auto* m = world().FindObjectOfType<RaceModeIGM>();
    ht::GameObject* line = m ? m->PlayerRoute() : nullptr;
    // There is no route without a race manager, or until the chosen level's course has been built.
    if (!line) return std::nullopt;
    AutopilotRoute r;
    r.waypoints = line;
    r.loop = false;  // every course runs from the grid to the finish line
    r.passRadius = 4;
    r.racing = true;
    if (auto* c = car.GetComponent<ht::CarController>()) r.cruise = c->maxspeed;
    return r;
}

}  // namespace game
