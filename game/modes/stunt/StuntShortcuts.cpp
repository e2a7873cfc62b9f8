#include "game/modes/stunt/StuntShortcuts.h"

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/modes/common/IntroFlight.h"

namespace game {
namespace {

// Presses a button the way a player's click would: nothing when it is hidden or not interactable.
bool Press(ht::World& w, const char* path) {
    ht::GameObject* o = w.Find(path);
    auto* b = o ? o->GetComponent<ht::Button>() : nullptr;
    return b && b->Click();
}

bool Shown(ht::World& w, const char* path) {
    ht::GameObject* o = w.Find(path);
    return o && o->activeInHierarchy();
}

}  // namespace

void StuntShortcuts::Update() {
    auto& w = world();
    const auto& in = w.input();
    if (in.WasPressed("Pause")) {
        // Esc closes what is open before it pauses.
        if (Shown(w, "PausePanel"))
            Press(w, "ResumeButton");
        else if (Shown(w, "TutorialNext"))
            Press(w, "TutorialNext");
        else if (Shown(w, "oldCarShowDialogue"))
            Press(w, "OldCarOk");
        else if (Shown(w, "modeDialogue"))
            Press(w, "ModeOk");
        else
            Press(w, "PauseButton");
    }
    if (in.WasPressed("Reset")) Press(w, "ResetButton");
    if (in.WasPressed("Camera")) Press(w, "CameraButton");
    // The intro ends as its button would end it; the first throttle or steering does it too.
    if (WantsToDrive(in)) Press(w, "SkipButton");
    if (in.WasPressed("Skip") || in.WasPressed("Submit")) {
        if (!Press(w, "SkipButton") && Shown(w, "tutoObjects")) Press(w, "TutorialNext");
    }
}

}  // namespace game
