#pragma once
// A label that floats over a car: it sits at the car's position minus `distance` (a negative y lifts it),
// turns to face `lookat` (the camera), and removes itself once its car is gone. The derby modes write the
// opponent's name into `nameCar` and fill `HealthImage`. A label that is a UI object (it has a RectTransform,
// under a full-screen canvas rectangle) is placed on the screen over its car instead, so it stays the same
// size and is never hidden behind the scenery.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace game {

class FollowTarget : public ht::Component {
    HT_COMPONENT(FollowTarget)
  public:
    ht::Transform* target = nullptr;
    ht::Transform* lookat = nullptr;
    ht::Vec3 distance{0, -2.2f, 0};
    ht::Image* HealthImage = nullptr;
    ht::Text* nameCar = nullptr;

    void DestroyTarget();
    static void Describe(ht::TypeBuilder<FollowTarget>& t);

  protected:
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    friend class FollowTargetAnchor;
    void Anchor();
    void PlaceOnScreen(ht::RectTransform& rt);
    class FollowTargetAnchor* anchor_ = nullptr;  // on the target: tells the label when the car goes
    bool hadTarget_ = false;
    int baseFontSize_ = 0;  // the name's size near the camera
};

// Put on a label's car by the label: clears the label's target when the car is destroyed, so the label never
// holds a dangling reference.
class FollowTargetAnchor : public ht::Component {
    HT_COMPONENT(FollowTargetAnchor)
  public:
    FollowTarget* label = nullptr;
    static void Describe(ht::TypeBuilder<FollowTargetAnchor>&) {}

  protected:
    void OnDestroy() override;
};

}  // namespace game
