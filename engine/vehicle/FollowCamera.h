#pragma once
// The driving camera: behind and above its target at `distance` and `height`, turning with it smoothly,
// every frame after the physics, as the target is drawn (an interpolated car at its blended pose). With
// `following` off it leaves its transform alone, so game code can park it (an intro fly-over anchor, the
// finish view).

#include "engine/core/Component.h"

namespace ht {

// Where a camera is and which way it looks.
struct CameraPose {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
};

// The rotation whose +Z looks from `from` at `to` (as Transform::LookAt turns an object).
Quat LookRotation(Vec3 from, Vec3 to, Vec3 worldUp = Vec3(0, 1, 0));

class FollowCamera : public Component {
    HT_COMPONENT(FollowCamera)
  public:
    GameObject* target = nullptr;
    bool following = true;
    float distance = 6;         // metres behind the target
    float height = 2.5f;        // metres above it
    float heightDamping = 3;    // how fast the height catches up (1/s)
    float rotationDamping = 3;  // how fast the heading catches up (1/s)
    float lookAtHeight = 1;     // the camera looks at this point above the target
    // A target that moves farther than this in one frame was teleported: the camera jumps with it.
    float snapDistance = 25;

    static void Describe(TypeBuilder<FollowCamera>& t);

    // Puts the camera at its resting place behind the target at once.
    void Snap();
    // Where Snap would put the camera now (the target's current heading); its own pose without a target.
    CameraPose RestingPose() const;

  protected:
    void LateUpdate() override;

  private:
    void Place(float dt, bool snap);
    bool placed_ = false;
    float yaw_ = 0;  // radians, heading of the camera
    float currentHeight_ = 0;
    Vec3 lastTarget_{0.f};
};

}  // namespace ht
