#pragma once
// The player's driver: every physics step it writes the car's CarInput from the world's input, with the
// steering read as SteeringSettings chooses (keys or buttons, the on-screen wheel, or tilt).

#include "engine/core/Component.h"

namespace ht {

class CarController;

class PlayerCarControl : public Component {
    HT_COMPONENT(PlayerCarControl)
  public:
    static void Describe(TypeBuilder<PlayerCarControl>&) {}

  protected:
    void FixedUpdate() override;
};

}  // namespace ht
