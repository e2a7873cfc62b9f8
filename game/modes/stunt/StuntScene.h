#pragma once
// The pieces of the stunt scene that come from elsewhere: the level records and the player's controls.

#include "engine/core/World.h"

namespace game {

class IngameManager;

void BuildStuntScene(ht::World& w);
// One inactive record per level file (record 0 included), checked as the scene loads.
void AddStuntLevelRecords(ht::World& w, IngameManager& m);
// The components that let the player drive a car.
void AddPlayerControls(ht::World& w, ht::GameObject& car);

}  // namespace game
