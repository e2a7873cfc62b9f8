#pragma once
// The components on the cars of a race: the player's respawn path and its reactions to the track's volumes
// (PlayerRaceScript), and the computer car's own way back onto its route (AiData).

#include "engine/core/Component.h"
#include "engine/render/Render.h"

#include <memory>
#include <vector>

namespace ht {
class AIDriver;
class CarController;
class Rigidbody;
}  // namespace ht

namespace game {

class RaceModeIGM;

class PlayerRaceScript : public ht::Component {
    HT_COMPONENT(PlayerRaceScript)
  public:
    ht::CarController* carController = nullptr;
    RaceModeIGM* managerScript = nullptr;
    ht::Rigidbody* RB = nullptr;
    std::vector<ht::Transform*> path;
    ht::Transform* PathGroup = nullptr;
    ht::Transform* PosReset = nullptr;
    int counter = 0;

    // Hitting a computer car harder than this (m/s) cracks the screen.
    static constexpr float kCrackSpeed = 4;

    void Respawn();
    void OnTriggerEnter(ht::GameObject& other) override;
    // The computer cars are solid, so their hits arrive as collisions.
    void OnCollisionEnter(const ht::Collision& c) override;
    static void Describe(ht::TypeBuilder<PlayerRaceScript>& t);

  protected:
    void Start() override;

  private:
    long long fallStep_ = -1;  // the physics step of the last fall-off
};

class AiData : public ht::Component {
    HT_COMPONENT(AiData)
  public:
    ht::Rigidbody* RB = nullptr;
    ht::AIDriver* AIControllerScript = nullptr;
    std::vector<std::shared_ptr<ht::Material>> carMaterials;

    void OnTriggerEnter(ht::GameObject& other) override;
    static void Describe(ht::TypeBuilder<AiData>& t);

  protected:
    void Start() override;

  private:
    long long fallStep_ = -1;
};

}  // namespace game
