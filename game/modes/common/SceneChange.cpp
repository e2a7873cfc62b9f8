/*
 * Leaves a level by showing the optional loading screen and then asking the world for the next
 * scene.
 */
#include "game/modes/common/SceneChange.h"

#include "game/core/Keys.h"

namespace game {

void ReloadLevelScene(ht::World& w, ht::GameObject* loadingScreen) {
    if (loadingScreen) loadingScreen->SetActive(true);
    w.LoadScene(w.activeSceneIndex());
}

void LoadNamedScene(ht::World& w, ht::GameObject* loadingScreen, const std::string& name) {
    if (loadingScreen) loadingScreen->SetActive(true);
    w.LoadScene(name);
}

void LoadModeSelection(ht::World& w, ht::GameObject* loadingScreen) {
    // Stored before the load is requested, so the flag is already set when scene 1 starts.
    w.prefs().SetInt(Keys::ModeSelection, 1);
    if (loadingScreen) loadingScreen->SetActive(true);
    w.LoadScene(1);
}

}  // namespace game
