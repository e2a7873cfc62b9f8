#pragma once
// The front end's state, shared by Frontend.cpp (a frame) and RunLoop.cpp (the paced loop of Run).

#include "frontend/AudioMixer.h"
#include "frontend/DebugOverlay.h"
#include "frontend/Fonts.h"
#include "frontend/FramePacing.h"
#include "frontend/Frontend.h"
#include "frontend/InputDevices.h"
#include "frontend/Renderer.h"
#include "frontend/Settings.h"
#include "frontend/SettingsWindow.h"
#include "frontend/UiComposite.h"
#include "frontend/UiInteraction.h"
#include "frontend/UiRenderer.h"
#include "frontend/Window.h"

#include <SDL.h>
#include <imgui.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace ht::frontend {

// Seconds on SDL's performance counter.
double NowSeconds();
// CPU time of the whole process (the rasteriser's threads included), in milliseconds.
double ProcessCpuMs();

struct Frontend::Impl {
    World& world;
    FrontendOptions options;
    std::filesystem::path configDir, picturesDir;
    FrontendSettings settings;
    std::string imguiIni;
    Window window;
    ImGuiContext* imgui = nullptr;
    bool imguiSdl = false, imguiGl = false;
    std::unique_ptr<Renderer> renderer;
    Fonts fonts;
    UiLayout layout;
    // The scene and window size whose hidden texts were last asked for (see BuildUi).
    long long notedScene = -1;
    Vec2 notedWindow{0.f};
    int noteHiddenFrames = 0;
    int fontBakes = 0;
    UiRenderer uiRenderer;
    // The UI drawn again only when it changes (HT_UI_CACHE=0: every frame, straight to the window).
    UiComposite uiComposite;
    bool uiCached = true;
    std::uint64_t uiSignature = 0;
    UiInteraction ui;
    InputDevices input;
    AudioMixer audio;
    FrameTimeOverlay frameTime;
    SceneInspector inspector;
    SettingsWindow settingsWindow;
    bool showInspector = false, showSettings = false;
    bool quit = false;
    // The pointer as the events told it (pushed events do not move SDL's own mouse state).
    Vec2 mouse{0.f};
    bool mouseDown = false;
    bool captureNext = false, screenshotNext = false;
    std::optional<Pixels> captured;
    ScreenshotWriter shots;
    std::chrono::steady_clock::time_point created = std::chrono::steady_clock::now();
    double firstFrameSeconds = -1, firstFrameSinceProcessStart = -1;
    long long frames = 0;
    bool softwareRenderer = false;
    // HT_FRAME_REPORT=1: each frame is waited for and timed, and a summary is logged on exit;
    // HT_FRAME_REPORT=passes also times the renderer's passes.
    bool frameReport = false;
    double reportMs = 0, reportWorstMs = 0, reportCpuMs = 0, reportUiMs = 0;
    long long reportUiFrames = 0;
    long long reportFrames = 0;
    // Time between the ends of consecutive frames once the first second is over (loading and the first
    // uploads are behind), for the median and the worst frame a player sees.
    std::vector<float> reportIntervalsMs;
    // The scene being timed and when its first frame ended: a scene's first second (its build, the uploads
    // of its meshes, the first compile of its shaders) is left out like the game's own first second.
    long long reportScene = -1;
    // Freed memory handed back to the system a few frames after a scene load or a font bake.
    long long trimmedScene = -1;
    int trimInFrames = 0;
    void ReturnFreedMemory();
    double reportSceneStart = 0;
    std::chrono::steady_clock::time_point lastFrameEnd;

    // Pacing, for Run's loop (Frame draws every frame it is asked for).
    FrameLimiter limiter;
    VsyncCheck vsyncCheck;
    RedrawPolicy redraw;
    bool hidden = false;        // minimised or unmapped: nothing is drawn
    bool focusLost = false;     // had the focus and lost it: a low rate
    bool forceRedraw = true;    // the window was exposed, shown or resized
    bool inputArrived = false;  // since the last frame
    bool drewLast = false;      // the last Step drew its frame
    bool idleWaited = false;    // Run waited for events since the last Step
    bool paced = false;         // Run's loop paces the frames (not a screenshot run, not a test)
    double lastDrawEnd = -1, lastDrawCpuMs = 0;

    Impl(World& w, const FrontendOptions& o) : world(w), options(o) {}
    ~Impl();
    bool Open();
    // Always draws; draws unless the screen is idle and its picture unchanged; draws only a changed picture.
    enum class DrawMode { Always, Paced, WhenChanged };
    bool Frame(float dt) { return Step(dt, DrawMode::Always); }
    // One frame: events, input, the world's frame, sound, and the picture as the mode says. False once the
    // window was closed or the game asked to quit.
    bool Step(float dt, DrawMode mode);
    void HandleEvent(const SDL_Event& e);
    void HandleFunctionKey(SDL_Scancode key);
    // The 3D scene, then the UI and overlays recorded into ImGui's draw data, then that data drawn.
    void RenderScene();
    std::uint64_t BuildUi();
    void RenderUi();
    // The cap the limiter holds now (0: none) and a line for the frame-time overlay saying why.
    double FrameCap() const;
    std::string PacingLine() const;
    void ApplySettings(const FrontendSettings& before);
    void SaveSettings() const;
    void LogFrameReport() const;
    Vec2 WindowSize() const {
        int w = 1, h = 1;
        window.Size(w, h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    float UiScale() const { return FitCanvas({1280, 720}, WindowSize()).scale; }
};

}  // namespace ht::frontend
