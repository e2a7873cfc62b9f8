#pragma once
// The desktop front end: a window that shows the world and lets a person play it.
//
// Each frame: SDL events -> World::input() (keys, gamepads, the pointer on the UI) -> World::Frame(dt) ->
// the 3D scene from the main camera, the Canvas trees over it, the ImGui overlays -> sound -> swap.
// The front end reads the scene, the widgets, materials, cameras and audio sources; besides the input it
// writes only the on-screen controls' state (HoldButton::pressed, SteeringWheel value/held) and calls
// Button::Click() for presses, as a player's touch would.
//
// Pacing (Run): vsync where the driver honours it, else a frame cap (frontend.json "frameCap": 30, 60, 120,
// 144 or 0 for none; 60 by default). A screen whose picture did not change for half a second is idle: it
// is drawn again only when it changes (or once a second), while the world still runs its frames 20 times a
// second; a minimised or hidden window draws nothing and runs the world 10 times a second; an unfocused
// one runs at 20 frames a second at most. Screenshot runs draw every frame, unpaced.
//
// Keys of the front end itself: F1 controls and settings, F2 scene inspector, F3 frame time, F11
// fullscreen, F12 screenshot into the pictures folder. Settings (frontend.json) and key bindings
// (bindings.json) live in the config folder ($XDG_CONFIG_HOME/hightrack).

#include "engine/core/World.h"
#include "frontend/Screenshot.h"
#include "frontend/UiLayout.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ht::frontend {

struct FrontendOptions {
    std::string title = "Hightrack";
    int width = 0, height = 0;       // 0: the remembered size (1280x720 the first time)
    std::optional<bool> fullscreen;  // unset: as remembered
    std::optional<bool> vsync;       // unset: as remembered (on)
    // With screenshotFrames > 0: draw that many frames, save the last one as PNG, and return.
    std::filesystem::path screenshotPath;
    int screenshotFrames = 0;
    // > 0: every frame advances the world by exactly this (reproducible runs). Screenshot runs use 1/60
    // unless set. Otherwise frames take the real time passed, at most maxDeltaTime.
    float fixedDeltaTime = 0;
    float maxDeltaTime = 0.1f;
    // Called when the window loses focus, if the "pause on focus loss" setting is on (it is by default).
    // The app points it at the game's pause.
    std::function<void()> onFocusLost;
    std::filesystem::path configDir;    // empty: ht::ConfigDir()
    std::filesystem::path picturesDir;  // empty: ht::PicturesDir()
    bool sound = true;
    bool saveSettings = true;  // remember the window size and settings on exit
};

// Exit codes of Run.
constexpr int kExitOk = 0;
constexpr int kExitScreenshotFailed = 1;
constexpr int kExitNoWindow = 2;

// Opens the window and plays until it is closed or the game asks to quit (Device::quitRequested).
int Run(World& world, const FrontendOptions& options);

class Frontend {
  public:
    // Null (with a log line) when no window or GL context can be had.
    static std::unique_ptr<Frontend> Create(World& world, const FrontendOptions& options);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // One frame of dt seconds (clamped to options.maxDeltaTime). False once the window was closed or the
    // game asked to quit.
    bool Frame(float dt);
    // A frame that draws only when its picture differs from the one drawn last (or a window event or a
    // capture asks for it), as Run's loop does on an idle screen. True when it drew.
    bool FrameIfChanged(float dt);
    // The next Frame keeps a copy of what it drew, read back before the swap.
    void RequestCapture();
    std::optional<Pixels> TakeCapture();

    // Waits until the GPU has drawn everything asked of it (benchmarks: a window without a compositor,
    // such as SDL's offscreen one, may otherwise never draw frames nobody reads).
    void Finish();
    Vec2 windowSize() const;
    // Where a UI object's centre is in window coordinates, after the last frame drawn.
    std::optional<Vec2> WindowPointOf(const GameObject& obj) const;
    // The rectangle a UI object covers in window coordinates (y down), after the last frame drawn.
    std::optional<Rect> WindowRectOf(const GameObject& obj) const;
    // What a press at a window point would land on (the topmost raycast target), after the last frame
    // drawn; null where the pointer would go through to the 3D view.
    GameObject* ObjectAt(Vec2 windowPoint) const;
    // Seconds from Create to the end of the first frame drawn.
    double firstFrameSeconds() const;
    float averageFrameMs() const;
    // UI texts currently kept as finished pictures (drawn as one quad each).
    size_t cachedTextCount() const;
    // 64x64 tiles of the kept UI picture drawn by its last redraw (0 when the UI is drawn straight).
    int uiTilesRedrawn() const;
    // Times the UI's font atlas was baked anew and came in.
    int fontBakes() const;

    struct Impl;

  private:
    explicit Frontend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ht::frontend
