/*
 * Keeps the health of one opponent car in the online derby and turns the car into a wreck when it
 * is beaten. Collisions, rockets and time spent outside the area lower Health, and Damaged then
 * redraws the bar and the smoke. Rocket and outside damage wreck the car as soon as it reaches
 * zero, while a collision that empties it leaves the wreck to a later contact. Wreck acts once,
 * tells the match manager at once and has the object destroyed after kRemoveDelay. Start has to
 * run first, as it looks up the manager and the components used by the rest.
 */
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "game/modes/common/RespawnPath.h"
#include "game/modes/derby/DerbyDamage.h"
#include "game/modes/online/DerbyModeOnlineManager.h"
#include "game/modes/online/OnlineCombatants.h"

#include <algorithm>

namespace game {
namespace {

constexpr float kHitSpeed = 6;      // m/s: a softer touch does no damage
constexpr float kStayPause = 0.1f;  // the push timer fires once it is this low
constexpr float kSpeedAfterTrigger = 20;
constexpr double kRemoveDelay = 5;

bool IsOpponentTag(const ht::GameObject& o) {
    return o.CompareTag("opponent") || o.CompareTag("opponent3");
}

// Falls back on the car's own position, because front() on an empty contact list is undefined.
ht::Vec3 FirstPoint(const ht::Collision& c, const ht::GameObject& self) {
    return c.contacts.empty() ? self.transform().position() : c.contacts.front().point;
}

}  // namespace

void TakePickup(ht::GameObject& pickup) {
    if (auto* heart = pickup.GetComponent<HeartControll>())
        heart->CallDistroy();
    else
        pickup.SetActive(false);
}

// These names are plain text, like those handed to Invoke in Wreck and OnCollisionExit. The
// compiler does not tie them to the methods, so a rename has to be carried through by hand.
void AIDerbyOnlineScript::Describe(ht::TypeBuilder<AIDerbyOnlineScript>& t) {
    t.Field("IDAICar", &AIDerbyOnlineScript::IDAICar)
        .Field("nameCar", &AIDerbyOnlineScript::nameCar)
        .Field("Health", &AIDerbyOnlineScript::Health)
        .Field("DecreasingValue", &AIDerbyOnlineScript::DecreasingValue)
        .Field("fillamount", &AIDerbyOnlineScript::fillamount)
        .Field("vehicleDestroyed", &AIDerbyOnlineScript::vehicleDestroyed)
        .Field("time", &AIDerbyOnlineScript::time)
        .Field("canChasePlayer", &AIDerbyOnlineScript::canChasePlayer)
        .Field("PlayerHitting", &AIDerbyOnlineScript::PlayerHitting)
        .Field("outsideDamageRunning", &AIDerbyOnlineScript::outsideDamageRunning)
        .Field("timeNextMinusBlood", &AIDerbyOnlineScript::timeNextMinusBlood)
        .Op("HitDameRocket", &AIDerbyOnlineScript::HitDameRocket)
        .Op("HitDameBoxWarning", &AIDerbyOnlineScript::HitDameBoxWarning)
        .Op("CheckExplodeCarAI", &AIDerbyOnlineScript::CheckExplodeCarAI)
        .Op("Respawn", &AIDerbyOnlineScript::Respawn)
        .Op("Cancelscore", &AIDerbyOnlineScript::Cancelscore)
        .Op("RemoveCar", &AIDerbyOnlineScript::RemoveCar);
}

void AIDerbyOnlineScript::Start() {
    gamescript = DerbyModeOnlineManager::instance;
    AIControllerScript = gameObject().GetComponent<ht::AIDriver>();
    carController = gameObject().GetComponent<ht::CarController>();
    RB = gameObject().GetComponent<ht::Rigidbody>();
    look = gameObject().GetComponent<DerbyCarLook>();
}

// Clearing the handle matters: OnTriggerExit starts a new outside sequence only while outside_ is
// 0.
void AIDerbyOnlineScript::OnDisable() {
    StopAllCoroutines();
    outside_ = 0;
}

// Health can drop below zero, so the bar is clamped while fillamount keeps the raw value: a Health
// of -10 gives -0.1 and an empty bar.
void AIDerbyOnlineScript::Damaged() {
    fillamount = static_cast<float>(Health) / 100.f;
    if (healthImage) healthImage->fillAmount = std::clamp(fillamount, 0.f, 1.f);
    if (look) DerbyEffectsStage(Health, look->Smoke, look->fireSmoke);
}

// A null push means the car is wrecked without being thrown. The flag goes up before anything
// else, so a second call does nothing, and the collision handlers and Respawn leave the wreck
// alone.
void AIDerbyOnlineScript::Wreck(const ht::Vec3* push, const ht::Vec3& at, bool looseWheels) {
    if (vehicleDestroyed) return;  // reported once
    vehicleDestroyed = true;
    // A running outside-area sequence sees the health gone and ends by itself.
    outsideDamageRunning = false;
    if (AIControllerScript) AIControllerScript->SetEnabled(false);
    if (look) {
        WreckKind kind;
        kind.push = push != nullptr;
        if (push) kind.velocityChange = *push;
        kind.looseWheels = looseWheels;
        // The push from OnCollisionEnter has y 2, so the wheels come loose but stay on; the one
        // from OnCollisionStay has y 4 and detaches them.
        kind.detachWheels = looseWheels && push && push->y > 3;  // the held push throws them clear
        look->Wreck(kind, at);
    } else {
        gameObject().tag = "Untagged";
    }
    Invoke("RemoveCar", kRemoveDelay);
    // Runs now, while the object still exists; the RemoveCar queued above is this class's own and
    // destroys it later.
    if (gamescript) gamescript->RemoveCar(&gameObject(), IDAICar, nameCar);
}

void AIDerbyOnlineScript::OnCollisionEnter(const ht::Collision& c) {
    if (!c.other) return;
    bool byPlayer =
        !vehicleDestroyed && gamescript && !gamescript->GameFinished && c.other->CompareTag("Player");
    if (!byPlayer && !IsOpponentTag(*c.other)) return;
    if (vehicleDestroyed) return;
    if (AIControllerScript && AIControllerScript->mode == ht::AIDriver::ChaseTarget) {
        AIControllerScript->mode = ht::AIDriver::FollowWaypoints;
        if (gamescript) gamescript->StartChasing();
    }
    const ht::Vec3 at = FirstPoint(c, gameObject());
    const ht::Vec3 push(0, 2, 3);
    // Tested before the damage below, so the hit that brings Health to zero does not wreck the
    // car. The next contact that gets this far does, however soft it is.
    if (Health <= 0) {
        Wreck(&push, at, true);
        return;
    }
    if (glm::length(c.relativeVelocity) > kHitSpeed) {
        Health -= DecreasingValue;
        if (look) look->Hit(at, glm::length(c.relativeVelocity));
        if (RB) RB->AddForceAtPosition(push, at, ht::ForceMode::VelocityChange);
    }
    Damaged();
}

void AIDerbyOnlineScript::OnCollisionStay(const ht::Collision& c) {
    if (vehicleDestroyed || !c.other || !c.other->CompareTag("Player")) return;
    if (!staying_) {
        staying_ = true;
        PlayerHitting = true;
        CancelInvoke("Cancelscore");
    }
    // Counts down while the player keeps touching the car. After a firing it restarts at 3, so the
    // next comes after about 2.9 s of contact; after a break it starts from 5.
    time -= world().time().fixedDeltaTime;
    if (time > kStayPause) return;
    time = 3;
    const ht::Vec3 at = FirstPoint(c, gameObject());
    if (Health <= 0) {
        const ht::Vec3 push(0, 4, 3);
        Wreck(&push, at, true);
        return;
    }
    if (glm::length(c.relativeVelocity) > 0.01f) {
        Health -= DecreasingValue;
        if (RB) RB->AddForceAtPosition(ht::Vec3(0, 2, 3), at, ht::ForceMode::VelocityChange);
        Damaged();
    }
}

void AIDerbyOnlineScript::OnCollisionExit(const ht::Collision& c) {
    if (!c.other || !c.other->CompareTag("Player")) return;
    staying_ = false;
    // PlayerHitting outlasts the contact by kPushOutMemory, so a car that goes out shortly after a
    // push is still wrecked in OnTriggerEnter instead of respawned. A new contact cancels this
    // timer.
    Invoke("Cancelscore", kPushOutMemory);
    time = 5;
}

void AIDerbyOnlineScript::Cancelscore() {
    PlayerHitting = false;
}

void AIDerbyOnlineScript::OnTriggerEnter(ht::GameObject& other) {
    if (other.CompareTag("collider")) {
        if (PlayerHitting)
            Wreck(nullptr, transform().position(), false);  // pushed out by the player
        else
            Respawn();
    } else if (other.CompareTag("WallDestroy")) {
        if (outside_) StopCoroutine(outside_);
        outside_ = 0;
        outsideDamageRunning = false;
    } else if (other.CompareTag("life")) {
        TakePickup(other);
        if (gamescript) gamescript->startSpawnHealthObj();
        // Capped at 100: 30 becomes 70, 80 becomes 100. A car at zero that is not wrecked yet
        // returns to 40.
        Health = std::min(Health + 40, 100);
        fillamount = static_cast<float>(Health) / 100.f;
        if (healthImage) healthImage->fillAmount = fillamount;
        if (look) {
            if (look->Smoke) look->Smoke->SetActive(false);
            if (look->fireSmoke) look->fireSmoke->SetActive(false);
        }
    } else if (other.CompareTag("Coin")) {
        // Taken away from the player; the opponent gains nothing.
        if (auto* coin = other.GetComponent<CoinDerby>()) coin->Reset();
    } else if (other.CompareTag("BulletRocket")) {
        if (auto* pickup = other.GetComponent<BulletDerby>()) pickup->Hint();
    }
}

void AIDerbyOnlineScript::OnTriggerExit(ht::GameObject& other) {
    canChasePlayer = false;
    if (AIControllerScript) {
        AIControllerScript->mode = ht::AIDriver::FollowWaypoints;
        AIControllerScript->maxSpeed = kSpeedAfterTrigger;
    }
    if (gamescript) gamescript->StartChasing();
    if (other.CompareTag("WallDestroy") && !outside_ && !vehicleDestroyed) {
        // Set before the coroutine starts, since HitDameBoxWarning takes nothing off while the
        // flag is down.
        outsideDamageRunning = true;
        outside_ = StartCoroutine(MinusBlood());
    }
}

// The first 10 points go at once, the rest at intervals of timeNextMinusBlood: from 100, the tenth
// loss comes after nine waits and ends the loop.
ht::Coroutine AIDerbyOnlineScript::MinusBlood() {
    while (true) {
        HitDameBoxWarning();
        if (Health <= 0) break;
        co_await ht::WaitForSeconds(timeNextMinusBlood);
    }
    outside_ = 0;
}

void AIDerbyOnlineScript::HitDameBoxWarning() {
    if (Health <= 0 || !outsideDamageRunning) return;
    if (gamescript && gamescript->theMatchIsOver) return;
    Health -= 10;
    Damaged();
    CheckExplodeCarAI();
}

void AIDerbyOnlineScript::HitDameRocket() {
    if (Health <= 0) return;
    Health -= 2 * DecreasingValue;
    Damaged();
    CheckExplodeCarAI();
}

void AIDerbyOnlineScript::CheckExplodeCarAI() {
    if (Health <= 0) Wreck(nullptr, transform().position(), true);
}

// Puts the car back at its current waypoint, raised by 0.5 and facing the next one. Without a
// route it is merely stopped where it is.
void AIDerbyOnlineScript::Respawn() {
    if (vehicleDestroyed) return;
    ht::GameObject* route = AIControllerScript ? AIControllerScript->waypointContainer : nullptr;
    if (!route || route->transform().childCount() == 0) {
        if (RB) RB->velocity = ht::Vec3(0.f);
        return;
    }
    int n = route->transform().childCount();
    int i = std::clamp(AIControllerScript->currentWaypoint, 0, n - 1);
    ht::Vec3 at = route->transform().GetChild(i)->position() + ht::Vec3(0, 0.5f, 0);
    // Facing along its route, towards the waypoint after.
    ht::Vec3 ahead = route->transform().GetChild((i + 1) % n)->position() - at;
    ahead.y = 0;
    // The waypoint after the last is the first, so with four of them index 3 looks towards 0. With
    // a single waypoint the flattened direction has no length and cannot be normalized, so the car
    // keeps its rotation.
    ht::Quat facing = glm::length(ahead) > 1e-3f ? glm::quatLookAtLH(glm::normalize(ahead), ht::Vec3(0, 1, 0))
                                                 : transform().rotation();
    PutCarAt(transform(), RB, at, facing);
}

void AIDerbyOnlineScript::RemoveCar() {
    world().Destroy(gameObject());
}

}  // namespace game
