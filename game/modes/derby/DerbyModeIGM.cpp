/*
 * Takes a derby match from scene start to its result. Start picks the arena's record first,
 * because the start places, timer and opponents come from it, then spawns the cars and holds them
 * still. startTheRace runs the countdown, startRace releases the cars, and startGame then lets
 * Update run the clock. During the fight, events come back through RemoveCar, playerHit and
 * MissionFail, and GameFinished is the shared flag that keeps a late event from changing a settled
 * result. Delayed steps go through Invoke by method name or through coroutines.
 */
#include "game/modes/derby/DerbyModeIGM.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/core/Keys.h"
#include "game/modes/common/FollowTarget.h"
#include "game/modes/common/IntroFlight.h"
#include "game/modes/common/LevelClock.h"
#include "game/modes/common/LevelSceneParts.h"
#include "game/modes/common/ModeSky.h"
#include "game/modes/common/RunOperations.h"
#include "game/modes/derby/DerbyArenaObjects.h"
#include "game/modes/derby/DerbyDamage.h"
#include "game/modes/derby/DerbyLayers.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"
#include "game/modes/derby/ObjectWatch.h"
#include "game/services/ads/AdsManager.h"

#include <fmt/format.h>

namespace game {

DerbyModeIGM* DerbyModeIGM::instance = nullptr;

void DerbyModeIGM::Describe(ht::TypeBuilder<DerbyModeIGM>& t) {
    // The names given here are plain strings, separate from the members, so renaming a member does
    // not rename its entry.
    t.Field("camAngle", &DerbyModeIGM::camAngle)
        .Field("Skyboxes", &DerbyModeIGM::Skyboxes)
        .Field("Rotateskybox", &DerbyModeIGM::Rotateskybox)
        .Field("skyboxRotationSpeed", &DerbyModeIGM::skyboxRotationSpeed)
        .Field("LevlesScript", &DerbyModeIGM::LevlesScript)
        .Field("Player", &DerbyModeIGM::Player)
        .Field("AICar", &DerbyModeIGM::AICar)
        .Field("positionpanel", &DerbyModeIGM::positionpanel)
        .Field("GameFinished", &DerbyModeIGM::GameFinished)
        .Field("currentLevel", &DerbyModeIGM::currentLevel)
        .Field("OptionalItems", &DerbyModeIGM::OptionalItems)
        .Field("useSteeringWheel", &DerbyModeIGM::useSteeringWheel)
        .Field("points", &DerbyModeIGM::points)
        .Field("TimeShow", &DerbyModeIGM::TimeShow)
        .Field("timer", &DerbyModeIGM::timer)
        .Field("minutes", &DerbyModeIGM::minutes)
        .Field("seconds", &DerbyModeIGM::seconds)
        .Field("useTimer", &DerbyModeIGM::useTimer)
        .Field("Trial", &DerbyModeIGM::Trial)
        .Field("TotalChancesleft", &DerbyModeIGM::TotalChancesleft)
        .Field("startGame", &DerbyModeIGM::startGame)
        .Field("rand_", &DerbyModeIGM::rand_)
        .Field("respawingtime", &DerbyModeIGM::respawingtime)
        .Field("numberRocket", &DerbyModeIGM::numberRocket)
        .Field("enviornmentMaterial", &DerbyModeIGM::enviornmentMaterial)
        .Property("currentSkybox",
                  [](const DerbyModeIGM& m) {
                      // The sky is shown by its material's name, and as an empty string while none
                      // has been picked.
                      return ht::Value(m.currentSkybox ? m.currentSkybox->name : std::string());
                  })
        .Property("carsLeft",
                  [](const DerbyModeIGM& m) { return ht::Value(static_cast<int>(m.AICar.size())); })
        .Property("fightTime", [](const DerbyModeIGM& m) { return ht::Value(m.FightTime()); })
        .Property("rocketTarget", [](const DerbyModeIGM& m) { return ht::Value(m.GetCarAITarget()); })
        .Op("startTheRace", &DerbyModeIGM::startTheRace)
        .Op("WatchAdsGetRocket", &DerbyModeIGM::WatchAdsGetRocket)
        .Op("ClickButtonRocket", &DerbyModeIGM::ClickButtonRocket)
        .Op("WatchAdsGetRocketPopup", &DerbyModeIGM::WatchAdsGetRocketPopup)
        .Op("PauseButton", &DerbyModeIGM::PauseButton)
        .Op("ResumeButton", &DerbyModeIGM::ResumeButton)
        .Op("RestartLevel", &DerbyModeIGM::RestartLevel)
        .Op("NextLevel", &DerbyModeIGM::NextLevel)
        .Op("LoadScene", &DerbyModeIGM::LoadScene)
        .Op("modeSelectionClick", &DerbyModeIGM::modeSelectionClick)
        .Op("ExtraTimeBTN", &DerbyModeIGM::ExtraTimeBTN)
        .Op("ExtraTimeSuccess", &DerbyModeIGM::ExtraTimeSuccess)
        .Op("CollectReward", &DerbyModeIGM::CollectReward)
        .Op("WatchAdsX2Reward", &DerbyModeIGM::WatchAdsX2Reward)
        .Op("WatchAdsX2RewardSuccess", &DerbyModeIGM::WatchAdsX2RewardSuccess)
        .Op("camAngleChange", &DerbyModeIGM::camAngleChange)
        .Op("SetControls", &DerbyModeIGM::SetControls)
        .Op("SetSteeringControls", &DerbyModeIGM::SetSteeringControls)
        .Op("SettiltControls", &DerbyModeIGM::SettiltControls)
        .Op("SetButtonControls", &DerbyModeIGM::SetButtonControls)
        .Op("ControlSound", &DerbyModeIGM::ControlSound)
        .Op("playButtonSound", &DerbyModeIGM::playButtonSound)
        .Op("playButtonBackSound", &DerbyModeIGM::playButtonBackSound)
        .Op("ActivatePanel", &DerbyModeIGM::ActivatePanel)
        .Op("DeactivatePanel", &DerbyModeIGM::DeactivatePanel)
        .Op("ResetCar", &DerbyModeIGM::ResetCar)
        .Op("RemoveCar", &DerbyModeIGM::RemoveCar)
        .Op("StartChasing", &DerbyModeIGM::StartChasing)
        .Op("playerHit", &DerbyModeIGM::playerHit)
        .Op("MissionFail", &DerbyModeIGM::MissionFail)
        .Op("showCarckPanel", &DerbyModeIGM::showCarckPanel)
        .Op("HideCrack", &DerbyModeIGM::HideCrack)
        .Op("startSpawnHealthObj", &DerbyModeIGM::startSpawnHealthObj)
        .Op("EarnRocket", &DerbyModeIGM::EarnRocket)
        .Op("chasePlayer", &DerbyModeIGM::chasePlayer)
        .Op("startRace", &DerbyModeIGM::startRace)
        .Op("ShowObjects", &DerbyModeIGM::ShowObjects)
        .Op("HideObjects", &DerbyModeIGM::HideObjects)
        .Op("CheckSound", &DerbyModeIGM::CheckSound)
        .Op("SetValues", &DerbyModeIGM::SetValues)
        .Op("LevelFinished", &DerbyModeIGM::LevelFinished)
        .Op("ShowLevelComplete", &DerbyModeIGM::ShowLevelComplete)
        .Op("CalculatePoints", &DerbyModeIGM::CalculatePoints)
        .Op("UnlockNextLevel", &DerbyModeIGM::UnlockNextLevel)
        .Op("LevelFail", &DerbyModeIGM::LevelFail)
        .Op("ShowMissionFail", &DerbyModeIGM::ShowMissionFail)
        .Op("TimeFinished", &DerbyModeIGM::TimeFinished);
}

void DerbyModeIGM::Awake() {
    // The first controller to wake keeps the pointer; a second one leaves it alone.
    if (!instance) instance = this;
}

void DerbyModeIGM::OnDestroy() {
    if (instance == this) instance = nullptr;
    // Player is cleared through its watch when the car goes, so the watches have to end with this
    // object.
    Unwatch(Player);
    Unwatch(healthOnArena_);
}

void DerbyModeIGM::OnDisable() {
    // A countdown cut off here does not begin again when the controller is enabled, because
    // countdownStarted_ stays true.
    StopAllCoroutines();
}

LevelDataDerbyModeScript* DerbyModeIGM::levelRecord() const {
    // With no records at all, currentLevel 0 is already out of range, so callers must be ready for
    // null.
    if (currentLevel < 0 || currentLevel >= static_cast<int>(LevlesScript.size())) return nullptr;
    return LevlesScript[static_cast<std::size_t>(currentLevel)];
}

PlayerDerbyScript* DerbyModeIGM::playerScript() const {
    return Player ? Player->GetComponent<PlayerDerbyScript>() : nullptr;
}

double DerbyModeIGM::FightTime() const {
    // releasedAt_ starts at -1 to mean not released yet, which leaves a release at time 0 valid.
    return releasedAt_ < 0 ? 0.0 : world().time().time - releasedAt_;
}

void DerbyModeIGM::Start() {
    auto& w = world();
    // 1.
    w.SetTimeScale(1);
    w.audio().listenerVolume = 1;
    if (auto* physics = ht::physics::Get(w)) {
        physics->IgnoreLayerCollision(kPlayerCarLayer, kComputerCarLayer, false);
        // Pickups are the player's: a computer car passes through them without noticing.
        physics->IgnoreLayerCollision(kPickupLayer, kComputerCarLayer, true);
    }
    // 2, 3.
    currentSkybox = PickSky(w, Skyboxes);
    // This sets useSteeringWheel, which HideObjects passes on further down, so it has to come
    // first.
    SetControls();
    // 4.
    setEnviornment();
    LevelDataDerbyModeScript* record = levelRecord();
    // A record can exist without data when its arena file did not load. Giving up here means no
    // car is spawned without an arena.
    if (!record || !record->data) {
        ht::Log::Error("Derby level {} cannot be played; returning to the menu", currentLevel);
        w.LoadScene(1);
        return;
    }
    // 5, 6, 7.
    SpawnPlayerVehicle();
    // The player's car must exist by now, since each computer car's route is set up with Player.
    SpawnOpponentVehicle();
    SetUpPickups();
    UpdateTotalCarsLeft();
    UpdateChancesLeft();
    // 8.
    HideObjects();
    CheckSound();
    SetValues();
    // 9.
    StartChasing();
    // 10.
    if (MissionFailPanel) MissionFailPanel->SetActive(false);
    // The comparison is strict: a device reporting exactly 1024 MB gets level 2, and one reporting
    // 1025 gets level 5.
    w.device().qualityLevel = w.device().systemMemorySizeMB > 1024 ? 5 : 2;
    UpdateRocketText();
    if (HealthImage) {
        // The bar starts full, in the colour for health 100, which is the green band.
        HealthImage->fillAmount = 1;
        HealthImage->color = DerbyHealthColour(100);
    }
    // 11.
    if (settings.BackGroundMusic) {
        settings.BackGroundMusic->clip = w.random().Value() < 0.5f ? SoundBG1 : SoundBG2;
        settings.BackGroundMusic->loop = true;
        settings.BackGroundMusic->Play();
    }
    // While the start popup waits, the camera circles the arena.
    if (drivingCamera && record) StartArenaIntroFlight(*drivingCamera, record->centre, record->radius);
    if (startingPopup) startingPopup->SetActive(true);
    if (loadingScreen) loadingScreen->SetActive(false);
}

void DerbyModeIGM::setEnviornment() {
    int stored = world().prefs().GetInt(Keys::CurrentLevel, 0);
    int count = static_cast<int>(LevlesScript.size());
    currentLevel = stored;
    // Record 0 is not a playable choice. With nine records, 1 to 8 are accepted, while 9, or the 0
    // read when nothing is stored, falls back to arena 1. With one record or none the fallback is
    // index 0, and levelRecord still checks it against the list.
    if (stored < 1 || stored >= count) {
        currentLevel = count > 1 ? 1 : 0;
        ht::Log::Warn("Stored level {} is not a derby arena (1 to {}): starting arena {}", stored, count - 1,
                      currentLevel);
    }
    LevelDataDerbyModeScript* record = levelRecord();
    if (!record || !record->data) return;
    record->gameObject().SetActive(true);
    // Start place 0 belongs to the player; computer car k takes place k + 1.
    spawnPoint = record->spawnPoint.empty() ? nullptr : record->spawnPoint[0];
    timer = record->LevelTimer;
    enviornmentMeshRenderer = record->dressable;
    enviornmentMaterial = record->dressings;
    if (!enviornmentMaterial.empty()) {
        rand_ = world().random().Range(0, static_cast<int>(enviornmentMaterial.size()));
        // A negative enviornmentno turns into a huge unsigned number, so the one size check below
        // rejects it as well.
        auto slot = static_cast<std::size_t>(record->enviornmentno);
        if (slot < enviornmentMeshRenderer.size() && enviornmentMeshRenderer[slot])
            enviornmentMeshRenderer[slot]->materials = {enviornmentMaterial[static_cast<std::size_t>(rand_)]};
    }
    respawingtime = record->respawningTime;
}

void DerbyModeIGM::Hold(ht::GameObject* car, bool hold) {
    if (!car) return;
    // Held in place and heading until the countdown ends (the arena's starts face every way).
    if (auto* rb = car->GetComponent<ht::Rigidbody>())
        rb->constraints = hold ? ht::RigidbodyConstraints::FreezeAll : ht::RigidbodyConstraints::None;
    // Freezing stops the body from moving or being pushed, and canControl stops the driving; a
    // release undoes both. Releasing sets the constraints to None, so constraints a template had
    // of its own are not restored.
    if (auto* controller = car->GetComponent<ht::CarController>()) controller->canControl = !hold;
}

void DerbyModeIGM::SpawnPlayerVehicle() {
    if (PlayerVehicles.empty() || !spawnPoint) {
        ht::Log::Error("The derby has no car templates or no start for the player");
        return;
    }
    int car = StoredCarChoice(world(), static_cast<int>(PlayerVehicles.size()));
    ht::GameObject& p = PlayerVehicles[static_cast<std::size_t>(car)](world(), spawnPoint->position(),
                                                                      spawnPoint->rotation());
    p.name = "Player";
    p.layer = kPlayerCarLayer;
    // Watch fills Player as well as clearing it later, so the camera and Hold can use it only
    // after this call.
    Watch(Player, &p);
    if (drivingCamera) drivingCamera->target = Player;
    Hold(Player, true);
}

void DerbyModeIGM::SpawnOpponentVehicle() {
    LevelDataDerbyModeScript* record = levelRecord();
    int total = record ? record->totalAICars : 0;
    // The labels keep the level's numbering, with null for a car that is skipped, while AICar
    // closes up. If car 1 of 3 is skipped, slot 1 stays null and AICar holds two cars, so an index
    // into one list does not fit the other.
    positionpanel.assign(static_cast<std::size_t>(total), nullptr);
    AICar.clear();
    for (int k = 0; k < total; ++k) {
        auto slot = static_cast<std::size_t>(k);
        // A level that names no car for this slot uses template k.
        int choice = slot < record->opponentCars.size() ? record->opponentCars[slot] : k;
        // Because place 0 is the player's, three opponents need four start places and three
        // routes. A car lacking any of these is skipped and logged, and the rest still spawn.
        if (choice < 0 || choice >= static_cast<int>(OpponentPlayers.size()) ||
            slot + 1 >= record->spawnPoint.size() || slot >= record->waypoints.size()) {
            ht::Log::Error("Derby level {}: computer car {} has no template, start or route", currentLevel,
                           k);
            continue;
        }
        ht::Transform* at = record->spawnPoint[slot + 1];
        ht::GameObject& car =
            OpponentPlayers[static_cast<std::size_t>(choice)](world(), at->position(), at->rotation());
        car.layer = kComputerCarLayer;
        AICar.push_back(&car);
        if (position) {
            ht::GameObject& label = position(world(), at->position(), at->rotation());
            if (positionCanvas) label.transform().SetParent(positionCanvas, true);
            label.name = fmt::format("PositionPanel {}", k);
            if (auto* follow = label.GetComponent<FollowTarget>()) {
                follow->target = &car.transform();
                follow->lookat = drivingCameraObject ? &drivingCameraObject->transform() : nullptr;
                if (auto* ai = car.GetComponent<aiDerbyScript>()) ai->healthImage = follow->HealthImage;
            }
            positionpanel[slot] = &label;
        }
        car.name = fmt::format("opponent Car{}", k);
        // The route follows the slot and not the place in AICar, so a skipped car does not shift
        // the routes of those after it.
        PutOnArenaRoute(car, *record, slot, Player);
        Hold(&car, true);
    }
}

void DerbyModeIGM::UpdateTotalCarsLeft() {
    // This counts the cars that were really spawned, which can be fewer than the level's
    // totalAICars.
    if (CarsLeftText) CarsLeftText->text = std::to_string(AICar.size());
}

void DerbyModeIGM::UpdateChancesLeft() {
    if (ChancesLeftText) ChancesLeftText->text = std::to_string(TotalChancesleft);
}

void DerbyModeIGM::startTheRace() {
    // One countdown per run, however often the popup's buttons are pressed.
    if (countdownStarted_) return;
    countdownStarted_ = true;
    if (drivingCamera) StartIntroFlight(*drivingCamera, {});
    StartCoroutine(StartingRace());
}

ht::Coroutine DerbyModeIGM::StartingRace() {
    // The steps show at 1, 2 and 3 seconds. At 4 seconds START appears and the cars are released,
    // and at 5 startGame turns true, so the clock and ResetCar begin a second after the cars do.
    for (const char* step : {" 3 ", " 2 ", " 1 "}) {
        co_await ht::WaitForSeconds(1);
        if (StartRaceText) StartRaceText->text = step;
        if (CountdownBeep) CountdownBeep->Play();
    }
    co_await ht::WaitForSeconds(1);
    if (StartRaceText) StartRaceText->text = " START ";
    if (CountdownGo) CountdownGo->Play();
    startRace();
    ShowObjects();
    co_await ht::WaitForSeconds(1);
    if (StartRaceText) StartRaceText->text = "  ";
    startGame = true;
}

void DerbyModeIGM::startRace() {
    if (drivingCamera) {
        // The flight ends before following is turned on, so that the two do not both steer the
        // camera.
        StopIntroFlight(*drivingCamera);
        drivingCamera->following = true;
    }
    Hold(Player, false);
    for (ht::GameObject* car : AICar)
        Hold(car, false);
    // FightTime counts from this moment, a second before the level clock begins.
    releasedAt_ = world().time().time;
    StartCoroutine(SpawnHealthObject());
}

void DerbyModeIGM::StartChasing() {
    // Cancelling first leaves one pending chase however often this is called: calls at 10 and 11
    // seconds send a car at 13. The call in Start picks its car while the cars are still held,
    // since the countdown alone takes 4 seconds.
    CancelInvoke("chasePlayer");
    Invoke("chasePlayer", kChaseDelay);
}

void DerbyModeIGM::chasePlayer() {
    // An empty list has no index to draw, and a finished match needs no new chaser.
    if (GameFinished || AICar.empty()) return;
    ht::GameObject* car =
        AICar[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(AICar.size())))];
    // Only the drawn car is changed; a car already chasing keeps its target and mode.
    if (auto* ai = car->GetComponent<ht::AIDriver>()) {
        ai->target = Player;
        ai->mode = ht::AIDriver::ChaseTarget;
    }
}

void DerbyModeIGM::BigText(const std::string& text, const ht::Color* colour) {
    if (!StartRaceText) return;
    StartRaceText->fontSize = 34;
    // A null colour keeps whatever colour the text had last.
    if (colour) StartRaceText->color = *colour;
    StartRaceText->text = text;
    StartCoroutine(HideText());
}

ht::Coroutine DerbyModeIGM::HideText() {
    co_await ht::WaitForSeconds(2);
    if (StartRaceText) StartRaceText->text = "";
}

void DerbyModeIGM::RemoveCar(ht::GameObject* car) {
    auto it = std::find(AICar.begin(), AICar.end(), car);
    // Erasing the end iterator would be undefined, so a car that is no longer listed leaves the
    // list as it is.
    if (it != AICar.end()) AICar.erase(it);
    UpdateTotalCarsLeft();
    BigText("Opponent Destroyed", nullptr);
    // A car pushed out after the player's own wreck does not turn the loss into a win.
    if (AICar.empty() && !GameFinished) LevelFinished();
}

void DerbyModeIGM::playerHit() {
    // The check comes before the subtraction, so the starting 2 chances give two returns to the
    // start place, leaving 1 and then 0, and the third call loses the match.
    if (TotalChancesleft <= 0) {
        MissionFail();
        return;
    }
    TotalChancesleft -= 1;
    if (Player && spawnPoint) {
        if (auto* rb = Player->GetComponent<ht::Rigidbody>()) {
            // Both speeds are cleared before the move, or the car would arrive at its start place
            // still falling and spinning.
            rb->velocity = ht::Vec3(0.f);
            rb->angularVelocity = ht::Vec3(0.f);
            rb->Teleport(spawnPoint->position(), spawnPoint->rotation());
        }
    }
    UpdateChancesLeft();
}

void DerbyModeIGM::MissionFail() {
    // Once: a wrecked car that then falls out is still one loss.
    if (GameFinished) return;
    const ht::Color red(0.95f, 0.15f, 0.1f, 1);
    BigText("Vehicle Destroyed", &red);
    // The panel waits 1.5 seconds, so the text is seen on its own before it opens.
    Invoke("ShowMissionFail", kFailDelay);
    HideObjects();
    // From here RemoveCar cannot win the match, chasePlayer sends nobody, ResetCar refuses and
    // Update leaves the clock alone.
    GameFinished = true;
    LevelFail();
}

void DerbyModeIGM::ShowMissionFail() {
    if (MissionFailPanel) MissionFailPanel->SetActive(true);
}

void DerbyModeIGM::showCarckPanel() {
    if (CrackPanel) CrackPanel->SetActive(true);
    // A second hit within the second restarts the wait, so the crack stays for one second after
    // the latest hit.
    CancelInvoke("HideCrack");
    Invoke("HideCrack", 1);
}

void DerbyModeIGM::HideCrack() {
    if (CrackPanel) CrackPanel->SetActive(false);
}

void DerbyModeIGM::PlayerShaken(float speed) {
    // A player who has never set this preference gets the rumble, as the default is 1.
    if (world().prefs().GetInt(Keys::Rumble, 1) == 0) return;
    auto& in = world().input();
    // Full strength is reached at 15 m/s. A hit at 7.5 gives 0.5, and one at 3 would give 0.2 but
    // is raised to 0.25 so that it can still be felt.
    in.rumbleStrength = std::clamp(speed / 15.f, 0.25f, 1.f);
    in.rumbleSeconds = 0.25f;
}

// ---- controls, pause

void DerbyModeIGM::SetControls() {
    useSteeringWheel = ApplyControlScheme(world());
}

void DerbyModeIGM::HideObjects() {
    ShowDrivingControls(world(), OptionalItems, false, useSteeringWheel);
    if (btnRocket) btnRocket->interactable = false;
}

void DerbyModeIGM::ShowObjects() {
    ShowDrivingControls(world(), OptionalItems, true, useSteeringWheel);
    if (btnRocket) btnRocket->interactable = true;
}

void DerbyModeIGM::PauseButton(ht::GameObject* panel) {
    // The controls go before the pause, and ResumeButton brings them back after it, in the reverse
    // order.
    HideObjects();
    pause_.Pause(world(), panel);
}

void DerbyModeIGM::ResumeButton(ht::GameObject* panel) {
    pause_.Resume(world(), panel);
    ShowObjects();
}

void DerbyModeIGM::camAngleChange() {
    run::CamAngleChange(*this);
}

void DerbyModeIGM::ResetCar() {
    if (GameFinished || !startGame || !Player) return;
    auto* rb = Player->GetComponent<ht::Rigidbody>();
    // For a unit vector, the up direction's y is the cosine of the tilt, so 0.5 means 60 degrees.
    // A car leaning 45 degrees (about 0.71) is left alone, while one on its side (0) or roof (-1)
    // is set upright.
    if (!rb || Player->transform().up().y > 0.5f) return;
    ht::Vec3 f = Player->transform().forward();
    // Only the heading on the ground is kept, and pitch and roll are dropped: a forward of (1, 0,
    // 0) gives a yaw of 90 degrees.
    float yaw = std::atan2(f.x, f.z);
    rb->velocity = ht::Vec3(0.f);
    rb->angularVelocity = ht::Vec3(0.f);
    // The car is raised by 1 from where it lies, giving the wheels room to come down onto the
    // ground when it is turned over.
    rb->Teleport(rb->position() + ht::Vec3(0, 1, 0), glm::angleAxis(yaw, ht::Vec3(0, 1, 0)));
}

void DerbyModeIGM::ActivatePanel(ht::GameObject* panel) {
    if (panel) panel->SetActive(true);
}

void DerbyModeIGM::DeactivatePanel(ht::GameObject* panel) {
    if (panel) panel->SetActive(false);
}

void DerbyModeIGM::TimeFinished() {
    run::TimeFinished(*this);
}

void DerbyModeIGM::ExtraTimeBTN() {
    ads::ShowFullAds("end_game");
}

void DerbyModeIGM::ExtraTimeSuccess() {
    run::ExtraTimeSuccess(*this);
}

void DerbyModeIGM::Update() {
    if (Rotateskybox)
        RotateSky(currentSkybox.get(), static_cast<float>(world().time().time), skyboxRotationSpeed);
    // The player's car taken out of the scene: nothing keeps aiming at it.
    if (!Player && drivingCamera) drivingCamera->target = nullptr;
    // The sky and the camera check above run in every state, but the clock needs a started, timed
    // and unfinished match.
    if (!startGame || !useTimer || GameFinished) return;
    if (TickLevelClock({timer, minutes, seconds, TimeShow}, static_cast<float>(world().time().deltaTime)))
        TimeFinished();
}

}  // namespace game
