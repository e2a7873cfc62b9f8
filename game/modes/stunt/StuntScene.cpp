// The scene "Game": a stunt level's world, the driving camera, the HUD and every panel of a run.

#include "game/modes/stunt/StuntScene.h"
#include "engine/core/World.h"
#include "engine/ui/SafeArea.h"
#include "engine/vehicle/CarTemplates.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/Scenes.h"
#include "game/core/Contrast.h"
#include "game/core/Skies.h"
#include "game/core/SoundManager.h"
#include "game/core/UiKit.h"
#include "game/effects/EngineSound.h"
#include "game/effects/ImpactSound.h"
#include "game/hud/Popups.h"
#include "game/hud/ResultScreens.h"
#include "game/hud/TouchControls.h"
#include "game/hud/UIGamePlay.h"
#include "game/menu/CarPaint.h"
#include "game/modes/stunt/IngameManager.h"
#include "game/modes/stunt/LevelDataScript.h"
#include "game/modes/stunt/PlayerScript.h"
#include "game/modes/stunt/StuntShortcuts.h"
#include "game/modes/stunt/Tutorial.h"

#include <fmt/format.h>

namespace game {
namespace {

using ui::Anchor;
namespace pal = ui::palette;

ht::AudioSource& Sound(ht::World& w, const std::string& name, const std::string& clip, float volume = 1) {
    auto& src = w.CreateObject(name).AddComponent<ht::AudioSource>();
    src.clip = w.resources().LoadClip(clip);
    src.volume = volume;
    return src;
}

// A button that plays the click sound and then does its job.
ht::Button& Action(ht::World& w, IngameManager& m, const std::string& name, ht::GameObject& parent, Anchor a,
                   ht::Vec2 pos, ht::Vec2 size, const std::string& caption, ht::Color color,
                   std::function<void()> fn, std::string bound, int fontSize = 26) {
    auto& b = ui::Button(w, name, parent, a, pos, size, caption, color, fontSize);
    b.AddListener([&m] { m.playButtonSound(); });
    b.AddListener(std::move(fn));
    b.boundOperation = std::move(bound);
    return b;
}

ht::GameObject& Popup(ht::World& w, const std::string& name, ht::GameObject& parent, ht::Vec2 size,
                      const std::string& title) {
    auto& p = ui::Popup(w, name, parent, size, title);
    auto& anim = p.AddComponent<AnimationPopup>();
    anim.content = &p.transform().Find("Box")->gameObject();
    p.SetActive(false);
    return p;
}

ht::GameObject& Box(ht::GameObject& popup) {
    return popup.transform().Find("Box")->gameObject();
}

void BuildDrivingControls(ht::World& w, ht::GameObject& canvas, IngameManager& m) {
    auto& controls = ui::Rect(w, "DrivingControls", canvas, Anchor::Fill(), {0, 0}, {0, 0});
    auto& tc = controls.AddComponent<TouchControls>();
    auto pedal = [&](const std::string& name, ht::Vec2 pos, ht::Color c, const std::string& caption,
                     const char* action) {
        auto& img = ui::Image(w, name, controls, Anchor::At(1, 0), pos, {130, 150}, c, 22);
        ui::Label(w, "Text", img.gameObject(), Anchor::Fill(), {0, 0}, {0, 0}, caption, 26).bold = true;
        auto& hold = img.gameObject().AddComponent<ht::HoldButton>();
        hold.action = action;
        return &hold;
    };
    tc.gas = pedal("GasPedal", {-95, 110}, {0.07f, 0.38f, 0.15f, 0.92f}, "GAS", "throttle");
    tc.brake = pedal("BrakePedal", {-245, 95}, {0.7f, 0.15f, 0.13f, 0.9f}, "BRAKE", "brake");
    auto& buttons = ui::Rect(w, "SteerButtons", controls, Anchor::At(0, 0), {190, 100}, {340, 150});
    auto arrow = [&](const std::string& name, float x, const std::string& caption, const char* action) {
        auto& img =
            ui::Image(w, name, buttons, Anchor::Center(), {x, 0}, {150, 140}, {0.15f, 0.2f, 0.3f, 0.8f}, 22);
        ui::Label(w, "Text", img.gameObject(), Anchor::Fill(), {0, 0}, {0, 0}, caption, 54).bold = true;
        auto& hold = img.gameObject().AddComponent<ht::HoldButton>();
        hold.action = action;
        return &hold;
    };
    tc.left = arrow("SteerLeft", -85, "<", "left");
    tc.right = arrow("SteerRight", 85, ">", "right");
    tc.buttonsGroup = &buttons;
    auto& wheelGroup = ui::Rect(w, "WheelGroup", controls, Anchor::At(0, 0), {170, 150}, {260, 260});
    auto& wheelImg = ui::Image(w, "SteeringWheel", wheelGroup, Anchor::Fill(), {0, 0}, {0, 0},
                               {0.9f, 0.9f, 0.95f, 0.8f}, 130);
    tc.wheel = &wheelImg.gameObject().AddComponent<ht::SteeringWheel>();
    tc.wheelGroup = &wheelGroup;
    m.OptionalItems.push_back(&controls);
}

}  // namespace

void BuildStuntScene(ht::World& w) {
    AddGameWideObjects(w);
    auto& rs = w.renderSettings();
    rs.fog = true;
    rs.fogStart = 180;
    rs.fogEnd = 700;

    auto& sun = w.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<ht::Light>().intensity = 1.1f;

    auto& managerObj = w.CreateObject("IngameManager");
    auto& m = managerObj.AddComponent<IngameManager>();
    m.Skyboxes = MakeSkies();
    for (int i = 0; i < 4; ++i)
        m.listSoundBG.push_back(w.resources().LoadClip(fmt::format("Sounds/music_bg_{}", i)));

    // Sounds.
    m.settings.BackGroundMusic = &Sound(w, "BackGroundMusic", "Sounds/music_bg_0", 0.8f);
    m.settings.ButtonClickSound = &Sound(w, "ButtonClickSound", "Sounds/button_click");
    m.settings.ButtonBackSound = &Sound(w, "ButtonBackSound", "Sounds/button_back");
    auto& soundManager = w.CreateObject("SoundManager").AddComponent<SoundManager>();
    soundManager.sourceCoin = &Sound(w, "CoinSound", "Sounds/coin");

    // The driving camera.
    auto& camObj = w.CreateObject("DrivingCamera");
    camObj.AddComponent<ht::Camera>().farClip = 500;
    auto& follow = camObj.AddComponent<ht::FollowCamera>();
    follow.distance = 6;
    follow.height = 2.5f;
    m.drivingCamera = &follow;
    m.drivingCameraObject = &camObj;

    // The levels and the cars.
    AddStuntLevelRecords(w, m);
    for (int i = 0; i < ht::kCarCount; ++i) {
        m.PlayerVehicles.push_back(
            [i](ht::World& world, const ht::Vec3& pos, const ht::Quat& rot) -> ht::GameObject& {
                ht::World::BuildScope scope(world);
                ht::GameObject& car = ht::SpawnCar(world, i, pos, rot);
                car.tag = "Player";
                car.AddComponent<PlayerScript>();
                car.AddComponent<EngineSound>();
                car.AddComponent<ImpactSound>();
                AddPlayerControls(world, car);
                ApplyStoredPaint(world, car, i);
                return car;
            });
    }

    // ---- HUD
    auto& hudCanvas = ui::Canvas(w, "HUD");
    auto& hud = hudCanvas.AddComponent<UIGamePlay>();
    // Everything of the HUD and the panels keeps clear of the advert banner.
    auto& canvas = ui::Fill(w, "SafeArea", hudCanvas);
    canvas.AddComponent<ht::SafeArea>();

    auto& topBar = ui::Rect(w, "TopBar", canvas, {{0, 1}, {1, 1}}, {0, -45}, {0, 90});
    auto& clockBg =
        ui::Image(w, "ClockBack", topBar, Anchor::At(0.5f, 0.5f), {0, 0}, {240, 70}, pal::HudPanel, 20);
    m.TimeShow = &ui::Label(w, "TimeShow", clockBg.gameObject(), Anchor::Fill(), {0, 0}, {0, 0}, "--:--", 40,
                            pal::TextLight);
    m.TimeShow->bold = true;
    auto& livesBg =
        ui::Image(w, "LivesBack", topBar, Anchor::At(0, 0.5f), {110, 0}, {180, 64}, pal::HudPanel, 20);
    ui::Label(w, "Heart", livesBg.gameObject(), Anchor::At(0, 0.5f), {40, 0}, {60, 60}, "\xe2\x99\xa5", 40,
              pal::TextWarn);
    hud.text_Lives =
        &ui::Label(w, "text_Lives", livesBg.gameObject(), Anchor::At(1, 0.5f), {-55, 0}, {90, 60}, "5", 38);
    auto& coinsBg =
        ui::Image(w, "CoinsBack", topBar, Anchor::At(0, 0.5f), {310, 0}, {200, 64}, pal::HudPanel, 20);
    auto& coinIcon =
        ui::Image(w, "CoinIcon", coinsBg.gameObject(), Anchor::At(0, 0.5f), {36, 0}, {40, 40}, pal::Gold, 20);
    hud.textPointsGamePlay = &ui::Label(w, "textPointsGamePlay", coinsBg.gameObject(), Anchor::At(1, 0.5f),
                                        {-70, 0}, {120, 60}, "00", 36, pal::Gold);
    hud.textPointsGamePlay->gameObject().AddComponent<EffectUpScore>();
    hud.posEndAnimCoin = &coinIcon.gameObject();

    auto& pauseBtn = Action(
        w, m, "PauseButton", topBar, Anchor::At(1, 0.5f), {-60, 0}, {80, 70}, "II", pal::Button, [] {},
        "IngameManager.PauseButton PausePanel", 34);
    auto& camBtn = Action(
        w, m, "CameraButton", topBar, Anchor::At(1, 0.5f), {-160, 0}, {100, 70}, "CAM", pal::Button,
        [&m] { m.camAngleChange(); }, "IngameManager.camAngleChange", 26);
    auto& resetBtn = Action(
        w, m, "ResetButton", topBar, Anchor::At(1, 0.5f), {-280, 0}, {120, 70}, "RESET", pal::Button,
        [&m] { m.ResetCar(); }, "IngameManager.ResetCar", 26);
    m.OptionalItems.push_back(&pauseBtn.gameObject());
    m.OptionalItems.push_back(&camBtn.gameObject());
    m.OptionalItems.push_back(&resetBtn.gameObject());
    BuildDrivingControls(w, canvas, m);

    // The coin that flies on a pickup.
    hud.posStartAnimCoin = &ui::Rect(w, "posStartAnimCoin", canvas, Anchor::Center(), {0, -40}, {10, 10});
    hud.posMidAnimCoin = &ui::Rect(w, "posMidAnimCoin", canvas, Anchor::Center(), {-200, 160}, {10, 10});
    auto& coinAnim = ui::Image(w, "coinAnimUI", canvas, Anchor::Center(), {0, 0}, {46, 46}, pal::Gold, 23);
    coinAnim.gameObject().SetActive(false);
    hud.coinAnimUI = &coinAnim.gameObject();

    auto& skip = Action(
        w, m, "SkipButton", canvas, Anchor::At(1, 0), {-180, 70}, {300, 76}, "SKIP INTRO", pal::Accent,
        [&m] { m.SkipBtn(); }, "IngameManager.SkipBtn", 32);
    m.SkipButton = &skip.gameObject();

    // A soft backdrop keeps the greeting readable over the kerbs and the sky alike.
    auto& hello =
        ui::Image(w, "HintTextHello", canvas, Anchor::Center(), {0, 150}, {840, 72}, pal::Backdrop, 36);
    hello.raycastTarget = false;
    ui::Label(w, "HintText", hello.gameObject(), Anchor::Fill(), {0, 0}, {0, 0},
              "Collect the coins: each one is a checkpoint!", 34, pal::TextLight);
    hello.gameObject().AddComponent<HintTextHello>();

    // ---- pause
    auto& pause = Popup(w, "PausePanel", canvas, {640, 520}, "PAUSED");
    pauseBtn.AddListener([&m, &pause] { m.PauseButton(&pause); });
    auto& pbox = Box(pause);
    Action(
        w, m, "ResumeButton", pbox, Anchor::At(0.5f, 1), {0, -140}, {360, 76}, "RESUME", pal::ButtonGreen,
        [&m, &pause] { m.ResumeButton(&pause); }, "IngameManager.ResumeButton PausePanel", 32);
    Action(
        w, m, "RestartButton", pbox, Anchor::At(0.5f, 1), {-95, -235}, {170, 70}, "RETRY", pal::Button,
        [&m] {
            m.world().SetTimeScale(1);
            m.RestartLevel();
        },
        "IngameManager.RestartLevel");
    Action(
        w, m, "MenuButton", pbox, Anchor::At(0.5f, 1), {95, -235}, {170, 70}, "MENU", pal::Button,
        [&m] {
            m.world().SetTimeScale(1);
            m.modeSelectionClick();
        },
        "IngameManager.modeSelectionClick");
    ui::Label(w, "ControlsTitle", pbox, Anchor::At(0.5f, 0), {0, 190}, {560, 40}, "STEERING", 24,
              pal::TextMuted);
    auto scheme = [&](const std::string& name, float x, const std::string& caption, std::function<void()> fn,
                      const char* op) {
        auto& b = Action(w, m, name, pbox, Anchor::At(0.5f, 0), {x, 135}, {160, 64}, caption, {1, 1, 1, 1},
                         std::move(fn), op, 22);
        auto* img = b.gameObject().GetComponent<ht::Image>();
        img->color = {255, 255, 255, 0.3f};
        // Dark on the selected (white) button, light on the others.
        if (auto* t = b.transform().Find("Text")) {
            auto& readable = t->gameObject().AddComponent<ReadableText>();
            readable.background = img;
            readable.below = Over(pal::Panel, Over(pal::Dim, ht::Color::White()));
        }
        return b.gameObject().GetComponent<ht::Image>();
    };
    m.settings.ButtonsControlIMG = scheme(
        "ButtonsControlIMG", -180, "BUTTONS",
        [&m] {
            m.SetButtonControls();
            m.SetControls();
        },
        "IngameManager.SetButtonControls");
    m.settings.SteeringControlsIMG = scheme(
        "SteeringControlsIMG", 0, "WHEEL",
        [&m] {
            m.SetSteeringControls();
            m.SetControls();
        },
        "IngameManager.SetSteeringControls");
    m.settings.TiltControlsIMG = scheme(
        "TiltControlsIMG", 180, "TILT",
        [&m] {
            m.SettiltControls();
            m.SetControls();
        },
        "IngameManager.SettiltControls");
    auto& soundBtn = Action(
        w, m, "SoundButton", pbox, Anchor::At(0.5f, 0), {0, 55}, {240, 64}, "", pal::Panel,
        [&m] { m.ControlSound(); }, "IngameManager.ControlSound");
    m.settings.ImgSoundOn = &ui::Label(w, "ImgSoundOn", soundBtn.gameObject(), Anchor::Fill(), {0, 0}, {0, 0},
                                       "SOUND: ON", 26, pal::TextGood)
                                 .gameObject();
    m.settings.ImgSoundOff = &ui::Label(w, "ImgSoundOff", soundBtn.gameObject(), Anchor::Fill(), {0, 0},
                                        {0, 0}, "SOUND: OFF", 26, pal::TextWarn)
                                  .gameObject();

    // ---- level complete
    auto& complete = Popup(w, "MissionCompletePanel", canvas, {760, 560}, "LEVEL COMPLETE!");
    auto& cbox = Box(complete);
    ui::Label(w, "BalanceLabel", cbox, Anchor::At(0.5f, 1), {-150, -120}, {260, 40}, "COINS", 24,
              pal::TextMuted);
    m.TotalPoints =
        &ui::Label(w, "TotalPoints", cbox, Anchor::At(0.5f, 1), {-150, -165}, {260, 50}, "0", 40, pal::Gold);
    m.TotalPoints->gameObject().AddComponent<EffectUpScore>();
    hud.TotalCoins = m.TotalPoints;
    ui::Label(w, "RewardLabel", cbox, Anchor::At(0.5f, 1), {150, -120}, {260, 40}, "REWARD", 24,
              pal::TextMuted);
    m.currentPoints = &ui::Label(w, "currentPoints", cbox, Anchor::At(0.5f, 1), {150, -165}, {260, 50}, "0",
                                 40, pal::TextLight);
    auto& bot1 = ui::Rect(w, "buttonBot1", cbox, Anchor::At(0.5f, 0), {0, 150}, {700, 200});
    auto& x3 = Action(
        w, m, "WatchAdsX2Reward", bot1, Anchor::Center(), {0, 40}, {460, 90}, "", pal::Accent,
        [&m] { m.WatchAdsX2Reward(); }, "IngameManager.WatchAdsX2Reward", 30);
    m.txtPointsX3 = &ui::Label(w, "txtPointsX3", x3.gameObject(), Anchor::Fill(), {40, 0}, {-80, 0}, "0", 34,
                               pal::TextLight);
    ui::Label(w, "AdTag", x3.gameObject(), Anchor::At(0, 0.5f), {70, 0}, {120, 50}, "x3 AD", 24,
              pal::TextLight);
    auto& collect = Action(
        w, m, "CollectReward", bot1, Anchor::Center(), {0, -60}, {300, 64}, "COLLECT", pal::Button,
        [&m] { m.CollectReward(); }, "IngameManager.CollectReward", 26);
    auto& countdown = complete.AddComponent<MissionComplete>();
    countdown.imageTime =
        &ui::Image(w, "imageTime", x3.gameObject(), Anchor::At(1, 1), {0, 0}, {64, 64}, pal::ButtonRed, 32)
             .gameObject();
    countdown.txtCountDown =
        &ui::Label(w, "txtCountDown", *countdown.imageTime, Anchor::Fill(), {0, 0}, {0, 0}, "5", 32);
    countdown.imageHand = &ui::Label(w, "imageHand", x3.gameObject(), Anchor::At(0.5f, 0), {0, -40}, {80, 60},
                                     "^", 44, pal::Gold)
                               .gameObject();
    countdown.btnCancel = &collect.gameObject();
    collect.gameObject().SetActive(false);
    m.buttonBot1 = &bot1;
    auto& bot2 = ui::Rect(w, "buttonBot2", cbox, Anchor::At(0.5f, 0), {0, 110}, {700, 120});
    bot2.SetActive(false);
    m.buttonBot2 = &bot2;
    m.NextBTN = &Action(
                     w, m, "NextBTN", bot2, Anchor::Center(), {0, 40}, {320, 80}, "NEXT LEVEL",
                     pal::ButtonGreen, [&m] { m.NextLevel(); }, "IngameManager.NextLevel", 30)
                     .gameObject();
    Action(
        w, m, "RetryButton", bot2, Anchor::Center(), {-120, -55}, {200, 64}, "RETRY", pal::Button,
        [&m] { m.RestartLevel(); }, "IngameManager.RestartLevel");
    Action(
        w, m, "HomeButton", bot2, Anchor::Center(), {120, -55}, {200, 64}, "MENU", pal::Button,
        [&m] { m.modeSelectionClick(); }, "IngameManager.modeSelectionClick");
    m.MissionCompletePanel = &complete;
    // The reward flight's coins and start points.
    hud.posStartEffCoin.push_back(
        &ui::Rect(w, "posStartEffCoin0", cbox, Anchor::At(0.5f, 0), {0, 90}, {10, 10}));
    hud.posStartEffCoin.push_back(
        &ui::Rect(w, "posStartEffCoin1", cbox, Anchor::At(0.5f, 0), {0, 190}, {10, 10}));
    for (int i = 0; i < 10; ++i) {
        auto& c = ui::Image(w, fmt::format("EffCoin {}", i), canvas, Anchor::Center(), {0, 0}, {40, 40},
                            pal::Gold, 20);
        c.gameObject().AddComponent<EffectCoin>();
        c.gameObject().SetActive(false);
        hud.effcoin.push_back(&c.gameObject());
    }

    // ---- fail, time out, lives
    auto& fail = Popup(w, "MissionFailPanel", canvas, {620, 380}, "LEVEL FAILED");
    Action(
        w, m, "FailRetry", Box(fail), Anchor::At(0.5f, 0), {-120, 90}, {210, 74}, "RETRY", pal::ButtonGreen,
        [&m] { m.RestartLevel(); }, "IngameManager.RestartLevel");
    Action(
        w, m, "FailMenu", Box(fail), Anchor::At(0.5f, 0), {120, 90}, {210, 74}, "MENU", pal::Button,
        [&m] { m.modeSelectionClick(); }, "IngameManager.modeSelectionClick");
    m.MissionFailPanel = &fail;

    auto& timeUp = Popup(w, "timeFinishedPanel", canvas, {640, 420}, "TIME UP!");
    auto& tf = timeUp.AddComponent<TimeFinished>();
    auto& tbox = Box(timeUp);
    Action(
        w, m, "ExtraTimeButton", tbox, Anchor::Center(), {0, 10}, {420, 90}, "+60 SECONDS (AD)", pal::Accent,
        [&m] { m.ExtraTimeReward(); }, "IngameManager.ExtraTimeReward", 30);
    tf.imageTime =
        &ui::Image(w, "imageTime", tbox, Anchor::At(1, 1), {-50, -50}, {70, 70}, pal::ButtonRed, 35)
             .gameObject();
    tf.txtCountDown = &ui::Label(w, "txtCountDown", *tf.imageTime, Anchor::Fill(), {0, 0}, {0, 0}, "5", 34);
    tf.btnCancel =
        &Action(
             w, m, "GiveUpButton", tbox, Anchor::At(0.5f, 0), {0, 70}, {240, 64}, "GIVE UP", pal::ButtonRed,
             [&m, &timeUp] {
                 timeUp.SetActive(false);
                 m.LevelFail();
                 if (m.MissionFailPanel) m.MissionFailPanel->SetActive(true);
             },
             "IngameManager.LevelFail", 26)
             .gameObject();
    m.timeFinishedPanel = &timeUp;

    auto& popLives = Popup(w, "popLives", canvas, {640, 420}, "OUT OF LIVES");
    auto& lf = popLives.AddComponent<TimeFinished>();
    auto& lbox = Box(popLives);
    Action(
        w, m, "ExtraLifeButton", lbox, Anchor::Center(), {0, 10}, {420, 90}, "EXTRA LIVES (AD)", pal::Accent,
        [&hud] { hud.ExtraLifeBTN(); }, "UIGamePlay.ExtraLifeBTN", 30);
    lf.imageTime =
        &ui::Image(w, "imageTime", lbox, Anchor::At(1, 1), {-50, -50}, {70, 70}, pal::ButtonRed, 35)
             .gameObject();
    lf.txtCountDown = &ui::Label(w, "txtCountDown", *lf.imageTime, Anchor::Fill(), {0, 0}, {0, 0}, "5", 34);
    lf.btnCancel = &Action(
                        w, m, "GiveUpButton", lbox, Anchor::At(0.5f, 0), {0, 70}, {240, 64}, "GIVE UP",
                        pal::ButtonRed, [&hud] { hud.LevelFail(); }, "UIGamePlay.LevelFail", 26)
                        .gameObject();
    hud.popLives = &popLives;

    auto& popLiveButton = Popup(w, "popLiveButton", canvas, {640, 380}, "NO LIVES LEFT");
    Action(
        w, m, "GetLifeButton", Box(popLiveButton), Anchor::Center(), {0, 10}, {420, 90}, "EXTRA LIVES (AD)",
        pal::Accent, [&hud] { hud.ExtraLifeBTN(); }, "UIGamePlay.ExtraLifeBTN", 30);
    Action(
        w, m, "CloseButton", Box(popLiveButton), Anchor::At(0.5f, 0), {0, 70}, {220, 64}, "CLOSE",
        pal::Button, [&hud] { hud.HintPopupGetLive(); }, "UIGamePlay.HintPopupGetLive");
    hud.popLiveButton = &popLiveButton;

    // ---- rating, car notice, mode unlock, old car
    auto& rate = Popup(w, "popRate", canvas, {700, 420}, "ENJOYING THE GAME?");
    auto& rbox = Box(rate);
    hud.popRate = &rate;
    hud.textRate =
        &ui::Label(w, "textRate", rbox, Anchor::At(0.5f, 1), {0, -110}, {640, 50}, "Rate us five stars!", 28)
             .gameObject();
    hud.textEpRate = &ui::Label(w, "textEpRate", rbox, Anchor::At(0.5f, 1), {0, -110}, {640, 50},
                                "Rate us to unlock the next level!", 28)
                          .gameObject();
    auto& rateRow = ui::Rect(w, "Rate", rbox, Anchor::Center(), {0, -20}, {600, 110});
    hud.Rate = &rateRow;
    hud.starOn = ht::Sprite::Solid("StarOn", 8, 8, 255, 210, 40);
    hud.starOff = ht::Sprite::Solid("StarOff", 8, 8, 90, 96, 110);
    for (int i = 1; i <= 5; ++i) {
        auto& star = Action(
            w, m, fmt::format("Star {}", i), rateRow, Anchor::Center(), {(i - 3) * 110.f, 0}, {96, 96},
            "\xe2\x98\x85", {1, 1, 1, 1}, [&hud, i] { hud.Rate_Star(i); },
            fmt::format("UIGamePlay.Rate_Star {}", i), 48);
        auto* img = star.gameObject().GetComponent<ht::Image>();
        img->sprite = hud.starOff;
        hud._Star.push_back(img);
    }
    hud.Rate_success = &ui::Label(w, "Rate_success", rbox, Anchor::Center(), {0, -20}, {600, 80},
                                  "THANK YOU!", 44, pal::Gold)
                            .gameObject();
    Action(
        w, m, "RateClose", rbox, Anchor::At(0.5f, 0), {0, 60}, {220, 64}, "CLOSE", pal::Button,
        [&hud] { hud.HintPopRate(); }, "UIGamePlay.HintPopRate");

    auto& noti = Popup(w, "popNotiUnlockCar", canvas, {680, 380}, "A BETTER CAR IS NEEDED");
    ui::Label(w, "Message", Box(noti), Anchor::Center(), {0, 30}, {620, 100},
              "The next levels need a stronger car.\nGet one in the garage!", 28);
    Action(
        w, m, "GoGarage", Box(noti), Anchor::At(0.5f, 0), {0, 70}, {300, 70}, "TO THE GARAGE",
        pal::ButtonGreen, [&hud] { hud.HintPopNotiUnlockCar(); }, "UIGamePlay.HintPopNotiUnlockCar");
    hud.popNotiUnlockCar = &noti;

    auto& modeDlg = Popup(w, "modeDialogue", canvas, {700, 300}, "");
    m.textUnlockMode = &ui::Label(w, "textUnlockMode", Box(modeDlg), Anchor::Center(), {0, 40}, {640, 80}, "",
                                  38, pal::Gold);
    Action(
        w, m, "ModeOk", Box(modeDlg), Anchor::At(0.5f, 0), {0, 60}, {200, 64}, "GREAT!", pal::ButtonGreen,
        [&modeDlg] { modeDlg.SetActive(false); }, "DeactivatePanel modeDialogue");
    m.modeDialogue = &modeDlg;

    auto& oldCar = Popup(w, "oldCarShowDialogue", canvas, {760, 320}, "");
    m.oldcarText = &ui::Label(w, "oldcarText", Box(oldCar), Anchor::Center(), {0, 40}, {700, 120}, "", 30,
                              pal::TextLight);
    Action(
        w, m, "OldCarOk", Box(oldCar), Anchor::At(0.5f, 0), {0, 60}, {200, 64}, "OK", pal::Button,
        [&oldCar] { oldCar.SetActive(false); }, "DeactivatePanel oldCarShowDialogue");
    m.oldCarShowDialogue = &oldCar;

    // ---- tutorial
    auto& tuto = ui::Fill(w, "tutoObjects", canvas);
    tuto.SetActive(false);
    auto& tutoPanel = ui::Popup(w, "TutorialPanel", tuto, {760, 420}, "HOW TO DRIVE");
    auto& tutorial = tuto.AddComponent<TutorialHandler>();
    tutorial.panel = &tutoPanel;
    auto& tbox2 = Box(tutoPanel);
    tutorial.textField = &ui::Label(w, "textField", tbox2, Anchor::Center(), {0, 40}, {700, 140}, "", 30);
    auto& words = tuto.AddComponent<TutorialDeviceTexts>();
    words.tutorial = &tutorial;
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
    words.pictures = {
        {"GAS  /  BRAKE", "UP  /  DOWN", "RT  /  LT"},
        {"<   STEER   >", "<-   STEER   ->", "STICK  /  D-PAD"},
        {"COIN = CHECKPOINT", "", ""},
        {"FINISH", "", ""},
    };
    for (const auto& page : words.pages)
        tutorial.textToShow.push_back(page.pointer);
    for (int i = 0; i < 4; ++i) {
        auto& pic = ui::Label(w, fmt::format("Page {}", i), tbox2, Anchor::At(0.5f, 1), {0, -110}, {600, 60},
                              words.pictures[static_cast<std::size_t>(i)].pointer, 34, pal::Gold);
        pic.gameObject().SetActive(false);
        tutorial.objectsToShow.push_back(&pic.gameObject());
    }
    Action(
        w, m, "TutorialNext", tbox2, Anchor::At(0.5f, 0), {0, 60}, {220, 64}, "NEXT", pal::ButtonGreen,
        [&tutorial] { tutorial.next(); }, "TutorialHandler.next");
    m.tutoObjects = &tuto;

    auto& own = Popup(w, "ownAd", canvas, {600, 300}, "TRY THE DERBY!");
    Action(
        w, m, "ownAdClose", Box(own), Anchor::At(0.5f, 0), {0, 60}, {200, 64}, "CLOSE", pal::Button,
        [&m] { m.ownadCloseClick(); }, "IngameManager.ownadCloseClick");
    m.ownAd = &own;

    auto& loading = ui::Popup(w, "loadingScreen", canvas, {520, 160}, "LOADING...");
    m.loadingScreen = &loading;

    w.CreateObject("Shortcuts").AddComponent<StuntShortcuts>();
}

}  // namespace game
