#pragma once
// UI motion shared by the menu and the HUD: popups that open at full size and close by shrinking, and the
// coins that fly into the coin counter after a reward.

#include "engine/core/Component.h"

#include <functional>

namespace game {

class AnimationPopup : public ht::Component {
    HT_COMPONENT(AnimationPopup)
  public:
    ht::GameObject* content = nullptr;  // the panel that scales
    float timeHint = 0.25f;             // seconds of the closing animation

    // Opens: the content at full size at once.
    void Reset();
    // Closes: the content shrinks to nothing over timeHint seconds, then the popup is hidden.
    void Hide();
    static void Describe(ht::TypeBuilder<AnimationPopup>& t);
};

// One coin of a reward flight.
class EffectCoin : public ht::Component {
    HT_COMPONENT(EffectCoin)
  public:
    // Called when the coin lands (after it is hidden and the coin sound played).
    std::function<void()> onLanded;

    // Shows the coin, moves it to mid in 0.6 s and to end in 0.4 s, then hides it (points in canvas units).
    void SetUp(ht::Vec2 mid, ht::Vec2 end);
    // Straight to end in 0.5 s.
    void SetUp(ht::Vec2 end);

  private:
    void Land();
};

}  // namespace game
