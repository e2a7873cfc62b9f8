#pragma once
// The player's car on the derby autopilot, driven the way a strong player fights. The rules make a touch cost
// the player more than the car it meets (any touch over 2 m/s hurts the player, a computer car only over
// 6 m/s), so the pilot does not ram. In a bowl it gets onto a car's own loop and meets it there gently, ahead
// of it or on its tail, so that the held contact wears the car down at no cost; on a platform it gets to a
// car's side towards the middle and shoves it over the edge (a car pushed out is wrecked at once), stopping
// short of the edge itself. It fires its rockets at the weakest car, fetches a rocket pickup that is near
// and, when hurt, the health pickup; it runs ahead of a chaser that comes close, letting it catch up at a
// crawl (its touch ends its chase all the same); and it looks a second ahead for cars about to cross its way.
//
// It drives through the car's input hook, over the computer driver the autopilot puts in the car, and only
// while the autopilot is engaged.

#include "engine/core/Component.h"
#include "engine/vehicle/CarInput.h"

#include <memory>
#include <optional>
#include <vector>

namespace ht {
class CarController;
class Rigidbody;
}  // namespace ht

namespace game {

class DerbyModeIGM;
struct DerbyLevelData;

class DerbyPilot : public ht::Component, public ht::CarInputHook {
    HT_COMPONENT(DerbyPilot)
  public:
    enum class Doing { Nothing, Hunting, Pushing, Fetching, Evading, Guarding, Unsticking, Leading, Joining };

    void OnCarInput(ht::CarInput& input) override;
    void OnCollisionEnter(const ht::Collision& c) override;
    void OnCollisionStay(const ht::Collision& c) override;
    void OnCollisionExit(const ht::Collision& c) override;

    Doing doing() const { return doing_; }
    // Whether the car is touching `car`, one of the cars still in the fight.
    bool Touching(const ht::GameObject* car) const;
    const ht::GameObject* target() const { return target_; }
    static void Describe(ht::TypeBuilder<DerbyPilot>&) {}

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    struct Drive {
        ht::Vec3 aim{0.f};
        float speed = 0;  // m/s wanted along the car's heading; negative backs up
    };
    bool Ready();
    void FireRockets();
    std::optional<Drive> Evade();
    std::optional<Drive> Fetch();
    std::optional<Drive> Fight();
    std::optional<Drive> Tail();
    std::optional<Drive> Shove();
    ht::GameObject* PickTarget();
    // Where a push on `car` should send it: over the nearest open edge, or into the nearest wall.
    ht::Vec3 PushDirection(const ht::Vec3& at) const;
    bool InFight(const ht::GameObject* o) const;
    void Avoid(Drive& d) const;
    void Dodge(Drive& d) const;
    ht::CarInput Steer(const Drive& d);
    // Brakes or backs up when the car would run off the arena before it could stop.
    bool Guard(ht::CarInput& in, const Drive& d);

    DerbyModeIGM* match_ = nullptr;
    std::shared_ptr<const DerbyLevelData> arena_;
    ht::CarController* car_ = nullptr;
    ht::Rigidbody* body_ = nullptr;
    ht::Vec3 centre_{0.f};
    bool hooked_ = false;
    Doing doing_ = Doing::Nothing;
    ht::GameObject* target_ = nullptr;
    bool behind_ = false;   // on the target's tail or its loop, or leaning on it: no need to keep clear of it
    bool shoving_ = false;  // pushing a car over an edge this step
    double lastRocket_ = -1e9;
    std::vector<const ht::GameObject*> touching_;
    float stuckFor_ = 0, unstickLeft_ = 0, unstickSteer_ = 0;
};

}  // namespace game
