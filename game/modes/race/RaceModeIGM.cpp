/*
 * Runs a race from loading to its result: it picks the level, spawns the cars, plays the intro and
 * countdown, then keeps the standings and the level clock. Start activates the level record first,
 * because the spawn code and the intro flight read the places and routes its course provides. Cars
 * are held on the grid until the StartingRace coroutine calls startRace, which releases them and
 * ends the intro if it is still showing. After that Update drives the clock and the position text
 * until GameFinished is set. Lives, extra time and car resets are handed to the run functions.
 */
#include "game/modes/race/RaceModeIGM.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/core/Keys.h"
#include "game/hud/ResultScreens.h"
#include "game/modes/common/IntroFlight.h"
#include "game/modes/common/LevelClock.h"
#include "game/modes/common/LevelSceneParts.h"
#include "game/modes/common/ModeSky.h"
#include "game/modes/common/RunOperations.h"
#include "game/modes/race/LevelDataRaceModeScript.h"
#include "game/modes/race/RaceCars.h"
#include "game/services/ads/AdsManager.h"

#include <fmt/format.h>

namespace game {
namespace {

// The fly-over's length: it and its settling end before the cars are released.
constexpr float kIntroFlightSeconds = 4;

}  // namespace

RaceModeIGM* RaceModeIGM::instance = nullptr;

void RaceModeIGM::Describe(ht::TypeBuilder<RaceModeIGM>& t) {
    t.Field("camAngle", &RaceModeIGM::camAngle)
        .Field("Skyboxes", &RaceModeIGM::Skyboxes)
        .Field("Rotateskybox", &RaceModeIGM::Rotateskybox)
        .Field("skyboxRotationSpeed", &RaceModeIGM::skyboxRotationSpeed)
        .Field("LevlesScript", &RaceModeIGM::LevlesScript)
        .Field("PlayerVehicles", &RaceModeIGM::PlayerVehicles)
        .Field("OpponentPlayers", &RaceModeIGM::OpponentPlayers)
        .Field("Player", &RaceModeIGM::Player)
        .Field("AICar", &RaceModeIGM::AICar)
        .Field("GameFinished", &RaceModeIGM::GameFinished)
        .Field("currentLevel", &RaceModeIGM::currentLevel)
        .Field("OptionalItems", &RaceModeIGM::OptionalItems)
        .Field("useSteeringWheel", &RaceModeIGM::useSteeringWheel)
        .Field("points", &RaceModeIGM::points)
        .Field("TimeShow", &RaceModeIGM::TimeShow)
        .Field("timer", &RaceModeIGM::timer)
        .Field("minutes", &RaceModeIGM::minutes)
        .Field("seconds", &RaceModeIGM::seconds)
        .Field("useTimer", &RaceModeIGM::useTimer)
        .Field("listSoundBG", &RaceModeIGM::listSoundBG)
        .Field("Lights", &RaceModeIGM::Lights)
        .Field("Trial", &RaceModeIGM::Trial)
        .Property("currentSkybox",
                  [](const RaceModeIGM& m) {
                      // Reads as an empty name while no sky has been picked.
                      return ht::Value(m.currentSkybox ? m.currentSkybox->name : std::string());
                  })
        .Property("position", [](const RaceModeIGM& m) { return ht::Value(m.standings.PlayerPosition()); })
        .Property("raceTime", [](const RaceModeIGM& m) { return ht::Value(m.RaceTime()); })
        .Op("CheckPosition", &RaceModeIGM::CheckPosition)
        .Op("ShowLevelComplete", &RaceModeIGM::ShowLevelComplete)
        .Op("CalculatePoints", &RaceModeIGM::CalculatePoints)
        .Op("UnlockNextLevel", &RaceModeIGM::UnlockNextLevel)
        .Op("CollectReward", &RaceModeIGM::CollectReward)
        .Op("WatchAdsX2Reward", &RaceModeIGM::WatchAdsX2Reward)
        .Op("WatchAdsX2RewardSuccess", &RaceModeIGM::WatchAdsX2RewardSuccess)
        .Op("NextLevel", &RaceModeIGM::NextLevel)
        .Op("RestartLevel", &RaceModeIGM::RestartLevel)
        .Op("LoadScene", &RaceModeIGM::LoadScene)
        .Op("modeSelectionClick", &RaceModeIGM::modeSelectionClick)
        .Op("TimeFinished", &RaceModeIGM::TimeFinished)
        .Op("ExtraTimeBTN", &RaceModeIGM::ExtraTimeBTN)
        .Op("ExtraTimeSuccess", &RaceModeIGM::ExtraTimeSuccess)
        .Op("ResetCar", &RaceModeIGM::ResetCar)
        .Op("LifeLost", &RaceModeIGM::LifeLost)
        .Op("ExtraLifeSuccess", &RaceModeIGM::ExtraLifeSuccess)
        .Op("LevelFailLives", &RaceModeIGM::LevelFailLives)
        .Op("LevelFail", &RaceModeIGM::LevelFail)
        .Op("LevelFinished", &RaceModeIGM::LevelFinished)
        .Op("startRace", &RaceModeIGM::startRace)
        .Op("PauseButton", &RaceModeIGM::PauseButton)
        .Op("ResumeButton", &RaceModeIGM::ResumeButton)
        .Op("SkipBtn", &RaceModeIGM::SkipBtn)
        .Op("camAngleChange", &RaceModeIGM::camAngleChange)
        .Op("SetControls", &RaceModeIGM::SetControls)
        .Op("HideObjects", &RaceModeIGM::HideObjects)
        .Op("ShowObjects", &RaceModeIGM::ShowObjects)
        .Op("CheckSound", &RaceModeIGM::CheckSound)
        .Op("SetValues", &RaceModeIGM::SetValues)
        .Op("SetSteeringControls", &RaceModeIGM::SetSteeringControls)
        .Op("SettiltControls", &RaceModeIGM::SettiltControls)
        .Op("SetButtonControls", &RaceModeIGM::SetButtonControls)
        .Op("ControlSound", &RaceModeIGM::ControlSound)
        .Op("playButtonSound", &RaceModeIGM::playButtonSound)
        .Op("playButtonBackSound", &RaceModeIGM::playButtonBackSound)
        .Op("ActivatePanel", &RaceModeIGM::ActivatePanel)
        .Op("DeactivatePanel", &RaceModeIGM::DeactivatePanel);
}

void RaceModeIGM::Awake() {
    // The first manager to wake keeps the slot; a later one does not replace it.
    if (!instance) instance = this;
}

void RaceModeIGM::OnDestroy() {
    // Only the manager that holds the slot clears it, so destroying another one leaves the pointer
    // intact.
    if (instance == this) instance = nullptr;
}

void RaceModeIGM::OnEnable() {
    UIGamePlay::RegisterLivesListener(Mode::Racing, this);
}

void RaceModeIGM::OnDisable() {
    UIGamePlay::UnregisterLivesListener(this);
    // This also ends a countdown in progress, and OnEnable does not start it again.
    StopAllCoroutines();
}

LevelDataRaceModeScript* RaceModeIGM::levelRecord() const {
    // A null result covers an empty list and an index out of range, so callers must check for it.
    if (currentLevel < 0 || currentLevel >= static_cast<int>(LevlesScript.size())) return nullptr;
    return LevlesScript[static_cast<std::size_t>(currentLevel)];
}

ht::GameObject* RaceModeIGM::PlayerRoute() const {
    auto* record = levelRecord();
    // The route belongs to the built course, so it is withheld until the record has run its
    // builder.
    return record && record->built() ? record->playerRoute : nullptr;
}

PlayerRaceScript* RaceModeIGM::playerScript() const {
    return Player ? Player->GetComponent<PlayerRaceScript>() : nullptr;
}

double RaceModeIGM::RaceTime() const {
    // A negative greenAt_ means the lights have not turned green yet, and the race time then reads
    // 0.
    return greenAt_ < 0 ? 0.0 : world().time().time - greenAt_;
}

void RaceModeIGM::Start() {
    auto& w = world();
    // 1.
    ads::ShowBanner();
    if (auto* physics = ht::physics::Get(w)) physics->IgnoreLayerCollision(8, 10);
    w.SetTimeScale(1);
    w.audio().listenerVolume = 1;
    // 2.
    currentSkybox = PickSky(w, Skyboxes);
    // 3.
    SetControls();
    // 4.
    setEnviornment();
    // A record without data comes from a level file that failed to load. Leaving here means no car
    // is spawned and no countdown begins while the menu loads.
    LevelDataRaceModeScript* record = levelRecord();
    if (!record || !record->data) {
        ht::Log::Error("Race level {} cannot be played; returning to the menu", currentLevel);
        w.LoadScene(1);
        return;
    }
    // 5, 6.
    SpawnPlayerVehicle();
    // The player goes first, since that step also gives the standings the line for measuring
    // progress.
    SpawnOpponentVehicle();
    // 7.
    StartCoroutine(StartingRace());
    // 8.
    HideObjects();
    CheckSound();
    SetValues();
    if (MissionFailPanel) MissionFailPanel->SetActive(false);
    // 9.
    w.device().qualityLevel = w.device().systemMemorySizeMB > 1024 ? 5 : 2;
    // 10.
    if (settings.BackGroundMusic && !listSoundBG.empty()) {
        // The clip must be assigned before Play, and the list was checked for entries because one
        // is picked by index.
        settings.BackGroundMusic->clip =
            listSoundBG[static_cast<std::size_t>(w.random().Range(0, static_cast<int>(listSoundBG.size())))];
        settings.BackGroundMusic->loop = true;
        settings.BackGroundMusic->Play();
    }
    // The intro view over the grid until Skip (or the green light).
    if (drivingCamera) drivingCamera->following = false;
    if (SkipButton) SkipButton->SetActive(true);
    if (drivingCameraObject && record->CameraPosition) {
        auto& cam = drivingCameraObject->transform();
        // As a child with no offset and no rotation of its own, the camera takes exactly the place
        // and heading of CameraPosition. SkipBtn undoes this link.
        cam.SetParent(record->CameraPosition, false);
        cam.localPosition = ht::Vec3(0.f);
        cam.localRotation = ht::Quat(1, 0, 0, 0);
        introShowing_ = true;
    }
    // From there the camera flies the course back to the grid and settles behind the car before the
    // lights turn green (which ends the intro if Skip has not).
    if (drivingCamera) {
        // World positions of the course line in child order, from the grid onwards. The list stays
        // empty if the level has no line.
        std::vector<ht::Vec3> route;
        if (ht::GameObject* line = PlayerRoute())
            for (ht::Transform* wp : line->transform().children())
                route.push_back(wp->position());
        auto& flight = StartIntroFlight(*drivingCamera, route);
        // A shorter flight keeps its own length; a longer one is cut to fit into the countdown.
        flight.duration = std::min(flight.duration, kIntroFlightSeconds);
    }
    if (loadingScreen) loadingScreen->SetActive(false);
}

void RaceModeIGM::setEnviornment() {
    int stored = world().prefs().GetInt(Keys::CurrentLevel, 0);
    int count = static_cast<int>(LevlesScript.size());
    currentLevel = stored;
    // Record 0 is not accepted as a stored choice. With nine records, 1 to 8 are valid, and a
    // stored 0 or 9 starts level 1. If there is only one record, or none, the index becomes 0.
    if (stored < 1 || stored >= count) {
        currentLevel = count > 1 ? 1 : 0;
        ht::Log::Warn("Stored level {} is not a race level (1 to {}): starting level {}", stored, count - 1,
                      currentLevel);
    }
    LevelDataRaceModeScript* record = levelRecord();
    if (!record || !record->data) return;
    // Activation makes the record build its course, so the spawn places are read after this line.
    record->gameObject().SetActive(true);
    spawnPoint = record->spawnPoint.empty() ? nullptr : record->spawnPoint[0];
    timer = record->LevelTimer;
}

void RaceModeIGM::HoldOnGrid(ht::GameObject* car, bool hold) {
    if (!car) return;
    // Held in place and heading, not only along Z: the grid may face any way, and keys work in the countdown.
    if (auto* rb = car->GetComponent<ht::Rigidbody>())
        rb->constraints = hold ? ht::RigidbodyConstraints::FreezeAll : ht::RigidbodyConstraints::None;
    // The driver is switched off as well as the body frozen, so a computer car does not try to
    // drive while it waits.
    if (auto* ai = car->GetComponent<ht::AIDriver>()) ai->SetEnabled(!hold);
}

void RaceModeIGM::SpawnPlayerVehicle() {
    // Player stays null after this return, and the code that uses it elsewhere checks for that.
    if (PlayerVehicles.empty() || !spawnPoint) {
        ht::Log::Error("The race has no car templates or no grid place for the player");
        return;
    }
    int car = StoredCarChoice(world(), static_cast<int>(PlayerVehicles.size()));
    // Each template is a function that creates the car in the world at the given place and
    // heading.
    Player = &PlayerVehicles[static_cast<std::size_t>(car)](world(), spawnPoint->position(),
                                                            spawnPoint->rotation());
    if (drivingCamera) drivingCamera->target = Player;
    HoldOnGrid(Player, true);
    if (auto* record = levelRecord(); record && record->playerRoute) {
        std::vector<ht::Vec3> line;
        for (ht::Transform* wp : record->playerRoute->transform().children())
            line.push_back(wp->position());
        // The line is handed over before the first car joins the standings.
        standings.SetLine(std::move(line));
    }
    standings.Add(Player, "YOU", true);
}

void RaceModeIGM::SpawnOpponentVehicle() {
    LevelDataRaceModeScript* record = levelRecord();
    // One slot for each computer car, null until it is spawned. A car that has to be skipped
    // leaves its slot null, so the other indices still match the record's lists.
    AICar.assign(static_cast<std::size_t>(record ? record->totalAICars : 0), nullptr);
    for (int k = 0; record && k < record->totalAICars; ++k) {
        auto slot = static_cast<std::size_t>(k);
        // If the level names no car for this slot, the slot number itself picks the template.
        int choice = slot < record->opponentCars.size() ? record->opponentCars[slot] : k;
        // Place 0 on the grid is the player's, so places are shifted by one against routes:
        // computer car 2 needs spawnPoint[3] and waypoints[2].
        if (choice < 0 || choice >= static_cast<int>(OpponentPlayers.size()) ||
            slot + 1 >= record->spawnPoint.size() || slot >= record->waypoints.size()) {
            ht::Log::Error("Race level {}: computer car {} has no template, grid place or route",
                           currentLevel, k);
            continue;
        }
        ht::Transform* at = record->spawnPoint[slot + 1];
        ht::GameObject& car =
            OpponentPlayers[static_cast<std::size_t>(choice)](world(), at->position(), at->rotation());
        car.name = fmt::format("opponent Car{}", k);
        if (auto* ai = car.GetComponent<ht::AIDriver>()) {
            ai->waypointContainer = record->waypoints[slot];
            // Index 1 is the second waypoint of the route, so the car heads past the first one
            // from the start.
            ai->currentWaypoint = 1;
            if (slot < record->opponentSkill.size()) ai->skill = record->opponentSkill[slot];
        }
        HoldOnGrid(&car, true);
        AICar[slot] = &car;
        standings.Add(&car, fmt::format("CPU {}", k + 1), false);
    }
}

// The countdown runs as a coroutine beside Update. Green comes 1 + 1.5 + 3 * 1 = 5.5 seconds after
// it begins, which leaves room for the 4-second limit on the intro flight.
ht::Coroutine RaceModeIGM::StartingRace() {
    auto light = [this](std::size_t i, const std::shared_ptr<ht::Sprite>& sprite) {
        // The scene may have fewer lights than the three red steps, or empty places among them;
        // beeps and waits go on regardless.
        if (i < Lights.size() && Lights[i]) Lights[i]->sprite = sprite;
    };
    co_await ht::WaitForSeconds(1);
    if (LightsPanel) LightsPanel->SetActive(true);
    co_await ht::WaitForSeconds(1.5);
    for (std::size_t i = 0; i < 3; ++i) {
        light(i, RedLight);
        if (CountdownBeep) CountdownBeep->Play();
        co_await ht::WaitForSeconds(1);
    }
    for (std::size_t i = 0; i < Lights.size(); ++i)
        light(i, GreenLight);
    if (CountdownGo) CountdownGo->Play();
    // The cars are released at the same moment as the green lights, and the panel is only cleared
    // away afterwards.
    startRace();
    ShowObjects();
    co_await ht::WaitForSeconds(1);
    // The panel slides away, then goes.
    co_await ht::WaitForSeconds(1.2);
    if (LightsPanel) LightsPanel->SetActive(false);
}

void RaceModeIGM::startRace() {
    // HoldOnGrid ignores null, so a missing player or an empty computer car slot needs no check
    // here.
    HoldOnGrid(Player, false);
    for (auto* car : AICar)
        HoldOnGrid(car, false);
    // RaceTime counts from this moment.
    greenAt_ = world().time().time;
    // A player still watching the grid from the intro view is put behind the wheel.
    if (introShowing_) SkipBtn();
}

void RaceModeIGM::SetControls() {
    // HideObjects and ShowObjects pass this result on, so Start calls SetControls before either of
    // them.
    useSteeringWheel = ApplyControlScheme(world());
}

void RaceModeIGM::HideObjects() {
    ShowDrivingControls(world(), OptionalItems, false, useSteeringWheel);
}

void RaceModeIGM::ShowObjects() {
    ShowDrivingControls(world(), OptionalItems, true, useSteeringWheel);
}

void RaceModeIGM::PauseButton(ht::GameObject* panel) {
    // Controls are hidden before the pause and come back only after ResumeButton has lifted it.
    HideObjects();
    pause_.Pause(world(), panel);
}

void RaceModeIGM::ResumeButton(ht::GameObject* panel) {
    pause_.Resume(world(), panel);
    ShowObjects();
}

// Ends the intro, either from the Skip button or from startRace at the green light. The cars' hold
// is not touched here, so skipping early gives the driving view while the car still waits on the
// grid.
void RaceModeIGM::SkipBtn() {
    if (drivingCamera) StopIntroFlight(*drivingCamera);
    introShowing_ = false;
    // The camera keeps its world pose when detached. This must come before CameraPosition is
    // switched off below, because a child goes inactive together with its parent.
    if (drivingCameraObject) drivingCameraObject->transform().SetParent(nullptr, true);
    if (SkipButton) SkipButton->SetActive(false);
    ShowObjects();
    if (drivingCamera) drivingCamera->following = true;
    // Update ticks the level clock only while this is set.
    useTimer = true;
    if (auto* record = levelRecord(); record && record->CameraPosition)
        record->CameraPosition->gameObject().SetActive(false);
}

void RaceModeIGM::camAngleChange() {
    run::CamAngleChange(*this);
}

void RaceModeIGM::ResetCar() {
    // A finished race leaves the car where it is.
    if (!GameFinished) run::ResetCar(*this);
}

void RaceModeIGM::LifeLost() {
    run::LifeLost(*this);
}

void RaceModeIGM::ExtraLifeSuccess() {
    run::ExtraLifeSuccess(*this);
}

void RaceModeIGM::TimeFinished() {
    run::TimeFinished(*this);
}

void RaceModeIGM::ExtraTimeBTN() {
    // The button grants the time directly, by the same path as the ExtraTimeSuccess operation.
    ExtraTimeSuccess();
}

void RaceModeIGM::ExtraTimeSuccess() {
    run::ExtraTimeSuccess(*this);
}

void RaceModeIGM::ActivatePanel(ht::GameObject* panel) {
    if (panel) panel->SetActive(true);
}

void RaceModeIGM::DeactivatePanel(ht::GameObject* panel) {
    if (panel) panel->SetActive(false);
}

void RaceModeIGM::Update() {
    if (Rotateskybox)
        RotateSky(currentSkybox.get(), static_cast<float>(world().time().time), skyboxRotationSpeed);
    // Runs before the return for a finished race, so the standings keep following the cars still
    // on the course.
    standings.Update();
    if (PositionShow && standings.Count() > 0)
        PositionShow->text = fmt::format("{}/{}", standings.PlayerPosition(), standings.Count());
    // The result screens' table fills in as the others cross the line.
    if (GameFinished) ShowStandings();
    // The level clock stands still until the intro has ended, and again once the race is decided.
    if (!useTimer || GameFinished) return;
    // The clock works on this object's own timer, minutes, seconds and text, and its true result
    // is what ends the race on time.
    if (TickLevelClock({timer, minutes, seconds, TimeShow}, world().time().deltaTime)) TimeFinished();
}

void RaceModeIGM::LateUpdate() {
    // Once the race is over and the camera no longer follows, it keeps its position and only turns
    // to watch the player's car.
    if (GameFinished && Player && drivingCameraObject && drivingCamera && !drivingCamera->following)
        drivingCameraObject->transform().LookAt(Player->transform().position(), ht::Vec3(0, 1, 0));
}

}  // namespace game
