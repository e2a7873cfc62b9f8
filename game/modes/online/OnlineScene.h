#pragma once
// The scene "DerbyModeOnline": the arena, the cars, the driving camera, the HUD with the scoreboard and the
// opponents' name tags, the joining cover, the starting offer and every panel of a match.

#include "engine/core/World.h"

namespace game {

inline constexpr const char* kOnlineDerbyScene = "DerbyModeOnline";

void BuildOnlineDerbyScene(ht::World& w);

}  // namespace game
