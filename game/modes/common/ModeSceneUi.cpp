/*
 * Builds a level scene's HUD in code: the top bar, touch controls, pause and result panels, lives
 * and rating popups. ModeUi makes the buttons and popups, the Build functions place them under a
 * canvas, and the mode supplies behaviour as hook functions. What must change during play is
 * handed on as pointers, in the returned structs or in UIGamePlay and SoundControlSettings. Object
 * names are part of the contract, because LevelShortcuts finds panels and buttons by name.
 * BuildHudCanvas comes first, since it creates the UIGamePlay that several other builders fill.
 */
#include "game/modes/common/ModeSceneUi.h"
#include "game/modes/common/LevelShortcuts.h"

#include "engine/ui/SafeArea.h"
#include "game/core/Contrast.h"
#include "game/ghosts/GhostRun.h"
#include "game/hud/Popups.h"
#include "game/hud/ResultScreens.h"
#include "game/hud/TouchControls.h"
#include "game/hud/UIGamePlay.h"

#include <fmt/format.h>

namespace game {

using ui::Anchor;
namespace pal = ui::palette;

// Gives the source its clip and volume but does not start it; playing is up to whoever keeps the
// returned reference.
ht::AudioSource& SceneSound(ht::World& w, const std::string& name, const std::string& clip, float volume) {
    auto& src = w.CreateObject(name).AddComponent<ht::AudioSource>();
    src.clip = w.resources().LoadClip(clip);
    src.volume = volume;
    return src;
}

// UIGamePlay sits on the canvas itself, while the SafeArea component goes on a full-size child.
// Content that must respect the safe area has to be parented to `safeArea`, not to `canvas`.
HudCanvas BuildHudCanvas(ht::World& w) {
    HudCanvas out;
    out.canvas = &ui::Canvas(w, "HUD");
    out.hud = &out.canvas->AddComponent<UIGamePlay>();
    out.safeArea = &ui::Fill(w, "SafeArea", *out.canvas);
    out.safeArea->AddComponent<ht::SafeArea>();
    return out;
}

// The click sound is a listener of its own, registered ahead of `fn`, and is left out when no
// clickSound is set. `bound` is just text stored on the button; it calls nothing here, so it has
// to be kept in step with what `fn` does by hand.
ht::Button& ModeUi::Action(const std::string& name, ht::GameObject& parent, Anchor a, ht::Vec2 pos,
                           ht::Vec2 size, const std::string& caption, ht::Color color,
                           std::function<void()> fn, std::string bound, int fontSize) const {
    auto& b = ui::Button(w, name, parent, a, pos, size, caption, color, fontSize);
    if (clickSound) b.AddListener(clickSound);
    b.AddListener(std::move(fn));
    b.boundOperation = std::move(bound);
    return b;
}

// The popup is returned hidden, so a caller shows it with SetActive(true). The animation component
// sits on the popup but works on its "Box" child, which ui::Popup has to have created: the result
// of Find is used without a null check.
ht::GameObject& ModeUi::Popup(const std::string& name, ht::GameObject& parent, ht::Vec2 size,
                              const std::string& title) const {
    auto& p = ui::Popup(w, name, parent, size, title);
    auto& anim = p.AddComponent<AnimationPopup>();
    anim.content = &p.transform().Find("Box")->gameObject();
    p.SetActive(false);
    return p;
}

// Works on popups made by ui::Popup, which carry a child named "Box". Panel content goes in there,
// so it belongs to the animated part and not to the popup's root.
ht::GameObject& ModeUi::Box(ht::GameObject& popup) {
    return popup.transform().Find("Box")->gameObject();
}

namespace {

// Builds pedals, arrow buttons and a steering wheel together and gives TouchControls a pointer to
// each. The arrows and the wheel share the bottom left corner, around x 190 and x 170, so their
// groups would overlap if shown at once; buttonsGroup and wheelGroup let them be switched as
// units.
ht::GameObject& BuildDrivingControls(ht::World& w, ht::GameObject& canvas) {
    auto& controls = ui::Rect(w, "DrivingControls", canvas, Anchor::Fill(), {0, 0}, {0, 0});
    auto& tc = controls.AddComponent<TouchControls>();
    // Anchored to the bottom right corner, so a more negative x lies further left. The two pedals'
    // centres are 150 apart and each is 130 wide, which leaves a gap of 20. `action` names the
    // input that holding the pedal feeds.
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
    // Centres at -85 and 85 are 170 apart and an arrow is 150 wide, so 20 units stay free between
    // them and a thumb does not cover both.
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
    return controls;
}

}  // namespace

// Fills two receivers at once: the HudBar returned to the mode gets the clock, the pause button
// and the items to hide, while `hud` gets the lives and coin texts and the points of the coin's
// flight. Both hold plain pointers to objects under `canvas`, so they are valid as long as that
// canvas is.
HudBar BuildHudBar(const ModeUi& u, ht::GameObject& canvas, UIGamePlay& hud, const HudHooks& hooks) {
    ht::World& w = u.w;
    HudBar bar;
    // The anchors stretch the bar over the full width, so a width of 0 means no inset. At 90 high,
    // an offset of -45 puts its top edge on the canvas's top edge.
    auto& topBar = ui::Rect(w, "TopBar", canvas, {{0, 1}, {1, 1}}, {0, -45}, {0, 90});
    bar.topBar = &topBar;
    auto& clockBg =
        ui::Image(w, "ClockBack", topBar, Anchor::At(0.5f, 0.5f), {0, 0}, {240, 70}, pal::HudPanel, 20);
    // Inset from the panel's rounded ends: a long word ("UNLIMITED") is drawn smaller to fit inside them.
    bar.TimeShow = &ui::Label(w, "TimeShow", clockBg.gameObject(), Anchor::Fill(), {0, 0}, {-28, 0}, "--:--",
                              40, pal::TextLight);
    bar.TimeShow->bold = true;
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

    // The listener does nothing, so the mode has to add the pausing itself through `bar.pause`.
    // The name must stay "PauseButton", as LevelShortcuts presses it by that name; the same goes
    // for "CameraButton" and "ResetButton" below.
    bar.pause = &u.Action(
        "PauseButton", topBar, Anchor::At(1, 0.5f), {-60, 0}, {80, 70}, "II", pal::Button, [] {},
        u.Op("PauseButton PausePanel"), 34);
    auto& camBtn = u.Action("CameraButton", topBar, Anchor::At(1, 0.5f), {-160, 0}, {100, 70}, "CAM",
                            pal::Button, hooks.camera, u.Op("camAngleChange"), 26);
    auto& resetBtn = u.Action("ResetButton", topBar, Anchor::At(1, 0.5f), {-280, 0}, {120, 70}, "RESET",
                              pal::Button, hooks.reset, u.Op("ResetCar"), 26);
    // The objects to hide and show together, in the form ShowDrivingControls takes. The driving
    // controls join once they are built; a new bar button left out of this list would stay visible
    // when the others go.
    bar.items = {&bar.pause->gameObject(), &camBtn.gameObject(), &resetBtn.gameObject()};
    bar.controls = &BuildDrivingControls(w, canvas);
    bar.items.push_back(bar.controls);

    // The coin that flies on a pickup.
    hud.posStartAnimCoin = &ui::Rect(w, "posStartAnimCoin", canvas, Anchor::Center(), {0, -40}, {10, 10});
    // The flight's middle point lies up and to the left of its start at (0, -40), on the way to
    // the coin icon that was set as the end point above.
    hud.posMidAnimCoin = &ui::Rect(w, "posMidAnimCoin", canvas, Anchor::Center(), {-200, 160}, {10, 10});
    auto& coinAnim = ui::Image(w, "coinAnimUI", canvas, Anchor::Center(), {0, 0}, {46, 46}, pal::Gold, 23);
    coinAnim.gameObject().SetActive(false);
    hud.coinAnimUI = &coinAnim.gameObject();
    return bar;
}

// Builds the pause popup and also stores the steering images and sound captions in `settings`,
// which therefore must be the settings object used for this scene. The panel comes back hidden.
ht::GameObject& BuildPausePanel(const ModeUi& u, ht::GameObject& canvas, SoundControlSettings& settings,
                                const PauseHooks& hooks) {
    ht::World& w = u.w;
    auto& pause = u.Popup("PausePanel", canvas, {640, 520}, "PAUSED");
    auto& pbox = ModeUi::Box(pause);
    // The resume hook is copied into the listener, as `hooks` may be gone by the time the button
    // is pressed. The panel is captured by reference and passed back, so the hook knows what to
    // hide without the mode storing it first.
    u.Action(
        "ResumeButton", pbox, Anchor::At(0.5f, 1), {0, -140}, {360, 76}, "RESUME", pal::ButtonGreen,
        [resume = hooks.resume, &pause] { resume(&pause); }, u.Op("ResumeButton PausePanel"), 32);
    u.Action("RestartButton", pbox, Anchor::At(0.5f, 1), {-95, -235}, {170, 70}, "RETRY", pal::Button,
             hooks.restart, u.Op("RestartLevel"));
    u.Action("MenuButton", pbox, Anchor::At(0.5f, 1), {95, -235}, {170, 70}, "MENU", pal::Button, hooks.menu,
             u.Op("modeSelectionClick"));
    ui::Label(w, "ControlsTitle", pbox, Anchor::At(0.5f, 0), {0, 190}, {560, 40}, "STEERING", 24,
              pal::TextMuted);
    // Makes one steering choice and returns its image, which `settings` keeps so that the chosen
    // scheme can be marked. The buttons are 160 wide at x -180, 0 and 180, leaving 20 between
    // neighbours.
    auto scheme = [&](const std::string& name, float x, const std::string& caption,
                      const std::function<void()>& fn, const char* op) {
        auto& b = u.Action(name, pbox, Anchor::At(0.5f, 0), {x, 135}, {160, 64}, caption, {1, 1, 1, 1}, fn,
                           u.Op(op), 22);
        auto* img = b.gameObject().GetComponent<ht::Image>();
        img->color = {255, 255, 255, 0.3f};
        // Dark on the selected (white) button, light on the others.
        if (auto* t = b.transform().Find("Text")) {
            auto& readable = t->gameObject().AddComponent<ReadableText>();
            readable.background = img;
            // The button is see-through, so its contrast depends on what lies beneath. The layers
            // are combined from the bottom up: the dimming over a scene taken as plain white, then
            // the panel over that.
            readable.below = Over(pal::Panel, Over(pal::Dim, ht::Color::White()));
        }
        return img;
    };
    settings.ButtonsControlIMG =
        scheme("ButtonsControlIMG", -180, "BUTTONS", hooks.buttons, "SetButtonControls");
    settings.SteeringControlsIMG =
        scheme("SteeringControlsIMG", 0, "WHEEL", hooks.wheel, "SetSteeringControls");
    settings.TiltControlsIMG = scheme("TiltControlsIMG", 180, "TILT", hooks.tilt, "SettiltControls");
    auto& soundBtn = u.Action("SoundButton", pbox, Anchor::At(0.5f, 0), {-130, 55}, {240, 64}, "", pal::Panel,
                              hooks.sound, u.Op("ControlSound"));
    // Caption and listener are left empty, and the button is handed straight to WireGhostToggle.
    WireGhostToggle(w, u.Action(
                           "GhostButton", pbox, Anchor::At(0.5f, 0), {130, 55}, {240, 64}, "", pal::Panel,
                           [] {}, "GhostRun.ToggleSetting", 26));
    // Both captions are built active and fill the same button, so one of them has to be hidden
    // through these pointers for the text to be readable.
    settings.ImgSoundOn = &ui::Label(w, "ImgSoundOn", soundBtn.gameObject(), Anchor::Fill(), {0, 0}, {0, 0},
                                     "SOUND: ON", 26, pal::TextGood)
                               .gameObject();
    settings.ImgSoundOff = &ui::Label(w, "ImgSoundOff", soundBtn.gameObject(), Anchor::Fill(), {0, 0}, {0, 0},
                                      "SOUND: OFF", 26, pal::TextWarn)
                                .gameObject();
    return pause;
}

// Lays out the win screen as two button rows. buttonBot1 holds the offer (tripled or plain) and
// starts visible; buttonBot2 holds next, retry and menu and starts hidden. They are returned to
// serve as `before` and `after` for LevelReward, which swaps them on payment.
CompletePanel BuildCompletePanel(const ModeUi& u, ht::GameObject& canvas, UIGamePlay& hud,
                                 const std::string& title, ht::Vec2 size, const CompleteHooks& hooks) {
    ht::World& w = u.w;
    CompletePanel out;
    auto& complete = u.Popup("MissionCompletePanel", canvas, size, title);
    auto& cbox = ModeUi::Box(complete);
    out.panel = &complete;
    out.box = &cbox;
    ui::Label(w, "BalanceLabel", cbox, Anchor::At(0.5f, 1), {-150, -120}, {260, 40}, "COINS", 24,
              pal::TextMuted);
    out.TotalPoints =
        &ui::Label(w, "TotalPoints", cbox, Anchor::At(0.5f, 1), {-150, -165}, {260, 50}, "0", 40, pal::Gold);
    // CountUpTo looks for this component on the text; without it the balance would jump to its new
    // value at once.
    out.TotalPoints->gameObject().AddComponent<EffectUpScore>();
    hud.TotalCoins = out.TotalPoints;
    ui::Label(w, "RewardLabel", cbox, Anchor::At(0.5f, 1), {150, -120}, {260, 40}, "REWARD", 24,
              pal::TextMuted);
    out.currentPoints = &ui::Label(w, "currentPoints", cbox, Anchor::At(0.5f, 1), {150, -165}, {260, 50}, "0",
                                   40, pal::TextLight);
    auto& bot1 = ui::Rect(w, "buttonBot1", cbox, Anchor::At(0.5f, 0), {0, 150}, {700, 200});
    auto& x3 = u.Action("WatchAdsX2Reward", bot1, Anchor::Center(), {0, 40}, {460, 90}, "", pal::Accent,
                        hooks.tripled, u.Op("WatchAdsX2Reward"), 30);
    // The inset of 80 and the shift of 40 make the label 380 wide in a 460 wide button, keeping it
    // off the left 80 units, where the tag sits.
    out.txtPointsX3 = &ui::Label(w, "txtPointsX3", x3.gameObject(), Anchor::Fill(), {40, 0}, {-80, 0}, "0",
                                 34, pal::TextLight);
    ui::Label(w, "AdTag", x3.gameObject(), Anchor::At(0, 0.5f), {70, 0}, {120, 50}, "x3 AD", 24,
              pal::TextLight);
    auto& collect = u.Action("CollectReward", bot1, Anchor::Center(), {0, -60}, {300, 64}, "COLLECT",
                             pal::Button, hooks.collect, u.Op("CollectReward"), 26);
    // The countdown belongs to the popup's root, while the things it drives are inside the tripled
    // button. LevelReward::CollectTripled ends it through MissionComplete::instance.
    auto& countdown = complete.AddComponent<MissionComplete>();
    countdown.imageTime =
        &ui::Image(w, "imageTime", x3.gameObject(), Anchor::At(1, 1), {0, 0}, {64, 64}, pal::ButtonRed, 32)
             .gameObject();
    // Parented to the badge made just above, so imageTime must be assigned first.
    countdown.txtCountDown =
        &ui::Label(w, "txtCountDown", *countdown.imageTime, Anchor::Fill(), {0, 0}, {0, 0}, "5", 32);
    countdown.imageHand = &ui::Label(w, "imageHand", x3.gameObject(), Anchor::At(0.5f, 0), {0, -40}, {80, 60},
                                     "^", 44, pal::Gold)
                               .gameObject();
    // COLLECT starts hidden and is handed to the countdown as its btnCancel, so the tripled offer
    // stands alone when the panel opens.
    countdown.btnCancel = &collect.gameObject();
    collect.gameObject().SetActive(false);
    out.buttonBot1 = &bot1;
    auto& bot2 = ui::Rect(w, "buttonBot2", cbox, Anchor::At(0.5f, 0), {0, 110}, {700, 120});
    bot2.SetActive(false);
    out.buttonBot2 = &bot2;
    out.NextBTN = &u.Action("NextBTN", bot2, Anchor::Center(), {0, 40}, {320, 80}, "NEXT LEVEL",
                            pal::ButtonGreen, hooks.next, u.Op("NextLevel"), 30)
                       .gameObject();
    u.Action("RetryButton", bot2, Anchor::Center(), {-120, -55}, {200, 64}, "RETRY", pal::Button, hooks.retry,
             u.Op("RestartLevel"));
    u.Action("HomeButton", bot2, Anchor::Center(), {120, -55}, {200, 64}, "MENU", pal::Button, hooks.menu,
             u.Op("modeSelectionClick"));
    // The reward flight's coins and start points.
    hud.posStartEffCoin.push_back(
        &ui::Rect(w, "posStartEffCoin0", cbox, Anchor::At(0.5f, 0), {0, 90}, {10, 10}));
    hud.posStartEffCoin.push_back(
        &ui::Rect(w, "posStartEffCoin1", cbox, Anchor::At(0.5f, 0), {0, 190}, {10, 10}));
    // The coins are children of the canvas and not of the panel, so hiding the panel does not hide
    // coins still in flight. They are appended to `hud`, so building this panel twice for one hud
    // would leave twenty.
    for (int i = 0; i < 10; ++i) {
        auto& c = ui::Image(w, fmt::format("EffCoin {}", i), canvas, Anchor::Center(), {0, 0}, {40, 40},
                            pal::Gold, 20);
        c.gameObject().AddComponent<EffectCoin>();
        c.gameObject().SetActive(false);
        hud.effcoin.push_back(&c.gameObject());
    }
    return out;
}

// The hooks come in directly because there are just two of them. The buttons are 210 wide with
// centres 240 apart, so 30 units stay free between them.
ht::GameObject& BuildFailPanel(const ModeUi& u, ht::GameObject& canvas, ht::Vec2 size,
                               const std::function<void()>& retry, const std::function<void()>& menu) {
    auto& fail = u.Popup("MissionFailPanel", canvas, size, "LEVEL FAILED");
    u.Action("FailRetry", ModeUi::Box(fail), Anchor::At(0.5f, 0), {-120, 90}, {210, 74}, "RETRY",
             pal::ButtonGreen, retry, u.Op("RestartLevel"));
    u.Action("FailMenu", ModeUi::Box(fail), Anchor::At(0.5f, 0), {120, 90}, {210, 74}, "MENU", pal::Button,
             menu, u.Op("modeSelectionClick"));
    return fail;
}

namespace {
// A popup's pause-proof countdown in its top right corner.
TimeFinished& Countdown(ht::World& w, ht::GameObject& popup) {
    // The component goes on the popup's root, and its badge and number inside the box. btnCancel
    // is left unset, because the give-up button differs from popup to popup; the caller fills it
    // in.
    auto& tf = popup.AddComponent<TimeFinished>();
    auto& box = ModeUi::Box(popup);
    tf.imageTime = &ui::Image(w, "imageTime", box, Anchor::At(1, 1), {-50, -50}, {70, 70}, pal::ButtonRed, 35)
                        .gameObject();
    tf.txtCountDown = &ui::Label(w, "txtCountDown", *tf.imageTime, Anchor::Fill(), {0, 0}, {0, 0}, "5", 34);
    return tf;
}
}  // namespace

// The caption and operation of the extra-time button come from the hooks, so a mode can offer its
// own kind of extra. Giving up is both an ordinary button and the countdown's btnCancel.
ht::GameObject& BuildTimeUpPanel(const ModeUi& u, ht::GameObject& canvas, const TimeUpHooks& hooks) {
    auto& timeUp = u.Popup("timeFinishedPanel", canvas, {640, 420}, "TIME UP!");
    auto& tbox = ModeUi::Box(timeUp);
    u.Action("ExtraTimeButton", tbox, Anchor::Center(), {0, 10}, {420, 90}, hooks.extraCaption, pal::Accent,
             hooks.extra, u.Op(hooks.extraOp), 30);
    auto& tf = Countdown(u.w, timeUp);
    tf.btnCancel = &u.Action("GiveUpButton", tbox, Anchor::At(0.5f, 0), {0, 70}, {240, 64}, "GIVE UP",
                             pal::ButtonRed, hooks.giveUp, u.Op(hooks.giveUpOp), 26)
                        .gameObject();
    return timeUp;
}

// Builds two popups that both offer extra lives: popLives has a countdown and a give-up button
// that fails the level, popLiveButton has no countdown and can just be closed. The listeners hold
// `hud` by reference, so it must live as long as these buttons; on the same canvas it does.
void BuildLivesPopups(const ModeUi& u, ht::GameObject& canvas, UIGamePlay& hud) {
    auto& popLives = u.Popup("popLives", canvas, {640, 420}, "OUT OF LIVES");
    auto& lbox = ModeUi::Box(popLives);
    u.Action(
        "ExtraLifeButton", lbox, Anchor::Center(), {0, 10}, {420, 90}, "EXTRA LIVES (AD)", pal::Accent,
        [&hud] { hud.ExtraLifeBTN(); }, "UIGamePlay.ExtraLifeBTN", 30);
    auto& lf = Countdown(u.w, popLives);
    lf.btnCancel = &u.Action(
                         "GiveUpButton", lbox, Anchor::At(0.5f, 0), {0, 70}, {240, 64}, "GIVE UP",
                         pal::ButtonRed, [&hud] { hud.LevelFail(); }, "UIGamePlay.LevelFail", 26)
                        .gameObject();
    hud.popLives = &popLives;

    auto& popLiveButton = u.Popup("popLiveButton", canvas, {640, 380}, "NO LIVES LEFT");
    u.Action(
        "GetLifeButton", ModeUi::Box(popLiveButton), Anchor::Center(), {0, 10}, {420, 90}, "EXTRA LIVES (AD)",
        pal::Accent, [&hud] { hud.ExtraLifeBTN(); }, "UIGamePlay.ExtraLifeBTN", 30);
    u.Action(
        "CloseButton", ModeUi::Box(popLiveButton), Anchor::At(0.5f, 0), {0, 70}, {220, 64}, "CLOSE",
        pal::Button, [&hud] { hud.HintPopupGetLive(); }, "UIGamePlay.HintPopupGetLive");
    hud.popLiveButton = &popLiveButton;
}

// Two pairs of objects share a place: textRate with textEpRate, and the star row with
// Rate_success. All four are built active, so UIGamePlay needs its pointers to them to show one of
// each pair at a time.
void BuildRatePopup(const ModeUi& u, ht::GameObject& canvas, UIGamePlay& hud) {
    ht::World& w = u.w;
    auto& rate = u.Popup("popRate", canvas, {700, 420}, "ENJOYING THE GAME?");
    auto& rbox = ModeUi::Box(rate);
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
        // Stars 1 to 5 land at x -220, -110, 0, 110 and 220; at 96 wide they leave gaps of 14. `i`
        // is captured by value, so each button reports its own number, counted from 1.
        auto& star = u.Action(
            fmt::format("Star {}", i), rateRow, Anchor::Center(), {(i - 3) * 110.f, 0}, {96, 96},
            "\xe2\x98\x85", {1, 1, 1, 1}, [&hud, i] { hud.Rate_Star(i); },
            fmt::format("UIGamePlay.Rate_Star {}", i), 48);
        auto* img = star.gameObject().GetComponent<ht::Image>();
        img->sprite = hud.starOff;
        // Appended in order, so star number i is found at index i - 1.
        hud._Star.push_back(img);
    }
    hud.Rate_success = &ui::Label(w, "Rate_success", rbox, Anchor::Center(), {0, -20}, {600, 80},
                                  "THANK YOU!", 44, pal::Gold)
                            .gameObject();
    u.Action(
        "RateClose", rbox, Anchor::At(0.5f, 0), {0, 60}, {220, 64}, "CLOSE", pal::Button,
        [&hud] { hud.HintPopRate(); }, "UIGamePlay.HintPopRate");
}

// Uses ui::Popup directly, so this panel gets no AnimationPopup and is not hidden here, unlike
// those made through ModeUi.
ht::GameObject& BuildLoadingAndShortcuts(const ModeUi& u, ht::GameObject& canvas) {
    auto& loading = ui::Popup(u.w, "loadingScreen", canvas, {520, 160}, "LOADING...");
    // Esc presses RESUME while the pause panel is shown and the pause button otherwise. `submit`
    // stays empty, so Enter does nothing beyond skipping the intro unless a mode adds panels to
    // it.
    u.w.CreateObject("Shortcuts").AddComponent<LevelShortcuts>().closeFirst = {
        {"PausePanel", "ResumeButton"}};
    return loading;
}

}  // namespace game
