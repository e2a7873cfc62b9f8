#pragma once
// Keys and gamepad buttons for the stunt level's on-screen buttons: pause and resume, reset, camera, skip.
// Each does what pressing the button would do, and only when that button is there to press. The first
// throttle or steering of the intro presses its skip button.

#include "engine/core/Component.h"

namespace game {

class StuntShortcuts : public ht::Component {
    HT_COMPONENT(StuntShortcuts)
  protected:
    void Update() override;
};

}  // namespace game
