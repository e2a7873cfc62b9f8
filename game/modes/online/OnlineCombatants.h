#pragma once
// The two car components of the online match: AIDerbyOnlineScript on each opponent and
// PlayerDerbyOnlineScript on the player's car. They keep the car's health, turn rams, falls, rockets and time
// outside the safe area into damage, show smoke and fire, wreck the car once its health is gone and report to
// DerbyModeOnlineManager.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

#include <array>

namespace ht {
class AIDriver;
class CarController;
class Rigidbody;
}  // namespace ht

namespace game {

class DerbyModeOnlineManager;

// Smoke, fire and the explosion of one car, and its wheels; found on the car by name.
struct CarWreckParts {
    ht::GameObject* SmokeBlast = nullptr;
    ht::GameObject* Smoke = nullptr;
    ht::GameObject* fireSmoke = nullptr;
    std::array<ht::Transform*, 4> wheelModels{};  // front left, front right, rear left, rear right
    ht::GameObject* wheelColliders = nullptr;

    void Find(ht::GameObject& car);
    // Smoke at 21 to 40 health, fire at 20 and below; above 40 nothing changes.
    void ShowDamage(int health) const;
    // Health given back: both smoke and fire go.
    void ClearDamage() const;
};

// The wreck shared by both cars: the tag "Untagged", wheels off as loose parts, the controller and driver
// off, the explosion; `push` (a velocity change at `at`, world axes) when the path gives one.
void WreckCar(ht::GameObject& car, CarWreckParts& parts, const ht::Vec3* push, const ht::Vec3& at);

class AIDerbyOnlineScript : public ht::Component {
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
    CarWreckParts parts;

    // A push made after the player's last contact within this long ends the car instead of a respawn.
    static constexpr double kPushOutMemory = 3;

    void HitDameRocket();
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
    CarWreckParts parts;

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
    void Wreck(const ht::Vec3* push, const ht::Vec3& at);
    ht::CoroutineId outside_ = 0;
};

}  // namespace game
