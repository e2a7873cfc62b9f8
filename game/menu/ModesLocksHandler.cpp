/*
 * Shows or hides the padlocks and trial buttons from two stored numbers, the stunt progress and
 * the unlock stage. It reads them at start and whenever checkModesLocks is called, so call that
 * again after either changes.
 */
#include "game/menu/ModesLocksHandler.h"

#include "engine/core/World.h"
#include "game/core/Keys.h"

namespace game {

ModesLocksHandler* ModesLocksHandler::instance = nullptr;

void ModesLocksHandler::Describe(ht::TypeBuilder<ModesLocksHandler>& t) {
    t.Field("modeLocks", &ModesLocksHandler::modeLocks)
        .Field("btnTrial", &ModesLocksHandler::btnTrial)
        .Op("checkModesLocks", &ModesLocksHandler::checkModesLocks);
}

void ModesLocksHandler::Awake() {
    // The first handler to wake keeps the slot; later ones leave it alone.
    if (!instance) instance = this;
}

void ModesLocksHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ModesLocksHandler::checkModesLocks() {
    auto& prefs = world().prefs();
    // Trial play is offered once the first stunt level is behind the player, for a mode still locked.
    bool trials = prefs.GetInt(Keys::HighLevelStunt, 0) > 1;
    for (std::size_t i = 1; i < btnTrial.size() && i <= 2; ++i)
        if (btnTrial[i]) btnTrial[i]->SetActive(trials);
    int stage = prefs.GetInt(Keys::ModeLocks, 0);
    // Runs after the trial loop so that open modes lose their trial button: stage 1 leaves only
    // index 2 locked.
    for (std::size_t i = 0; i < modeLocks.size(); ++i) {
        bool locked = stage < static_cast<int>(i);
        if (modeLocks[i]) modeLocks[i]->SetActive(locked);
        if (!locked && i < btnTrial.size() && btnTrial[i]) btnTrial[i]->SetActive(false);
    }
}

}  // namespace game
