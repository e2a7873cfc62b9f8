// Scene 1, "MainMenu": the car on its stand behind the menu, the top bar with the coins, the main panel, the
// mode choice with its locks and trial play, the level grids, the garage, the settings, the popups and the
// loading panel.

#include "game/Scenes.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UiKit.h"
#include "game/effects/FireLoading.h"
#include "game/effects/Rotators.h"
#include "game/effects/Shining.h"
#include "game/hud/Popups.h"
#include "game/hud/ResultScreens.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuBuild.h"
#include "game/menu/MenuNavigator.h"
#include "game/menu/ModesLocksHandler.h"
#include "game/rewards/UIManager.h"

#include <fmt/format.h>

namespace game {

namespace menu {

namespace pal = ui::palette;
using ui::Anchor;

// Builds a button with two listeners, the click sound first and then the operation. Buttons made
// with ui::Button directly get neither the sound nor the operation text and must add both
// themselves. The listeners hold the manager by reference, so it has to outlive the button.
ht::Button& Action(ht::World& w, MainMenuManager& m, const std::string& name, ht::GameObject& parent,
                   ui::Anchor a, ht::Vec2 pos, ht::Vec2 size, const std::string& caption, ht::Color color,
                   std::function<void()> fn, std::string bound, int fontSize) {
    auto& b = ui::Button(w, name, parent, a, pos, size, caption, color, fontSize);
    b.AddListener([&m] { m.playButtonSound(); });
    b.AddListener(std::move(fn));
    // This is only text stored on the button; the listener above does the work. The two are kept
    // in step by hand: a lambda that passes 1 to WatchAdsGet200Coin needs the same 1 at the end of
    // its string.
    b.boundOperation = std::move(bound);
    return b;
}

// Wraps ui::Popup: the open animation is attached to the popup's root but pointed at the inner
// box, so the box is its content and not the whole popup. The popup is returned already hidden,
// and callers go on filling its box while it is inactive.
ht::GameObject& Popup(ht::World& w, const std::string& name, ht::GameObject& parent, ht::Vec2 size,
                      const std::string& title) {
    auto& p = ui::Popup(w, name, parent, size, title);
    auto& anim = p.AddComponent<AnimationPopup>();
    anim.content = &Box(p);
    p.SetActive(false);
    return p;
}

// The popup must have a child named "Box", because the result of Find is dereferenced unchecked.
// Use it on objects made by Popup; a plain panel without that child has nothing to return.
ht::GameObject& Box(ht::GameObject& popup) {
    return popup.transform().Find("Box")->gameObject();
}

namespace {

// Gives each sound an object and source of its own, so different sounds do not share one source's
// clip. Nothing is played here; the caller stores the pointer where the playing code looks for it.
ht::AudioSource& Sound(ht::World& w, const std::string& name, const std::string& clip) {
    auto& src = w.CreateObject(name).AddComponent<ht::AudioSource>();
    src.clip = w.resources().LoadClip(clip);
    return src;
}

// Fills in both the manager's upperPanel and the hub's coin label, so it needs both components to
// exist already.
void BuildTopBar(ht::World& w, ht::GameObject& canvas, MainMenuManager& m, UIManager& hub) {
    // The anchors stretch the bar over the full canvas width, so its own width is 0. With a height
    // of 90, the offset of -45 puts its centre half a height below the top edge and the bar ends
    // flush with it.
    auto& bar = ui::Rect(w, "upperPanel", canvas, {{0, 1}, {1, 1}}, {0, -45}, {0, 90});
    m.upperPanel = &bar;
    auto& coins = ui::Image(w, "CoinsBack", bar, Anchor::At(1, 0.5f), {-150, 0}, {240, 64}, pal::Panel, 20);
    ui::Image(w, "CoinIcon", coins.gameObject(), Anchor::At(0, 0.5f), {36, 0}, {40, 40}, pal::Gold, 20);
    hub.TotalCoins = &ui::Label(w, "TotalCoins", coins.gameObject(), Anchor::At(1, 0.5f), {-80, 0}, {140, 60},
                                "0", 36, pal::Gold);
    // The effect sits on the same object as the coin text, so code holding hub.TotalCoins can
    // reach it through that label's object.
    hub.TotalCoins->gameObject().AddComponent<EffectUpScore>();
    Action(
        w, m, "FreeCoinsBTN", bar, Anchor::At(1, 0.5f), {-410, 0}, {250, 64}, "\xE2\x96\xB6 +1000",
        pal::Accent, [&m] { m.WatchAdsGet200Coin(1); }, "MainMenuManager.WatchAdsGet200Coin 1", 28);
}

// The panel is left active, unlike the mode choice, the popups and the loading cover, which are
// switched off as they are built. That makes it the screen showing when the scene opens.
void BuildMainPanel(ht::World& w, ht::GameObject& canvas, MainMenuManager& m) {
    auto& panel = ui::Rect(w, "MainMenuPanel", canvas, Anchor::Fill(), {0, 0}, {0, 0});
    m.MainMenuPanel = &panel;
    // A strip along the left edge at full height: 460 wide with its centre at 230, so it runs from
    // 0 to 460 and leaves the rest of the view to the car.
    auto& side =
        ui::Image(w, "Side", panel, {{0, 0}, {0, 1}}, {230, 0}, {460, 0}, {0.03f, 0.05f, 0.1f, 0.72f})
            .gameObject();
    ui::Label(w, "Title", side, Anchor::At(0.5f, 1), {0, -150}, {420, 90}, "HIGHTRACK", 64, pal::Gold).bold =
        true;
    ui::Label(w, "Subtitle", side, Anchor::At(0.5f, 1), {0, -205}, {420, 40}, "stunts in the sky", 26,
              pal::TextMuted);
    // modeSelection is still null while this button is built, since BuildModeSelection runs later.
    // The lambda captures the manager and reads the field at the click, when it is set; copying
    // the pointer here would keep the null.
    Action(
        w, m, "PlayMenuBTN", side, Anchor::At(0.5f, 1), {0, -300}, {340, 86}, "PLAY", pal::ButtonGreen,
        [&m] {
            m.DeactivatePanel(m.MainMenuPanel);
            m.ActivatePanel(m.modeSelection);
        },
        "ActivatePanel modeSelection", 38);
    // Swaps the main panel for the garage, then turns the camera script on and refreshes the car
    // list, in that order, so the list is set up with its panel already active.
    Action(
        w, m, "GarageBTN", side, Anchor::At(0.5f, 1), {0, -405}, {340, 76}, "GARAGE", pal::Button,
        [&m] {
            m.DeactivatePanel(m.MainMenuPanel);
            m.ActivatePanel(m.MainMenuCar);
            m.EnableCameraScript();
            m.SetupListCar();
        },
        "ActivatePanel MainMenuCar", 32);
    // This builder is not handed the hub, so the click looks it up through the static instance and
    // does nothing when there is none.
    Action(
        w, m, "SettingsBTN", side, Anchor::At(0.5f, 1), {-88, -500}, {164, 64}, "SETTINGS", pal::Panel,
        [] {
            if (UIManager::instance) UIManager::instance->ShowPopSetting();
        },
        "UIManager.ShowPopSetting", 24);
    Action(
        w, m, "ExitBTN", side, Anchor::At(0.5f, 1), {88, -500}, {164, 64}, "EXIT", pal::ButtonRed,
        [&m] { m.ShowPopExit(); }, "MainMenuManager.ShowPopExit", 24);
}

// Mode cards: stunts always open; the derby and racing behind their locks, with trial play.
void BuildModeSelection(ht::World& w, ht::GameObject& canvas, MainMenuManager& m, ModesLocksHandler& locks,
                        UIManager& hub) {
    auto& modes =
        ui::Image(w, "modeSelection", canvas, Anchor::Fill(), {0, 0}, {0, 0}, {0.03f, 0.05f, 0.1f, 0.7f})
            .gameObject();
    modes.SetActive(false);
    m.modeSelection = &modes;
    ui::Label(w, "Title", modes, Anchor::At(0.5f, 1), {0, -130}, {800, 70}, "CHOOSE A MODE", 50, pal::Gold)
        .bold = true;
    // Goes through the same Back operation as the Esc key and gamepad B, so leaving this screen
    // has one path to maintain.
    Action(
        w, m, "ModeBackBTN", modes, Anchor::At(0, 1), {100, -130}, {150, 64}, "< BACK", pal::Panel,
        [&m] { m.Back(); }, "MainMenuManager.Back");

    // The unlock offer, one body per mode.
    auto& pop = Popup(w, "PopUnlockMode", canvas, {680, 380}, "MODE LOCKED");
    m.PopUnlockMode = &pop;
    // Makes one message with its two buttons inside the shared popup box. Both bodies fill the
    // same area and both start active, so whoever opens the popup must show one and hide the other
    // first; the card listener below does that.
    auto offer = [&](const char* name, const std::string& text, std::function<void()> fn, const char* bound) {
        auto& body = ui::Rect(w, name, Box(pop), Anchor::Fill(), {0, 0}, {0, 0});
        ui::Label(w, "Message", body, Anchor::Center(), {0, 40}, {620, 100}, text, 28);
        Action(w, m, "WatchAdsBTN", body, Anchor::At(0.5f, 0), {-130, 70}, {300, 80},
               "\xE2\x96\xB6 UNLOCK NOW", pal::Accent, std::move(fn), bound, 28);
        Action(
            w, m, "CloseBTN", body, Anchor::At(0.5f, 0), {170, 70}, {180, 80}, "LATER", pal::Panel,
            [&m] { m.DeactivatePanel(m.PopUnlockMode); }, "DeactivatePanel PopUnlockMode");
        return &body;
    };
    // The level numbers in this text and the racing one are plain words that nothing here checks.
    // If the unlock levels change, these messages have to be changed as well.
    ht::GameObject* derbyOffer = offer(
        "UnlockDerby", "Finish stunt level 6 to open the derby,\nor open it now with a video.",
        [&m] { m.WatchAdsUnlockDerbyMode(); }, "MainMenuManager.WatchAdsUnlockDerbyMode");
    ht::GameObject* raceOffer = offer(
        "UnlockRacing", "Finish stunt level 10 to open racing,\nor open it now with a video.",
        [&m] { m.WatchAdsUnlockRacingMode(); }, "MainMenuManager.WatchAdsUnlockRacingMode");

    // What differs in looks between the cards; behaviour is chosen by the row's index in the loop
    // below.
    struct Card {
        const char* name;
        const char* title;
        const char* blurb;
        ht::Color color;
        float x;
    };
    // The order is fixed: index 0 is treated as stunts, 1 as the derby and 2 as racing, both in
    // the loop and in the lock lists. The x values stand 400 apart and a card is 340 wide, which
    // leaves a gap of 60 between neighbours.
    const Card cards[3] = {
        {"StuntModeBTN", "STUNTS", "Sky tracks against the clock", pal::Button, -400},
        {"DerbyModeBTN", "DERBY", "Last car running wins", {0.8f, 0.3f, 0.2f, 1}, 0},
        {"RaceModeBTN", "RACING", "Beat the field to the line", {0.1f, 0.6f, 0.55f, 1}, 400},
    };
    // Both lists are sized up front so they can be indexed by card. Slot 0 stays null in each
    // because stunts have neither lock nor trial button, so code walking these lists must allow
    // for a null entry.
    locks.modeLocks.assign(3, nullptr);
    locks.btnTrial.assign(3, nullptr);
    for (int i = 0; i < 3; ++i) {
        const Card& c = cards[i];
        // Made without Action because the operation depends on the card and is added further down;
        // the click sound therefore has to be attached by hand on the next line.
        auto& b = ui::Button(w, c.name, modes, Anchor::Center(), {c.x, 10}, {340, 300}, "", c.color);
        b.AddListener([&m] { m.playButtonSound(); });
        ui::Label(w, "Title", b.gameObject(), Anchor::At(0.5f, 1), {0, -60}, {320, 70}, c.title, 48).bold =
            true;
        ui::Label(w, "Blurb", b.gameObject(), Anchor::At(0.5f, 1), {0, -120}, {320, 40}, c.blurb, 22);
        // Stunts get their listener and leave the loop body here, which skips the lock, the offer
        // and the trial button.
        if (i == 0) {
            b.AddListener([&m] { m.MoveStuntMode(); });
            b.boundOperation = "MainMenuManager.MoveStuntMode";
            continue;
        }
        // Index 1 is the derby, 2 racing; the lock covers the card until the stage reaches the index.
        auto& lock = ui::Image(w, i == 1 ? "DerbyLock" : "RaceLock", b.gameObject(), Anchor::Fill(), {0, 0},
                               {0, 0}, {0.02f, 0.03f, 0.06f, 0.62f}, 90);
        // The lock image fills the whole card. Taking it out of pointer hits lets a click on a
        // locked card reach the button beneath, whose listener then shows the unlock offer.
        lock.raycastTarget = false;
        ui::Label(w, "Locked", lock.gameObject(), Anchor::Center(), {0, -30}, {300, 50}, "LOCKED", 34,
                  pal::Gold)
            .bold = true;
        locks.modeLocks[static_cast<std::size_t>(i)] = &lock.gameObject();
        ht::GameObject* offerBody = i == 1 ? derbyOffer : raceOffer;
        ht::GameObject* other = i == 1 ? raceOffer : derbyOffer;
        ht::GameObject* lockObj = &lock.gameObject();
        // The modes are numbered differently by each receiver. The derby is card 1, hub mode 1 and
        // trial mode 2; racing is card 2, hub mode 3 and trial mode 1. Passing the loop index
        // straight on would pick the wrong mode.
        int hubMode = i == 1 ? 1 : 3;
        // One listener serves both states of the card and decides at the click, so unlocking a
        // mode needs no rebinding. The loop's locals are captured by value because they are gone
        // when the click comes; the manager and hub are scene components and are captured by
        // reference.
        b.AddListener([&m, &hub, lockObj, offerBody, other, i, hubMode] {
            // Read at the click because BuildLevelGrids runs after this function; at build time
            // these panels are not set yet.
            ht::GameObject* grid = i == 1 ? m.DerbyLevelSelectionPanel : m.RaceLevelSelectionPanel;
            // The lock object's own active flag is what counts as locked here. Whoever hides the
            // lock thereby opens the card, with no second flag to update.
            if (lockObj->activeSelf()) {
                // The right body is chosen before the popup is shown, so the offer for the other
                // mode is not left from an earlier click. The animation is reset once the popup is
                // active.
                offerBody->SetActive(true);
                other->SetActive(false);
                m.ActivatePanel(m.PopUnlockMode);
                if (auto* anim = m.PopUnlockMode->GetComponent<AnimationPopup>()) anim->Reset();
                return;
            }
            // Reached only when the lock is hidden: the grid takes the place of the mode choice,
            // and then the hub is told the mode in its own numbering.
            m.DeactivatePanel(m.modeSelection);
            m.ActivatePanel(grid);
            hub.ChangeMode(hubMode);
        });
        // A descriptive label and not the name of a method, since the click does one of two things
        // depending on the lock.
        b.boundOperation = i == 1 ? "ModeCard Derby" : "ModeCard Racing";
        // Trial play of a locked mode (the derby's trial is level 4, racing's level 1).
        auto& trial = ui::Button(w, i == 1 ? "DerbyTrialBTN" : "RaceTrialBTN", modes, Anchor::Center(),
                                 {c.x, -190}, {260, 64}, "TRY IT FREE", pal::ButtonGreen, 26);
        trial.AddListener([&m] { m.playButtonSound(); });
        // ClickPlayTrial's own numbering: 2 for the derby, 1 for racing. The same value goes into
        // the operation text below, so the two cannot drift apart.
        int trialMode = i == 1 ? 2 : 1;
        trial.AddListener([&m, trialMode] { m.ClickPlayTrial(trialMode); });
        trial.boundOperation = fmt::format("MainMenuManager.ClickPlayTrial {}", trialMode);
        locks.btnTrial[static_cast<std::size_t>(i)] = &trial.gameObject();
    }
    // This one has no lock: it goes straight to the hub with mode 5, and neither the offer popup
    // nor a level grid is involved.
    Action(
        w, m, "OnlineDerbyBTN", modes, Anchor::At(0.5f, 0), {0, 70}, {360, 64}, "ONLINE DERBY", pal::Panel,
        [&hub] { hub.ChangeMode(5); }, "UIManager.ChangeMode 5", 26);
}

void BuildSettings(ht::World& w, ht::GameObject& canvas, MainMenuManager& m, UIManager& hub) {
    auto& pop = Popup(w, "popSetting", canvas, {640, 420}, "SETTINGS");
    hub.popSetting = &pop;
    auto& box = Box(pop);
    ui::Label(w, "ControlsTitle", box, Anchor::At(0.5f, 1), {0, -105}, {560, 40}, "STEERING", 24,
              pal::TextMuted);
    // Makes one steering choice and returns its background image, which the settings object keeps
    // so that it can tint the icons. The button starts white so that a tint shows unaltered.
    auto scheme = [&](const std::string& name, float x, const std::string& caption, std::function<void()> fn,
                      const char* op) {
        auto& b = Action(w, m, name, box, Anchor::At(0.5f, 1), {x, -160}, {170, 64}, caption, {1, 1, 1, 1},
                         std::move(fn), op, 22);
        // The caption is recoloured dark to be readable on the white button. A missing "Text"
        // child is tolerated, but one that exists must carry a Text component.
        if (auto* t = b.transform().Find("Text"))
            t->gameObject().GetComponent<ht::Text>()->color = {0.1f, 0.12f, 0.2f, 1};
        return b.gameObject().GetComponent<ht::Image>();
    };
    m.settings.ButtonsControlIMG = scheme(
        "ButtonsControlIMG", -190, "BUTTONS", [&m] { m.SetButtonControls(); },
        "MainMenuManager.SetButtonControls");
    m.settings.SteeringControlsIMG = scheme(
        "SteeringControlsIMG", 0, "WHEEL", [&m] { m.SetSteeringControls(); },
        "MainMenuManager.SetSteeringControls");
    m.settings.TiltControlsIMG = scheme(
        "TiltControlsIMG", 190, "TILT", [&m] { m.SettiltControls(); }, "MainMenuManager.SettiltControls");
    // The caption is empty because the two labels below supply it. They fill the same button and
    // both start active, so the code that holds ImgSoundOn and ImgSoundOff has to leave just one
    // of them showing.
    auto& soundBtn = Action(
        w, m, "SoundButton", box, Anchor::At(0.5f, 1), {0, -255}, {260, 64}, "", pal::Panel,
        [&m] { m.ControlSound(); }, "MainMenuManager.ControlSound");
    m.settings.ImgSoundOn = &ui::Label(w, "ImgSoundOn", soundBtn.gameObject(), Anchor::Fill(), {0, 0}, {0, 0},
                                       "SOUND: ON", 26, pal::ButtonGreen)
                                 .gameObject();
    m.settings.ImgSoundOff = &ui::Label(w, "ImgSoundOff", soundBtn.gameObject(), Anchor::Fill(), {0, 0},
                                        {0, 0}, "SOUND: OFF", 26, pal::ButtonRed)
                                  .gameObject();
    // The reference is to an object owned by the world, not to a local, so the listener remains
    // valid after this function returns.
    Action(
        w, m, "SettingsCloseBTN", box, Anchor::At(0.5f, 0), {0, 55}, {200, 60}, "CLOSE", pal::Button,
        [&pop] { pop.SetActive(false); }, "DeactivatePanel popSetting");
}

void BuildPopups(ht::World& w, ht::GameObject& canvas, MainMenuManager& m, UIManager& hub) {
    // A closing button for popups that need nothing more than hiding. Popups whose closing has a
    // further effect, such as the welcome or the network notice, build their own button instead.
    auto ok = [&](ht::GameObject& pop, const std::string& caption) {
        Action(
            w, m, "OkBTN", Box(pop), Anchor::At(0.5f, 0), {0, 60}, {220, 64}, caption, pal::Button,
            [&pop] { pop.SetActive(false); }, "DeactivatePanel " + pop.name);
    };
    auto message = [&](ht::GameObject& pop, const std::string& text) {
        ui::Label(w, "Message", Box(pop), Anchor::Center(), {0, 20}, {560, 100}, text, 28);
    };
    auto& poor = Popup(w, "insufficeintCoinsPanel", canvas, {600, 320}, "NOT ENOUGH COINS");
    message(poor, "Win levels or watch a video\nfor more coins.");
    ok(poor, "OK");
    m.insufficeintCoinsPanel = &poor;
    auto& bought = Popup(w, "buySuccessCoinsPanel", canvas, {600, 320}, "NEW CAR!");
    message(bought, "The car is yours. Paint it and drive it!");
    ok(bought, "GREAT!");
    m.buySuccessCoinsPanel = &bought;

    auto& welcome = Popup(w, "thanksGiving", canvas, {760, 380}, "WELCOME!");
    message(
        welcome,
        "Thanks for playing!\nYour progress stays on this computer;\nnothing about you is sent anywhere.");
    // Closing the welcome also turns the camera script on, which the plain closing button would
    // not do.
    Action(
        w, m, "OkBTN", Box(welcome), Anchor::At(0.5f, 0), {0, 60}, {220, 64}, "LET'S GO", pal::ButtonGreen,
        [&m, &welcome] {
            welcome.SetActive(false);
            m.EnableCameraScript();
        },
        "DeactivatePanel thanksGiving");
    m.thanksGiving = &welcome;

    auto& exit = Popup(w, "ExitPanel", canvas, {600, 320}, "QUIT THE GAME?");
    message(exit, "Your progress is kept.");
    Action(
        w, m, "ExitYesBTN", Box(exit), Anchor::At(0.5f, 0), {-120, 80}, {200, 70}, "YES", pal::ButtonRed,
        [&m] { m.ExitYesClick(); }, "MainMenuManager.ExitYesClick");
    // BuildMainMenuScene looks this button up by the name "ExitNoBTN" and dereferences the result,
    // so renaming it here means changing it there too.
    Action(
        w, m, "ExitNoBTN", Box(exit), Anchor::At(0.5f, 0), {120, 80}, {200, 70}, "NO", pal::ButtonGreen,
        [&m] { m.ExitNoClick(); }, "MainMenuManager.ExitNoClick");
    m.ExitPanel = &exit;

    auto& rate = Popup(w, "popRate", canvas, {700, 360}, "ENJOYING THE GAME?");
    hub.popRate = &rate;
    // The two rating texts share one position, as do Rate and Rate_success below. They are
    // alternatives, and the hub receives all four so that it can show the ones that apply.
    hub.textRate =
        &ui::Label(w, "textRate", Box(rate), Anchor::Center(), {0, 30}, {640, 60}, "Rate us five stars!", 30)
             .gameObject();
    hub.textEpRate = &ui::Label(w, "textEpRate", Box(rate), Anchor::Center(), {0, 30}, {640, 60},
                                "Rate us to unlock the next level!", 30)
                          .gameObject();
    hub.Rate = &ui::Rect(w, "Rate", Box(rate), Anchor::Center(), {0, -20}, {600, 60});
    hub.Rate_success = &ui::Label(w, "Rate_success", Box(rate), Anchor::Center(), {0, -20}, {600, 60},
                                  "THANK YOU!", 36, pal::Gold)
                            .gameObject();
    Action(
        w, m, "RateClose", Box(rate), Anchor::At(0.5f, 0), {0, 60}, {220, 64}, "CLOSE", pal::Button,
        [&hub] { hub.HintPopRate(); }, "UIManager.HintPopRate");

    auto& noti = Popup(w, "popNotiUnlockCar", canvas, {680, 380}, "A BETTER CAR IS NEEDED");
    message(noti, "The next levels need a stronger car.\nGet one in the garage!");
    Action(
        w, m, "GoGarage", Box(noti), Anchor::At(0.5f, 0), {0, 70}, {300, 70}, "TO THE GARAGE",
        pal::ButtonGreen, [&hub] { hub.HintPopNotiUnlockCar(); }, "UIManager.HintPopNotiUnlockCar");
    hub.popNotiUnlockCar = &noti;

    auto& offline = Popup(w, "popInternet", canvas, {640, 320}, "NO CONNECTION");
    message(offline, "The online derby needs a network connection.");
    // Closes through the hub and not by hiding the popup directly, since this notice appears over
    // a loading cover that is still up.
    Action(
        w, m, "OkBTN", Box(offline), Anchor::At(0.5f, 0), {0, 60}, {220, 64}, "OK", pal::Button,
        [&hub] { hub.ClosePopInternet(); }, "UIManager.ClosePopInternet");
    hub.popInternet = &offline;

    // Anchored to the bottom right corner of the canvas and hidden until the hub, which gets the
    // pointer, shows it.
    auto& hand = ui::Label(w, "handUnlockCar", canvas, Anchor::At(1, 1), {-230, -190}, {120, 60},
                           "\xE2\x96\xBC", 54, pal::Gold);
    hand.gameObject().SetActive(false);
    hub.handUnlockCar = &hand.gameObject();
}

// Builds an opaque full-screen cover (alpha 1), so the menu behind it is not visible during
// loading. It relies on being placed after the other panels in the canvas.
void BuildLoading(ht::World& w, ht::GameObject& canvas, MainMenuManager& m) {
    auto& loading =
        ui::Image(w, "LoadingPanel", canvas, Anchor::Fill(), {0, 0}, {0, 0}, {0.02f, 0.03f, 0.07f, 1})
            .gameObject();
    ui::Label(w, "Title", loading, Anchor::Center(), {0, 40}, {800, 90}, "LOADING...", 56, pal::Gold).bold =
        true;
    BuildFireStrip(w, loading);
    // A wheel turning beside the title while the level is built.
    auto& spinner = ui::Image(w, "Spinner", loading, Anchor::Center(), {-330, 40}, {56, 56}, pal::Accent, 8);
    // A small square in the cover's own background colour, so it looks like a hole. At 20 inside
    // 56 it leaves a rim of 18 on each side, and as a child it turns with the wheel.
    ui::Image(w, "Hub", spinner.gameObject(), Anchor::Center(), {0, 0}, {20, 20}, {0.02f, 0.03f, 0.07f, 1},
              10);
    spinner.gameObject().AddComponent<UIrotate>();
    // Hidden only after its contents are in place; the manager shows it when it hands over to
    // another scene.
    loading.SetActive(false);
    m.LoadingPanel = &loading;
}

}  // namespace
}  // namespace menu

// The order of the steps matters. The manager, hub and lock handler come first because the
// builders write into them, and the canvas children are built from back to front because later
// siblings are drawn over earlier ones.
void BuildMainMenuScene(ht::World& w) {
    using namespace menu;
    AddGameWideObjects(w);
    auto& managerObj = w.CreateObject("MainMenuManager");
    auto& m = managerObj.AddComponent<MainMenuManager>();
    managerObj.AddComponent<MenuController>();
    auto& hub = w.CreateObject("UIManager").AddComponent<UIManager>();
    auto& locks = w.CreateObject("ModesLocksHandler").AddComponent<ModesLocksHandler>();

    m.settings.BackGroundMusic = &Sound(w, "BackGroundMusic", "Sounds/music_menu_0");
    m.settings.ButtonClickSound = &Sound(w, "ButtonClickSound", "Sounds/button_click");
    m.settings.ButtonBackSound = &Sound(w, "ButtonBackSound", "Sounds/button_back");
    // The list's single entry is the same clip the music source above already holds, so a choice
    // from this list gives the same tune. Further menu tracks would be added here.
    m.listSoundBG.push_back(w.resources().LoadClip("Sounds/music_menu_0"));
    auto& soundManager = w.CreateObject("SoundManager").AddComponent<SoundManager>();
    soundManager.sourceCoin = &Sound(w, "CoinSound", "Sounds/coin");

    BuildStage(w, m);
    auto& canvas = ui::Canvas(w, "Canvas");
    BuildMainPanel(w, canvas, m);
    BuildGarage(w, canvas, m);
    BuildModeSelection(w, canvas, m, locks, hub);
    BuildLevelGrids(w, canvas, m);
    // Built after the main panel, garage, mode choice and level grids so that the coins stay
    // visible above them, and before the settings and popups so that those can cover it.
    BuildTopBar(w, canvas, m, hub);
    BuildSettings(w, canvas, m, hub);
    BuildPopups(w, canvas, m, hub);
    BuildHub(w, canvas, m, hub);
    // On a first start the welcome comes before the day's login gift.
    m.thanksGiving->transform().SetAsLastSibling();
    // Comes after the welcome has been moved to the end; built any earlier, the cover would have
    // the welcome drawn over it.
    BuildLoading(w, canvas, m);
    // The no-network notice shows over the loading cover it leaves up.
    hub.popInternet->transform().SetAsLastSibling();
    // Added last because its settings point at the top bar and at a button inside the exit popup,
    // both of which must exist by now.
    auto& nav = canvas.AddComponent<MenuNavigator>();
    nav.lastResort = {m.upperPanel};
    // Follows ExitPanel, its box and then the NO button by name, each dereferenced directly, so
    // BuildPopups must have run. Of the two quit answers, the one given to the navigator is the
    // one that stays in the game.
    nav.preferred = {&Box(*m.ExitPanel).transform().Find("ExitNoBTN")->gameObject()};
}

}  // namespace game
