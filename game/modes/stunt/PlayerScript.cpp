/*
 * Reacts to what the player's car drives into on a stunt level and puts the car back after a fall.
 * Start collects the respawn points of the current level's record into path, a coin then picks the
 * entry PosReset points to, and a fall sends the car there. Once Start has run, path has at least
 * one entry. Old-car listeners sit in one list shared by the whole process and are told of a
 * respawn before the car moves.
 */
#include "game/modes/stunt/PlayerScript.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/ghosts/GhostRun.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/common/RespawnPath.h"
#include "game/modes/stunt/IngameManager.h"
#include "game/modes/stunt/LevelDataScript.h"

namespace game {
namespace {

struct OldCarEvent {
    std::vector<std::pair<int, std::function<void()>>> handlers;
    int nextId = 1;
};

OldCarEvent& OldCar() {
    static OldCarEvent e;
    return e;
}

}  // namespace

int PlayerScript::SubscribeOldCar(std::function<void()> handler) {
    // Ids count up from 1 and are not handed out again after an unsubscribe, so a stale id removes
    // nobody else's handler.
    int id = OldCar().nextId++;
    OldCar().handlers.emplace_back(id, std::move(handler));
    return id;
}

void PlayerScript::UnsubscribeOldCar(int id) {
    std::erase_if(OldCar().handlers, [id](auto& h) { return h.first == id; });
}

void PlayerScript::RaiseOldCar() {
    auto copy = OldCar().handlers;  // a handler may unsubscribe
    for (auto& [id, fn] : copy)
        fn();
}

void PlayerScript::Describe(ht::TypeBuilder<PlayerScript>& t) {
    t.Field("winGame", &PlayerScript::winGame)
        .Field("path", &PlayerScript::path)
        .Property("PosReset",
                  [](const PlayerScript& p) {
                      return ht::Value(p.PosReset ? &p.PosReset->gameObject()
                                                  : static_cast<ht::GameObject*>(nullptr));
                  })
        .Op("Respawn", &PlayerScript::Respawn);
}

void PlayerScript::Start() {
    carController = gameObject().GetComponent<ht::CarController>();
    RB = gameObject().GetComponent<ht::Rigidbody>();
    managerScript = world().FindObjectOfType<IngameManager>();
    path.clear();
    PathGroup = nullptr;
    // The index is tested at both ends before use; without a manager, a valid index or a record,
    // PathGroup stays null.
    if (managerScript && managerScript->currentLevel >= 0 &&
        managerScript->currentLevel < static_cast<int>(managerScript->LevlesScript.size())) {
        if (auto* record =
                managerScript->LevlesScript[static_cast<std::size_t>(managerScript->currentLevel)]) {
            PathGroup = record->checkpoints;
        }
    }
    path = CollectRespawnPath(PathGroup);
    if (path.empty()) {
        ht::Log::Warn("The level has no respawn points: the car respawns where it started");
        // A new object at the car's starting pose keeps path[0] below valid.
        auto& start = world().CreateObject("Respawn 0");
        start.transform().SetPosition(transform().position());
        start.transform().SetRotation(transform().rotation());
        path.push_back(&start.transform());
    }
    PosReset = path[0];
}

void PlayerScript::OnTriggerEnter(ht::GameObject& other) {
    if (other.CompareTag("finish")) {
        // Also turns off the fall zones below, so rolling off the track after the finish costs no
        // life.
        winGame = true;
        if (carController) carController->canControl = false;
        if (managerScript) managerScript->LevelFinished();
    } else if (other.CompareTag("collider") && !winGame) {
        // Two fall zones touched in one physics step are one fall: the first already put the car back.
        const auto& time = world().time();
        if (time.inFixedStep && fallStep_ == time.fixedStepCount) return;
        // A fall outside the physics step stores -1, so it blocks no later one. If a zone is
        // touched in step 500, a second one in step 500 returns above, while one in step 501 is a
        // new fall.
        fallStep_ = time.inFixedStep ? time.fixedStepCount : -1;
        Respawn();
    }
    if (other.CompareTag("Coin")) {
        if (SoundManager::instance) SoundManager::instance->CallSourceCoin();
        if (auto* coin = other.GetComponent<NumberCoin>()) {
            GhostRun::Mark(coin->number);
            // The last coin taken decides, not the highest number: coin 5 and then coin 3 leaves
            // PosReset at path[3].
            if (coin->number >= 0 && coin->number < static_cast<int>(path.size())) {
                PosReset = path[static_cast<std::size_t>(coin->number)];
            } else {
                ht::Log::Warn("Coin '{}' stands for respawn point {}, which the level does not have",
                              other.name, coin->number);
            }
        }
        other.SetActive(false);
        if (UIGamePlay::instance) UIGamePlay::instance->EarnCoinGameplay();
    }
}

void PlayerScript::Respawn() {
    // Without a GameManager the mode counts as Derby, where going back costs no life.
    Mode mode = GameManager::instance ? GameManager::instance->currentMode : Mode::Derby;
    if (mode == Mode::Derby) {
        Reposition();
        return;
    }
    UIGamePlay* hud = UIGamePlay::instance;
    // At zero lives the car is left where it is and only the HUD is told; with one life left it is
    // put back first and the life is taken afterwards.
    if (hud && hud->currentLives <= 0) {
        hud->LifeLost();
        return;
    }
    Reposition();
    if (hud) hud->MinusLife();
}

void PlayerScript::Reposition() {
    // Listeners are told even if PosReset is null and the car then stays put.
    RaiseOldCar();
    if (!PosReset) return;
    ht::Vec3 pos = PosReset->position();
    ht::Quat rot = PosReset->rotation();
    PutCarAt(transform(), RB, pos, rot);
    // The camera jumps along with the car instead of staying behind at the place of the fall.
    if (managerScript && managerScript->drivingCameraObject)
        managerScript->drivingCameraObject->transform().SetPosition(pos);
    transform().SetRotation(rot);
}

}  // namespace game
