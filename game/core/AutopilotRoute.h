#pragma once
// How a mode lends its route to the autopilot, so that any car in any mode can be driven by the computer
// driver as a player would drive it (the runner's `autopilot` command, benchmarks, long runs).
//
// A mode's scene adds one AutopilotRouteSource component to the world (the stunt scene adds
// StuntAutopilotRoute next to its IngameManager). Asked for a car, the source returns the route of the level
// being played, or nothing when no level is running:
//   - `waypoints`: the container whose children, in sibling order, are the route (as AIDriver reads it);
//   - `loop`: a circuit (races) or an open run to a finish (stunt levels);
//   - `waypointFrom`: the waypoint to drive to from a place, asked at the hand-over and whenever the car has
//     been put somewhere else (a respawn after a fall); without it, the nearest waypoint;
//   - `pace`: the speed to hold (km/h) where the car is, asked every physics step (pace notes for jumps and
//     bridges); without it the driver's own corner speeds up to the cruise speed apply.
// The route's objects belong to the source (they go with the scene); the functions may keep per-car state,
// so a source returns fresh ones for every hand-over.
//
//   - `racing`: drive it as a racer (braking horizon, traffic, recovery), as the race mode's opponents do;
//   - `cruise`: the most the driver holds (km/h), when the route knows better than the autopilot's default
//     (a race: the car's own top speed); a speed given with the runner's command wins over it.
//   - `chase`: a fight rather than a route (the derby): asked every physics step for the car to go for from
//     where the car is; while it names one the driver rams it as a derby chaser does, and with none it
//     circles the route.
// The race scene adds RaceAutopilotRoute. A new mode derives from AutopilotRouteSource and adds the
// component where its scene is built; nothing else changes.

#include "engine/core/Component.h"

#include <functional>
#include <optional>

namespace game {

struct AutopilotRoute {
    ht::GameObject* waypoints = nullptr;
    bool loop = false;
    float passRadius = 5;  // metres: a waypoint counts as passed this close
    bool racing = false;
    float cruise = 0;  // km/h; 0: the autopilot's own
    std::function<int(const ht::Vec3& position)> waypointFrom;
    std::function<float(const ht::Vec3& position)> pace;
    std::function<ht::GameObject*(const ht::Vec3& position)> chase;
};

class AutopilotRouteSource : public ht::Component {
  public:
    // The route for `car` in the level being played, or nothing.
    virtual std::optional<AutopilotRoute> RouteFor(ht::GameObject& car) = 0;
};

}  // namespace game
