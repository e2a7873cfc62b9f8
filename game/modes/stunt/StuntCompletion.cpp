// The end of a stunt run: finish, the level-complete screen and its reward, unlocks, moving on, failing.

#include "engine/core/World.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/Scenes.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/ghosts/GhostRun.h"
#include "game/hud/ResultScreens.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/common/RunOperations.h"
#include "game/modes/common/SceneChange.h"
#include "game/modes/stunt/IngameManager.h"
#include "game/modes/stunt/LevelDataScript.h"
#include "game/services/ads/AdsManager.h"

namespace game {
namespace {

// Picked by currentLevel < 4, so record 0 earns this too.
constexpr int kBaseRewardEarly = 250;  // levels 1-3
constexpr int kBaseReward = 500;
constexpr int kAdRewardFactor = LevelReward::kAdFactor;
constexpr double kFinishDelay = 3.0;

void SetText(ht::Text* t, int v) {
    if (t) t->text = std::to_string(v);
}

}  // namespace

// Ends the run at the finish arch, called from the car's trigger. The record may be null here, and
// the camera helper is then given no target.
void IngameManager::LevelFinished() {
    const LevelDataScript* record = currentLevel >= 0 && currentLevel < static_cast<int>(LevlesScript.size())
                                        ? LevlesScript[static_cast<std::size_t>(currentLevel)]
                                        : nullptr;
    run::PlaceFinishCamera(*this, record ? record->finishCameraTargetPosition : nullptr);
    GhostRun::Finish(true);
    GameFinished = true;
    if (MissionFailPanel && MissionFailPanel->activeSelf()) MissionFailPanel->SetActive(false);
    HideObjects();
    // Found by its name, so renaming ShowLevelComplete means changing this string too. The wait
    // leaves the finish camera in view before the panel covers it.
    Invoke("ShowLevelComplete", kFinishDelay);
}

void IngameManager::ShowLevelComplete() {
    auto& prefs = world().prefs();
    // 1. At most one new mode per completion.
    int locks = prefs.GetInt(Keys::ModeLocks, 0);
    if (currentLevel > 9 && locks == 1) {
        prefs.SetInt(Keys::ModeLocks, 2);
        if (modeDialogue) modeDialogue->SetActive(true);
        if (textUnlockMode) textUnlockMode->text = "NEW MODE RACING UNLOCKED!";
    } else if (currentLevel > 5 && locks == 0) {
        prefs.SetInt(Keys::ModeLocks, 1);
        if (modeDialogue) modeDialogue->SetActive(true);
        if (textUnlockMode) textUnlockMode->text = "NEW MODE DERBY UNLOCKED!";
    }
    // 2.
    prefs.SetInt(Keys::LvlCompleteAdCallDB, 1);
    // 3.
    if (MissionCompletePanel) {
        // The panel is made active before its countdown is looked up and started.
        MissionCompletePanel->SetActive(true);
        if (auto* countdown = MissionCompletePanel->GetComponentInChildren<MissionComplete>())
            countdown->CallStart();
    }
    // 4.
    if (GameManager::instance) GameManager::instance->IncreaseCountWinGame();
    // 5.
    useTimer = false;
    // 6.
    CalculatePoints();
    // 7. The last level has no next one.
    if (currentLevel + 1 == static_cast<int>(LevlesScript.size()) && NextBTN) NextBTN->SetActive(false);
    // 8.
    UnlockNextLevel();
    // 9.
    ads::ShowFullAds("end_game");
}

// Adds to points instead of setting it, so a second call would count the reward twice. From 0
// points, level 3 with 40 collected on the track gives 250 + 40 = 290.
void IngameManager::CalculatePoints() {
    int run = UIGamePlay::instance ? UIGamePlay::instance->pointsGamePlay : 0;
    points = points + (currentLevel < 4 ? kBaseRewardEarly : kBaseReward) + run;
    // Shows the stored total, which this run's points have not been added to here.
    SetText(TotalPoints, world().prefs().GetInt(Keys::TotalPoint, 0));
    SetText(currentPoints, points);
    SetText(txtPointsX3, kAdRewardFactor * points);
}

void IngameManager::UnlockNextLevel() {
    UnlockLevelAfter(world().prefs(), Keys::HighLevelStunt, 0, currentLevel,
                     static_cast<int>(LevlesScript.size()));
}

void IngameManager::CollectReward() {
    reward_.Collect(world(), points, buttonBot1, buttonBot2);
}

void IngameManager::WatchAdsX2Reward() {
    // The tripled payout sits in the callback, so asking for it does not pay anything by itself.
    reward_.AskTripled([this] { WatchAdsX2RewardSuccess(); });
}

void IngameManager::WatchAdsX2RewardSuccess() {
    reward_.CollectTripled(world(), points, buttonBot1, buttonBot2);
}

// Moves on to the next level unless a popup has to come first. Each popup returns before the new
// level is stored, so CurrentLevel is unchanged and pressing again repeats the checks.
void IngameManager::NextLevel() {
    auto& prefs = world().prefs();
    // True if at least one car in the range is owned, both ends included.
    auto owned = [&](int from, int to) {
        for (int car = from; car <= to; ++car)
            if (prefs.GetInt(Keys::Car(car), 0) != 0) return true;
        return false;
    };
    if (currentLevel == 3 && prefs.GetInt(Keys::KeyEpRateStar, 0) == 0 &&
        prefs.GetInt(Keys::RandomStartGame, 0) == 1) {
        if (UIGamePlay::instance) UIGamePlay::instance->ShowPopRateUs(true);
        return;
    }
    if (currentLevel == 7 && !owned(2, 6)) {
        if (UIGamePlay::instance) UIGamePlay::instance->ShowPopNotiUnlockCar(2);
        return;
    }
    // Stricter than the check before: a player whose only car from this range is 2 passes after
    // level 7 but is stopped here and asked for car 3.
    if (currentLevel == 8 && !owned(3, 6)) {
        if (UIGamePlay::instance) UIGamePlay::instance->ShowPopNotiUnlockCar(3);
        return;
    }
    // Stored before the reload, so the scene that loads next can read the new number.
    prefs.SetInt(Keys::CurrentLevel, currentLevel + 1);
    RestartLevel();
}

void IngameManager::RestartLevel() {
    ReloadLevelScene(world(), loadingScreen);
}

void IngameManager::LoadScene(std::string SceneName) {
    LoadNamedScene(world(), loadingScreen, SceneName);
}

void IngameManager::modeSelectionClick() {
    LoadModeSelection(world(), loadingScreen);
}

void IngameManager::LevelFail() {
    // Puts time back to normal speed in case the run was paused or slowed when it ended.
    world().SetTimeScale(1);
    // Records 0 and 1 leave the flag alone, so failing the first level does not set it.
    if (currentLevel > 1) world().prefs().SetInt(Keys::LvlFailedAdCallDB, 1);
    ads::ShowFullAds("end_game");
}

void IngameManager::LevelFailLives() {
    world().SetTimeScale(1);
    // Running out of lives shows the fail panel itself, and unlike LevelFail it does not set the
    // failed-level flag.
    if (MissionFailPanel) MissionFailPanel->SetActive(true);
    ads::ShowFullAds("end_game");
}

void IngameManager::checkForold() {
    int car = world().prefs().GetInt(Keys::SelectedVehicle, 0);
    const char* buy = nullptr;
    // Cars 0 and 1 count as too old from level 8 and car 2 from level 9. Other cars get no notice,
    // and the dialogue is left untouched.
    if ((car == 0 || car == 1) && currentLevel >= 8)
        buy = "BUY NEW MIGHTY CAR FROM MAIN MENU";
    else if (car == 2 && currentLevel >= 9)
        buy = "BUY NEW BEAST CAR FROM MAIN MENU";
    if (!buy) return;
    if (oldcarText) oldcarText->text = std::string("THIS CAR IS TOO OLD TO PERFORM NEW STUNTS!\n") + buy;
    if (oldCarShowDialogue) oldCarShowDialogue->SetActive(true);
}

}  // namespace game
