#include "frontend/Frontend.h"

#include "engine/platform/DataPaths.h"
#include "engine/platform/Log.h"
#include "frontend/AudioMixer.h"
#include "frontend/DebugOverlay.h"
#include "frontend/Fonts.h"
#include "frontend/InputDevices.h"
#include "frontend/Renderer.h"
#include "frontend/Settings.h"
#include "frontend/SettingsWindow.h"
#include "frontend/UiInteraction.h"
#include "frontend/UiRenderer.h"
#include "frontend/Window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>

namespace ht::frontend {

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
    UiRenderer uiRenderer;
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
    std::chrono::steady_clock::time_point created = std::chrono::steady_clock::now();
    double firstFrameSeconds = -1;
    long long frames = 0;

    Impl(World& w, const FrontendOptions& o) : world(w), options(o) {}
    ~Impl();
    bool Open();
    bool Frame(float dt);
    void HandleEvent(const SDL_Event& e);
    void HandleFunctionKey(SDL_Scancode key);
    void Draw();
    void ApplySettings(const FrontendSettings& before);
    void SaveSettings() const;
    Vec2 WindowSize() const {
        int w = 1, h = 1;
        window.Size(w, h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    float UiScale() const { return FitCanvas({1280, 720}, WindowSize()).scale; }
};

Frontend::Impl::~Impl() {
    if (options.saveSettings && window.handle()) SaveSettings();
    audio.Close();
    renderer.reset();
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl) ImGui_ImplSDL2_Shutdown();
    if (imgui) ImGui::DestroyContext(imgui);
    window.Close();
}

void Frontend::Impl::SaveSettings() const {
    settings.Save(configDir / "frontend.json");
}

bool Frontend::Impl::Open() {
    configDir = options.configDir.empty() ? ConfigDir() : options.configDir;
    picturesDir = options.picturesDir.empty() ? PicturesDir() : options.picturesDir;
    settings = FrontendSettings::Load(configDir / "frontend.json");
    if (options.fullscreen) settings.fullscreen = *options.fullscreen;
    if (options.vsync) settings.vsync = *options.vsync;
    WindowConfig wc;
    wc.title = options.title;
    wc.width = options.width > 0 ? options.width : settings.windowWidth;
    wc.height = options.height > 0 ? options.height : settings.windowHeight;
    wc.fullscreen = settings.fullscreen;
    wc.vsync = settings.vsync;
    if (!window.Open(wc)) return false;

    IMGUI_CHECKVERSION();
    imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    imguiIni = (configDir / "imgui.ini").string();
    io.IniFilename = options.saveSettings ? imguiIni.c_str() : nullptr;
    ImGui::StyleColorsDark();
    fonts.Init(UiScale());
    imguiSdl = ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext());
    imguiGl = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!imguiSdl || !imguiGl) {
        Log::Error("Front end: ImGui could not start on this window");
        return false;
    }
    io.FontDefault = fonts.overlayFont();

    renderer = std::make_unique<Renderer>();
    if (!renderer->Init(settings.shadowMapSize)) {
        Log::Error("Front end: the renderer's shaders did not build");
        return false;
    }
    input.SetBindings(Bindings::Load(configDir / "bindings.json"));
    input.OpenConnectedControllers();
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    mouse = {static_cast<float>(mx), static_cast<float>(my)};
    if (options.sound) audio.Open();
    return true;
}

void Frontend::Impl::HandleFunctionKey(SDL_Scancode key) {
    FrontendSettings before = settings;
    switch (key) {
        case SDL_SCANCODE_F1:
            showSettings = !showSettings;
            break;
        case SDL_SCANCODE_F2:
            showInspector = !showInspector;
            break;
        case SDL_SCANCODE_F3:
            settings.showFrameTime = !settings.showFrameTime;
            break;
        case SDL_SCANCODE_F11:
            settings.fullscreen = !settings.fullscreen;
            break;
        case SDL_SCANCODE_F12:
            screenshotNext = true;
            break;
        default:
            break;
    }
    ApplySettings(before);
}

void Frontend::Impl::ApplySettings(const FrontendSettings& before) {
    if (settings.fullscreen != before.fullscreen) window.SetFullscreen(settings.fullscreen);
    if (settings.vsync != before.vsync) window.SetVsync(settings.vsync);
    if (settings.shadowMapSize != before.shadowMapSize) renderer->SetShadowMapSize(settings.shadowMapSize);
}

void Frontend::Impl::HandleEvent(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    const bool keyboardFree = !io.WantCaptureKeyboard && !settingsWindow.capturing();
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && settings.pauseOnFocusLoss &&
                options.onFocusLost)
                options.onFocusLost();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !window.fullscreen()) {
                settings.windowWidth = e.window.data1;
                settings.windowHeight = e.window.data2;
            }
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
            return;
        case SDL_KEYDOWN:
            if (settingsWindow.capturing() && !e.key.repeat) {
                if (settingsWindow.Capture(input.bindings(), e.key.keysym.scancode))
                    input.bindings().Save(configDir / "bindings.json");
                return;
            }
            if (IsReservedKey(e.key.keysym.scancode) && !e.key.repeat) {
                HandleFunctionKey(e.key.keysym.scancode);
                return;
            }
            break;
        case SDL_MOUSEMOTION:
            mouse = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            return;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || io.WantCaptureMouse) return;
            mouse = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            mouseDown = true;
            ui.PointerDown(layout, mouse);
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return;
            mouse = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            mouseDown = false;
            ui.PointerUp(layout, mouse);
            return;
        default:
            break;
    }
    input.HandleEvent(e, keyboardFree);
}

bool Frontend::Impl::Frame(float dt) {
    dt = std::clamp(dt, 0.f, options.maxDeltaTime);
    Vec2 winSize = WindowSize();
    // The pointer acts on the UI as it was drawn last.
    layout.Build(world, winSize);
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);

    const ImGuiIO& io = ImGui::GetIO();
    const bool keyboardFree = !io.WantCaptureKeyboard && !settingsWindow.capturing();
    const bool down = mouseDown;
    InputState& in = world.input();
    input.Fill(in, mouse, winSize, keyboardFree);
    in.pointer = layout.frames().empty() ? FitCanvas({1280, 720}, winSize).ToPointer(mouse)
                                         : layout.frames().front().ToPointer(mouse);
    in.pointerDown = down;
    ui.Apply(world, layout, mouse, down, dt);

    world.Frame(dt);

    Draw();
    audio.Sync(world.audio(), settings.muted);
    window.Swap();
    ++frames;
    if (firstFrameSeconds < 0)
        firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - created).count();
    if (world.device().quitRequested) quit = true;
    return !quit;
}

void Frontend::Impl::Draw() {
    auto start = std::chrono::steady_clock::now();
    int dw = 1, dh = 1;
    window.DrawableSize(dw, dh);
    renderer->RenderWorld(world, dw, dh);

    float scale = UiScale();
    if (fonts.NeedsRebuild(scale)) {
        fonts.RebuildForScale(scale);
        ImGui::GetIO().FontDefault = fonts.overlayFont();
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    Vec2 winSize = WindowSize();
    layout.Build(world, winSize);
    UiFeedback fb = ui.feedback(layout, mouse);
    uiRenderer.Draw(ImGui::GetBackgroundDrawList(), layout, fb, renderer->textures(), fonts, frames);

    if (settings.showFrameTime) {
        FrameFigures f;
        f.frameMs = frameTime.AverageMs();
        f.drawCalls = renderer->stats().drawCalls;
        f.shadowDrawCalls = renderer->stats().shadowDrawCalls;
        f.triangles = renderer->stats().triangles;
        f.voices = audio.playingVoices();
        f.controllers = input.controllerCount();
        f.renderer = window.rendererName();
        frameTime.Draw(f);
    }
    if (showInspector) inspector.Draw(world, &showInspector);
    if (showSettings) {
        FrontendSettings before = settings;
        auto changes = settingsWindow.Draw(input.bindings(), settings, &showSettings);
        if (changes.bindings) input.bindings().Save(configDir / "bindings.json");
        if (changes.settings) {
            ApplySettings(before);
            SaveSettings();
        }
    }
    ImGui::Render();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    if (captureNext || screenshotNext) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        Pixels px = ReadFramebuffer(dw, dh);
        if (screenshotNext) {
            auto file = ScreenshotName(picturesDir);
            if (SavePng(file, px)) Log::Info("Screenshot saved to {}", file.string());
            screenshotNext = false;
        }
        if (captureNext) captured = std::move(px);
        captureNext = false;
    }
    frameTime.Record(
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
}

// ---------------------------------------------------------------- Frontend

Frontend::Frontend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Frontend::~Frontend() = default;

std::unique_ptr<Frontend> Frontend::Create(World& world, const FrontendOptions& options) {
    auto impl = std::make_unique<Impl>(world, options);
    if (!impl->Open()) return nullptr;
    return std::unique_ptr<Frontend>(new Frontend(std::move(impl)));
}

bool Frontend::Frame(float dt) {
    return impl_->Frame(dt);
}
void Frontend::RequestCapture() {
    impl_->captureNext = true;
}
std::optional<Pixels> Frontend::TakeCapture() {
    auto p = std::move(impl_->captured);
    impl_->captured.reset();
    return p;
}
Vec2 Frontend::windowSize() const {
    return impl_->WindowSize();
}
void Frontend::Finish() {
    glFinish();
}
double Frontend::firstFrameSeconds() const {
    return impl_->firstFrameSeconds;
}
float Frontend::averageFrameMs() const {
    return impl_->frameTime.AverageMs();
}

std::optional<Vec2> Frontend::WindowPointOf(const GameObject& obj) const {
    const UiNode* n = impl_->layout.Find(obj.instanceId());
    if (!n) return std::nullopt;
    return impl_->layout.frameOf(*n).ToWindow(n->toCanvas.Apply(n->local.center()));
}

int Run(World& world, const FrontendOptions& options) {
    FrontendOptions opts = options;
    const bool screenshotRun = opts.screenshotFrames > 0 && !opts.screenshotPath.empty();
    if (screenshotRun && opts.fixedDeltaTime <= 0) opts.fixedDeltaTime = 1.f / 60.f;
    auto fe = Frontend::Create(world, opts);
    if (!fe) return kExitNoWindow;
    auto last = std::chrono::steady_clock::now();
    for (int frame = 1;; ++frame) {
        auto now = std::chrono::steady_clock::now();
        float real = frame == 1 ? 1.f / 60.f : std::chrono::duration<float>(now - last).count();
        last = now;
        const bool lastShot = screenshotRun && frame == opts.screenshotFrames;
        if (lastShot) fe->RequestCapture();
        bool go = fe->Frame(opts.fixedDeltaTime > 0 ? opts.fixedDeltaTime : real);
        if (lastShot) {
            auto px = fe->TakeCapture();
            if (!px || !SavePng(opts.screenshotPath, *px)) return kExitScreenshotFailed;
            Log::Info("Screenshot of frame {} saved to {}", frame, opts.screenshotPath.string());
            return kExitOk;
        }
        if (!go) return kExitOk;
    }
}

}  // namespace ht::frontend
