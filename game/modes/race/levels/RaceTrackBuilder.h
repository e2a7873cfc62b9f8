#pragma once
// Builds a race level's objects from its data, under the level record's object: the course as the stunt
// builder makes it (road, rails, supports, scenery, coins "Coin N" with their respawn points "Respawn N",
// fall zones tagged "collider") and, for the race:
//
//   Grid              "SpawnPoint 0" (the player, at the back) .. "SpawnPoint N": two columns, staggered
//   PlayerRoute       waypoints along the middle of the course, the grid to past the finish
//   Routes            "Route 0" .. "Route N-1": each opponent's own line, its waypoints facing along the
//   course AiFallZones       the fall zones again, tagged "aicollider", for the computer cars FinishLine the
//   finish volume with its FinishLine component and arch CameraPosition    behind and above the grid, looking
//   along it (the intro view) FinishCamera      beside the finish line
//
// It fills every field of the record.

#include "engine/core/World.h"
#include "game/modes/race/LevelDataRaceModeScript.h"
#include "game/modes/race/levels/RaceLevelData.h"

#include <functional>

namespace game {

void BuildRaceLevel(ht::World& world, LevelDataRaceModeScript& record, const RaceLevelData& level);

// Where a car on an opponent's line drives at each point of the course: metres right of the centre line.
// `line` > 0 takes the inside of the corners, < 0 the outside; `lane` is where it starts, relaxed over the
// first few hundred metres.
float RaceLineOffset(const StuntLevelData& track, float distance, float line, float lane);

// A LevelDataRaceModeScript::build function that builds from the record's own `data`.
std::function<void(LevelDataRaceModeScript&)> RaceLevelBuildFunction();

}  // namespace game
