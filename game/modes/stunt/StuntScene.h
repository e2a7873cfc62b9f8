#pragma once
// The pieces of the stunt scene that come from elsewhere: the level records and the player's controls.

#include "engine/core/World.h"

#include <string>
#include <vector>

namespace game {

class IngameManager;

void BuildStuntScene(ht::World& w);
// One inactive record per level file (record 0 included), checked as the scene loads, and the route source
// that lends the level being played to the autopilot.
void AddStuntLevelRecords(ht::World& w, IngameManager& m);
// Reads every stunt level file; one message (naming the file and the field) per file that cannot be used.
std::vector<std::string> CheckStuntLevelFiles();
// The components that let the player drive a car.
void AddPlayerControls(ht::World& w, ht::GameObject& car);

}  // namespace game
