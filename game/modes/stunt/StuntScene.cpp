// The scene "Game": a stunt level's world, the driving camera, the HUD and every panel of a run.

#include "game/modes/stunt/StuntScene.h"
#include "engine/core/World.h"
#include "engine/vehicle/CarTemplates.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/Scenes.h"
#include "game/core/Skies.h"
#include "game/core/SoundManager.h"
#include "game/core/UiKit.h"
#include "game/effects/EngineSound.h"
#include "game/effects/ImpactSound.h"
#include "game/hud/Popups.h"
#include "game/hud/ResultScreens.h"
#include "game/hud/TouchControls.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/common/LevelSceneParts.h"
#include "game/modes/common/LevelShortcuts.h"
#include "game/modes/common/ModeSceneUi.h"
#include "game/modes/stunt/IngameManager.h"
#include "game/modes/stunt/LevelDataScript.h"
#include "game/modes/stunt/PlayerScript.h"
#include "game/modes/stunt/Tutorial.h"

#include <fmt/format.h>

namespace game {
namespace {

using ui::Anchor;
namespace pal = ui::palette;

}  // namespace

// Builds the whole scene in one pass, with the manager first because the records, buttons and
// panels after it are hooked to it. The button callbacks hold m, hud and the popups by reference;
// these name objects owned by the world, so they stay valid after this function returns, as long
// as the scene's objects live.
void BuildStuntScene(ht::World& w) {
    AddGameWideObjects(w);
    AddSunAndFog(w, 180, 700);

    auto& managerObj = w.CreateObject("IngameManager");
    auto& m = managerObj.AddComponent<IngameManager>();
    m.Skyboxes = MakeSkies();
    AddLevelSounds(w, m.settings, m.listSoundBG);

    // The driving camera.
    auto& follow = AddDrivingCamera(w, 500);
    // Kept both as a component and as an object; PlayerScript moves the object when it puts the
    // car back.
    m.drivingCamera = &follow;
    m.drivingCameraObject = &follow.gameObject();

    // The levels and the cars.
    AddStuntLevelRecords(w, m);
    // PlayerScript goes onto the car templates without a link to the manager; its Start looks the
    // manager up in the world.
    m.PlayerVehicles = PlayerCarTemplates([](ht::GameObject& car) { car.AddComponent<PlayerScript>(); });

    // ---- HUD
    HudCanvas hc = BuildHudCanvas(w);
    auto& hud = *hc.hud;
    auto& canvas = *hc.safeArea;

    // Shared by the builders below: the world, the name the controls are listed under, and the
    // click sound.
    ModeUi u{w, "IngameManager", [&m] { m.playButtonSound(); }};
    HudBar bar = BuildHudBar(u, canvas, hud, HudHooksFor(m));
    m.TimeShow = bar.TimeShow;
    m.OptionalItems = bar.items;
    auto& pauseBtn = *bar.pause;

    // Anchored to the bottom right corner, so the negative x moves it inwards and the positive y
    // moves it up.
    auto& skip = u.Action(
        "SkipButton", canvas, Anchor::At(1, 0), {-180, 70}, {300, 76}, "SKIP INTRO", pal::Accent,
        [&m] { m.SkipBtn(); }, "IngameManager.SkipBtn", 32);
    m.SkipButton = &skip.gameObject();

    // A soft backdrop keeps the greeting readable over the kerbs and the sky alike.
    auto& hello =
        ui::Image(w, "HintTextHello", canvas, Anchor::Center(), {0, 150}, {840, 72}, pal::Backdrop, 36);
    // The greeting lies in the middle of the screen, so it must let touches through to whatever is
    // under it.
    hello.raycastTarget = false;
    ui::Label(w, "HintText", hello.gameObject(), Anchor::Fill(), {0, 0}, {0, 0},
              "Collect the coins: each one is a checkpoint!", 34, pal::TextLight);
    hello.gameObject().AddComponent<HintTextHello>();

    // ---- pause
    auto& pause = BuildPausePanel(u, canvas, m.settings, PauseHooksFor(m));
    // Wired here and not with the rest of the bar, because the pause panel does not exist until
    // now.
    pauseBtn.AddListener([&m, &pause] { m.PauseButton(&pause); });

    // ---- level complete
    CompletePanel done =
        BuildCompletePanel(u, canvas, hud, "LEVEL COMPLETE!", {760, 560}, CompleteHooksFor(m));
    // Hands the finished panel's parts to the manager, whose ShowLevelComplete and CalculatePoints
    // fill and show them.
    WireCompletePanel(m, done);

    // ---- fail, time out, lives
    m.MissionFailPanel = &BuildFailPanel(
        u, canvas, {620, 380}, [&m] { m.RestartLevel(); }, [&m] { m.modeSelectionClick(); });
    // Offers the player more time in return for an ad, or giving up, which is listed as LevelFail.
    m.timeFinishedPanel = &BuildTimeUpPanel(
        u, canvas,
        {"+60 SECONDS (AD)", "ExtraTimeReward", [&m] { m.ExtraTimeReward(); }, "LevelFail", GiveUpHook(m)});
    BuildLivesPopups(u, canvas, hud);
    BuildRatePopup(u, canvas, hud);

    // ---- rating, car notice, mode unlock, old car
    auto& noti = u.Popup("popNotiUnlockCar", canvas, {680, 380}, "A BETTER CAR IS NEEDED");
    ui::Label(w, "Message", ModeUi::Box(noti), Anchor::Center(), {0, 30}, {620, 100},
              "The next levels need a stronger car.\nGet one in the garage!", 28);
    u.Action(
        "GoGarage", ModeUi::Box(noti), Anchor::At(0.5f, 0), {0, 70}, {300, 70}, "TO THE GARAGE",
        pal::ButtonGreen, [&hud] { hud.HintPopNotiUnlockCar(); }, "UIGamePlay.HintPopNotiUnlockCar");
    hud.popNotiUnlockCar = &noti;

    // Title and text start empty: ShowLevelComplete writes which mode was unlocked each time it
    // opens the popup.
    auto& modeDlg = u.Popup("modeDialogue", canvas, {700, 300}, "");
    m.textUnlockMode = &ui::Label(w, "textUnlockMode", ModeUi::Box(modeDlg), Anchor::Center(), {0, 40},
                                  {640, 80}, "", 38, pal::Gold);
    u.Action(
        "ModeOk", ModeUi::Box(modeDlg), Anchor::At(0.5f, 0), {0, 60}, {200, 64}, "GREAT!", pal::ButtonGreen,
        [&modeDlg] { modeDlg.SetActive(false); }, "DeactivatePanel modeDialogue");
    m.modeDialogue = &modeDlg;

    // checkForold writes the text before it shows this popup, since the advice depends on the
    // selected car.
    auto& oldCar = u.Popup("oldCarShowDialogue", canvas, {760, 320}, "");
    m.oldcarText = &ui::Label(w, "oldcarText", ModeUi::Box(oldCar), Anchor::Center(), {0, 40}, {700, 120}, "",
                              30, pal::TextLight);
    u.Action(
        "OldCarOk", ModeUi::Box(oldCar), Anchor::At(0.5f, 0), {0, 60}, {200, 64}, "OK", pal::Button,
        [&oldCar] { oldCar.SetActive(false); }, "DeactivatePanel oldCarShowDialogue");
    m.oldCarShowDialogue = &oldCar;

    // ---- tutorial
    auto& tuto = ui::Fill(w, "tutoObjects", canvas);
    // Hidden while it is being filled; the manager gets the object through tutoObjects.
    tuto.SetActive(false);
    auto& tutoPanel = ui::Popup(w, "TutorialPanel", tuto, {760, 420}, "HOW TO DRIVE");
    auto& tutorial = tuto.AddComponent<TutorialHandler>();
    tutorial.panel = &tutoPanel;
    auto& tbox2 = ModeUi::Box(tutoPanel);
    // Below the page's caption and above NEXT: a three-line page stays clear of both.
    tutorial.textField =
        &ui::Label(w, "textField", tbox2, Anchor::At(0.5f, 1), {0, -225}, {700, 150}, "", 30);
    auto& words = tuto.AddComponent<TutorialDeviceTexts>();
    words.tutorial = &tutorial;
    // Each page has three texts, for touch, keyboard and gamepad in that order. The last two pages
    // say nothing about controls, so only the first text is given.
    words.pages = {
        {"Hold GAS to speed up and BRAKE to slow down.\nHold BRAKE when stopped to reverse.",
         "Hold UP or W to speed up, DOWN or S to brake.\nHold DOWN when stopped to reverse.",
         "Right trigger: speed up. Left trigger: brake.\nHold the left trigger when stopped to reverse."},
        {"Steer with the arrows, the wheel or by tilting,\nas chosen in the pause menu.",
         "Steer with LEFT and RIGHT, or A and D.\nSPACE: handbrake. R: back on the track.",
         "Steer with the left stick or the d-pad.\nA: handbrake. X: back on the track."},
        {"Grab the coins: the last one you take is where\nyou come back after a fall. Falls cost a life!", "",
         ""},
        {"Reach the finish arch before the clock runs out.\nGood luck!", "", ""},
    };
    // One caption for each page above, in the same order and with the same three variants.
    words.pictures = {
        {"GAS  /  BRAKE", "UP  /  DOWN", "RT  /  LT"},
        {"<   STEER   >", "<-   STEER   ->", "STICK  /  D-PAD"},
        {"COIN = CHECKPOINT", "", ""},
        {"FINISH", "", ""},
    };
    // The touch texts go in as the starting set, so the tutorial has its pages before any device
    // is taken into account.
    for (const auto& page : words.pages)
        tutorial.textToShow.push_back(page.pointer);
    // The count is fixed at 4 to match the pages and pictures above. A new page needs an entry in
    // both lists and a higher bound here, or textToShow and objectsToShow end up with different
    // lengths.
    for (int i = 0; i < 4; ++i) {
        auto& pic = ui::Label(w, fmt::format("Page {}", i), tbox2, Anchor::At(0.5f, 1), {0, -110}, {600, 60},
                              words.pictures[static_cast<std::size_t>(i)].pointer, 34, pal::Gold);
        // All captions share one spot, so each starts hidden and is left for the tutorial to show
        // on its page.
        pic.gameObject().SetActive(false);
        tutorial.objectsToShow.push_back(&pic.gameObject());
    }
    // The shortcuts at the end find this button by its name, so the two must be changed together.
    u.Action(
        "TutorialNext", tbox2, Anchor::At(0.5f, 0), {0, 60}, {220, 64}, "NEXT", pal::ButtonGreen,
        [&tutorial] { tutorial.next(); }, "TutorialHandler.next");
    m.tutoObjects = &tuto;

    auto& own = u.Popup("ownAd", canvas, {600, 300}, "TRY THE DERBY!");
    u.Action(
        "ownAdClose", ModeUi::Box(own), Anchor::At(0.5f, 0), {0, 60}, {200, 64}, "CLOSE", pal::Button,
        [&m] { m.ownadCloseClick(); }, "IngameManager.ownadCloseClick");
    // The popup's close button goes through the manager instead of hiding the popup directly as
    // the two notices above do.
    m.ownAd = &own;

    auto& loading = ui::Popup(w, "loadingScreen", canvas, {520, 160}, "LOADING...");
    // Passed along whenever the manager restarts the level, loads another scene or goes to mode
    // selection.
    m.loadingScreen = &loading;

    // Shortcuts refer to panels and buttons by object name, as a pair of what is open and which
    // button to press. A renamed popup or button has to be renamed here as well.
    auto& keys = w.CreateObject("Shortcuts").AddComponent<LevelShortcuts>();
    keys.closeFirst = {{"PausePanel", "ResumeButton"},
                       {"TutorialNext", "TutorialNext"},
                       {"oldCarShowDialogue", "OldCarOk"},
                       {"modeDialogue", "ModeOk"}};
    // Only the tutorial's NEXT button is listed for submit; the pause panel and the two notices
    // are listed for closing alone.
    keys.submit = {{"TutorialNext", "TutorialNext"}};
}

}  // namespace game
