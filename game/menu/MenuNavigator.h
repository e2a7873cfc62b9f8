#pragma once
// Keyboard and gamepad on the menu's screens: the arrows (or stick / d-pad) move a visible focus to the
// nearest button that way, Tab and Shift+Tab step through the buttons in reading order, Enter (or A) presses
// the focused one. Only buttons a pointer could press are reached: hidden ones, disabled ones and those under
// an open popup are skipped. A press with the pointer puts the focus away until a key is used again.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

#include <vector>

namespace game {

class MenuNavigator : public ht::Component {
    HT_COMPONENT(MenuNavigator)
  public:
    ht::GameObject* focused = nullptr;
    ht::Color frameColor{1.0f, 0.82f, 0.2f, 1};
    float frameThickness = 4;
    // Screens whose buttons the focus goes to only when nothing else can have it (the top bar).
    std::vector<ht::GameObject*> lastResort;
    // Buttons that take the focus first whenever they can be reached (the safe answer of a question).
    std::vector<ht::GameObject*> preferred;

    // The buttons that can be reached now, in reading order (top to bottom, left to right).
    std::vector<ht::Button*> Reachable() const;
    // Moves the focus: "Up", "Down", "Left", "Right", "Next" or "Previous".
    void Move(const std::string& direction);
    void Submit();
    void Focus(ht::GameObject* button);

    static void Describe(ht::TypeBuilder<MenuNavigator>& t);

    // Called by the focus frame when it goes with the button it sat on.
    void FrameGone();

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void MakeFrame();
    void PlaceFrame();
    ht::GameObject* FirstPreferred(const std::vector<ht::Button*>& reach) const;
    ht::GameObject* frame_ = nullptr;
    bool pointerWasDown_ = false;
    bool keyboard_ = false;  // the last input was a key or a pad, not the pointer
};

}  // namespace game
