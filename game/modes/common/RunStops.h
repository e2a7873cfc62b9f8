#pragma once
// Stopping a level run for the time-up screen and the out-of-lives popup, and going on after extra time or
// lives. The controller keeps its clock switch and its controls; these handle the car and game time.

#include "engine/core/World.h"

namespace game {

// The player's car held (kinematic) or free.
void HoldPlayerCar(ht::GameObject* player, bool hold);
// The car held and game time stopped.
void StopRun(ht::World& w, ht::GameObject* player);
// Game time running again and the car free.
void ResumeRun(ht::World& w, ht::GameObject* player);
// Shows the time-up screen and starts its pause-proof countdown.
void ShowTimeUpScreen(ht::GameObject* panel);

}  // namespace game
