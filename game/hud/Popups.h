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
    // Canvas units kept free round the content when it has to shrink to fit.
    float fitMargin = 12;

    // Opens: the content at full size at once.
    void Reset();
    // Closes: the content shrinks to nothing over timeHint seconds, then the popup is hidden.
    void Hide();
    // "Full size" is the content's own size, or less where the popup's rectangle (the part of the screen
    // clear of the banner) is smaller: a tall panel in a short window shrinks to fit, whole and centred.
    float FitScale() const;
    static void Describe(ht::TypeBuilder<AnimationPopup>& t);

  protected:
    void OnEnable() override { hiding_ = false; }
    void LateUpdate() override;

  private:
    bool hiding_ = false;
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
