#pragma once
// The F1 window: key bindings (add a key by pressing it, remove one by clicking it, reset to defaults) and
// the front end's settings. Every change is saved at once.

#include "frontend/Bindings.h"
#include "frontend/Settings.h"

#include <SDL_scancode.h>

#include <optional>

namespace ht::frontend {

class SettingsWindow {
  public:
    struct Changes {
        bool bindings = false;
        bool settings = false;
    };
    // `inUse` is what the renderer runs at now (says what "auto" picked).
    Changes Draw(Bindings& bindings, FrontendSettings& settings, const RenderQuality& inUse, bool* open);

    // While true, the next key pressed is bound (Escape cancels) instead of reaching the game.
    bool capturing() const { return capture_.has_value(); }
    // Returns true when the key was taken (the caller then saves the bindings).
    bool Capture(Bindings& bindings, SDL_Scancode key);

  private:
    std::optional<BindAction> capture_;
    float dragPercent_ = 100;
    bool dragging_ = false;
};

}  // namespace ht::frontend
