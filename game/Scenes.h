#pragma once
// Every scene of the game, by build index and name.

#include "engine/core/World.h"

namespace game {

inline constexpr const char* kSplashScene = "splpage_1";  // build index 0
inline constexpr const char* kMenuScene = "MainMenu";     // build index 1
inline constexpr const char* kStuntScene = "Game";

// Adds the game manager and the other objects that every scene carries (later copies destroy themselves, so a
// scene started directly still has them).
void AddGameWideObjects(ht::World& w);

void BuildSplashScene(ht::World& w);
void BuildMainMenuScene(ht::World& w);

}  // namespace game
