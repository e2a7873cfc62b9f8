#pragma once
// The screens every level scene carries, built the same way for each mode: the HUD's top bar, the on-screen
// driving controls, the pause menu, the level-complete screen with its reward, the fail, time-up and lives
// popups, the rating request and the loading screen. Each mode wires the buttons to its own controller;
// a button's bound operation names that controller ("RaceModeIGM.PauseButton PausePanel").

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "game/core/SoundSettings.h"
#include "game/core/UiKit.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class UIGamePlay;

ht::AudioSource& SceneSound(ht::World& w, const std::string& name, const std::string& clip, float volume = 1);

struct ModeUi {
    ht::World& w;
    std::string owner;  // the controller's type name, prefix of the bound operations
    std::function<void()> clickSound;

    std::string Op(const std::string& operation) const { return owner + "." + operation; }
    // A button that plays the click sound and then does its job; `bound` is the operation it stands for.
    ht::Button& Action(const std::string& name, ht::GameObject& parent, ui::Anchor a, ht::Vec2 pos,
                       ht::Vec2 size, const std::string& caption, ht::Color color, std::function<void()> fn,
                       std::string bound, int fontSize = 26) const;
    // A hidden popup with the open/close animation; its content is the child "Box".
    ht::GameObject& Popup(const std::string& name, ht::GameObject& parent, ht::Vec2 size,
                          const std::string& title) const;
    static ht::GameObject& Box(ht::GameObject& popup);
};

// The HUD's canvas "HUD" with the scene's UIGamePlay, and inside it "SafeArea", the part clear of the advert
// banner, where everything of the HUD and the panels goes.
struct HudCanvas {
    ht::GameObject* canvas = nullptr;
    ht::GameObject* safeArea = nullptr;
    UIGamePlay* hud = nullptr;
};
HudCanvas BuildHudCanvas(ht::World& w);

struct HudBar {
    ht::GameObject* topBar = nullptr;
    ht::Text* TimeShow = nullptr;
    ht::Button* pause = nullptr;
    ht::GameObject* controls = nullptr;  // the driving controls, one of the items hidden while paused
    std::vector<ht::GameObject*> items;  // what the controller hides while paused or finished
};

struct HudHooks {
    std::function<void()> camera, reset;
};

// The clock, lives and coins, the pause, camera and reset buttons, the driving controls and the pickup coin.
HudBar BuildHudBar(const ModeUi& ui, ht::GameObject& canvas, UIGamePlay& hud, const HudHooks& hooks);

struct PauseHooks {
    std::function<void(ht::GameObject* panel)> resume;
    std::function<void()> restart, menu, buttons, wheel, tilt, sound;
};

// The pause menu: resume, retry, menu, the three steering schemes and the sound toggle.
ht::GameObject& BuildPausePanel(const ModeUi& ui, ht::GameObject& canvas, SoundControlSettings& settings,
                                const PauseHooks& hooks);

// The pause menu's buttons wired to a mode controller's operations of the same names: leaving from the pause
// menu starts game time again; a steering scheme is stored, then applied.
template <typename Controller>
PauseHooks PauseHooksFor(Controller& m) {
    auto scheme = [&m](void (Controller::*store)()) {
        return [&m, store] {
            (m.*store)();
            m.SetControls();
        };
    };
    return {[&m](ht::GameObject* panel) { m.ResumeButton(panel); },
            [&m] {
                m.world().SetTimeScale(1);
                m.RestartLevel();
            },
            [&m] {
                m.world().SetTimeScale(1);
                m.modeSelectionClick();
            },
            scheme(&Controller::SetButtonControls),
            scheme(&Controller::SetSteeringControls),
            scheme(&Controller::SettiltControls),
            [&m] { m.ControlSound(); }};
}

struct CompleteHooks {
    std::function<void()> tripled, collect, next, retry, menu;
};
struct CompletePanel {
    ht::GameObject* panel = nullptr;
    ht::GameObject* box = nullptr;
    ht::Text* TotalPoints = nullptr;
    ht::Text* currentPoints = nullptr;
    ht::Text* txtPointsX3 = nullptr;
    ht::GameObject* buttonBot1 = nullptr;
    ht::GameObject* buttonBot2 = nullptr;
    ht::GameObject* NextBTN = nullptr;
};

template <typename Controller>
CompleteHooks CompleteHooksFor(Controller& m) {
    return {[&m] { m.WatchAdsX2Reward(); }, [&m] { m.CollectReward(); }, [&m] { m.NextLevel(); },
            [&m] { m.RestartLevel(); }, [&m] { m.modeSelectionClick(); }};
}

template <typename Controller>
HudHooks HudHooksFor(Controller& m) {
    return {[&m] { m.camAngleChange(); }, [&m] { m.ResetCar(); }};
}

// The level-complete screen: balance and reward, the tripled offer with its countdown, collect, then next /
// retry / menu; also the reward flight's coins and start points.
CompletePanel BuildCompletePanel(const ModeUi& ui, ht::GameObject& canvas, UIGamePlay& hud,
                                 const std::string& title, ht::Vec2 size, const CompleteHooks& hooks);

// The controller's fields for the screen's parts.
template <typename Controller>
void WireCompletePanel(Controller& m, const CompletePanel& p) {
    m.MissionCompletePanel = p.panel;
    m.TotalPoints = p.TotalPoints;
    m.currentPoints = p.currentPoints;
    m.txtPointsX3 = p.txtPointsX3;
    m.buttonBot1 = p.buttonBot1;
    m.buttonBot2 = p.buttonBot2;
    m.NextBTN = p.NextBTN;
}

// The fail screen with retry and menu.
ht::GameObject& BuildFailPanel(const ModeUi& ui, ht::GameObject& canvas, ht::Vec2 size,
                               const std::function<void()>& retry, const std::function<void()>& menu);

struct TimeUpHooks {
    std::string extraCaption, extraOp;
    std::function<void()> extra;
    std::string giveUpOp;
    std::function<void()> giveUp;
};
// Giving up on the time-up screen: the run fails and the fail screen shows.
template <typename Controller>
std::function<void()> GiveUpHook(Controller& m) {
    return [&m] {
        if (m.timeFinishedPanel) m.timeFinishedPanel->SetActive(false);
        m.LevelFail();
        if (m.MissionFailPanel) m.MissionFailPanel->SetActive(true);
    };
}

// The time-up screen with its pause-proof countdown.
ht::GameObject& BuildTimeUpPanel(const ModeUi& ui, ht::GameObject& canvas, const TimeUpHooks& hooks);

// The out-of-lives popup (with its countdown) and the no-lives-left popup of the reset button.
void BuildLivesPopups(const ModeUi& ui, ht::GameObject& canvas, UIGamePlay& hud);
// The loading screen every way out of a level shows, and the level's keyboard shortcuts (Escape closes the
// pause menu first). Returns the loading screen.
ht::GameObject& BuildLoadingAndShortcuts(const ModeUi& ui, ht::GameObject& canvas);
// The rating request with its five stars.
void BuildRatePopup(const ModeUi& ui, ht::GameObject& canvas, UIGamePlay& hud);

}  // namespace game
