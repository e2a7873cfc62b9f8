#pragma once
// The arena of the online match: entry 5 of the derby's arenas. The match refuses an entry that lacks the six
// starts and five routes it needs, and turns the arena's striped boundary into the safe area: a trigger
// volume tagged "WallDestroy" that shrinks with it.

#include "engine/core/World.h"

#include <string>

namespace game {

class LevelDataDerbyModeScript;

// What keeps a record from holding a match of `opponents` opponents; empty when it can.
std::string CheckOnlineArena(const LevelDataDerbyModeScript* record, int opponents);

// Gives the boundary its safe-area volume (a child "WallDestroy", as tall as a car needs) and hides it until
// the match's warning. Returns the boundary.
ht::GameObject* PrepareSafeArea(LevelDataDerbyModeScript& record);

}  // namespace game
