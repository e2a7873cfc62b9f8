#pragma once
// The splash's timed move to the main menu: the activity indicator, then scene 1 after a second.

#include "engine/core/Component.h"

namespace game {

class SplashScript : public ht::Component {
    HT_COMPONENT(SplashScript)
public:
    void MenuLoadCall();
    static void Describe(ht::TypeBuilder<SplashScript>& t) { t.Op("MenuLoadCall", &SplashScript::MenuLoadCall); }

protected:
    void Start() override;
};

}  // namespace game
