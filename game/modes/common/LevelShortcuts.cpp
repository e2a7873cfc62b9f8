#include "game/modes/common/LevelShortcuts.h"

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/modes/common/IntroFlight.h"

namespace game {
namespace {

// Presses a button the way a player's click would: nothing when it is hidden or not interactable.
bool Press(ht::World& w, const std::string& path) {
    ht::GameObject* o = w.Find(path);
    auto* b = o ? o->GetComponent<ht::Button>() : nullptr;
    return b && b->Click();
}

bool Shown(ht::World& w, const std::string& path) {
    ht::GameObject* o = w.Find(path);
    return o && o->activeInHierarchy();
}

// The button of the first listed panel on screen.
bool PressFirstShown(ht::World& w, const std::vector<LevelShortcuts::PanelButton>& list) {
    for (const auto& p : list)
        if (Shown(w, p.panel)) return Press(w, p.button), true;
    return false;
}

}  // namespace

void LevelShortcuts::Update() {
    auto& w = world();
    const auto& in = w.input();
    if (in.WasPressed("Pause") && !PressFirstShown(w, closeFirst)) Press(w, "PauseButton");
    if (in.WasPressed("Reset")) Press(w, "ResetButton");
    if (in.WasPressed("Camera")) Press(w, "CameraButton");
    // The intro ends as its button would end it; the first throttle or steering does it too.
    if (WantsToDrive(in)) Press(w, "SkipButton");
    if ((in.WasPressed("Skip") || in.WasPressed("Submit")) && !Press(w, "SkipButton"))
        PressFirstShown(w, submit);
}

}  // namespace game
