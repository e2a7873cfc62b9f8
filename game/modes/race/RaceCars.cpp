/*
 * Puts cars back on the course after a fall and handles what the player's car touches.
 * PlayerRaceScript collects its respawn points in Start, lets coins move the current one
 * (PosReset), and returns the car there at the cost of a life. AiData does the same job for a
 * computer car, but takes the place from the waypoint its driver is heading for, and no life is
 * involved. Both remember the physics step of the last fall so that overlapping fall zones count
 * once.
 */
#include "game/modes/race/RaceCars.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/render/Render.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "game/core/SoundManager.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/common/RespawnPath.h"
#include "game/modes/race/LevelDataRaceModeScript.h"
#include "game/modes/race/RaceModeIGM.h"
#include "game/modes/stunt/LevelDataScript.h"

namespace game {

void PlayerRaceScript::Describe(ht::TypeBuilder<PlayerRaceScript>& t) {
    t.Field("path", &PlayerRaceScript::path)
        .Field("counter", &PlayerRaceScript::counter)
        .Property("PosReset",
                  [](const PlayerRaceScript& p) {
                      return ht::Value(p.PosReset ? &p.PosReset->gameObject()
                                                  : static_cast<ht::GameObject*>(nullptr));
                  })
        .Op("Respawn", &PlayerRaceScript::Respawn);
}

void PlayerRaceScript::Start() {
    managerScript = world().FindObjectOfType<RaceModeIGM>();
    PathGroup = nullptr;
    if (managerScript)
        if (auto* record = managerScript->levelRecord()) PathGroup = record->checkpoints;
    path = CollectRespawnPath(PathGroup);
    // The rest of the class indexes path and needs at least one entry, so a marker is made from
    // the car's own starting place.
    if (path.empty()) {
        ht::Log::Warn("The race has no respawn points: the car respawns where it started");
        auto& start = world().CreateObject("Respawn 0");
        start.transform().SetPosition(transform().position());
        start.transform().SetRotation(transform().rotation());
        path.push_back(&start.transform());
    }
    // The path has at least one entry here, so the upper bound is never negative. With 5 points, a
    // counter of 9 becomes 4.
    counter = std::clamp(counter, 0, static_cast<int>(path.size()) - 1);
    PosReset = path[static_cast<std::size_t>(counter)];
    RB = gameObject().GetComponent<ht::Rigidbody>();
    carController = gameObject().GetComponent<ht::CarController>();
}

void PlayerRaceScript::OnTriggerEnter(ht::GameObject& other) {
    // Once the race is decided, falls no longer count, while coins and opponents still get their
    // reactions.
    bool decided = managerScript && managerScript->GameFinished;
    if (other.CompareTag("collider") && !decided) {
        // Two fall zones touched in one physics step are one fall: the first already put the car back.
        const auto& time = world().time();
        if (time.inFixedStep && fallStep_ == time.fixedStepCount) return;
        // Outside a physics step -1 is stored, so such a touch never hides a later fall.
        fallStep_ = time.inFixedStep ? time.fixedStepCount : -1;
        Respawn();
    } else if (other.CompareTag("Coin")) {
        if (SoundManager::instance) SoundManager::instance->CallSourceCoin();
        if (auto* coin = other.GetComponent<NumberCoin>()) {
            // The coin's number is an index into path: coin 3 makes the fourth point the place of
            // the next respawn. A number outside the path leaves PosReset unchanged, but the coin
            // is still collected.
            if (coin->number >= 0 && coin->number < static_cast<int>(path.size()))
                PosReset = path[static_cast<std::size_t>(coin->number)];
            else
                ht::Log::Warn("Coin '{}' stands for respawn point {}, which the race does not have",
                              other.name, coin->number);
        }
        other.SetActive(false);
        if (UIGamePlay::instance) UIGamePlay::instance->EarnCoinGameplay();
    } else if (other.CompareTag("opponent")) {
        if (UIGamePlay::instance) UIGamePlay::instance->CallEffCrack();
    }
}

void PlayerRaceScript::OnCollisionEnter(const ht::Collision& c) {
    if (c.other && c.other->CompareTag("opponent") && glm::length(c.relativeVelocity) > kCrackSpeed &&
        UIGamePlay::instance)
        UIGamePlay::instance->CallEffCrack();
}

void PlayerRaceScript::Respawn() {
    if (managerScript && managerScript->GameFinished) return;
    UIGamePlay* hud = UIGamePlay::instance;
    // With no lives left the car stays where it is, and the HUD is told instead of another life
    // being taken.
    if (hud && hud->currentLives <= 0) {
        hud->LifeLost();
        return;
    }
    if (PosReset) {
        // Facing along the course, as the respawn point does.
        PutCarAt(transform(), RB, PosReset->position(), PosReset->rotation());
        if (managerScript && managerScript->drivingCameraObject)
            managerScript->drivingCameraObject->transform().SetPosition(PosReset->position());
    }
    // The life is taken after the car has been moved, and also when there was no point to move it
    // to.
    if (hud) hud->MinusLife();
}

void AiData::Describe(ht::TypeBuilder<AiData>& t) {
    t.Field("carMaterials", &AiData::carMaterials);
}

void AiData::Start() {
    RB = gameObject().GetComponent<ht::Rigidbody>();
    AIControllerScript = gameObject().GetComponent<ht::AIDriver>();
}

void AiData::OnTriggerEnter(ht::GameObject& other) {
    if (!other.CompareTag("aicollider") || !AIControllerScript) return;
    ht::GameObject* route = AIControllerScript->waypointContainer;
    int n = route ? route->transform().childCount() : 0;
    // Without any waypoint there is no place to return to, and the clamp below would get an upper
    // bound of -1.
    if (n == 0) return;
    const auto& time = world().time();
    if (time.inFixedStep && fallStep_ == time.fixedStepCount) return;
    fallStep_ = time.inFixedStep ? time.fixedStepCount : -1;
    // The driver's index may lie past the last waypoint. With 12 waypoints, 12 becomes 11, so the
    // car returns to the end of its route.
    int i = std::clamp(AIControllerScript->currentWaypoint, 0, n - 1);
    ht::Transform& wp = *route->transform().GetChild(i);
    PutCarAt(transform(), RB, wp.position(), wp.rotation());
}

}  // namespace game
