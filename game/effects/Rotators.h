#pragma once
// Decorations that turn at a steady rate: RoateObject about its backward axis (3D props), UIrotate about its
// forward axis while `rotate` is set (spinners and badges on the UI).

#include "engine/core/Component.h"

namespace game {

class RoateObject : public ht::Component {
    HT_COMPONENT(RoateObject)
  public:
    float RotationSpeed = 10;  // degrees per second
    static void Describe(ht::TypeBuilder<RoateObject>& t);

  protected:
    void Update() override;
};

class UIrotate : public ht::Component {
    HT_COMPONENT(UIrotate)
  public:
    float RotationSpeed = 120;  // degrees per second
    bool rotate = true;
    static void Describe(ht::TypeBuilder<UIrotate>& t);

  protected:
    void Update() override;
};

}  // namespace game
