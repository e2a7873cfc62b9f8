#pragma once
// Leaving a level run: every way out shows the loading screen first.

#include "engine/core/World.h"

#include <string>

namespace game {

// The active scene again (retry, next level).
void ReloadLevelScene(ht::World& w, ht::GameObject* loadingScreen);
void LoadNamedScene(ht::World& w, ht::GameObject* loadingScreen, const std::string& name);
// Back to the main menu's mode selection ("modeselection" = 1).
void LoadModeSelection(ht::World& w, ht::GameObject* loadingScreen);

}  // namespace game
