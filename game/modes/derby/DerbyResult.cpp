// The end of a derby: the win after the last wreck, its screen and reward, unlocks, moving on, failing.

#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/hud/ResultScreens.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/common/RunOperations.h"
#include "game/modes/common/SceneChange.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/services/ads/AdsManager.h"

namespace game {

// Carries a won derby from the last wreck to its payout and on to the next scene. LevelFinished
// ends the match at once, but the win screen waits kFinishDelay and is called by name, so the
// string given to Invoke has to match the method. CalculatePoints sets points, which the plain and
// the tripled reward both pay from, so it must run before either.
void DerbyModeIGM::LevelFinished() {
    GameFinished = true;
    if (MissionFailPanel && MissionFailPanel->activeSelf()) MissionFailPanel->SetActive(false);
    HideObjects();
    Invoke("ShowLevelComplete", kFinishDelay);
}

void DerbyModeIGM::ShowLevelComplete() {
    run::ShowWinScreen(*this);
    ads::ShowFullAds("end_game");
}

void DerbyModeIGM::CalculatePoints() {
    int run = UIGamePlay::instance ? UIGamePlay::instance->pointsGamePlay : 0;
    points = run + kWinPoints;
    // Shows the total as stored at this moment; the points of this win are counted up in a label
    // of their own.
    if (TotalPoints) TotalPoints->text = std::to_string(world().prefs().GetInt(Keys::TotalPoint, 0));
    CountUpTo(currentPoints, points);
    CountUpTo(txtPointsX3, LevelReward::kAdFactor * points);
}

void DerbyModeIGM::UnlockNextLevel() {
    UnlockLevelAfter(world().prefs(), Keys::HighLevelDerby, 1, currentLevel,
                     static_cast<int>(LevlesScript.size()));
}

void DerbyModeIGM::CollectReward() {
    reward_.Collect(world(), points, buttonBot1, buttonBot2);
}

// Despite the X2 in the name, this asks for the tripled reward; the payout itself sits in the
// callback.
void DerbyModeIGM::WatchAdsX2Reward() {
    reward_.AskTripled([this] { WatchAdsX2RewardSuccess(); });
}

void DerbyModeIGM::WatchAdsX2RewardSuccess() {
    reward_.CollectTripled(world(), points, buttonBot1, buttonBot2);
}

void DerbyModeIGM::NextLevel() {
    run::NextLevel(*this);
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
    run::LevelFail(*this);
}

}  // namespace game
