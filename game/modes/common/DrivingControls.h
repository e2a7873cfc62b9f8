#pragma once
// What a mode controller hides and shows around pauses, intros and result screens: the on-screen driving
// controls (its `OptionalItems`) and the steering wheel, and the pause itself.

#include "engine/core/World.h"

#include <vector>

namespace game {

// Applies the stored "Controls" scheme; returns whether the steering wheel is in use.
bool ApplyControlScheme(ht::World& w);
// Shows or hides every item; shown, the steering wheel comes back only when the player chose it.
void ShowDrivingControls(ht::World& w, const std::vector<ht::GameObject*>& items, bool show,
                         bool useSteeringWheel);

// The pause menu's game side. `countPauseAds` keeps the "pausead" / "PauseAdCallDB" count of the modes that
// have one.
struct PauseControl {
    bool countPauseAds = false;

    // An interstitial, audio off, the panel shown, game time stopped (the caller hides its controls).
    void Pause(ht::World& w, ht::GameObject* panel) const;
    // Game time and audio back, the panel hidden (the caller shows its controls).
    void Resume(ht::World& w, ht::GameObject* panel) const;
};

}  // namespace game
