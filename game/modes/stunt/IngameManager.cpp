/*
 * Sets up a stunt run and drives it frame by frame. Start chooses the level record from the stored
 * level number, takes the spawn point and time from it, creates the car and leaves the camera on
 * its intro flight with the driving controls hidden. SkipBtn is the turning point: it gives the
 * camera to the car, shows the controls and sets useTimer, after which Update counts the clock
 * down and calls TimeFinished. Resetting the car, losing a life and gaining extra time or lives
 * are passed on to the run:: functions, which work on this object's public fields.
 */
#include "game/modes/stunt/IngameManager.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/core/Keys.h"
#include "game/hud/ResultScreens.h"
#include "game/modes/common/IntroFlight.h"
#include "game/modes/common/LevelClock.h"
#include "game/modes/common/LevelSceneParts.h"
#include "game/modes/common/ModeSky.h"
#include "game/modes/common/RunOperations.h"
#include "game/modes/stunt/LevelDataScript.h"
#include "game/modes/stunt/PlayerScript.h"
#include "game/services/ads/AdsManager.h"

#include <cmath>

namespace game {

IngameManager* IngameManager::instance = nullptr;

// Registers fields and operations under string names. Those names are separate from the C++
// identifiers, so renaming a member here means deciding whether its string changes too.
void IngameManager::Describe(ht::TypeBuilder<IngameManager>& t) {
    t.Field("LevlesScript", &IngameManager::LevlesScript)
        .Field("PlayerVehicles", &IngameManager::PlayerVehicles)
        .Field("Player", &IngameManager::Player)
        .Field("currentLevel", &IngameManager::currentLevel)
        .Field("timer", &IngameManager::timer)
        .Field("minutes", &IngameManager::minutes)
        .Field("seconds", &IngameManager::seconds)
        .Field("useTimer", &IngameManager::useTimer)
        .Field("GameFinished", &IngameManager::GameFinished)
        .Field("TimeShow", &IngameManager::TimeShow)
        .Field("OptionalItems", &IngameManager::OptionalItems)
        .Field("useSteeringWheel", &IngameManager::useSteeringWheel)
        .Field("Skyboxes", &IngameManager::Skyboxes)
        .Field("Rotateskybox", &IngameManager::Rotateskybox)
        .Field("skyboxRotationSpeed", &IngameManager::skyboxRotationSpeed)
        .Field("camAngle", &IngameManager::camAngle)
        .Field("points", &IngameManager::points)
        .Field("listSoundBG", &IngameManager::listSoundBG)
        .Property("currentSkybox",
                  [](const IngameManager& m) {
                      // The material is exposed by its name, and as an empty string before Start
                      // has picked one.
                      return ht::Value(m.currentSkybox ? m.currentSkybox->name : std::string());
                  })
        .Op("SetControls", &IngameManager::SetControls)
        .Op("HideObjects", &IngameManager::HideObjects)
        .Op("ShowObjects", &IngameManager::ShowObjects)
        .Op("CheckSound", &IngameManager::CheckSound)
        .Op("SetValues", &IngameManager::SetValues)
        .Op("SetSteeringControls", &IngameManager::SetSteeringControls)
        .Op("SettiltControls", &IngameManager::SettiltControls)
        .Op("SetButtonControls", &IngameManager::SetButtonControls)
        .Op("ControlSound", &IngameManager::ControlSound)
        .Op("PauseButton", &IngameManager::PauseButton)
        .Op("ResumeButton", &IngameManager::ResumeButton)
        .Op("SkipBtn", &IngameManager::SkipBtn)
        .Op("camAngleChange", &IngameManager::camAngleChange)
        .Op("ResetCar", &IngameManager::ResetCar)
        .Op("LifeLost", &IngameManager::LifeLost)
        .Op("ExtraLifeSuccess", &IngameManager::ExtraLifeSuccess)
        .Op("TimeFinished", &IngameManager::TimeFinished)
        .Op("ExtraTimeBTN", &IngameManager::ExtraTimeBTN)
        .Op("ExtraTimeSuccess", &IngameManager::ExtraTimeSuccess)
        .Op("ExtraTimeReward", &IngameManager::ExtraTimeReward)
        .Op("ActivatePanel", &IngameManager::ActivatePanel)
        .Op("DeactivatePanel", &IngameManager::DeactivatePanel)
        .Op("playButtonSound", &IngameManager::playButtonSound)
        .Op("playButtonBackSound", &IngameManager::playButtonBackSound)
        .Op("ownadClick", &IngameManager::ownadClick)
        .Op("ownadCloseClick", &IngameManager::ownadCloseClick)
        .Op("LevelFinished", &IngameManager::LevelFinished)
        .Op("ShowLevelComplete", &IngameManager::ShowLevelComplete)
        .Op("CalculatePoints", &IngameManager::CalculatePoints)
        .Op("UnlockNextLevel", &IngameManager::UnlockNextLevel)
        .Op("CollectReward", &IngameManager::CollectReward)
        .Op("WatchAdsX2Reward", &IngameManager::WatchAdsX2Reward)
        .Op("WatchAdsX2RewardSuccess", &IngameManager::WatchAdsX2RewardSuccess)
        .Op("NextLevel", &IngameManager::NextLevel)
        .Op("RestartLevel", &IngameManager::RestartLevel)
        .Op("LoadScene", &IngameManager::LoadScene)
        .Op("modeSelectionClick", &IngameManager::modeSelectionClick)
        .Op("LevelFail", &IngameManager::LevelFail)
        .Op("LevelFailLives", &IngameManager::LevelFailLives)
        .Op("checkForold", &IngameManager::checkForold);
}

void IngameManager::Awake() {
    // The first manager to wake keeps the slot; a later one leaves it alone.
    if (!instance) instance = this;
}

void IngameManager::OnDestroy() {
    // Only the registered manager clears the pointer, so destroying another one does not unset it.
    if (instance == this) instance = nullptr;
}

void IngameManager::OnEnable() {
    // The callback captures this, so the subscription has to end in OnDisable before the object
    // goes away.
    oldCarSubscription_ = PlayerScript::SubscribeOldCar([this] { checkForold(); });
    UIGamePlay::RegisterLivesListener(Mode::Stunts, this);
}

void IngameManager::OnDisable() {
    PlayerScript::UnsubscribeOldCar(oldCarSubscription_);
    oldCarSubscription_ = 0;
    UIGamePlay::UnregisterLivesListener(this);
    StopAllCoroutines();
}

// Null before the car is spawned, and also when the car has no PlayerScript, so callers must
// check.
PlayerScript* IngameManager::playerScript() const {
    return Player ? Player->GetComponent<PlayerScript>() : nullptr;
}

void IngameManager::Start() {
    auto& w = world();
    auto& prefs = w.prefs();
    // Update measures the sky's rotation from this moment, so each run starts at angle time zero.
    levelStartTime_ = w.time().time;
    // 1. The banner.
    ads::ShowBanner();
    // 2. Drawing distance by the device's memory.
    float farClip = 300;
    // The test is strict: a device with exactly 1024 MB stays at quality 2 and a 300 far clip, one
    // with 1025 MB gets quality 4 and 500.
    if (w.device().systemMemorySizeMB > 1024) {
        w.device().qualityLevel = 4;
        farClip = 500;
    } else {
        w.device().qualityLevel = 2;
    }
    if (drivingCameraObject) {
        if (auto* cam = drivingCameraObject->GetComponentInChildren<ht::Camera>(true)) cam->farClip = farClip;
    }
    // 3.
    prefs.SetInt(Keys::RewardWatched, 0);
    // Time scale and listener volume belong to the world, not to this level, so they are set here
    // rather than relied on from whatever ran before.
    w.SetTimeScale(1);
    w.audio().listenerVolume = 1;
    // 4. Music for this run.
    if (settings.BackGroundMusic && !listSoundBG.empty()) {
        // The list size is passed as the upper bound, which relies on Range leaving that bound
        // out. The enclosing check for an empty list keeps the index valid.
        settings.BackGroundMusic->clip =
            listSoundBG[static_cast<std::size_t>(w.random().Range(0, static_cast<int>(listSoundBG.size())))];
        settings.BackGroundMusic->loop = true;
        settings.BackGroundMusic->Play();
    }
    // 5.
    currentSkybox = PickSky(w, Skyboxes);
    // 6.
    SetControls();
    // 7. The level record.
    int stored = prefs.GetInt(Keys::CurrentLevel, 0);
    int count = static_cast<int>(LevlesScript.size());
    currentLevel = stored;
    // Playable records start at index 1. With 11 records, stored values 1 to 10 are kept, while 0
    // or 11 falls back to 1. With a single record or none the fallback is 0, and the count checks
    // below cover the empty list.
    if (stored < 1 || stored >= count) {
        currentLevel = count > 1 ? 1 : 0;
        ht::Log::Warn("Stored level {} is not a stunt level (1 to {}): starting level {}", stored, count - 1,
                      currentLevel);
    }
    if (LevelDataScript* record =
            count > 0 ? LevlesScript[static_cast<std::size_t>(currentLevel)] : nullptr) {
        if (!record->data && !record->build) {
            // Its file could not be read (the log says why): back to the menu rather than a car in the void.
            ht::Log::Error("Stunt level {} cannot be played; returning to the menu", currentLevel);
            world().LoadScene(1);
            // Leaving here skips SpawnPlayer and everything after it, so Player stays null; the
            // per-frame methods have to cope with that.
            return;
        }
        // The record is activated before its spawn point and time are read, so values filled in
        // during activation are picked up. Keep this order.
        record->gameObject().SetActive(true);
        spawnPoint = record->spawnPoint;
        timer = record->LevelTimer;
    }
    // 8.
    SpawnPlayer();
    // 9.
    HideObjects();
    // 10. The intro fly-over.
    if (drivingCamera) drivingCamera->following = false;
    if (SkipButton) SkipButton->SetActive(true);
    LevelDataScript* record = count > 0 ? LevlesScript[static_cast<std::size_t>(currentLevel)] : nullptr;
    // The camera becomes a child of the record's CameraPosition with no offset, so it sits exactly
    // there, tilted 35 degrees about its x axis. SkipBtn detaches it again.
    if (drivingCameraObject && record && record->CameraPosition) {
        auto& cam = drivingCameraObject->transform();
        cam.SetParent(record->CameraPosition, false);
        cam.localPosition = ht::Vec3(0.f);
        cam.localRotation = ht::EulerDegrees(35, 0, 0);
    }
    // From there the camera flies over the track and settles behind the car until Skip.
    if (drivingCamera && record) StartIntroFlight(*drivingCamera, record->route);
    // 11.
    CheckSound();
    SetValues();
    // 12.
    if (MissionFailPanel) MissionFailPanel->SetActive(false);
    // The loading screen goes last, once the car, camera and controls are in place.
    if (loadingScreen) loadingScreen->SetActive(false);
}

// Needs spawnPoint and currentLevel, so it must run after the level record has been chosen.
// Without a spawn point or car templates it logs an error and leaves Player null.
void IngameManager::SpawnPlayer() {
    if (PlayerVehicles.empty() || !spawnPoint) {
        ht::Log::Error("The stunt level has no car templates or no spawn point");
        return;
    }
    int car = StoredCarChoice(world(), static_cast<int>(PlayerVehicles.size()));
    // The template is a function that creates the car in the world and returns a reference to it;
    // Player keeps just the address.
    Player = &PlayerVehicles[static_cast<std::size_t>(car)](world(), spawnPoint->position(),
                                                            spawnPoint->rotation());
    if (drivingCamera) drivingCamera->target = Player;
    ApplyOldCarHandicap();
}

// Slows the first three cars on later levels: car 0 from level 4, car 1 from level 6, car 2 from
// level 8. A top speed of 200 becomes 80 for car 0, and 150 becomes 50 for car 1, while car 2 gets
// fixed values whatever it had. The division changes the controller in place, so a second call on
// the same car would slow it again.
void IngameManager::ApplyOldCarHandicap() {
    auto* controller = Player ? Player->GetComponent<ht::CarController>() : nullptr;
    if (!controller) return;
    int car = world().prefs().GetInt(Keys::SelectedVehicle, 0);
    int level = currentLevel;
    if (level <= 3) return;
    if (car == 0) {
        controller->maxspeed /= 2.5f;
        controller->maxEngineRPM /= 2.5f;
    } else if (car == 1 && level >= 6) {
        controller->maxspeed /= 3.f;
        controller->maxEngineRPM /= 3.f;
    } else if (car == 2 && level >= 8) {
        controller->maxspeed = 100;
        controller->maxEngineRPM = 3200;
    }
}

// The result is kept because HideObjects and ShowObjects pass it on; Start therefore calls this
// before HideObjects.
void IngameManager::SetControls() {
    useSteeringWheel = ApplyControlScheme(world());
}

void IngameManager::HideObjects() {
    ShowDrivingControls(world(), OptionalItems, false, useSteeringWheel);
}

void IngameManager::ShowObjects() {
    ShowDrivingControls(world(), OptionalItems, true, useSteeringWheel);
}

void IngameManager::ControlSound() {
    settings.ToggleStoredSound(world());
}

void IngameManager::PauseButton(ht::GameObject* panel) {
    HideObjects();
    pause_.Pause(world(), panel);
}

// Undoes PauseButton, then applies the control scheme and the sound settings once more.
void IngameManager::ResumeButton(ht::GameObject* panel) {
    pause_.Resume(world(), panel);
    ShowObjects();
    SetControls();
    CheckSound();
}

// Ends the intro and starts the run. The flight is stopped before the camera is told to follow the
// car, so the two do not both move it.
void IngameManager::SkipBtn() {
    if (drivingCamera) StopIntroFlight(*drivingCamera);
    // Keeping the world pose (true) lets the camera carry on from where the flight left it instead
    // of jumping.
    if (drivingCameraObject) drivingCameraObject->transform().SetParent(nullptr, true);
    if (SkipButton) SkipButton->SetActive(false);
    ShowObjects();
    if (drivingCamera) drivingCamera->following = true;
    useTimer = true;
    if (currentLevel >= 0 && currentLevel < static_cast<int>(LevlesScript.size())) {
        // The camera was a child of CameraPosition, so it must be detached above before this
        // object is switched off, or it would go inactive with it.
        if (auto* record = LevlesScript[static_cast<std::size_t>(currentLevel)];
            record && record->CameraPosition)
            record->CameraPosition->gameObject().SetActive(false);
    }
    // A missing key reads as 0, so the tutorial also appears when nothing has been stored yet.
    if (world().prefs().GetInt(Keys::TutShow, 0) == 0 && tutoObjects) tutoObjects->SetActive(true);
}

void IngameManager::camAngleChange() {
    run::CamAngleChange(*this);
}

void IngameManager::ResetCar() {
    run::ResetCar(*this);
}

void IngameManager::LifeLost() {
    run::LifeLost(*this);
}

void IngameManager::ExtraLifeSuccess() {
    run::ExtraLifeSuccess(*this);
}

void IngameManager::TimeFinished() {
    run::TimeFinished(*this);
}

void IngameManager::ExtraTimeBTN() {
    ads::ShowFullAds("end_game");
}

void IngameManager::ExtraTimeReward() {
    // Pressing the button grants nothing by itself; the extra time comes when the ad service calls
    // back.
    ads::ShowReward([this] { ExtraTimeSuccess(); });
}

void IngameManager::ExtraTimeSuccess() {
    run::ExtraTimeSuccess(*this);
}

void IngameManager::ActivatePanel(ht::GameObject* panel) {
    if (panel) panel->SetActive(true);
}

void IngameManager::DeactivatePanel(ht::GameObject* panel) {
    if (panel) panel->SetActive(false);
}

void IngameManager::ownadClick() {
    if (ownAd) ownAd->SetActive(false);
}

void IngameManager::ownadCloseClick() {
    if (ownAd) ownAd->SetActive(false);
}

// The sky turns even during the intro and after the finish, because it is handled before the
// clock's early return. The clock runs only between SkipBtn and GameFinished.
void IngameManager::Update() {
    // The subtraction is done in double and only the small difference is narrowed to float, which
    // keeps the rotation smooth when the world has been running for long.
    if (Rotateskybox)
        RotateSky(currentSkybox.get(), static_cast<float>(world().time().time - levelStartTime_),
                  skyboxRotationSpeed);
    if (!useTimer || GameFinished) return;
    // Levels up to 3 have no time limit: the timer is not counted down, so TimeFinished is not
    // reached from here.
    if (currentLevel <= 3) {
        if (TimeShow) TimeShow->text = "UNLIMITED";
        return;
    }
    if (TickLevelClock({timer, minutes, seconds, TimeShow}, world().time().deltaTime)) TimeFinished();
}

// Once the run is over the camera is turned towards the car each frame. Doing it in LateUpdate
// uses the car's position after that frame's Update calls.
void IngameManager::LateUpdate() {
    if (GameFinished && Player && drivingCameraObject)
        drivingCameraObject->transform().LookAt(Player->transform().position(), ht::Vec3(0, 1, 0));
}

}  // namespace game
