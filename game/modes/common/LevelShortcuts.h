#pragma once
// Keys and gamepad buttons for a level scene's on-screen buttons: pause and resume, reset, camera, skip. Each
// does what pressing the button would do, and only when that button is there to press. Esc first closes the
// panels the mode lists (pressing their button), then pauses.

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace game {

class LevelShortcuts : public ht::Component {
    HT_COMPONENT(LevelShortcuts)
  public:
    struct PanelButton {
        std::string panel, button;
    };
    // Esc: the button of the first of these panels that is shown; with none shown, the pause button.
    std::vector<PanelButton> closeFirst;
    // Enter when there is no intro to skip: the button of the first of these panels that is shown.
    std::vector<PanelButton> submit;

    static void Describe(ht::TypeBuilder<LevelShortcuts>&) {}

  protected:
    void Update() override;
};

}  // namespace game
