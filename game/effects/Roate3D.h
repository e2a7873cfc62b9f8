#pragma once
// A showcase model turned by dragging: a press on the model starts a drag, and while the pointer moves the
// model turns about its own up axis by `speedRotate` degrees per unit of pointer movement along the camera's
// right; letting go ends it. The press is tested against the model's place on screen, `pickRadius` around it.

#include "engine/core/Component.h"

namespace game {

class Roate3D : public ht::Component {
    HT_COMPONENT(Roate3D)
  public:
    float speedRotate = 0.5f;
    float pickRadius = 260;  // canvas units around the model's centre on screen
    bool dragging = false;

    // Where a world point is on the canvas (y down, as the pointer), seen by the main camera; false behind
    // it.
    bool CanvasPointOf(const ht::Vec3& world, ht::Vec2& out) const;
    static void Describe(ht::TypeBuilder<Roate3D>& t);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    ht::Vec2 last_{0.f};
    bool wasDown_ = false;
    ht::Vec3 startPosition_{0.f};
    ht::Quat startRotation_{1, 0, 0, 0};
    ht::Transform* camera_ = nullptr;
};

}  // namespace game
