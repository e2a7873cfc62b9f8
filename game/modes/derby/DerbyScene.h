#pragma once
// The scenes "DerbyMode" and "DerbyModeTrial": an arena's world, the cars, the driving camera, the HUD with
// the health bar, the counters, the rocket button and the big centre text, and every panel of a run.

#include "engine/core/World.h"

#include <string>
#include <vector>

namespace game {

class DerbyModeIGM;
class LevelDataDerbyModeScript;

inline constexpr const char* kDerbyScene = "DerbyMode";
inline constexpr const char* kDerbyTrialScene = "DerbyModeTrial";

void BuildDerbyScene(ht::World& w);
void BuildDerbyTrialScene(ht::World& w);
// One inactive record per arena file (record 0 included), checked as the scene loads.
void AddDerbyLevelRecords(ht::World& w, DerbyModeIGM& m);
// The same records into any controller's list (the online match plays one of these arenas).
void AddDerbyLevelRecords(ht::World& w, std::vector<LevelDataDerbyModeScript*>& records);
// Reads every arena file; one message (naming the file and the field) per file that cannot be used.
std::vector<std::string> CheckDerbyLevelFiles();
// How many arena records the derby holds (record 0 and arenas 1 to 8).
int DerbyRecordCount();

}  // namespace game
