// The second half of the online match: the scoreboard, eliminations and the player's rank, the end of the
// match, its points and leaving the scene.

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/hud/ResultScreens.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/common/LevelReward.h"
#include "game/modes/common/RespawnPath.h"
#include "game/modes/common/SceneChange.h"
#include "game/modes/online/DerbyModeOnlineManager.h"
#include "game/modes/online/ProfileCar.h"
#include "game/services/ads/AdsManager.h"

#include <algorithm>

namespace game {
namespace {

constexpr double kCompleteDelay = 3;
constexpr double kTextSeconds = 2;
constexpr int kRaceTextSize = 34;
constexpr int kMatchReward = 500;

}  // namespace

// Cancelling the pending HideText gives each message its full two seconds. With messages at 0 s
// and 1.5 s, the first timer would otherwise blank the second after half a second.
void DerbyModeOnlineManager::ShowRaceText(const std::string& text, ht::Color color) {
    if (!StartRaceText) return;
    StartRaceText->fontSize = kRaceTextSize;
    StartRaceText->color = color;
    StartRaceText->text = text;
    CancelInvoke("HideText");
    Invoke("HideText", kTextSeconds);
}

void DerbyModeOnlineManager::HideText() {
    if (StartRaceText) StartRaceText->text = "";
}

// Takes an opponent out of the match once. Slot 0 belongs to the player, so ids from 1 up are
// accepted; an id out of range or already marked is ignored, which keeps the counts right if a car
// reports twice.
void DerbyModeOnlineManager::RemoveCar(ht::GameObject* car, int idCar, std::string name) {
    auto slot = static_cast<std::size_t>(idCar);
    if (idCar <= 0 || slot >= listCheckCarDestroy.size() || listCheckCarDestroy[slot]) return;
    listCheckCarDestroy[slot] = true;
    AICar.erase(std::remove(AICar.begin(), AICar.end(), car), AICar.end());
    UpdateTotalCarsLeft();
    ShowRaceText(name + " Destroyed", ht::Color::White());
    // The match is decided once: a player already out, or a win already counted, is not decided again.
    if (AICar.empty() && !GameFinished) LevelFinished();
    // Runs after LevelFinished without harm: the result is shown three seconds later, by which
    // time the row and the rank are up to date.
    UpdateProfileCar(idCar);
    ChangeRankPlayer();
}

void DerbyModeOnlineManager::UpdateProfileCar(int idCar) {
    auto slot = static_cast<std::size_t>(idCar);
    ProfileCar* entry = slot < listProfileCarGamePlay.size() ? listProfileCarGamePlay[slot] : nullptr;
    if (entry) {
        // Rows fill from the bottom. With maxAICar at 5, the first car out goes to index 5, the
        // last of six rows, and the next to index 4 just above it, so the count must be raised
        // after this line.
        entry->transform().SetSiblingIndex(maxAICar - countCarDestroy);
        entry->CallDestroy();
    }
    countCarDestroy += 1;
    // With one car fewer out than there are cars, counting the player, the match is over; the
    // player's script then stops taking damage outside the arena.
    if (countCarDestroy >= maxAICar) theMatchIsOver = true;
}

void DerbyModeOnlineManager::ChangeRankPlayer() {
    // The player's own line is not moved up once the player is out.
    if (!listCheckCarDestroy.empty() && listCheckCarDestroy[0]) return;
    // An elimination lifts the player two places, stopping at 1: from 6 the rank goes 4, 2, 1 and
    // stays there. The row index is one less than the rank.
    rankPlayer = rankPlayer - 2 > 0 ? rankPlayer - 2 : 1;
    if (!listProfileCarGamePlay.empty() && listProfileCarGamePlay[0])
        listProfileCarGamePlay[0]->transform().SetSiblingIndex(rankPlayer - 1);
}

void DerbyModeOnlineManager::ChangeRankPlayerLast() {
    rankPlayer = maxAICar + 1;
    if (!listProfileCarGamePlay.empty() && listProfileCarGamePlay[0])
        listProfileCarGamePlay[0]->transform().SetAsLastSibling();
}

// Spends a chance and puts the car back at the spawn point. The check comes before the
// subtraction, so with 3 chances the first three calls respawn the car and the fourth ends the
// match.
void DerbyModeOnlineManager::playerHit() {
    if (GameFinished) return;
    if (TotalChancesleft <= 0) {
        MissionFail();
        return;
    }
    TotalChancesleft -= 1;
    if (Player && spawnPoint)
        PutCarAt(Player->transform(), Player->GetComponent<ht::Rigidbody>(), spawnPoint->position(),
                 spawnPoint->rotation());
    if (ChancesLeftText) ChancesLeftText->text = std::to_string(TotalChancesleft);
}

// Ends the match for the player, whether by a wreck or by running out of chances.
void DerbyModeOnlineManager::MissionFail() {
    if (!listCheckCarDestroy.empty() && listCheckCarDestroy[0]) return;  // counted once
    if (!listCheckCarDestroy.empty()) listCheckCarDestroy[0] = true;
    // 1, 2.
    rankPlayer = maxAICar - countCarDestroy + 1;
    UpdateProfileCar(0);
    // 3.
    ShowRaceText("You Destroyed", ht::Color::Red());
    // 4.
    bool decided = GameFinished;
    GameFinished = true;
    SetUpEffectWarning(false);
    if (MissionFailPanel && MissionFailPanel->activeSelf()) MissionFailPanel->SetActive(false);
    HideObjects();
    if (!decided) Invoke("ShowLevelComplete", kCompleteDelay);
    // 5.
    LevelFail();
}

void DerbyModeOnlineManager::LevelFail() {
    world().SetTimeScale(1);
    if (!Trial) world().prefs().SetInt(Keys::LvlFailedAdCallDB, 1);
    ads::ShowFullAds("end_game");
    ads::LoadFullAds("end_game");
}

void DerbyModeOnlineManager::LevelFinished() {
    GameFinished = true;
    if (MissionFailPanel && MissionFailPanel->activeSelf()) MissionFailPanel->SetActive(false);
    HideObjects();
    Invoke("ShowLevelComplete", kCompleteDelay);
}

void DerbyModeOnlineManager::ShowLevelComplete() {
    // Points and the win count must be handled once, even if the call is scheduled again.
    if (completed_) return;
    completed_ = true;
    // 1.
    GameFinished = true;
    SetUpEffectWarning(false);
    // 2.
    if (textRankPlayerComplete) textRankPlayerComplete->text = std::to_string(rankPlayer);
    // 3.
    if (MissionCompletePanel) {
        MissionCompletePanel->SetActive(true);
        if (auto* countdown = MissionCompletePanel->GetComponentInChildren<MissionComplete>())
            countdown->CallStart();
    }
    // 4, 5.
    if (GameManager::instance) GameManager::instance->IncreaseCountWinGame();
    useTimer = false;
    CalculatePoints();
    // 6.
    if (!Trial) {
        world().prefs().SetInt(Keys::LvlCompleteAdCallDB, 1);
        if (NextBTN) NextBTN->SetActive(false);
    }
    // 7.
    ads::ShowFullAds("end_game");
    ads::LoadFullAds("end_game");
}

// Works out and shows the reward without paying it: 120 points from the run give 620 with the
// match reward. Saving is left to CollectReward or WatchAdsX2Reward.
void DerbyModeOnlineManager::CalculatePoints() {
    int run = UIGamePlay::instance ? UIGamePlay::instance->pointsGamePlay : 0;
    points = run + kMatchReward;
    if (TotalPoints) TotalPoints->text = std::to_string(world().prefs().GetInt(Keys::TotalPoint, 0));
    CountUpTo(currentPoints, points);
    CountUpTo(txtPointsX3, LevelReward::kAdFactor * points);
}

void DerbyModeOnlineManager::CollectReward() {
    reward_.Collect(world(), points, buttonBot1, buttonBot2);
}

void DerbyModeOnlineManager::WatchAdsX2Reward() {
    reward_.AskTripled([this] {
        // The countdown is ended if the tripled reward was really collected, and left running
        // otherwise.
        if (reward_.CollectTripled(world(), points, buttonBot1, buttonBot2) && MissionComplete::instance)
            MissionComplete::instance->EndCountDown();
    });
}

void DerbyModeOnlineManager::RestartLevel() {
    ReloadLevelScene(world(), loadingScreen);
}

void DerbyModeOnlineManager::NextLevel() {
    world().prefs().SetInt(Keys::CurrentLevel, currentLevel + 1);
    RestartLevel();
}

void DerbyModeOnlineManager::LoadScene(std::string SceneName) {
    if (GameManager::instance) GameManager::instance->checkShowAdsBackMenu = true;
    LoadNamedScene(world(), loadingScreen, SceneName);
}

void DerbyModeOnlineManager::modeSelectionClick() {
    LoadModeSelection(world(), loadingScreen);
}

void DerbyModeOnlineManager::UnlockNextLevel() {
    auto& prefs = world().prefs();
    int count = static_cast<int>(LevlesScript.size());
    // Progress is raised, never lowered, and the last level unlocks nothing. With 10 levels,
    // finishing index 3 stores 4 unless a higher value is there; index 9 fails the first test.
    if (currentLevel < count - 1 && prefs.GetInt(Keys::HighLevelDerby, 0) < currentLevel + 1)
        prefs.SetInt(Keys::HighLevelDerby, currentLevel + 1);
}

}  // namespace game
