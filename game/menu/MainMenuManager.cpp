/*
 * Controls the main menu from its start to the hand-off to a mode's scene. Start loads the profile
 * through SetValues, builds the level grids, puts the car on the stand and may then jump to a
 * requested screen. Later input arrives through the operations bound in Describe and through
 * Update, which sends the back key to Back. Screens are panels switched on and off, so the active
 * panels themselves are the navigation state. Level and car choices pass to the next scene through
 * the profile.
 */
#include "game/menu/MainMenuManager.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/hud/Popups.h"
#include "game/menu/ModesLocksHandler.h"
#include "game/menu/OrbitCamera.h"
#include "game/rewards/DailyMission.h"
#include "game/rewards/RewardLedger.h"
#include "game/rewards/UILogin7Day.h"
#include "game/rewards/UIManager.h"
#include "game/services/ads/AdsManager.h"

#include <utility>

namespace game {

// Null while no menu exists, so users such as LevelButton test it first.
MainMenuManager* MainMenuManager::instance = nullptr;
// Being static, it can be set before the menu exists; Start uses it once and empties it.
std::string MainMenuManager::startScreen;
MenuController* MenuController::instance = nullptr;

// The strings are the names by which fields and operations are reached, so they are separate from
// the members and must be kept if a member is renamed. SetValues and Setvalues differ by one
// letter's case: the first loads the profile into the menu, the second stores a level number.
void MainMenuManager::Describe(ht::TypeBuilder<MainMenuManager>& t) {
    t.Field("TimetoWait", &MainMenuManager::TimetoWait)
        .Field("CheckSound", &MainMenuManager::CheckSound)
        .Field("currentVehicle", &MainMenuManager::currentVehicle)
        .Field("LoadingPanel", &MainMenuManager::LoadingPanel)
        .Field("ExitPanel", &MainMenuManager::ExitPanel)
        .Field("MainMenuPanel", &MainMenuManager::MainMenuPanel)
        .Field("upperPanel", &MainMenuManager::upperPanel)
        .Field("modeSelection", &MainMenuManager::modeSelection)
        .Field("PopUnlockMode", &MainMenuManager::PopUnlockMode)
        .Field("LevelSelectionPanel", &MainMenuManager::LevelSelectionPanel)
        .Field("RaceLevelSelectionPanel", &MainMenuManager::RaceLevelSelectionPanel)
        .Field("DerbyLevelSelectionPanel", &MainMenuManager::DerbyLevelSelectionPanel)
        .Field("MainMenuCar", &MainMenuManager::MainMenuCar)
        .Field("thanksGiving", &MainMenuManager::thanksGiving)
        .Field("listSoundBG", &MainMenuManager::listSoundBG)
        .Field("countLevelStunts", &MainMenuManager::countLevelStunts)
        .Field("countLevelRace", &MainMenuManager::countLevelRace)
        .Field("countLevelDerby", &MainMenuManager::countLevelDerby)
        .Field("ListLevelStunts", &MainMenuManager::ListLevelStunts)
        .Field("ListLevelRace", &MainMenuManager::ListLevelRace)
        .Field("ListLevelDerby", &MainMenuManager::ListLevelDerby)
        .Field("PlayerVehicles", &MainMenuManager::PlayerVehicles)
        .Field("Player", &MainMenuManager::Player)
        .Field("CarUnlockingPoints", &MainMenuManager::CarUnlockingPoints)
        .Field("vehiclePrice", &MainMenuManager::vehiclePrice)
        .Field("BuyBTN", &MainMenuManager::BuyBTN)
        .Field("insufficeintCoinsPanel", &MainMenuManager::insufficeintCoinsPanel)
        .Field("buySuccessCoinsPanel", &MainMenuManager::buySuccessCoinsPanel)
        .Field("ColorSelectionPanel", &MainMenuManager::ColorSelectionPanel)
        .Field("Colors", &MainMenuManager::Colors)
        .Field("btnWatchAdsUnlockCar", &MainMenuManager::btnWatchAdsUnlockCar)
        .Field("maxCountWatchAds", &MainMenuManager::maxCountWatchAds)
        .Field("valueSpeed", &MainMenuManager::valueSpeed)
        .Field("valueAcelerate", &MainMenuManager::valueAcelerate)
        .Field("valueControl", &MainMenuManager::valueControl)
        .Property("carCount", [](const MainMenuManager& m) { return ht::Value(m.carCount()); })
        .Op("SetValues", &MainMenuManager::SetValues)
        .Op("LoadScene", &MainMenuManager::LoadScene)
        .Op("LoadRacingScene", &MainMenuManager::LoadRacingScene)
        .Op("LoadDerbygScene", &MainMenuManager::LoadDerbygScene)
        .Op("ClickPlayTrial", &MainMenuManager::ClickPlayTrial)
        .Op("Setvalues", &MainMenuManager::Setvalues)
        .Op("WatchAdsUnlockDerbyMode", &MainMenuManager::WatchAdsUnlockDerbyMode)
        .Op("WatchAdsUnlockRacingMode", &MainMenuManager::WatchAdsUnlockRacingMode)
        .Op("MoveStuntMode", &MainMenuManager::MoveStuntMode)
        .Op("WatchAdsGet200Coin", &MainMenuManager::WatchAdsGet200Coin)
        .Op("ShowPopExit", &MainMenuManager::ShowPopExit)
        .Op("ExitYesClick", &MainMenuManager::ExitYesClick)
        .Op("ExitNoClick", &MainMenuManager::ExitNoClick)
        .Op("ShowPopLogin7D", &MainMenuManager::ShowPopLogin7D)
        .Op("BackSceneStart", &MainMenuManager::BackSceneStart)
        .Op("BackSceneMenu", &MainMenuManager::BackSceneMenu)
        .Op("EnableCameraScript", &MainMenuManager::EnableCameraScript)
        .Op("DisableCameraScript", &MainMenuManager::DisableCameraScript)
        .Op("ActivatePanel", &MainMenuManager::ActivatePanel)
        .Op("DeactivatePanel", &MainMenuManager::DeactivatePanel)
        .Op("StartLoadingScene", &MainMenuManager::StartLoadingScene)
        .Op("SetSteeringControls", &MainMenuManager::SetSteeringControls)
        .Op("SettiltControls", &MainMenuManager::SettiltControls)
        .Op("SetButtonControls", &MainMenuManager::SetButtonControls)
        .Op("ControlSound", &MainMenuManager::ControlSound)
        .Op("playButtonSound", &MainMenuManager::playButtonSound)
        .Op("playButtonBackSound", &MainMenuManager::playButtonBackSound)
        .Op("SettingBTn", &MainMenuManager::SettingBTn)
        .Op("rewardADShow", &MainMenuManager::rewardADShow)
        .Op("IncreaseTotalPoint", &MainMenuManager::IncreaseTotalPoint)
        .Op("CheckLogin7Day", &MainMenuManager::CheckLogin7Day)
        .Op("CreateLevel", &MainMenuManager::CreateLevel)
        .Op("UnlockNextLevel", &MainMenuManager::UnlockNextLevel)
        .Op("CheckLockLevels", &MainMenuManager::CheckLockLevels)
        .Op("NextCar", &MainMenuManager::NextCar)
        .Op("PreviousCar", &MainMenuManager::PreviousCar)
        .Op("ChangeCar", &MainMenuManager::ChangeCar)
        .Op("CheckVehicle", &MainMenuManager::CheckVehicle)
        .Op("SetupListCar", &MainMenuManager::SetupListCar)
        .Op("SetUpUnlockCar", &MainMenuManager::SetUpUnlockCar)
        .Op("SetupTextWatchAdsUnlockCar", &MainMenuManager::SetupTextWatchAdsUnlockCar)
        .Op("CheckBtnWatchAdsUnlockCar", &MainMenuManager::CheckBtnWatchAdsUnlockCar)
        .Op("HideBtnWatchAdsUnlockCar", &MainMenuManager::HideBtnWatchAdsUnlockCar)
        .Op("BuyVehicle", &MainMenuManager::BuyVehicle)
        .Op("WatchAdsUnlockCar", &MainMenuManager::WatchAdsUnlockCar)
        .Op("UnlockCarByAds", &MainMenuManager::UnlockCarByAds)
        .Op("UnlockCar", &MainMenuManager::UnlockCar)
        .Op("NextCarUnlockLV89", &MainMenuManager::NextCarUnlockLV89)
        .Op("SelectCar", &MainMenuManager::SelectCar)
        .Op("ChangeColor", &MainMenuManager::ChangeColor)
        .Op("Back", &MainMenuManager::Back)
        .Op("OpenScreen", &MainMenuManager::OpenScreen);
}

void MainMenuManager::Awake() {
    // The first menu to wake keeps the role; a second one does not replace it.
    if (!instance) instance = this;
}

void MainMenuManager::OnDestroy() {
    // The check keeps a second menu from clearing the pointer to the first when it goes.
    if (instance == this) instance = nullptr;
}

void MainMenuManager::OnDisable() {
    // A scene start under way is dropped with its sequence.
    StopAllCoroutines();
}

namespace {
// These helpers have internal linkage, so they do not clash with the ones of the same name in the
// garage half.
void Show(ht::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void PopIn(ht::GameObject* popup) {
    if (!popup) return;
    popup->SetActive(true);
    if (auto* anim = popup->GetComponent<AnimationPopup>()) anim->Reset();
}
}  // namespace

// The order matters. SetValues sets currentVehicle from the profile, so the garage notice, which
// overrides it, has to come after, and SpawnStandCar has to come after both to build the right
// car.
void MainMenuManager::Start() {
    auto& w = world();
    // 1.
    w.SetTimeScale(1);
    w.audio().listenerVolume = 1;
    // 2.
    SetValues();
    // 3. A mode's car notice sent the player here to get a stronger car: open the garage on it.
    if (auto* gm = GameManager::instance; gm && gm->checkUnlockCar) {
        // Cleared at once, so the next visit to the menu opens normally.
        gm->checkUnlockCar = false;
        Show(modeSelection, false);
        Show(MainMenuPanel, false);
        Show(MainMenuCar, true);
        // std::clamp needs an upper bound no smaller than the lower one; the inner max keeps it at
        // 0 when there are no cars.
        currentVehicle = std::clamp(gm->levelCarNoticeUnlock, 0, std::max(0, carCount() - 1));
        EnableCameraScript();
        CheckVehicle();
        if (UIManager::instance) UIManager::instance->ShowHandUnlockCar(6);
    }
    // 4.
    if (UIManager::instance) UIManager::instance->UpdatePoints();
    // 5.
    CreateLevel();
    // 6.
    ShowLoadingScene();
    // 7. (The buttons under it follow the car at once, not only after the first change of car.)
    SpawnStandCar();
    CheckVehicle();
    // 8. The one-time welcome notice.
    if (w.prefs().GetInt(Keys::FirstTimePolicy, 0) == 0) {
        // Stored when the notice is shown, not when it is closed, so quitting with it open does
        // not bring it back.
        w.prefs().SetInt(Keys::FirstTimePolicy, 1);
        Show(thanksGiving, true);
        // Comes after the garage step on purpose: the notice covers the screen, so it also takes
        // back the touch that step may have enabled.
        DisableCameraScript();
    }
    // 9.
    w.device().activityIndicatorShown = false;
    // 10.
    SetupListCar();
    SetUpUnlockCar();
    SetupTextWatchAdsUnlockCar();
    CheckLogin7Day();
    // 11.
    ads::HideBanner();
    // The exchange empties the static before the screen opens, so the request does not repeat on
    // the next visit.
    if (!startScreen.empty()) OpenScreen(std::exchange(startScreen, {}));
}

void MainMenuManager::OpenScreen(std::string screen) {
    // The hub's popups over the main panel.
    if (auto* hub = UIManager::instance;
        hub && (screen == "Missions" || screen == "Skies" || screen == "Login" || screen == "Rate")) {
        // Opens the main panel by calling itself. It goes one level deep, because Main is not one
        // of the four popup names.
        OpenScreen("Main");
        if (screen == "Missions") hub->ShowDailyMission();
        if (screen == "Skies") hub->ShowPopSkybox();
        if (screen == "Rate") hub->ShowPopRateUs(0);
        if (screen == "Login") PopIn(uiLogin7Day);
        return;
    }
    ht::GameObject* target = screen == "Main"     ? MainMenuPanel
                             : screen == "Modes"  ? modeSelection
                             : screen == "Garage" ? MainMenuCar
                             : screen == "Stunts" ? LevelSelectionPanel
                             : screen == "Race"   ? RaceLevelSelectionPanel
                             : screen == "Derby"  ? DerbyLevelSelectionPanel
                                                  : nullptr;
    // Null stands for an unknown name, a panel not assigned in the scene, or a popup name asked
    // for without a hub. In these cases the present screen is left as it was.
    if (!target) {
        ht::Log::Warn(
            "No menu screen '{}' (Main, Modes, Garage, Stunts, Race, Derby, Missions, Skies, Login, Rate)",
            screen);
        return;
    }
    // The notice had switched camera touch off, so closing it here must switch it on again, as
    // Back does.
    if (thanksGiving && thanksGiving->activeSelf()) {
        Show(thanksGiving, false);
        EnableCameraScript();
    }
    Show(uiLogin7Day, false);
    Show(MainMenuPanel, false);
    Show(modeSelection, false);
    // Shown after the hiding above, since the target may be the main panel or the mode choice that
    // was just hidden.
    Show(target, true);
    if (target == MainMenuCar) {
        EnableCameraScript();
        SetupListCar();
    }
    // A grid plays its mode, as its card in the mode choice would set it.
    int mode = target == LevelSelectionPanel        ? 2
               : target == RaceLevelSelectionPanel  ? 3
               : target == DerbyLevelSelectionPanel ? 1
                                                    : 0;
    // These numbers are not the ModeLevel values: here stunt is 2, race 3 and derby 1, while the
    // enum has 0, 1 and 2. Zero means the screen is not a grid and leaves the mode alone.
    if (mode && UIManager::instance) UIManager::instance->ChangeMode(mode);
}

void MainMenuManager::SetValues() {
    auto& w = world();
    auto& p = w.prefs();
    // The flag is stored with the first-run values, so later visits do not reset the coins or the
    // sound choice.
    if (p.GetInt(Keys::FirstTime, 0) == 0) {
        p.SetInt(Keys::FirstTime, 1);
        p.SetInt(Keys::SoundControl, 1);
        p.SetInt(Keys::TotalPoint, 500);  // the starting coins
    }
    settings.ColorSchemeIcons(p.GetInt(Keys::Controls, 0));
    int stored = p.GetInt(Keys::SelectedVehicle, 0);
    currentVehicle = stored;
    // The list of cars may be shorter than when the choice was stored. Car 0 is shown instead, but
    // the stored number is kept until SelectCar writes a new one.
    if (carCount() > 0 && (stored < 0 || stored >= carCount())) {
        ht::Log::Warn("Stored car {} is not one of the {} cars: showing car 0", stored, carCount());
        currentVehicle = 0;
    }
    if (settings.BackGroundMusic && !listSoundBG.empty()) {
        // A track is drawn anew each time the values are loaded, so the music can differ between
        // visits.
        settings.BackGroundMusic->clip =
            listSoundBG[static_cast<std::size_t>(w.random().Range(0, static_cast<int>(listSoundBG.size())))];
        settings.BackGroundMusic->loop = true;
        settings.BackGroundMusic->Play();
    }
    int sound = p.GetInt(Keys::SoundControl, 0);
    // Any other stored number leaves the sound as it is.
    if (sound == 1 || sound == 0) ApplySoundSetting(sound == 1);
}

// CheckSound remembers the state that ControlSound passes to the next toggle, so the two lines
// belong together.
void MainMenuManager::ApplySoundSetting(bool on) {
    CheckSound = on;
    settings.ApplySound(on);
}

void MainMenuManager::ControlSound() {
    // The result of ToggleSound becomes the new state, applied and remembered in one step.
    ApplySoundSetting(settings.ToggleSound(world(), CheckSound));
}

// The cover is lifted by a timer, not by the end of any loading. Until then Back ignores the key,
// apart from closing the no-network notice.
void MainMenuManager::ShowLoadingScene() {
    Show(LoadingPanel, true);
    After(
        TimetoWait, [this] { Show(LoadingPanel, false); }, ht::TimeKind::Game, "showLoadingScene");
}

void MainMenuManager::CheckLogin7Day() {
    // A count of 7 still belongs to the login calendar; from 8 on, its button and popup are both
    // hidden. Before that, the popup opens by itself unless the reward is already claimed.
    if (UILogin7Day::GetCountDayLogin(world()) > 7) {
        Show(button7Day, false);
        Show(uiLogin7Day, false);
    } else if (!UILogin7Day::CheckClaimedLogin(world())) {
        PopIn(uiLogin7Day);
    }
}

void MainMenuManager::ShowPopLogin7D() {
    PopIn(uiLogin7Day);
}

// ---------------------------------------------------------------- scene hand-off

ht::Coroutine MainMenuManager::StartSceneAfterLoading(std::string sceneName) {
    Show(LoadingPanel, true);
    // The cover gets a full second on screen before loading begins. The name is a by-value
    // parameter, so the coroutine owns its copy through this wait.
    co_await ht::WaitForSeconds(1);
    if (!world().LoadSceneAsync(sceneName)) {
        // Not in this build: the player stays in the menu.
        ht::Log::Error("The mode '{}' cannot be started: its scene is missing", sceneName);
        // Without this the cover would stay up, and Back does nothing while it is active.
        Show(LoadingPanel, false);
    }
}

// Runs as a coroutine of this component, so OnDisable also cancels a start that is still waiting.
void MainMenuManager::StartLoadingScene(std::string sceneName) {
    StartCoroutine(StartSceneAfterLoading(std::move(sceneName)));
}

// The level is not passed on here: callers store it under CurrentLevel first.
void MainMenuManager::LoadScene() {
    StartLoadingScene("Game");
}

void MainMenuManager::LoadRacingScene() {
    StartLoadingScene("SecondMode");
}

void MainMenuManager::LoadDerbygScene() {
    StartLoadingScene("DerbyMode");
}

// Mode 1 tries the second mode at level 1 and mode 2 the derby at level 4; other numbers do
// nothing. This numbering is separate from the one ChangeMode takes.
void MainMenuManager::ClickPlayTrial(int mode) {
    if (mode == 1) {
        world().prefs().SetInt(Keys::CurrentLevel, 1);
        StartLoadingScene("SecondModeTrial");
    } else if (mode == 2) {
        world().prefs().SetInt(Keys::CurrentLevel, 4);
        StartLoadingScene("DerbyModeTrial");
    }
}

void MainMenuManager::Setvalues(int LevelNo) {
    world().prefs().SetInt(Keys::CurrentLevel, LevelNo);
}

// ---------------------------------------------------------------- modes

void MainMenuManager::MoveStuntMode() {
    // The grid opens while the unlock popup and the mode choice close, so Back later finds the
    // grid and returns to the mode choice.
    Show(LevelSelectionPanel, true);
    Show(PopUnlockMode, false);
    Show(modeSelection, false);
    if (UIManager::instance) UIManager::instance->ChangeMode(2);
    playButtonSound();
}

void MainMenuManager::WatchAdsUnlockDerbyMode() {
    ads::ShowReward([this] {
        // The max keeps a higher value: with 2 already stored for racing, the derby reward leaves
        // 2 instead of lowering it to 1.
        world().prefs().SetInt(Keys::ModeLocks, std::max(1, world().prefs().GetInt(Keys::ModeLocks, 0)));
        Show(DerbyLevelSelectionPanel, true);
        Show(PopUnlockMode, false);
        Show(modeSelection, false);
        if (UIManager::instance) UIManager::instance->ChangeMode(1);
        playButtonSound();
    });
}

void MainMenuManager::WatchAdsUnlockRacingMode() {
    ads::ShowReward([this] {
        // 2 is above the 1 that the derby unlock stores, so it can be written without a
        // comparison.
        world().prefs().SetInt(Keys::ModeLocks, 2);
        Show(RaceLevelSelectionPanel, true);
        Show(PopUnlockMode, false);
        Show(modeSelection, false);
        if (UIManager::instance) UIManager::instance->ChangeMode(3);
        playButtonSound();
    });
}

void MainMenuManager::WatchAdsGet200Coin(int number) {
    ads::ShowReward([this, number] {
        // The coins and the video counted for the daily missions are saved together.
        auto* gm = GameManager::instance;
        // The game manager's count is preferred when there is one; otherwise the profile's is
        // used. Either way the video just watched is added.
        int watched = (gm ? gm->countWatchAds : world().prefs().GetInt(Keys::CountWatchAds, 0)) + 1;
        // The payout is fixed at 1000. The number argument goes to the coin effect and does not
        // change the amount.
        PayReward(world().prefs(), 1000, {{Keys::CountWatchAds, watched}});
        if (UIManager::instance) UIManager::instance->StartEffect200Coin(number);
        if (gm) {
            // The manager's copy is updated before the listeners are told, so a listener that
            // reads it sees the new count.
            gm->countWatchAds = watched;
            if (gm->onMissionsChanged) gm->onMissionsChanged();
        }
    });
}

// The total is stored before the effect starts, so the coins do not depend on the animation
// finishing.
void MainMenuManager::IncreaseTotalPoint(int point, ht::Vec3 posStart) {
    auto& p = world().prefs();
    p.SetInt(Keys::TotalPoint, p.GetInt(Keys::TotalPoint, 0) + point);
    if (UIManager::instance) UIManager::instance->StartEffectDailyMission(posStart, point);
}

// ---------------------------------------------------------------- exit and back

void MainMenuManager::Update() {
    // The back key (Esc, a gamepad's B) steps back through the menu's screens.
    if (world().input().WasPressed("Back")) Back();
}

// Hides the main panel and the upper bar behind the question; ExitNoClick undoes exactly these
// steps.
void MainMenuManager::ShowPopExit() {
    PopIn(ExitPanel);
    Show(MainMenuPanel, false);
    Show(upperPanel, false);
}

void MainMenuManager::ExitYesClick() {
    world().device().Quit();
}

void MainMenuManager::ExitNoClick() {
    Show(ExitPanel, false);
    Show(MainMenuPanel, true);
    Show(upperPanel, true);
}

// Plays the sound alone, for the step from the mode choice to the main panel. BackSceneMenu also
// restores camera touch and asks for a full-screen ad.
void MainMenuManager::BackSceneStart() {
    playButtonBackSound();
}

void MainMenuManager::BackSceneMenu() {
    EnableCameraScript();
    playButtonBackSound();
    ads::ShowFullAds("end_game");
}

// Changes the touch flag alone; the camera script itself stays enabled.
void MainMenuManager::EnableCameraScript() {
    if (CameraScript) CameraScript->EnableTouch = true;
}

void MainMenuManager::DisableCameraScript() {
    if (CameraScript) CameraScript->EnableTouch = false;
}

void MainMenuManager::ActivatePanel(ht::GameObject* Panel) {
    Show(Panel, true);
}

void MainMenuManager::DeactivatePanel(ht::GameObject* Panel) {
    Show(Panel, false);
}

// Takes one step per press: the first match in the order below is handled and the rest is left for
// the next press. The order runs from what covers the screen down to the panels beneath, so moving
// a block changes which layer closes first.
void MainMenuManager::Back() {
    // Tests the whole hierarchy, so a panel left on under a hidden parent does not count as open.
    auto active = [](ht::GameObject* o) { return o && o->activeInHierarchy(); };
    // The no-network notice sits over the loading cover: Back closes both.
    if (auto* hub = UIManager::instance; hub && active(hub->popInternet)) {
        hub->ClosePopInternet();
        playButtonBackSound();
        return;
    }
    // Ignores the key while a scene start or the opening cover is showing, so the panels
    // underneath cannot change unseen.
    if (active(LoadingPanel)) return;
    // Popups first, uppermost last in the list.
    for (ht::GameObject* popup :
         {thanksGiving, insufficeintCoinsPanel, buySuccessCoinsPanel, PopUnlockMode, uiLogin7Day}) {
        if (active(popup)) {
            Show(popup, false);
            // The welcome notice is the one in this list that had switched camera touch off.
            if (popup == thanksGiving) EnableCameraScript();
            playButtonBackSound();
            return;
        }
    }
    auto* hub = UIManager::instance;
    // The hub is optional; without it the walk goes straight on to the menu's own panels.
    if (hub) {
        for (ht::GameObject* popup : {hub->popSetting, hub->popRate, hub->popNotiUnlockCar,
                                      hub->popDailyMission, hub->popSkybox, hub->popInternet}) {
            if (active(popup)) {
                if (popup == hub->popInternet)
                    hub->ClosePopInternet();
                else if (popup == hub->popDailyMission && DailyMission::instance)
                    DailyMission::instance->Close();  // the badge takes the popup's count
                else
                    Show(popup, false);
                playButtonBackSound();
                return;
            }
        }
    }
    // Back on the exit question counts as a no, so repeated presses open and close it without
    // quitting.
    if (active(ExitPanel)) {
        ExitNoClick();
        playButtonBackSound();
        return;
    }
    // Any of the three grids leads back to the mode choice, not straight to the main panel.
    for (ht::GameObject* grid : {LevelSelectionPanel, RaceLevelSelectionPanel, DerbyLevelSelectionPanel}) {
        if (active(grid)) {
            Show(grid, false);
            Show(modeSelection, true);
            BackSceneMenu();
            return;
        }
    }
    // The mode choice counts as the current screen when the main panel is not showing as well.
    if (active(modeSelection) && !active(MainMenuPanel)) {
        Show(modeSelection, false);
        Show(MainMenuPanel, true);
        BackSceneStart();
        return;
    }
    // Leaving the garage goes through BackSceneMenu, so it brings the same ad request as leaving a
    // grid.
    if (active(MainMenuCar)) {
        Show(MainMenuCar, false);
        Show(MainMenuPanel, true);
        BackSceneMenu();
        return;
    }
    // Nothing is left to close, so the player is at the top of the menu and is asked about
    // leaving.
    ShowPopExit();
}

}  // namespace game
