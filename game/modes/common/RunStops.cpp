/*
 * Freezes and frees a run by pairing the car's kinematic flag with the world's time scale, and
 * opens the time-up panel.
 */
#include "game/modes/common/RunStops.h"

#include "engine/physics/Rigidbody.h"
#include "game/hud/ResultScreens.h"

namespace game {

void HoldPlayerCar(ht::GameObject* player, bool hold) {
    if (!player) return;
    // A player without a Rigidbody is left alone, so StopRun still stops time for it.
    if (auto* rb = player->GetComponent<ht::Rigidbody>()) rb->isKinematic = hold;
}

void StopRun(ht::World& w, ht::GameObject* player) {
    HoldPlayerCar(player, true);
    w.SetTimeScale(0);
}

void ResumeRun(ht::World& w, ht::GameObject* player) {
    w.SetTimeScale(1);
    HoldPlayerCar(player, false);
}

void ShowTimeUpScreen(ht::GameObject* panel) {
    if (!panel) return;
    panel->SetActive(true);
    if (auto* countdown = panel->GetComponentInChildren<TimeFinished>()) countdown->CallStart();
}

}  // namespace game
