#pragma once
// On the player's car in a stunt level: knows the level's ordered respawn points, reacts to the finish, the
// fall-off zones and the coins it drives into, and puts the car back on the track after a fall.

#include "engine/core/Component.h"

#include <functional>
#include <vector>

namespace ht {
class CarController;
class Rigidbody;
}  // namespace ht

namespace game {

class IngameManager;

class PlayerScript : public ht::Component {
    HT_COMPONENT(PlayerScript)
  public:
    ht::CarController* carController = nullptr;
    IngameManager* managerScript = nullptr;
    ht::Rigidbody* RB = nullptr;
    ht::Transform* PathGroup = nullptr;
    std::vector<ht::Transform*> path;
    ht::Transform* PosReset = nullptr;
    bool winGame = false;

    // Raised at every respawn; returns an id for Unsubscribe.
    static int SubscribeOldCar(std::function<void()> handler);
    static void UnsubscribeOldCar(int id);
    static void RaiseOldCar();

    void Respawn();
    void OnTriggerEnter(ht::GameObject& other) override;
    static void Describe(ht::TypeBuilder<PlayerScript>& t);

  protected:
    void Start() override;

  private:
    void Reposition();
    long long fallStep_ = -1;  // the physics step of the last fall-off
};

}  // namespace game
