#pragma once
// Stand-ins for the derby's arena objects in the online scene until those are merged in: the health pickup
// (tag "life") and the player's homing rocket. They keep the calls the match makes (`SetUp(target,
// moveLeft)`; a pickup object the cars hide when they take it), so swapping in the derby's own is a change of
// templates in the scene only.

#include "engine/core/Component.h"

namespace game {

class OnlineRocket : public ht::Component {
    HT_COMPONENT(OnlineRocket)
  public:
    float speed = 40;  // m/s
    ht::Transform* target = nullptr;
    bool checkMove = false;

    // Called right after the rocket is created at the player's car: a hop to one side, a climb, then it
    // homes on `target` and, on reaching it, takes 20 health off the opponent.
    void SetUp(ht::Transform* target, bool moveLeft);
    static void Describe(ht::TypeBuilder<OnlineRocket>& t);

  protected:
    void Update() override;

  private:
    void Explode();
    ht::Vec3 side_{0.f};
    double startedAt_ = -1;
    bool done_ = false;
};

ht::GameObject& MakeHealthPickup(ht::World& w, const ht::Vec3& at, const ht::Quat& rot);
ht::GameObject& MakeRocket(ht::World& w, const ht::Vec3& at);

}  // namespace game
