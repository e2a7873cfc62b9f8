/*
 * Keeps the player's car health during a match and turns contacts into damage, pickups or a wreck.
 * Crashes arrive through OnCollisionEnter, while pickups and the arena border arrive through the
 * trigger callbacks. Leaving the border starts a coroutine that drains health until the car
 * returns or is wrecked. Both kinds of damage end in Wreck, which tells the manager that the
 * player is out.
 */
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "game/core/SoundManager.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/derby/DerbyDamage.h"
#include "game/modes/online/DerbyModeOnlineManager.h"
#include "game/modes/online/OnlineCombatants.h"

#include <algorithm>

namespace game {
namespace {

constexpr float kHitSpeed = 2;  // m/s: a softer touch does no damage
constexpr double kRemoveDelay = 10;

}  // namespace

void PlayerDerbyOnlineScript::Describe(ht::TypeBuilder<PlayerDerbyOnlineScript>& t) {
    t.Field("Health", &PlayerDerbyOnlineScript::Health)
        .Field("vehicleDestroyed", &PlayerDerbyOnlineScript::vehicleDestroyed)
        .Field("outsideDamageRunning", &PlayerDerbyOnlineScript::outsideDamageRunning)
        .Field("timeNextMinusBlood", &PlayerDerbyOnlineScript::timeNextMinusBlood)
        .Op("HitDameBoxWarning", &PlayerDerbyOnlineScript::HitDameBoxWarning)
        .Op("RemoveCar", &PlayerDerbyOnlineScript::RemoveCar);
}

// The lookups may come back null, which is why later code tests managerScript and look before
// using them.
void PlayerDerbyOnlineScript::Start() {
    managerScript = DerbyModeOnlineManager::instance;
    carController = gameObject().GetComponent<ht::CarController>();
    RB = gameObject().GetComponent<ht::Rigidbody>();
    look = gameObject().GetComponent<DerbyCarLook>();
    auto point = [this](const char* name) { return transform().Find(name); };
    posRocketLeft = point("posRocketLeft");
    posRocketRight = point("posRocketRight");
    posRocketUp = point("posRocketUp");
    ShowHealth();
}

void PlayerDerbyOnlineScript::OnDisable() {
    // The handle is cleared along with the coroutine; a stale one would make OnTriggerExit believe
    // the drain is still running and refuse to start it.
    StopAllCoroutines();
    outside_ = 0;
}

void PlayerDerbyOnlineScript::ShowHealth() {
    // Health 40 fills 0.4 of the bar; the clamp keeps values outside 0 to 100 from reaching the
    // image.
    if (managerScript && managerScript->HealthImage)
        managerScript->HealthImage->fillAmount = std::clamp(static_cast<float>(Health) / 100.f, 0.f, 1.f);
}

void PlayerDerbyOnlineScript::ShowDamage() {
    if (look) DerbyEffectsStage(Health, look->Smoke, look->fireSmoke);
}

// Runs once per car. The flag is set before anything else so that contacts during the wreck are
// ignored. A null push means the car was worn down outside the arena and gets no throw.
void PlayerDerbyOnlineScript::Wreck(const ht::Vec3* push, const ht::Vec3& at) {
    if (vehicleDestroyed) return;
    vehicleDestroyed = true;
    outsideDamageRunning = false;
    if (managerScript) managerScript->SetUpEffectWarning(false);
    if (look) {
        WreckKind kind;
        kind.push = push != nullptr;
        if (push) kind.velocityChange = *push;
        look->Wreck(kind, at);
    } else {
        gameObject().tag = "Untagged";
    }
    // The wreck stays for ten seconds, longer than the three the manager waits before showing the
    // result.
    Invoke("RemoveCar", kRemoveDelay);
    if (managerScript) managerScript->MissionFail();
}

void PlayerDerbyOnlineScript::OnCollisionEnter(const ht::Collision& c) {
    if (!c.other || vehicleDestroyed) return;
    const ht::GameObject* hitBy = c.otherCollider ? c.otherCollider : c.other;
    // The tag may sit on the touched collider or on the car's root, but the root's name must
    // contain "opponent" as well.
    bool opponent = (hitBy->CompareTag("opponent") || c.other->CompareTag("opponent")) &&
                    c.other->name.find("opponent") != std::string::npos;
    bool destructor = hitBy->CompareTag("destructor");
    // An object that counts as both kinds deals damage twice, so vehicleDestroyed is tested again
    // on the second pass.
    for (bool counts : {opponent, destructor}) {
        if (!counts || glm::length(c.relativeVelocity) <= kHitSpeed || vehicleDestroyed) continue;
        // A crash that brings Health to 0 leaves the car driving, and the next hard one wrecks it:
        // at 10, the first hit gives 0 and the second calls Wreck. The drain outside the arena
        // differs and wrecks at 0 directly.
        if (Health > 0) {
            if (managerScript) managerScript->showCarckPanel();
            Health -= 10;
            ShowHealth();
            ShowDamage();
            if (look)
                look->Hit(c.contacts.empty() ? transform().position() : c.contacts.front().point,
                          glm::length(c.relativeVelocity));
        } else {
            const ht::Vec3 push(0, 3, 3);
            Wreck(&push, c.contacts.empty() ? transform().position() : c.contacts.front().point);
        }
    }
}

void PlayerDerbyOnlineScript::OnTriggerEnter(ht::GameObject& other) {
    if (other.CompareTag("collider")) {
        if (managerScript) managerScript->playerHit();
    } else if (other.CompareTag("life")) {
        TakePickup(other);
        if (managerScript) managerScript->startSpawnHealthObj();
        // Capped at 100: from 75 a pickup gives 100, not 115.
        Health = std::min(Health + 40, 100);
        ShowHealth();
        if (look) {
            // Both effects are cleared first, then ShowDamage sets the stage that belongs to the
            // new Health.
            if (look->Smoke) look->Smoke->SetActive(false);
            if (look->fireSmoke) look->fireSmoke->SetActive(false);
        }
        ShowDamage();
    } else if (other.CompareTag("Coin")) {
        if (SoundManager::instance) SoundManager::instance->CallSourceCoin();
        if (auto* coin = other.GetComponent<CoinDerby>()) coin->Reset();
        if (UIGamePlay::instance) UIGamePlay::instance->EarnCoinGameplay();
    } else if (other.CompareTag("BulletRocket")) {
        if (auto* pickup = other.GetComponent<BulletDerby>()) pickup->Hint();
        if (managerScript) managerScript->EarnRocket();
    } else if (other.CompareTag("WallDestroy") && outside_) {
        StopCoroutine(outside_);
        outside_ = 0;
        if (managerScript) managerScript->SetUpEffectWarning(false);
        outsideDamageRunning = false;
    }
}

void PlayerDerbyOnlineScript::OnTriggerExit(ht::GameObject& other) {
    if (!other.CompareTag("WallDestroy") || outside_ || vehicleDestroyed) return;
    if (managerScript && managerScript->theMatchIsOver) return;
    // Set before the coroutine starts, because HitDameBoxWarning does nothing while this is false
    // and the first drain would be lost.
    outsideDamageRunning = true;
    if (managerScript) managerScript->SetUpEffectWarning(true);
    outside_ = StartCoroutine(MinusBlood());
}

// Drains first and waits afterwards, so leaving costs 10 at once. From 30, the car is wrecked on
// the third drain, two waits after leaving.
ht::Coroutine PlayerDerbyOnlineScript::MinusBlood() {
    while (true) {
        HitDameBoxWarning();
        if (Health <= 0) break;
        co_await ht::WaitForSeconds(timeNextMinusBlood);
    }
    outside_ = 0;
}

void PlayerDerbyOnlineScript::HitDameBoxWarning() {
    if (Health <= 0 || vehicleDestroyed || !outsideDamageRunning) return;
    if (managerScript && managerScript->theMatchIsOver) return;
    Health -= 10;
    ShowHealth();
    ShowDamage();
    if (Health <= 0) Wreck(nullptr, transform().position());
}

void PlayerDerbyOnlineScript::RemoveCar() {
    world().Destroy(gameObject());
}

}  // namespace game
