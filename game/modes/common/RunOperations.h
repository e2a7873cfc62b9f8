#pragma once
// The operations that the stunt and race controllers carry under the same names and with the same rules,
// written once. Each works on the controller's own fields (the names the two controllers share: `Player`,
// `useTimer`, `timer`, `timeFinishedPanel`, `drivingCamera`, `camAngle`, ...); the controllers' operations
// call these.

#include "engine/vehicle/FollowCamera.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/hud/ResultScreens.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/common/RunStops.h"
#include "game/modes/common/SceneChange.h"
#include "game/services/ads/AdsManager.h"

namespace game::run {

// The reset button: a respawn while lives are left, else the no-lives popup.
template <typename C>
void ResetCar(C& m) {
    UIGamePlay* hud = UIGamePlay::instance;
    if (hud && hud->CheckLife()) {
        if (auto* ps = m.playerScript()) ps->Respawn();
    } else if (hud) {
        hud->ShowPopupLiveButton();
    }
}

// Out of lives: the clock stops, the controls go, the car is held and game time stops.
template <typename C>
void LifeLost(C& m) {
    m.useTimer = false;
    m.HideObjects();
    StopRun(m.world(), m.Player);
}

// Lives refilled: controls and clock back, the car free and put back on the track.
template <typename C>
void ExtraLifeSuccess(C& m) {
    m.ShowObjects();
    m.useTimer = true;
    HoldPlayerCar(m.Player, false);
    if (auto* ps = m.playerScript()) ps->Respawn();
}

// The clock ran out: the time-up screen, and the run stops as for lost lives.
template <typename C>
void TimeFinished(C& m) {
    ShowTimeUpScreen(m.timeFinishedPanel);
    LifeLost(m);
}

// Sixty seconds more, and the run goes on.
template <typename C>
void ExtraTimeSuccess(C& m) {
    ResumeRun(m.world(), m.Player);
    m.ShowObjects();
    m.timer += 60;
    m.useTimer = true;
    if (m.timeFinishedPanel) m.timeFinishedPanel->SetActive(false);
}

// The camera button: far (8 m back, 4 up) and near (2.16, 1.8) in turn.
template <typename C>
void CamAngleChange(C& m) {
    bool was = m.camAngle;
    m.camAngle = !m.camAngle;
    if (!m.drivingCamera) return;
    m.drivingCamera->distance = was ? 8.0f : 2.16f;
    m.drivingCamera->height = was ? 4.0f : 1.8f;
}

// The finish camera: the driving camera let go and placed at the level's finish view.
template <typename C>
void PlaceFinishCamera(C& m, const ht::Transform* place) {
    if (m.drivingCamera) m.drivingCamera->following = false;
    if (!place || !m.drivingCameraObject) return;
    auto& cam = m.drivingCameraObject->transform();
    cam.SetParent(nullptr, true);
    cam.SetPosition(place->position());
    cam.SetRotation(place->rotation());
}

// The win screen of the race and the derby: the run over, the screen shown with its countdown, the win
// counted for the daily missions, the clock stopped, the points worked out, and (not in a trial) the
// level-complete advert flag, no next button on the last level and the next level opened. The caller shows
// the interstitial after adding what it shows of its own.
template <typename C>
void ShowWinScreen(C& m) {
    m.GameFinished = true;
    if (m.MissionCompletePanel) {
        m.MissionCompletePanel->SetActive(true);
        if (auto* countdown = m.MissionCompletePanel->template GetComponentInChildren<MissionComplete>())
            countdown->CallStart();
    }
    if (GameManager::instance) GameManager::instance->IncreaseCountWinGame();
    m.useTimer = false;
    m.CalculatePoints();
    if (m.Trial) return;
    m.world().prefs().SetInt(Keys::LvlCompleteAdCallDB, 1);
    if (m.currentLevel + 1 == static_cast<int>(m.LevlesScript.size()) && m.NextBTN)
        m.NextBTN->SetActive(false);
    m.UnlockNextLevel();
}

// Next: the rating request after level 3 until the player has rated (when the first start drew it), else
// the next level.
template <typename C>
void NextLevel(C& m) {
    auto& prefs = m.world().prefs();
    if (m.currentLevel == 3 && prefs.GetInt(Keys::KeyEpRateStar, 0) == 0 &&
        prefs.GetInt(Keys::RandomStartGame, 0) == 1) {
        if (UIGamePlay::instance) UIGamePlay::instance->ShowPopRateUs(true);
        return;
    }
    prefs.SetInt(Keys::CurrentLevel, m.currentLevel + 1);
    m.RestartLevel();
}

// A lost run: game time back, the level-failed advert flag (not in a trial), an interstitial.
template <typename C>
void LevelFail(C& m) {
    m.world().SetTimeScale(1);
    if (!m.Trial) m.world().prefs().SetInt(Keys::LvlFailedAdCallDB, 1);
    ads::ShowFullAds("end_game");
}

}  // namespace game::run
