/*
 * Turns contacts, triggers and rocket hits into lost health, effects and wrecks for the derby's
 * two kinds of car. Each car finds or adds its DerbyCarLook in Awake, copies the effect objects
 * out of it, and looks up the match in Start unless one was set already. After that the physics
 * callbacks change Health, redraw the bar and step the smoke and fire. Wreck ends the car: it
 * hands the visible break-up to the look and the outcome to the DerbyMatch. A contact that brings
 * health to 0 doesn't wreck the car by itself, a later one does; a rocket wrecks at once.
 */
#include "game/modes/derby/DerbyCars.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "game/core/SoundManager.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/derby/DerbyDamage.h"

#include <algorithm>

namespace game {
namespace {

// Falls back to the car's own position when the collision carries no contact points, so callers
// can use the result unchecked.
ht::Vec3 FirstPoint(const ht::Collision& c, const ht::Transform& self) {
    return c.contacts.empty() ? self.position() : c.contacts.front().point;
}

bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// Copies the look's pointers into the car script's own fields. The look must exist and be filled
// by then, so Awake calls this last, after AddTo.
void WireLook(DerbyCarLook& look, ht::GameObject*& smoke, ht::GameObject*& fire, ht::GameObject*& blast,
              std::array<ht::Transform*, 4>& wheels) {
    smoke = look.Smoke;
    fire = look.fireSmoke;
    blast = look.SmokeBlast;
    wheels = look.wheelModels;
}

}  // namespace

// Remembers the contact even when it is a repeat, so the window slides. Touches of one car at
// 10.0, 10.5 and 11.0 s are a single hit, since each gap is under 0.6 s. A touch of another object
// in between replaces the memory, and the first car then counts afresh.
bool SameHit::Repeats(const ht::GameObject* other, double now) {
    bool again = other == last_ && now - at_ < kWindow;
    last_ = other;
    at_ = now;
    return again;
}

DerbyMatch* FindDerbyMatch(ht::World& w) {
    return w.FindObjectOfType<DerbyMatch>();
}

// ---- the player's car

void PlayerDerbyScript::Describe(ht::TypeBuilder<PlayerDerbyScript>& t) {
    t.Field("Health", &PlayerDerbyScript::Health)
        .Field("vehicleDestroyed", &PlayerDerbyScript::vehicleDestroyed);
}

// Any part the car lacks stays null and is checked where it is used. A rocketLaunch set beforehand
// is kept; otherwise a point 2.6 above the car's origin is made as its child, so it moves with the
// car.
void PlayerDerbyScript::Awake() {
    carController = gameObject().GetComponent<ht::CarController>();
    RB = gameObject().GetComponent<ht::Rigidbody>();
    look_ = gameObject().GetComponent<DerbyCarLook>();
    if (!look_) look_ = &DerbyCarLook::AddTo(world(), gameObject());
    WireLook(*look_, Smoke, fireSmoke, SmokeBlast, wheelModels);
    if (!rocketLaunch) {
        auto& up = world().CreateObject("posRocketUp", &transform());
        up.transform().localPosition = ht::Vec3(0, 2.6f, 0.5f);
        rocketLaunch = &up.transform();
    }
}

void PlayerDerbyScript::Start() {
    if (!managerScript) managerScript = FindDerbyMatch(world());
}

// Without `bands` the colour is touched only at 60 or below, where damage changes it. A pickup
// passes true because health can climb back over a limit: 50 + 40 = 90 has to turn the bar green
// again.
void PlayerDerbyScript::Bar(bool bands) {
    ht::Image* bar = managerScript ? managerScript->PlayerHealthBar() : nullptr;
    if (!bar) return;
    bar->fillAmount = static_cast<float>(Health) / 100.f;
    if (bands || Health <= 60) bar->color = DerbyHealthColour(Health);
}

void PlayerDerbyScript::OnCollisionEnter(const ht::Collision& c) {
    const ht::GameObject* other = c.otherCollider ? c.otherCollider : c.other;
    if (!other) return;
    // The tag and name are read from the touched collider's object when there is one, so an
    // opponent's part counts only if it carries both itself. A "destructor" counts by its tag
    // alone.
    bool counts =
        (other->tag == "opponent" && Contains(other->name, "opponent")) || other->tag == "destructor";
    float speed = glm::length(c.relativeVelocity);
    // Repeats comes last because it records the contact: a touch that is too slow or doesn't count
    // must not open or extend the window.
    if (!counts || speed <= kHitSpeed || sameHit_.Repeats(other, world().time().time)) return;
    ht::Vec3 at = FirstPoint(c, transform());
    // From 100, ten hits of 10 bring health to 0 and the eleventh wrecks the car. A health pickup
    // taken in between still saves it.
    if (Health > 0) {
        if (managerScript) managerScript->showCarckPanel();
        Health -= kHitDamage;
        Bar(false);
        DerbyEffectsStage(Health, Smoke, fireSmoke);
        if (look_) look_->Hit(at, speed);
        if (managerScript) managerScript->PlayerShaken(speed);
    } else if (!vehicleDestroyed) {
        Wreck(at);
    }
}

// Setting vehicleDestroyed prevents a second wreck and makes OnTriggerEnter ignore pickups, so a
// heart can't restore health in the 10 seconds before the car is switched off.
void PlayerDerbyScript::Wreck(const ht::Vec3& at) {
    vehicleDestroyed = true;
    if (look_) look_->Wreck({true, ht::Vec3(0, 3, 3), true, false}, at);
    if (managerScript) managerScript->MissionFail();
    // Taken out of the scene rather than freed: the camera and the computer drivers keep pointing at it.
    After(
        kRemoveAfter, [this] { gameObject().SetActive(false); }, ht::TimeKind::Game, "RemoveCar");
}

void PlayerDerbyScript::OnTriggerEnter(ht::GameObject& other) {
    if (vehicleDestroyed) return;
    if (other.tag == "collider") {
        if (managerScript) managerScript->playerHit();
    } else if (other.tag == "life") {
        other.SetActive(false);
        if (managerScript) managerScript->startSpawnHealthObj();
        Health = std::min(Health + kHealthPickup, 100);
        Bar(true);
        // Recovery is handled here because DerbyEffectsStage never turns the fire off and changes
        // nothing above 40. From 0 a heart gives 40, so fire goes back to smoke; from 10 it gives
        // 50, and both go off.
        if (Health > 20 && Health <= 40) {
            if (Smoke) Smoke->SetActive(true);
            if (fireSmoke) fireSmoke->SetActive(false);
        } else if (Health <= 20) {
            if (Smoke) Smoke->SetActive(false);
            if (fireSmoke) fireSmoke->SetActive(true);
        } else {
            if (Smoke) Smoke->SetActive(false);
            if (fireSmoke) fireSmoke->SetActive(false);
        }
    } else if (other.tag == "Coin") {
        // A coin already taken (its volume is off) pays nothing.
        if (!other.activeInHierarchy()) return;
        if (SoundManager::instance) SoundManager::instance->CallSourceCoin();
        if (auto* coin = other.GetComponent<CoinDerby>()) coin->Reset();
        if (UIGamePlay::instance) UIGamePlay::instance->EarnCoinGameplay();
    } else if (other.tag == "BulletRocket") {
        // A pickup already taken gives no second rocket. An object with the tag but no BulletDerby
        // still gives one, just without the hint.
        auto* pickup = other.GetComponent<BulletDerby>();
        if (pickup && pickup->taken()) return;
        if (pickup) pickup->Hint();
        if (managerScript) managerScript->EarnRocket();
    }
}

// ---- a computer car

void aiDerbyScript::Describe(ht::TypeBuilder<aiDerbyScript>& t) {
    // "ClearPlayerHitting" is also the string given to Invoke and CancelInvoke below, so rename
    // them together.
    t.Field("Health", &aiDerbyScript::Health)
        .Field("DecreasingValue", &aiDerbyScript::DecreasingValue)
        .Field("fillamount", &aiDerbyScript::fillamount)
        .Field("vehicleDestroyed", &aiDerbyScript::vehicleDestroyed)
        .Field("time", &aiDerbyScript::time)
        .Field("PlayerHitting", &aiDerbyScript::PlayerHitting)
        .Op("HitDameRocket", &aiDerbyScript::HitDameRocket)
        .Op("Respawn", &aiDerbyScript::Respawn)
        .Op("ClearPlayerHitting", &aiDerbyScript::ClearPlayerHitting);
}

void aiDerbyScript::Awake() {
    carController = gameObject().GetComponent<ht::CarController>();
    RB = gameObject().GetComponent<ht::Rigidbody>();
    AIControllerScript = gameObject().GetComponent<ht::AIDriver>();
    look_ = gameObject().GetComponent<DerbyCarLook>();
    if (!look_) look_ = &DerbyCarLook::AddTo(world(), gameObject());
    WireLook(*look_, Smoke, fireSmoke, SmokeBlast, wheelModels);
}

void aiDerbyScript::Start() {
    if (!gamescript) gamescript = FindDerbyMatch(world());
}

void aiDerbyScript::Bar() {
    fillamount = static_cast<float>(Health) / 100.f;
    if (healthImage) healthImage->fillAmount = fillamount;
}

// Doesn't test for zero itself: both contact handlers deal with Health <= 0 before they call it.
void aiDerbyScript::DamageStep(const ht::Vec3& at) {
    Health -= DecreasingValue;
    if (RB) RB->AddVelocityChangeAtPosition(ht::Vec3(0, 2, 3), at);
    Bar();
    DerbyEffectsStage(Health, Smoke, fireSmoke);
}

void aiDerbyScript::Wreck(int row, const ht::Vec3& at) {
    if (vehicleDestroyed) return;
    vehicleDestroyed = true;
    // The rows of the causes: 2 a hit, 3 a held push, 4 a rocket, 5 pushed out of the arena.
    WreckKind kind;
    // Only rows 2 and 3 push the car, so for 4 and 5 neither velocityChange nor the contact point
    // has an effect. A held push throws the car higher (4 against 2) and sets the wheels free of
    // it; a car pushed out of the arena keeps its wheels on.
    kind.push = row == 2 || row == 3;
    kind.velocityChange = row == 3 ? ht::Vec3(0, 4, 3) : ht::Vec3(0, 2, 3);
    kind.looseWheels = row != 5;
    kind.detachWheels = row == 3;
    if (look_) look_->Wreck(kind, at);
    if (AIControllerScript) AIControllerScript->SetEnabled(false);
    // The match drops the car now, while the object itself stays for 5 more seconds as a visible
    // wreck.
    if (gamescript) gamescript->RemoveCar(&gameObject());
    world().Destroy(gameObject(), kRemoveAfter);
}

void aiDerbyScript::OnCollisionEnter(const ht::Collision& c) {
    if (vehicleDestroyed || (gamescript && gamescript->MatchFinished()) || !c.other ||
        c.other->tag != "Player")
        return;
    // Reaching the player ends the chase at any speed, before the collider's name or the damage is
    // looked at. The car returns to its route and the match is told to start chasing again.
    if (AIControllerScript && AIControllerScript->mode == ht::AIDriver::ChaseTarget) {
        AIControllerScript->mode = ht::AIDriver::FollowWaypoints;
        if (gamescript) gamescript->StartChasing();
    }
    const ht::GameObject* touched = c.otherCollider ? c.otherCollider : c.other;
    if (!Contains(touched->name, "Player")) return;
    ht::Vec3 at = FirstPoint(c, transform());
    // At zero health any touch by the player's car wrecks, however slow, so this stands before the
    // speed test.
    if (Health <= 0) {
        Wreck(2, at);
        return;
    }
    float speed = glm::length(c.relativeVelocity);
    if (speed > kHitSpeed && !sameHit_.Repeats(c.other, world().time().time)) {
        DamageStep(at);
        if (look_) look_->Hit(at, speed);
    }
    DerbyEffectsStage(Health, Smoke, fireSmoke);
}

void aiDerbyScript::OnCollisionStay(const ht::Collision& c) {
    if (vehicleDestroyed || !c.other || c.other->tag != "Player") return;
    if (!PlayerHitting) {
        PlayerHitting = true;
        CancelInvoke("ClearPlayerHitting");
    }
    // Counts down contact time, not time since the last damage: from 3 to 0.1 is about 2.9 seconds
    // of pushing per step. OnCollisionExit sets it to 5, so after a break the next push has to
    // last about 4.9 seconds.
    time -= static_cast<float>(world().time().fixedDeltaTime);
    if (time > 0.1f) return;
    time = 3;
    ht::Vec3 at = FirstPoint(c, transform());
    if (Health <= 0) {
        Wreck(3, at);
        return;
    }
    // A push with both cars at rest does no damage, though its countdown has already restarted.
    if (glm::length(c.relativeVelocity) > 0.01f) DamageStep(at);
    DerbyEffectsStage(Health, Smoke, fireSmoke);
}

// PlayerHitting outlasts the contact by up to 3 seconds, so a car shoved off the edge still counts
// as pushed when it reaches the "collider" trigger.
void aiDerbyScript::OnCollisionExit(const ht::Collision& c) {
    if (!c.other || c.other->tag != "Player") return;
    Invoke("ClearPlayerHitting", kHittingClears);
    time = 5;
}

void aiDerbyScript::ClearPlayerHitting() {
    PlayerHitting = false;
}

// A car the player pushed out is wrecked; one that left by itself is put back on its route.
void aiDerbyScript::OnTriggerEnter(ht::GameObject& other) {
    if (other.tag != "collider") return;
    if (PlayerHitting) {
        Wreck(5, transform().position());
    } else {
        Respawn();
    }
}

// Applies to leaving any trigger, whatever its tag.
void aiDerbyScript::OnTriggerExit(ht::GameObject&) {
    if (vehicleDestroyed || !AIControllerScript) return;
    AIControllerScript->mode = ht::AIDriver::FollowWaypoints;
    AIControllerScript->maxSpeed = kLeftTriggerSpeed;
    if (gamescript) gamescript->StartChasing();
}

// Does nothing without a route that has waypoints. The index is clamped to the route's children, 0
// to 7 for eight of them.
void aiDerbyScript::Respawn() {
    if (vehicleDestroyed || !AIControllerScript) return;
    ht::GameObject* route = AIControllerScript->waypointContainer;
    if (!route || route->transform().childCount() == 0) return;
    int n = static_cast<int>(route->transform().childCount());
    ht::Transform* wp =
        route->transform().GetChild(std::clamp(AIControllerScript->currentWaypoint, 0, n - 1));
    ht::Quat facing = wp->rotation();
    if (RB) {
        // Both velocities are cleared so the car doesn't carry its fall or spin to the waypoint.
        RB->velocity = ht::Vec3(0.f);
        RB->angularVelocity = ht::Vec3(0.f);
        RB->Teleport(wp->position(), facing);
    } else {
        transform().SetPosition(wp->position());
        transform().SetRotation(facing);
    }
}

// Takes two damage steps, 20 by default, and checks for the wreck straight away: a car at 20 drops
// to 0 and is wrecked by this same rocket.
void aiDerbyScript::HitDameRocket() {
    if (Health <= 0) return;
    Health -= 2 * DecreasingValue;
    Bar();
    DerbyEffectsStage(Health, Smoke, fireSmoke);
    if (look_) look_->Hit(transform().position() + ht::Vec3(0, 1, 0), 12);
    CheckExplodeCarAI();
}

void aiDerbyScript::CheckExplodeCarAI() {
    if (Health <= 0) Wreck(4, transform().position());
}

}  // namespace game
