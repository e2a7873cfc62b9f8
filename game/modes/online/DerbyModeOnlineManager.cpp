/*
 * Runs the online derby match: it sets up the scene, counts down, releases the cars and then keeps
 * the clock, the chases, the health pickups and the rockets going. Start picks the arena and
 * checks it before spawning any car, and goes back to the menu if it is unfit. startTheRace lets
 * one countdown through; StartingRace frees the cars by way of startRace and sets startGame a
 * second later, which the clock in Update waits for. AICar is the shared list of opponents behind
 * the release, the chases, the rocket target and the cars-left text. Opponent cars reach the
 * manager through instance.
 */
#include "game/modes/online/DerbyModeOnlineManager.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/modes/common/FollowTarget.h"
#include "game/modes/common/LevelClock.h"
#include "game/modes/common/ModeSky.h"
#include "game/modes/common/RunOperations.h"
#include "game/modes/derby/DerbyPickups.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"
#include "game/modes/online/OnlineArena.h"
#include "game/modes/online/OnlineCombatants.h"
#include "game/modes/online/ProfileCar.h"
#include "game/services/ads/AdsManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

// Seconds between a call of StartChasing and the choice of the car that chases.
constexpr double kChaseDelay = 2;
constexpr double kCrackSeconds = 1;
// Start leaves the scene's sky as it is when Skyboxes has fewer than three entries.
constexpr int kSkyIndex = 2;

}  // namespace

DerbyModeOnlineManager* DerbyModeOnlineManager::instance = nullptr;

// The names are text that the compiler does not check against the methods. Invoke uses two of them
// in the same form, chasePlayer and HideCrackPanel, so a rename must reach those calls as well.
void DerbyModeOnlineManager::Describe(ht::TypeBuilder<DerbyModeOnlineManager>& t) {
    t.Field("camAngle", &DerbyModeOnlineManager::camAngle)
        .Field("Rotateskybox", &DerbyModeOnlineManager::Rotateskybox)
        .Field("skyboxRotationSpeed", &DerbyModeOnlineManager::skyboxRotationSpeed)
        .Field("Player", &DerbyModeOnlineManager::Player)
        .Field("AICar", &DerbyModeOnlineManager::AICar)
        .Field("GameFinished", &DerbyModeOnlineManager::GameFinished)
        .Field("currentLevel", &DerbyModeOnlineManager::currentLevel)
        .Field("useSteeringWheel", &DerbyModeOnlineManager::useSteeringWheel)
        .Field("points", &DerbyModeOnlineManager::points)
        .Field("TotalChancesleft", &DerbyModeOnlineManager::TotalChancesleft)
        .Field("timer", &DerbyModeOnlineManager::timer)
        .Field("minutes", &DerbyModeOnlineManager::minutes)
        .Field("seconds", &DerbyModeOnlineManager::seconds)
        .Field("useTimer", &DerbyModeOnlineManager::useTimer)
        .Field("startGame", &DerbyModeOnlineManager::startGame)
        .Field("rand", &DerbyModeOnlineManager::rand)
        .Field("respawingtime", &DerbyModeOnlineManager::respawingtime)
        .Field("numberRocket", &DerbyModeOnlineManager::numberRocket)
        .Field("maxAICar", &DerbyModeOnlineManager::maxAICar)
        .Field("countCarDestroy", &DerbyModeOnlineManager::countCarDestroy)
        .Field("checkPlayWarning", &DerbyModeOnlineManager::checkPlayWarning)
        .Field("rankPlayer", &DerbyModeOnlineManager::rankPlayer)
        .Field("theMatchIsOver", &DerbyModeOnlineManager::theMatchIsOver)
        .Field("Trial", &DerbyModeOnlineManager::Trial)
        .Property("currentSkybox",
                  [](const DerbyModeOnlineManager& m) {
                      // An empty name stands for no sky chosen, which avoids following a null
                      // currentSkybox.
                      return ht::Value(m.currentSkybox ? m.currentSkybox->name : std::string());
                  })
        .Property("carsLeft",
                  [](const DerbyModeOnlineManager& m) { return ht::Value(static_cast<int>(m.AICar.size())); })
        .Property("joinedPlayers",
                  [](const DerbyModeOnlineManager& m) {
                      return ht::Value(static_cast<int>(m.listCurrentName.size()));
                  })
        .Property("joined", [](const DerbyModeOnlineManager& m) { return ht::Value(m.joined()); })
        .Op("StartChasing", &DerbyModeOnlineManager::StartChasing)
        .Op("chasePlayer", &DerbyModeOnlineManager::chasePlayer)
        .Op("startSpawnHealthObj", &DerbyModeOnlineManager::startSpawnHealthObj)
        .Op("SetTextNumberRocket", &DerbyModeOnlineManager::SetTextNumberRocket)
        .Op("SetUpEffectWarning", &DerbyModeOnlineManager::SetUpEffectWarning)
        .Op("showCarckPanel", &DerbyModeOnlineManager::showCarckPanel)
        .Op("HideCrackPanel", &DerbyModeOnlineManager::HideCrackPanel)
        .Op("ClickButtonRocket", &DerbyModeOnlineManager::ClickButtonRocket)
        .Op("EarnRocket", &DerbyModeOnlineManager::EarnRocket)
        .Op("WatchAdsGetRocket", &DerbyModeOnlineManager::WatchAdsGetRocket)
        .Op("WatchAdsGetRocketPopup", &DerbyModeOnlineManager::WatchAdsGetRocketPopup)
        .Op("startTheRace", &DerbyModeOnlineManager::startTheRace)
        .Op("startRace", &DerbyModeOnlineManager::startRace)
        .Op("UpdateTotalCarsLeft", &DerbyModeOnlineManager::UpdateTotalCarsLeft)
        .Op("RemoveCar", &DerbyModeOnlineManager::RemoveCar)
        .Op("UpdateProfileCar", &DerbyModeOnlineManager::UpdateProfileCar)
        .Op("ChangeRankPlayer", &DerbyModeOnlineManager::ChangeRankPlayer)
        .Op("ChangeRankPlayerLast", &DerbyModeOnlineManager::ChangeRankPlayerLast)
        .Op("playerHit", &DerbyModeOnlineManager::playerHit)
        .Op("MissionFail", &DerbyModeOnlineManager::MissionFail)
        .Op("LevelFail", &DerbyModeOnlineManager::LevelFail)
        .Op("LevelFinished", &DerbyModeOnlineManager::LevelFinished)
        .Op("ShowLevelComplete", &DerbyModeOnlineManager::ShowLevelComplete)
        .Op("CalculatePoints", &DerbyModeOnlineManager::CalculatePoints)
        .Op("CollectReward", &DerbyModeOnlineManager::CollectReward)
        .Op("WatchAdsX2Reward", &DerbyModeOnlineManager::WatchAdsX2Reward)
        .Op("RestartLevel", &DerbyModeOnlineManager::RestartLevel)
        .Op("NextLevel", &DerbyModeOnlineManager::NextLevel)
        .Op("LoadScene", &DerbyModeOnlineManager::LoadScene)
        .Op("modeSelectionClick", &DerbyModeOnlineManager::modeSelectionClick)
        .Op("UnlockNextLevel", &DerbyModeOnlineManager::UnlockNextLevel)
        .Op("HideText", &DerbyModeOnlineManager::HideText)
        .Op("PauseButton", &DerbyModeOnlineManager::PauseButton)
        .Op("ResumeButton", &DerbyModeOnlineManager::ResumeButton)
        .Op("ActivatePanel", &DerbyModeOnlineManager::ActivatePanel)
        .Op("DeactivatePanel", &DerbyModeOnlineManager::DeactivatePanel)
        .Op("camAngleChange", &DerbyModeOnlineManager::camAngleChange)
        .Op("SetControls", &DerbyModeOnlineManager::SetControls)
        .Op("HideObjects", &DerbyModeOnlineManager::HideObjects)
        .Op("ShowObjects", &DerbyModeOnlineManager::ShowObjects)
        .Op("CheckSound", &DerbyModeOnlineManager::CheckSound)
        .Op("SetValues", &DerbyModeOnlineManager::SetValues)
        .Op("SetSteeringControls", &DerbyModeOnlineManager::SetSteeringControls)
        .Op("SettiltControls", &DerbyModeOnlineManager::SettiltControls)
        .Op("SetButtonControls", &DerbyModeOnlineManager::SetButtonControls)
        .Op("ControlSound", &DerbyModeOnlineManager::ControlSound)
        .Op("playButtonSound", &DerbyModeOnlineManager::playButtonSound)
        .Op("playButtonBackSound", &DerbyModeOnlineManager::playButtonBackSound);
}

// The first manager to wake keeps the place; a later one does not replace it.
void DerbyModeOnlineManager::Awake() {
    if (!instance) instance = this;
}

// Only the registered manager clears the pointer, so destroying a second one leaves the first
// reachable.
void DerbyModeOnlineManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Ends whatever waits are still running, such as the countdown or a health pickup on its way, so
// they do not go on to act for a disabled manager.
void DerbyModeOnlineManager::OnDisable() {
    StopAllCoroutines();
}

// Gives null for an index outside the list, so callers test the result instead of the index. It
// follows currentLevel, which means it answers for the match's arena only after setEnviornment has
// set that.
LevelDataDerbyModeScript* DerbyModeOnlineManager::levelRecord() const {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(LevlesScript.size())) return nullptr;
    return LevlesScript[static_cast<std::size_t>(currentLevel)];
}

// Looked up at each call, so it follows Player if that changes, and is null without a player or
// without the script.
PlayerDerbyOnlineScript* DerbyModeOnlineManager::playerScript() const {
    return Player ? Player->GetComponent<PlayerDerbyOnlineScript>() : nullptr;
}

// The order carries the set-up: controls before HideObjects, which needs useSteeringWheel; the
// arena before its check; the check before the cars. The loading screen goes down last, when the
// rest is in place.
void DerbyModeOnlineManager::Start() {
    auto& w = world();
    // 1, 2.
    ads::ShowBanner();
    // Time scale and listener volume belong to the world, not to this object, so they are put back
    // to 1 whatever value they had on entry.
    w.SetTimeScale(1);
    w.audio().listenerVolume = 1;
    // The false switches the ignoring off, so layers 8 and 10 do collide.
    if (auto* physics = ht::physics::Get(w)) physics->IgnoreLayerCollision(8, 10, false);
    // 3.
    if (settings.BackGroundMusic && !listSoundBG.empty()) {
        // The result is used directly as an index, so Range must leave out its upper bound; the
        // other random picks here rely on the same.
        settings.BackGroundMusic->clip =
            listSoundBG[static_cast<std::size_t>(w.random().Range(0, static_cast<int>(listSoundBG.size())))];
        settings.BackGroundMusic->loop = true;
        settings.BackGroundMusic->Play();
    }
    // 4, 5.
    if (loading1) loading1->SetActive(true);
    if (static_cast<int>(Skyboxes.size()) > kSkyIndex) {
        currentSkybox = Skyboxes[kSkyIndex];
        w.renderSettings().skybox = currentSkybox;
    }
    // 6, 7.
    SetControls();
    setEnviornment();
    // Has to follow setEnviornment, which sets currentLevel and switches the record on; before
    // that, levelRecord could answer for another level.
    if (std::string problem = CheckOnlineArena(levelRecord(), maxAICar); !problem.empty()) {
        ht::Log::Error("The online match cannot start: {}; returning to the menu", problem);
        // Keeps Update's clock and chasePlayer idle until the other scene takes over. The return
        // below then skips all spawning.
        GameFinished = true;
        w.LoadScene(1);
        return;
    }
    // 8, 9.
    LoadImageCarPlayer();
    SpawnPlayerVehicle();
    // 10, 11.
    StartCoroutine(SpawnOpponentVehicle());
    ChangeRankPlayerLast();
    // 12.
    UpdateTotalCarsLeft();
    if (ChancesLeftText) ChancesLeftText->text = std::to_string(TotalChancesleft);
    // 13.
    HideObjects();
    CheckSound();
    SetValues();
    // 14 - 17.
    StartChasing();
    if (MissionFailPanel) MissionFailPanel->SetActive(false);
    // The comparison is strict, so a device reporting exactly 1024 MB gets the lower level, 2.
    w.device().qualityLevel = w.device().systemMemorySizeMB > 1024 ? 5 : 2;
    SetTextNumberRocket();
    if (loadingScreen) loadingScreen->SetActive(false);
}

// Chooses the arena, switches its record on and copies what the match needs from it: safe area,
// player start, clock, dressing and pickup delay. It returns early, leaving those unset, when
// there is no record or it did not build; Start checks the same record right afterwards.
void DerbyModeOnlineManager::setEnviornment() {
    // The stored level is read and left alone: the match always plays arena 5.
    (void)world().prefs().GetInt(Keys::CurrentLevel, 0);
    currentLevel = kArenaIndex;
    LevelDataDerbyModeScript* record = levelRecord();
    if (!record) return;
    record->gameObject().SetActive(true);  // builds the arena from its file
    if (!record->built()) return;
    // Taken from the finished arena, hence after the built() test. Update switches this box on
    // when the time warning comes.
    boxWarning = PrepareSafeArea(*record);
    // The arena's own surfaces and dressings unless the scene gives others.
    if (enviornmentMeshRenderer.empty()) enviornmentMeshRenderer = record->dressable;
    if (enviornmentMaterial.empty()) enviornmentMaterial = record->dressings;
    spawnPoint = record->spawnPoint.empty() ? nullptr : record->spawnPoint[0];
    timer = record->LevelTimer;
    if (!enviornmentMaterial.empty()) {
        rand = world().random().Range(0, static_cast<int>(enviornmentMaterial.size()));
        // A negative number turns into a huge one in this cast, so the condition below tests the
        // signed value first and then the slot against the list.
        auto slot = static_cast<std::size_t>(record->enviornmentno);
        if (record->enviornmentno >= 0 && slot < enviornmentMeshRenderer.size() &&
            enviornmentMeshRenderer[slot]) {
            auto& mats = enviornmentMeshRenderer[slot]->materials;
            // A renderer without materials gets one slot first, as mats[0] on an empty list would
            // be out of bounds.
            if (mats.empty()) mats.emplace_back();
            mats[0] = enviornmentMaterial[static_cast<std::size_t>(rand)];
        }
    }
    respawingtime = record->respawningTime;
}

void DerbyModeOnlineManager::LoadImageCarPlayer() {
    if (!imageCarPlayer) return;
    auto& res = world().resources();
    std::string path = fmt::format("ImageCar/Car_{}", world().prefs().GetInt(Keys::SelectedVehicle, 0));
    // A selected vehicle without a picture of its own is shown with that of car 0.
    if (!res.Exists(path)) path = "ImageCar/Car_0";
    imageCarPlayer->sprite = res.LoadSprite(path);
    // Comes after the sprite is set, because the size is taken from it.
    imageCarPlayer->SetNativeSize();
}

// Holds or frees a car in three ways at once: driver input, physics and AI. A null car or a part
// the car lacks is passed over, so the same call serves the player and the opponents.
void DerbyModeOnlineManager::HoldCar(ht::GameObject* car, bool hold) {
    if (!car) return;
    if (auto* controller = car->GetComponent<ht::CarController>()) controller->canControl = !hold;
    // Held whole, not only along one axis: the starts face the middle from every side.
    if (auto* rb = car->GetComponent<ht::Rigidbody>())
        rb->constraints = hold ? ht::RigidbodyConstraints::FreezeAll : ht::RigidbodyConstraints::None;
    if (auto* ai = car->GetComponent<ht::AIDriver>()) ai->SetEnabled(!hold);
}

// Counts the entries of AICar, so the player is not included. The text changes only when this is
// called, not when the list does.
void DerbyModeOnlineManager::UpdateTotalCarsLeft() {
    if (CarsLeftText) CarsLeftText->text = std::to_string(AICar.size());
}

void DerbyModeOnlineManager::WatchAdsGetRocket() {
    // The reward code runs later and works through this, so the manager must still exist by then.
    // It adds two rockets, then asks for the start, which startTheRace may still turn down.
    ads::ShowReward([this] {
        numberRocket += 2;
        SetTextNumberRocket();
        if (startingPopup) startingPopup->SetActive(false);
        startTheRace();
    });
}

void DerbyModeOnlineManager::startTheRace() {
    // The offer's start waits for every player to join, and starts one countdown only.
    if (!joined_ || started_) return;
    // Raised before the coroutine starts, so a second request, for example from the offer and from
    // the ad, finds it set and returns.
    started_ = true;
    if (startingPopup) startingPopup->SetActive(false);
    StartCoroutine(StartingRace());
}

// Counted from the call, 3 shows after 1 s, 2 after 2 s, 1 after 3 s, and START after 4 s together
// with the release of the cars and the controls. After 5 s the text is blanked and startGame set,
// so the clock begins about a second after the cars.
ht::Coroutine DerbyModeOnlineManager::StartingRace() {
    auto say = [this](const char* text) {
        if (StartRaceText) StartRaceText->text = text;
    };
    co_await ht::WaitForSeconds(1);
    say(" 3 ");
    co_await ht::WaitForSeconds(1);
    say(" 2 ");
    co_await ht::WaitForSeconds(1);
    say(" 1 ");
    co_await ht::WaitForSeconds(1);
    say(" START ");
    startRace();
    ShowObjects();
    co_await ht::WaitForSeconds(1);
    say("  ");
    startGame = true;
}

void DerbyModeOnlineManager::startRace() {
    HoldCar(Player, false);
    LevelDataDerbyModeScript* record = levelRecord();
    // Bounded by both numbers: with totalAICars at 5 and four cars in the list, four are freed.
    // Without a record no opponent is.
    int release = record ? std::min<int>(record->totalAICars, static_cast<int>(AICar.size())) : 0;
    for (int i = 0; i < release; ++i)
        HoldCar(AICar[static_cast<std::size_t>(i)], false);
    // Starts the wait for the first health pickup; later ones are asked for through
    // startSpawnHealthObj.
    StartCoroutine(SpawnHealthObject());
}

void DerbyModeOnlineManager::StartChasing() {
    Invoke("chasePlayer", kChaseDelay);
}

void DerbyModeOnlineManager::chasePlayer() {
    // The empty test also protects the pick below, which would have no valid index to return.
    if (GameFinished || AICar.empty()) return;
    ht::GameObject* car =
        AICar[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(AICar.size())))];
    if (auto* ai = car ? car->GetComponent<ht::AIDriver>() : nullptr) {
        // Other cars keep their mode, so more than one may chase at a time. The chosen car drops
        // back to its waypoints in its own collision and trigger handlers, which then call
        // StartChasing for the next pick.
        ai->mode = ht::AIDriver::ChaseTarget;
        ai->target = Player;
    }
}

// Places one pickup per call and does not repeat. An opponent that takes a heart calls
// startSpawnHealthObj, which starts the next wait of respawingtime.
ht::Coroutine DerbyModeOnlineManager::SpawnHealthObject() {
    co_await ht::WaitForSeconds(respawingtime);
    LevelDataDerbyModeScript* record = levelRecord();
    if (!record || record->HealthSpawnPoint.empty() || !healthobject) co_return;
    ht::Transform* at = record->HealthSpawnPoint[static_cast<std::size_t>(
        world().random().Range(0, static_cast<int>(record->HealthSpawnPoint.size())))];
    if (at) healthobject(world(), at->position(), at->rotation());
}

void DerbyModeOnlineManager::startSpawnHealthObj() {
    StartCoroutine(SpawnHealthObject());
}

// Picks the opponent with the least health. The comparison is strict, so on a tie the earlier car
// stays: 60, 40, 40 gives the second. Null entries and cars without the script are passed over.
ht::GameObject* DerbyModeOnlineManager::GetCarAITarget() const {
    ht::GameObject* best = nullptr;
    int lowest = 0;
    for (ht::GameObject* car : AICar) {
        auto* script = car ? car->GetComponent<AIDerbyOnlineScript>() : nullptr;
        if (!script) continue;
        if (!best || script->Health < lowest) {
            best = car;
            lowest = script->Health;
        }
    }
    return best;
}

void DerbyModeOnlineManager::ClickButtonRocket() {
    ht::GameObject* target = GetCarAITarget();
    // With no rocket, no target or no player the popup opens and the count stays as it was.
    if (numberRocket <= 0 || !target || !Player) {
        if (popRocket) popRocket->SetActive(true);
        return;
    }
    numberRocket -= 1;
    SetTextNumberRocket();
    if (!rocketTemplate) return;
    // The quaternion is given w first, so this is no rotation at all.
    ht::GameObject& rocket = rocketTemplate(world(), Player->transform().position(), ht::Quat(1, 0, 0, 0));
    // Range gives 0 or 1 here, an even choice of side.
    bool moveLeft = world().random().Range(0, 2) == 1;
    if (auto* r = rocket.GetComponent<Rocket>()) {
        // Set before SetUp, so the launch point is already in place when the rocket is given its
        // target.
        if (auto* ps = playerScript()) r->launchPoint = ps->posRocketUp;
        r->SetUp(target, moveLeft);
    }
}

void DerbyModeOnlineManager::EarnRocket() {
    numberRocket += 1;
    SetTextNumberRocket();
}

void DerbyModeOnlineManager::SetTextNumberRocket() {
    if (textNumberRocket) textNumberRocket->text = std::to_string(numberRocket);
}

void DerbyModeOnlineManager::SetUpEffectWarning(bool show) {
    if (effectWarning) effectWarning->SetActive(show);
}

// Shows the panel and hides it again after kCrackSeconds through the timer, so callers need not
// close it.
void DerbyModeOnlineManager::showCarckPanel() {
    if (!CrackPanel) return;
    CrackPanel->SetActive(true);
    Invoke("HideCrackPanel", kCrackSeconds);
}

void DerbyModeOnlineManager::HideCrackPanel() {
    if (CrackPanel) CrackPanel->SetActive(false);
}

void DerbyModeOnlineManager::Update() {
    // Stands above the early returns, so the sky also turns before the start and after the end of
    // the match.
    if (Rotateskybox)
        RotateSky(currentSkybox.get(), static_cast<float>(world().time().time), skyboxRotationSpeed);
    if (!startGame || !useTimer || GameFinished) return;
    // Nothing ends at zero in this mode: the clock simply stops there.
    if (timer <= 0) return;
    // A true result is handled as time run out: the text is fixed at 00:00 and the warning below
    // is skipped for this frame.
    if (TickLevelClock({timer, minutes, seconds, TimeShow}, world().time().deltaTime)) {
        if (TimeShow) TimeShow->text = "00:00";
        return;
    }
    // checkPlayWarning makes this happen once, in the first frame at or below the limit. The box
    // is switched on before CallStart is called on its script.
    if (!checkPlayWarning && timer <= Keys::TimeWarning) {
        checkPlayWarning = true;
        if (WarningSound) WarningSound->Play();
        if (boxWarning) {
            boxWarning->SetActive(true);
            if (auto* box = boxWarning->GetComponent<BoxWarning>()) box->CallStart();
        }
    }
}

// Keeps the chosen scheme for HideObjects and ShowObjects, which pass it on, so it has to run
// before either of them.
void DerbyModeOnlineManager::SetControls() {
    useSteeringWheel = ApplyControlScheme(world());
}

// The rocket button is only made unclickable here, not hidden; ShowObjects turns that round. Start
// uses this so the player cannot steer or fire before START.
void DerbyModeOnlineManager::HideObjects() {
    ShowDrivingControls(world(), OptionalItems, false, useSteeringWheel);
    if (rocketButton)
        if (auto* b = rocketButton->GetComponent<ht::Button>()) b->interactable = false;
}

void DerbyModeOnlineManager::ShowObjects() {
    if (rocketButton)
        if (auto* b = rocketButton->GetComponent<ht::Button>()) b->interactable = true;
    ShowDrivingControls(world(), OptionalItems, true, useSteeringWheel);
}

// Resuming goes through the same pause_ member, which ties the two calls together, and brings back
// the controls hidden here.
void DerbyModeOnlineManager::PauseButton(ht::GameObject* panel) {
    pause_.Pause(world(), panel);
    ads::LoadFullAds("end_game");
    HideObjects();
}

void DerbyModeOnlineManager::ResumeButton(ht::GameObject* panel) {
    pause_.Resume(world(), panel);
    ShowObjects();
}

void DerbyModeOnlineManager::ActivatePanel(ht::GameObject* panel) {
    if (panel) panel->SetActive(true);
}

void DerbyModeOnlineManager::DeactivatePanel(ht::GameObject* panel) {
    if (panel) panel->SetActive(false);
}

void DerbyModeOnlineManager::camAngleChange() {
    run::CamAngleChange(*this);
}

}  // namespace game
