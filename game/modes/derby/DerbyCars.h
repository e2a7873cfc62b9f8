#pragma once
// The two car components of the derby: the player's (PlayerDerbyScript) and the computer cars'
// (aiDerbyScript). They hold each car's health, turn contacts into damage by the closing speed of the two
// cars (one hit counts once, on the step its contact begins; a push held against a car counts every few
// seconds), show it (bar, smoke, fire, sparks), wreck a car at the end of its health and handle the falls
// out of the arena. They report to the match they find in the scene through DerbyMatch, so any derby scene
// whose controller implements it can use them.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"
#include "game/modes/derby/DerbyPickups.h"

#include <array>

namespace ht {
class AIDriver;
class CarController;
class Rigidbody;
}  // namespace ht

namespace game {

class DerbyCarLook;

// What the derby's car components tell the match, and ask of it.
class DerbyMatch {
  public:
    virtual ~DerbyMatch() = default;
    virtual bool MatchFinished() const = 0;
    // The player's health bar (its fill and colour are the player car's to drive).
    virtual ht::Image* PlayerHealthBar() const = 0;
    virtual void RemoveCar(ht::GameObject* car) = 0;
    virtual void StartChasing() = 0;
    virtual void playerHit() = 0;
    virtual void MissionFail() = 0;
    virtual void showCarckPanel() = 0;
    virtual void startSpawnHealthObj() = 0;
    virtual void EarnRocket() = 0;
    // A damaging hit on the player's car at `speed` (m/s): the pad's rumble.
    virtual void PlayerShaken(float /*speed*/) {}
};

// One crash is one hit: the bodies bounce and touch again for a moment after the first blow, and those
// touches (a new contact with the same car within the window) are the same crash, not new hits.
class SameHit {
  public:
    static constexpr double kWindow = 0.6;  // seconds
    // Whether a damaging contact with `other` at `now` belongs to the last one (and remembers it).
    bool Repeats(const ht::GameObject* other, double now);

  private:
    const ht::GameObject* last_ = nullptr;
    double at_ = -1e9;
};

class PlayerDerbyScript : public ht::Component {
    HT_COMPONENT(PlayerDerbyScript)
  public:
    ht::CarController* carController = nullptr;
    DerbyMatch* managerScript = nullptr;
    ht::Rigidbody* RB = nullptr;
    int Health = 100;
    std::array<ht::Transform*, 4> wheelModels{};
    bool vehicleDestroyed = false;
    ht::GameObject* SmokeBlast = nullptr;
    ht::GameObject* Smoke = nullptr;
    ht::GameObject* fireSmoke = nullptr;
    ht::Transform* posRocketLeft = nullptr;
    ht::Transform* posRocketRight = nullptr;
    // Above the roof: where a fired rocket climbs to before it flies.
    ht::Transform* rocketLaunch = nullptr;

    static constexpr int kHitDamage = 10;
    static constexpr float kHitSpeed = 2;  // m/s of closing speed a hit needs to hurt
    static constexpr int kHealthPickup = 40;
    static constexpr double kRemoveAfter = 10;

    void OnCollisionEnter(const ht::Collision& c) override;
    void OnTriggerEnter(ht::GameObject& other) override;
    static void Describe(ht::TypeBuilder<PlayerDerbyScript>& t);

  protected:
    void Awake() override;
    void Start() override;

  private:
    void Bar(bool bands);
    void Wreck(const ht::Vec3& at);
    DerbyCarLook* look_ = nullptr;
    SameHit sameHit_;
};

class aiDerbyScript : public ht::Component, public RocketTarget {
    HT_COMPONENT(aiDerbyScript)
  public:
    ht::Image* healthImage = nullptr;
    int Health = 100;
    int DecreasingValue = 10;
    float fillamount = 1;
    ht::AIDriver* AIControllerScript = nullptr;
    ht::CarController* carController = nullptr;
    ht::Rigidbody* RB = nullptr;
    std::array<ht::Transform*, 4> wheelModels{};
    bool vehicleDestroyed = false;
    ht::GameObject* SmokeBlast = nullptr;
    ht::GameObject* Smoke = nullptr;
    ht::GameObject* fireSmoke = nullptr;
    DerbyMatch* gamescript = nullptr;
    float time = 3;
    bool PlayerHitting = false;

    static constexpr float kHitSpeed = 6;  // m/s of closing speed a hit needs to hurt
    static constexpr float kLeftTriggerSpeed = 20;
    static constexpr double kRemoveAfter = 5;
    static constexpr double kHittingClears = 3;

    void HitDameRocket() override;
    void CheckExplodeCarAI();
    void Respawn();
    void ClearPlayerHitting();
    void OnCollisionEnter(const ht::Collision& c) override;
    void OnCollisionStay(const ht::Collision& c) override;
    void OnCollisionExit(const ht::Collision& c) override;
    void OnTriggerEnter(ht::GameObject& other) override;
    void OnTriggerExit(ht::GameObject& other) override;
    static void Describe(ht::TypeBuilder<aiDerbyScript>& t);

  protected:
    void Awake() override;
    void Start() override;

  private:
    void DamageStep(const ht::Vec3& at);
    void Bar();
    void Wreck(int row, const ht::Vec3& at);
    DerbyCarLook* look_ = nullptr;
    SameHit sameHit_;
};

// Finds the scene's match (the controller that implements DerbyMatch), or null.
DerbyMatch* FindDerbyMatch(ht::World& w);

}  // namespace game
