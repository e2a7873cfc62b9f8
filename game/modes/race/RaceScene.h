#pragma once
// The scenes "SecondMode" and "SecondModeTrial": a race level's world, the cars, the driving camera, the HUD
// with the start lights and position, and every panel of a run.

#include "engine/core/World.h"

#include <string>
#include <vector>

namespace game {

class RaceModeIGM;

inline constexpr const char* kRaceScene = "SecondMode";
inline constexpr const char* kRaceTrialScene = "SecondModeTrial";

void BuildRaceScene(ht::World& w);
void BuildRaceTrialScene(ht::World& w);
// One inactive record per race level file (record 0 included), checked as the scene loads.
void AddRaceLevelRecords(ht::World& w, RaceModeIGM& m);
// Reads every race level file; one message (naming the file and the field) per file that cannot be used.
std::vector<std::string> CheckRaceLevelFiles();

}  // namespace game
