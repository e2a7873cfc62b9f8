// The players of the online match coming in: the player's car and line on the board at once, then the five
// opponents one after another behind the cover, each with a name no one else in the match has and a flag.

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/modes/common/FollowTarget.h"
#include "game/modes/derby/DerbyArenaObjects.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"
#include "game/modes/online/DerbyModeOnlineManager.h"
#include "game/modes/online/OnlineCombatants.h"
#include "game/modes/online/ProfileCar.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

constexpr double kFirstJoin = 1, kJoinGap = 1.5;
// The name draw gives up after this many tries in a row (a list with fewer distinct names than players).
constexpr int kNameTries = 1000;

}  // namespace

void DerbyModeOnlineManager::SpawnPlayerVehicle() {
    listProfileCarGamePlay.clear();
    listCheckCarDestroy.clear();
    if (PlayerVehicles.empty() || !spawnPoint) return;
    int car = world().prefs().GetInt(Keys::SelectedVehicle, 0);
    if (car < 0 || car >= static_cast<int>(PlayerVehicles.size())) {
        ht::Log::Warn("Stored car {} does not exist: driving car 0", car);
        car = 0;
    }
    Player = &PlayerVehicles[static_cast<std::size_t>(car)](world(), spawnPoint->position(),
                                                            spawnPoint->rotation());
    Player->name = "Player";
    if (drivingCamera) drivingCamera->target = Player;
    HoldCar(Player, true);
    if (profileCarParentGamePlay && profileCarFrefab) {
        ht::GameObject& row = profileCarFrefab(world(), *profileCarParentGamePlay);
        row.name = "ProfileCar 0";  // scoreboard lines are named by their entry, so scripts can find them
        auto* entry = row.GetComponent<ProfileCar>();
        GameManager* gm = GameManager::instance;
        if (entry) entry->CallStart("You", gm ? gm->GetYouSprite() : nullptr);
        listProfileCarGamePlay.push_back(entry);
    } else {
        listProfileCarGamePlay.push_back(nullptr);
    }
    listCheckCarDestroy.push_back(false);
}

ht::Coroutine DerbyModeOnlineManager::SpawnOpponentVehicle() {
    positionpanel.assign(static_cast<std::size_t>(maxAICar), nullptr);
    listCurrentName.clear();
    co_await ht::WaitForSeconds(kFirstJoin);
    LevelDataDerbyModeScript* record = levelRecord();
    ht::Transform* camera = drivingCamera ? &drivingCamera->transform() : nullptr;
    for (int i = 0; i < maxAICar && record; ++i) {
        auto slot = static_cast<std::size_t>(i);
        if (slot >= OpponentPlayers.size()) break;
        ht::Transform* at = record->spawnPoint[slot + 1];
        ht::GameObject& car = OpponentPlayers[slot](world(), at->position(), at->rotation());
        AICar.push_back(&car);
        if (position) {
            ht::GameObject& tag = position(world());
            if (positionCanvas) tag.transform().SetParent(&positionCanvas->transform(), false);
            tag.name = fmt::format("PositionPanel {}", i);
            positionpanel[slot] = &tag;
            if (auto* follow = tag.GetComponent<FollowTarget>()) {
                follow->target = &car.transform();
                follow->lookat = camera;
                if (auto* script = car.GetComponent<AIDerbyOnlineScript>())
                    script->healthImage = follow->HealthImage;
            }
        }
        auto* script = car.GetComponent<AIDerbyOnlineScript>();
        if (script) script->IDAICar = i + 1;
        car.name = fmt::format("opponent Car{}", i);
        PutOnArenaRoute(car, *record, slot, Player);
        HoldCar(&car, true);
        UpdateTotalCarsLeft();
        // A name no one else in this match has; flags may repeat.
        GameManager* gm = GameManager::instance;
        std::string name;
        for (int tries = 0; gm && tries < kNameTries; ++tries) {
            name = gm->GetRandomName();
            if (std::find(listCurrentName.begin(), listCurrentName.end(), name) == listCurrentName.end())
                break;
        }
        if (name.empty() ||
            std::find(listCurrentName.begin(), listCurrentName.end(), name) != listCurrentName.end())
            name = fmt::format("Player{}", i + 2);
        listCurrentName.push_back(name);
        if (script) script->nameCar = name;
        if (auto* tag = positionpanel[slot]; tag)
            if (auto* follow = tag->GetComponent<FollowTarget>(); follow && follow->nameCar)
                follow->nameCar->text = name;
        ProfileCar* entry = nullptr;
        if (profileCarParentGamePlay && profileCarFrefab) {
            ht::GameObject& row = profileCarFrefab(world(), *profileCarParentGamePlay);
            row.name = fmt::format("ProfileCar {}", i + 1);
            entry = row.GetComponent<ProfileCar>();
            if (entry) entry->CallStart(name, gm ? gm->GetRandomSprite() : nullptr);
            // Just above the player's line, which stays last while the others join.
            row.transform().SetSiblingIndex(profileCarParentGamePlay->transform().childCount() - 2);
        }
        listProfileCarGamePlay.push_back(entry);
        listCheckCarDestroy.push_back(false);
        if (loadingJoined) loadingJoined->text = fmt::format("PLAYERS {}/{}", i + 2, maxAICar + 1);
        co_await ht::WaitForSeconds(kJoinGap);
    }
    if (loading1) loading1->SetActive(false);
    joined_ = true;
    if (startingPopup) startingPopup->SetActive(true);
}

}  // namespace game
