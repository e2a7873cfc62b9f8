#pragma once
// The intro of a level, shared by the modes: the driving camera flies over the level's route from the
// finish back to the start (or around an arena), then settles behind the player's car and waits there for
// the mode's Skip. And which inputs count as the player wanting to skip it.

#include "engine/core/Input.h"
#include "engine/vehicle/CameraPath.h"

#include <vector>

namespace game {

// Starts the fly-over on the camera's object (adding its CameraPath the first time). An empty route
// only settles behind the target.
ht::CameraPath& StartIntroFlight(ht::FollowCamera& camera, const std::vector<ht::Vec3>& route);
// Around an arena's centre, from the car's side of it.
ht::CameraPath& StartArenaIntroFlight(ht::FollowCamera& camera, ht::Vec3 centre, float radius);
// Stops a flight that is still going (the camera stays where it is).
void StopIntroFlight(ht::FollowCamera& camera);

// The driving inputs that end an intro as a press of its Skip button does: throttle or steering.
bool WantsToDrive(const ht::InputState& in);

}  // namespace game
