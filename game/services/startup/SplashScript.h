#pragma once
// The splash's timed move to the main menu: the activity indicator, then scene 1 after a second, whatever the
// device does.

#include "engine/core/Component.h"

namespace game {

class SplashScript : public ht::Component {
    HT_COMPONENT(SplashScript)
  public:
    float menuDelay = 1;  // seconds from the first frame to the menu

    void MenuLoadCall();
    // Leaves for scene 1 once, whichever of the timed move and the splash's ad handling asks first.
    void GoToMenu(bool async);
    bool menuRequested() const { return menuRequested_; }

    static void Describe(ht::TypeBuilder<SplashScript>& t);

  protected:
    void Awake() override;
    void Start() override;

  private:
    ht::Coroutine StartIndicator();
    bool menuRequested_ = false;
};

}  // namespace game
