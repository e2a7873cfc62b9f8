#pragma once
// The menu's camera: circles the car on the stand, turned by dragging while touch is allowed, and drifting
// slowly round on its own when left alone, for a while: a menu nobody touches comes to rest, so the window
// need not be drawn again (a still picture costs next to nothing).

#include "engine/core/Component.h"

namespace game {

class OrbitCamera : public ht::Component {
    HT_COMPONENT(OrbitCamera)
  public:
    ht::Transform* target = nullptr;
    bool EnableTouch = true;
    float distance = 9.5f;
    float yaw = 35;           // degrees around the target
    float pitch = 12;         // degrees looking down
    float dragSpeed = 0.35f;  // degrees per canvas unit of drag
    float idleSpeed = 6;      // degrees per second when nobody drags
    float idleDelay = 3;      // seconds after a drag before the idle drift resumes
    float idleDrift = 8;      // seconds the drift lasts after the last input; then the view rests
    ht::Vec3 lookOffset{0, 0.7f, 0};
    // Metres the view is slid sideways, so the car stands right of the menu's left-hand panel.
    float screenShift = 1.6f;

    static void Describe(ht::TypeBuilder<OrbitCamera>& t);

  protected:
    void LateUpdate() override;

  private:
    bool dragging_ = false;
    ht::Vec2 last_{0.f};
    float sinceDrag_ = 3;  // as if the delay had just run out: the menu opens drifting
};

}  // namespace game
