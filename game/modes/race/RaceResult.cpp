// The end of a race: the finish ranking, the win screen and its reward, unlocks, the best time, moving on,
// failing.

#include "engine/core/World.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/hud/ResultScreens.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/common/RunOperations.h"
#include "game/modes/common/SceneChange.h"
#include "game/modes/race/LevelDataRaceModeScript.h"
#include "game/modes/race/RaceModeIGM.h"
#include "game/services/ads/AdsManager.h"

#include <cmath>

namespace game {
namespace {

constexpr int kBaseRewardEarly = 50;  // levels up to 3
constexpr int kBaseReward = 100;
constexpr double kFinishDelay = 3.0;

}  // namespace

// FinishLine calls this once per car: PositionNo is how many computer cars crossed earlier, and
// type is 0 for the player's car, 1 for a computer car. A computer car is only stopped and timed.
// The player's crossing decides the race, and only PositionNo 0 is a win; with two computer cars
// already through it arrives as 2 and the fail panel opens.
void RaceModeIGM::CheckPosition(int PositionNo, int type, ht::GameObject* car) {
    if (car) {
        if (auto* controller = car->GetComponent<ht::CarController>()) controller->canControl = false;
        // A computer car coasts too: its driver lets go.
        if (auto* ai = car->GetComponent<ht::AIDriver>()) ai->SetEnabled(false);
        // The time has to be recorded before the branches below, because ShowLevelComplete and
        // ShowStandings read it back from the standings.
        standings.Finished(car, RaceTime());
    }
    if (type != 0) return;
    HideObjects();
    if (controlButtons) controlButtons->SetActive(false);
    if (PositionNo == 0) {
        ShowLevelComplete();
        return;
    }
    // The result is decided: no clock running out behind the fail screen, no respawn.
    GameFinished = true;
    useTimer = false;
    if (LevelFailInfo) LevelFailInfo->text = "Opponent Wins...";
    if (MissionFailPanel) MissionFailPanel->SetActive(true);
    ShowStandings();
    LevelFail();
}

void RaceModeIGM::ShowStandings() {
    std::string table = standings.Table();
    if (StandingsText) StandingsText->text = table;
    if (FailStandingsText) FailStandingsText->text = table;
}

void RaceModeIGM::ShowLevelComplete() {
    auto& prefs = world().prefs();
    run::ShowWinScreen(*this);
    // The player's time against the best kept for this level.
    if (const auto* me = standings.PlayerEntry(); me && me->finishTime >= 0) {
        std::string key = Keys::Indexed(Keys::RaceBestTime, currentLevel);
        // Times are stored as whole hundredths, so 62.35 s becomes 6235. The cap of 1e6 s keeps
        // the product at 100,000,000, which fits an int.
        int hundredths = static_cast<int>(std::lround(std::min(me->finishTime, 1e6) * 100));
        int best = prefs.GetInt(key, 0);
        // A missing record reads as 0 and counts as beaten, so the first finish sets the best
        // time. Equalling the old time does not replace it.
        bool beaten = best <= 0 || hundredths < best;
        if (beaten) prefs.SetInt(key, hundredths);
        if (BestTimeText)
            BestTimeText->text = beaten ? "NEW BEST " + RaceStandings::FormatTime(hundredths / 100.0)
                                        : "BEST " + RaceStandings::FormatTime(best / 100.0);
    }
    ShowStandings();
    // 4.
    ads::ShowFullAds("end_game");
}

void RaceModeIGM::CalculatePoints() {
    int run = UIGamePlay::instance ? UIGamePlay::instance->pointsGamePlay : 0;
    // Levels 1 to 3 are worth 50 and later ones 100, plus the points gathered while driving: 20
    // gathered on level 3 gives 70, on level 4 it gives 120. The sum is added to points, so every
    // call counts the reward again.
    points += (currentLevel <= 3 ? kBaseRewardEarly : kBaseReward) + run;
    // Shows the stored total as it stands; nothing in this method adds the new points to it.
    if (TotalPoints) TotalPoints->text = std::to_string(world().prefs().GetInt(Keys::TotalPoint, 0));
    CountUpTo(currentPoints, points);
    CountUpTo(txtPointsX3, LevelReward::kAdFactor * points);
}

void RaceModeIGM::UnlockNextLevel() {
    UnlockLevelAfter(world().prefs(), Keys::HighLevelRace, 1, currentLevel,
                     static_cast<int>(LevlesScript.size()));
}

void RaceModeIGM::CollectReward() {
    reward_.Collect(world(), points, buttonBot1, buttonBot2);
}

void RaceModeIGM::WatchAdsX2Reward() {
    // Nothing is paid here. The tripled reward is collected only when reward_ runs this callback.
    reward_.AskTripled([this] { WatchAdsX2RewardSuccess(); });
}

void RaceModeIGM::WatchAdsX2RewardSuccess() {
    reward_.CollectTripled(world(), points, buttonBot1, buttonBot2);
}

void RaceModeIGM::NextLevel() {
    run::NextLevel(*this);
}

void RaceModeIGM::RestartLevel() {
    ReloadLevelScene(world(), loadingScreen);
}

void RaceModeIGM::LoadScene(std::string sceneName) {
    LoadNamedScene(world(), loadingScreen, sceneName);
}

void RaceModeIGM::modeSelectionClick() {
    LoadModeSelection(world(), loadingScreen);
}

void RaceModeIGM::LevelFailLives() {
    world().SetTimeScale(1);
    if (MissionFailPanel) MissionFailPanel->SetActive(true);
    ads::ShowFullAds("end_game");
}

void RaceModeIGM::LevelFail() {
    run::LevelFail(*this);
}

// Ends the run with the finish camera first and the win screen kFinishDelay seconds later. A level
// without a record passes a null camera target. ShowLevelComplete is invoked by its name as text,
// so renaming the method means changing the string too.
void RaceModeIGM::LevelFinished() {
    const LevelDataRaceModeScript* record = levelRecord();
    run::PlaceFinishCamera(*this, record ? record->finishCameraTargetPosition : nullptr);
    GameFinished = true;
    if (MissionFailPanel && MissionFailPanel->activeSelf()) MissionFailPanel->SetActive(false);
    HideObjects();
    Invoke("ShowLevelComplete", kFinishDelay);
}

}  // namespace game
