#pragma once
// The on-screen driving controls of the three steering schemes: pedals always, left/right buttons for the
// button scheme, a steering wheel for the wheel scheme, nothing extra for tilt. Held controls count as input
// of the frame, as keys do. They are drawn only while the player uses the pointer (mouse or touch), or
// before any input: a player on the keyboard or a gamepad does not see them.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace game {

class TouchControls : public ht::Component {
    HT_COMPONENT(TouchControls)
  public:
    ht::HoldButton* gas = nullptr;
    ht::HoldButton* brake = nullptr;
    ht::HoldButton* left = nullptr;
    ht::HoldButton* right = nullptr;
    ht::HoldButton* handbrake = nullptr;
    ht::SteeringWheel* wheel = nullptr;
    ht::GameObject* buttonsGroup = nullptr;  // left/right
    ht::GameObject* wheelGroup = nullptr;

    // Whether the on-screen controls are shown for the device of the latest input.
    bool onScreen() const;

  protected:
    void Update() override;
};

}  // namespace game
