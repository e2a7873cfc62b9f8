#pragma once
// The two car components of the online match: AIDerbyOnlineScript on each opponent and
// PlayerDerbyOnlineScript on the player's car. They keep the car's health, turn rams, falls, rockets and time
// outside the safe area into damage, show smoke and fire, wreck the car once its health is gone and report to
// DerbyModeOnlineManager.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"
#include "game/modes/derby/DerbyPickups.h"

namespace ht {
class AIDriver;
class CarController;
class Rigidbody;
}  // namespace ht

namespace game {

class DerbyModeOnlineManager;
class DerbyCarLook;

// A health pickup taken: a dropping heart goes, anything else is hidden.
void TakePickup(ht::GameObject& pickup);

class AIDerbyOnlineScript : public ht::Component, public RocketTarget {
    HT_COMPONENT(AIDerbyOnlineScript)
  public:
    int IDAICar = 0;
    std::string nameCar;
    ht::Image* healthImage = nullptr;
    int Health = 100;
    int DecreasingValue = 10;
    float fillamount = 1;
    ht::AIDriver* AIControllerScript = nullptr;
    ht::CarController* carController = nullptr;
    ht::Rigidbody* RB = nullptr;
    bool vehicleDestroyed = false;
    DerbyModeOnlineManager* gamescript = nullptr;
    float time = 3;
    bool canChasePlayer = true;
    bool PlayerHitting = false;
    bool outsideDamageRunning = false;
    float timeNextMinusBlood = 3;
    DerbyCarLook* look = nullptr;  // smoke, fire, sparks and the wreck

    // A push made after the player's last contact within this long ends the car instead of a respawn.
    static constexpr double kPushOutMemory = 3;

    void HitDameRocket() override;
    void HitDameBoxWarning();
    void CheckExplodeCarAI();
    void Respawn();
    void Cancelscore();
    void RemoveCar();

    void OnCollisionEnter(const ht::Collision& c) override;
    void OnCollisionStay(const ht::Collision& c) override;
    void OnCollisionExit(const ht::Collision& c) override;
    void OnTriggerEnter(ht::GameObject& other) override;
    void OnTriggerExit(ht::GameObject& other) override;
    static void Describe(ht::TypeBuilder<AIDerbyOnlineScript>& t);

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    ht::Coroutine MinusBlood();
    void Damaged();
    void Wreck(const ht::Vec3* push, const ht::Vec3& at, bool looseWheels);
    ht::CoroutineId outside_ = 0;
    bool staying_ = false;
};

class PlayerDerbyOnlineScript : public ht::Component {
    HT_COMPONENT(PlayerDerbyOnlineScript)
  public:
    ht::CarController* carController = nullptr;
    DerbyModeOnlineManager* managerScript = nullptr;
    ht::Rigidbody* RB = nullptr;
    int Health = 100;
    bool vehicleDestroyed = false;
    ht::Transform* posRocketLeft = nullptr;
    ht::Transform* posRocketRight = nullptr;
    ht::Transform* posRocketUp = nullptr;
    bool outsideDamageRunning = false;
    float timeNextMinusBlood = 3;
    DerbyCarLook* look = nullptr;  // smoke, fire, sparks and the wreck

    void HitDameBoxWarning();
    void RemoveCar();

    void OnCollisionEnter(const ht::Collision& c) override;
    void OnTriggerEnter(ht::GameObject& other) override;
    void OnTriggerExit(ht::GameObject& other) override;
    static void Describe(ht::TypeBuilder<PlayerDerbyOnlineScript>& t);

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    ht::Coroutine MinusBlood();
    void ShowHealth();
    void ShowDamage();
    void Wreck(const ht::Vec3* push, const ht::Vec3& at);
    ht::CoroutineId outside_ = 0;
};

}  // namespace game
