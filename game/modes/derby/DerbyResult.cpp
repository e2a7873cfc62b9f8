// The end of a derby: the win after the last wreck, its screen and reward, unlocks, moving on, failing.

#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/hud/ResultScreens.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/common/ResultPanel.h"
#include "game/modes/common/SceneChange.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/services/ads/AdsManager.h"

namespace game {

void DerbyModeIGM::LevelFinished() {
    GameFinished = true;
    if (MissionFailPanel && MissionFailPanel->activeSelf()) MissionFailPanel->SetActive(false);
    HideObjects();
    Invoke("ShowLevelComplete", kFinishDelay);
}

void DerbyModeIGM::ShowLevelComplete() {
    auto& prefs = world().prefs();
    if (MissionCompletePanel) {
        MissionCompletePanel->SetActive(true);
        if (auto* countdown = MissionCompletePanel->GetComponentInChildren<MissionComplete>())
            countdown->CallStart();
    }
    if (GameManager::instance) GameManager::instance->IncreaseCountWinGame();
    useTimer = false;
    CalculatePoints();
    if (!Trial) {
        prefs.SetInt(Keys::LvlCompleteAdCallDB, 1);
        if (currentLevel + 1 == static_cast<int>(LevlesScript.size()) && NextBTN) NextBTN->SetActive(false);
        UnlockNextLevel();
    }
    ads::ShowFullAds("end_game");
}

void DerbyModeIGM::CalculatePoints() {
    int run = UIGamePlay::instance ? UIGamePlay::instance->pointsGamePlay : 0;
    points = run + kWinPoints;
    if (TotalPoints) TotalPoints->text = std::to_string(world().prefs().GetInt(Keys::TotalPoint, 0));
    CountUpScore(currentPoints, points);
    CountUpScore(txtPointsX3, LevelReward::kAdFactor * points);
}

void DerbyModeIGM::UnlockNextLevel() {
    UnlockLevelAfter(world().prefs(), Keys::HighLevelDerby, 1, currentLevel,
                     static_cast<int>(LevlesScript.size()));
}

void DerbyModeIGM::CollectReward() {
    reward_.Collect(world(), points, buttonBot1, buttonBot2);
}

void DerbyModeIGM::WatchAdsX2Reward() {
    reward_.AskTripled([this] { WatchAdsX2RewardSuccess(); });
}

void DerbyModeIGM::WatchAdsX2RewardSuccess() {
    reward_.CollectTripled(world(), points, buttonBot1, buttonBot2);
}

void DerbyModeIGM::NextLevel() {
    auto& prefs = world().prefs();
    if (currentLevel == 3 && prefs.GetInt(Keys::KeyEpRateStar, 0) == 0 &&
        prefs.GetInt(Keys::RandomStartGame, 0) == 1) {
        if (UIGamePlay::instance) UIGamePlay::instance->ShowPopRateUs(true);
        return;
    }
    prefs.SetInt(Keys::CurrentLevel, currentLevel + 1);
    RestartLevel();
}

void DerbyModeIGM::RestartLevel() {
    ReloadLevelScene(world(), loadingScreen);
}

void DerbyModeIGM::LoadScene(std::string sceneName) {
    LoadNamedScene(world(), loadingScreen, sceneName);
}

void DerbyModeIGM::modeSelectionClick() {
    LoadModeSelection(world(), loadingScreen);
}

void DerbyModeIGM::LevelFail() {
    world().SetTimeScale(1);
    if (!Trial) world().prefs().SetInt(Keys::LvlFailedAdCallDB, 1);
    ads::ShowFullAds("end_game");
}

}  // namespace game
