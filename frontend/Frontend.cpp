/*
 * Runs the game world inside an SDL window, draws its 3D scene and UI through OpenGL and ImGui,
 * and measures how long that takes. Create opens everything through Impl::Open and hands out a
 * Frontend only if that worked; the public methods then forward to the Impl. Step is the centre:
 * it polls events, fills the world's input, advances the world, and then decides from a signature
 * of the picture whether to draw and swap. BuildUi records the UI and returns its part of that
 * signature, and RenderUi later draws what was recorded, so the two must run in that order.
 * One-shot flags such as forceRedraw, captureNext and screenshotNext carry requests from events
 * and callers into the next drawn frame.
 */
#include "frontend/Frontend.h"

#include "engine/platform/DataPaths.h"
#include "engine/platform/Log.h"
#include "frontend/DebugLogWindow.h"
#include "frontend/FrontendImpl.h"
#include "frontend/PictureSignature.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ht::frontend {

namespace {

// From the kernel's process table (10 ms steps); -1 when it cannot be read.
double SecondsSinceProcessStart() {
    // An unreadable file leaves the string empty, so the search for the parenthesis fails and the
    // result is -1.
    std::ifstream statFile("/proc/self/stat");
    std::string stat;
    std::getline(statFile, stat);
    // The process name stands in parentheses and may itself hold spaces or a ')', so the fields
    // are counted from the last one.
    auto paren = stat.rfind(')');
    if (paren == std::string::npos) return -1;
    std::istringstream in(stat.substr(paren + 1));
    std::string field;
    for (int i = 3; i < 22; ++i)  // the fields after the name, up to the 22nd: start time
        in >> field;
    // The loop has read 19 fields, the 3rd to the 21st, so the next number in the stream is the
    // 22nd.
    long long startTicks = 0;
    double uptime = 0;
    std::ifstream upFile("/proc/uptime");
    if (!(in >> startTicks) || !(upFile >> uptime)) return -1;
    // Both times count from boot, the start in clock ticks. With 100 ticks a second, a start at
    // tick 5000 and an uptime of 52.5 s give 2.5 s.
    return uptime - static_cast<double>(startTicks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace

// On a shared machine it moves far less with the load than the time on the clock does.
double ProcessCpuMs() {
    timespec ts{};
    // This clock adds up the CPU time of all the process's threads, so a difference can exceed the
    // time that passed. A reading of 1 s and 500000000 ns gives 1500 ms.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The counter's starting point is arbitrary, so only differences between two results mean
// anything.
double NowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Also runs after an Open that stopped halfway, which is why the steps test what was really
// started. The report comes first because it reads the window and the renderer; the window closes
// last because the OpenGL objects released before it need its context.
Frontend::Impl::~Impl() {
    if (frameReport) LogFrameReport();
    if (options.saveSettings && window.handle()) SaveSettings();
    audio.Close();
    renderer.reset();
    if (imguiGl) uiRenderer.textCache().Release();
    if (imguiGl) uiComposite.Release();
    if (imguiGl) fonts.ReleaseTexture();
    // The backends shut down before DestroyContext because they keep their state in the ImGui
    // context.
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl) ImGui_ImplSDL2_Shutdown();
    fonts.Detach();
    if (imgui) ImGui::DestroyContext(imgui);
    window.Close();
}

void Frontend::Impl::LogFrameReport() const {
    int dw = 1, dh = 1;
    window.DrawableSize(dw, dh);
    // The two branches of the conditional make a temporary RenderStats, and binding it to the
    // reference keeps it alive to the end of the function. Without a renderer the figures are
    // those of a default RenderStats.
    const RenderStats& st = renderer ? renderer->stats() : RenderStats{};
    // Step leaves the first drawn frame out of these sums, so the count can be zero when only one
    // frame was drawn.
    const double avg = reportFrames > 0 ? reportMs / static_cast<double>(reportFrames) : 0;
    Log::Info(
        "Frame report: {}x{} (scene {}x{}, quality {}) on {}: first frame {:.0f} ms after the process "
        "started ({:.0f} ms after the front end did); {} frames after it, {:.2f} ms each on average ({:.1f} "
        "fps), worst {:.1f} ms; CPU {:.2f} ms per frame (all threads)",
        dw, dh, st.sceneWidth, st.sceneHeight, renderer ? QualityName(renderer->quality().level) : "-",
        window.rendererName(), firstFrameSinceProcessStart * 1000, firstFrameSeconds * 1000, reportFrames,
        avg, avg > 0 ? 1000 / avg : 0, reportWorstMs,
        reportFrames > 0 ? reportCpuMs / static_cast<double>(reportFrames) : 0);
    // The pass times are sums over the profiled frames and are divided by their own count, not by
    // reportFrames.
    if (renderer && renderer->passTimes().frames > 0) {
        const PassTimes& t = renderer->passTimes();
        const auto n = static_cast<double>(t.frames);
        Log::Info(
            "Frame report, ms per frame: shadows {:.2f}, opaque {:.2f}, sky {:.2f}, transparent {:.2f}, "
            "smoothing {:.2f}, upscale {:.2f}, UI {:.2f}; last frame {} draws, {} shadow draws, {} triangles",
            t.shadow / n, t.opaque / n, t.sky / n, t.transparent / n, t.smooth / n, t.upscale / n,
            reportUiFrames > 0 ? reportUiMs / static_cast<double>(reportUiFrames) : 0, st.drawCalls,
            st.shadowDrawCalls, st.triangles);
    }
    if (!reportIntervalsMs.empty()) {
        std::vector<float> sorted = reportIntervalsMs;
        std::sort(sorted.begin(), sorted.end());
        // With an even count this is the upper of the two middle values: of 10 intervals it takes
        // index 5, the sixth.
        const float median = sorted[sorted.size() / 2];
        // Frames drawn per second of the whole stretch: under a cap the median interval sits on the period
        // and swings either side of it, while the count says whether the cadence held.
        double totalMs = 0;
        for (float ms : sorted)
            totalMs += ms;
        // The integer division keeps both indices below the size. With 200 intervals they are 180
        // and 198; with a single one both are 0.
        const float p90 = sorted[sorted.size() * 9 / 10], p99 = sorted[sorted.size() * 99 / 100];
        Log::Info(
            "Frame report after the first second: {} frames, median {:.2f} ms ({:.1f} fps), worst {:.1f} ms; "
            "{:.1f} frames a second over {:.1f} s; 90th percentile {:.1f} ms, 99th {:.1f} ms",
            sorted.size(), median, median > 0 ? 1000 / median : 0, sorted.back(),
            totalMs > 0 ? static_cast<double>(sorted.size()) * 1000 / totalMs : 0, totalMs / 1000, p90, p99);
    }
    if (uiCached)
        Log::Info("Frame report, UI: drawn {} times in {} frames, {} tiles of {}x{} copied in the last",
                  uiComposite.redraws(), frames, uiComposite.tilesCopied(), UiComposite::kTile,
                  UiComposite::kTile);
    Log::Info("Frame report, pacing at the end: {}; lateness given up {} times under this cap", PacingLine(),
              limiter.restarts());
}

void Frontend::Impl::SaveSettings() const {
    settings.Save(configDir / "frontend.json");
}

bool Frontend::Impl::Open() {
    // An empty path in the options means the default folder. Both paths are settled before
    // anything is loaded, as the settings, bindings and ImGui layout all live in configDir.
    configDir = options.configDir.empty() ? ConfigDir() : options.configDir;
    picturesDir = options.picturesDir.empty() ? PicturesDir() : options.picturesDir;
    settings = FrontendSettings::Load(configDir / "frontend.json");
    // The overrides are written into settings itself, so they also become the baseline for
    // ApplySettings and part of what SaveSettings writes.
    if (options.fullscreen) settings.fullscreen = *options.fullscreen;
    if (options.vsync) settings.vsync = *options.vsync;
    WindowConfig wc;
    wc.title = options.title;
    wc.width = options.width > 0 ? options.width : settings.windowWidth;
    wc.height = options.height > 0 ? options.height : settings.windowHeight;
    wc.fullscreen = settings.fullscreen;
    wc.vsync = settings.vsync;
    // From here on a false return leaves the cleanup to the destructor, which Create triggers by
    // dropping the Impl.
    if (!window.Open(wc)) return false;
    vsyncCheck.Start(settings.vsync, window.RefreshHz());

    IMGUI_CHECKVERSION();
    imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // ImGui keeps only the pointer to the file name, so the string has to be a member that
    // outlives the context. A null name turns off both loading and saving of the layout.
    imguiIni = (configDir / "imgui.ini").string();
    io.IniFilename = options.saveSettings ? imguiIni.c_str() : nullptr;
    ImGui::StyleColorsDark();
    fonts.Init(UiScale());
    // Each result is kept in its own flag so that the destructor shuts down just the backend that
    // started, even when the check below gives up.
    imguiSdl = ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext());
    imguiGl = ImGui_ImplOpenGL3_Init("#version 330 core");
    uiRenderer.textCache().SetEnabled(imguiGl);
    if (const char* v = std::getenv("HT_UI_CACHE"); v && std::strcmp(v, "0") == 0) uiCached = false;
    // The kept UI picture is used only if its own setup succeeds; otherwise uiCached turns false
    // and RenderUi draws the UI straight to the window.
    if (imguiGl && uiCached) uiCached = uiComposite.Init();
    if (!imguiSdl || !imguiGl) {
        Log::Error("Front end: ImGui could not start on this window");
        return false;
    }
    io.FontDefault = fonts.overlayFont();
    fonts.StartRenderer();

    // Kept as a member because ApplySettings needs it again whenever the quality is worked out
    // anew.
    softwareRenderer = IsSoftwareRenderer(window.rendererName());
    RenderQuality quality = ResolveQuality(settings, softwareRenderer);
    Log::Info("Front end: {} quality{} (3D at {:.0f}% of the window, shadow map {})",
              QualityName(quality.level),
              settings.quality == Quality::Auto
                  ? (softwareRenderer ? ", picked for a software renderer" : ", picked for a GPU")
                  : "",
              quality.renderScale * 100, quality.shadowMapSize);
    renderer = std::make_unique<Renderer>();
    if (!renderer->Init(quality)) {
        Log::Error("Front end: the renderer's shaders did not build");
        return false;
    }
    // Unset, empty or "0" leaves the report off. Any other value turns it on, and "passes" also
    // makes the renderer time its passes, which adds glFinish calls around the UI.
    if (const char* report = std::getenv("HT_FRAME_REPORT");
        report && *report && std::string(report) != "0") {
        frameReport = true;
        renderer->SetProfiling(std::string(report) == "passes");
    }
    input.SetBindings(Bindings::Load(configDir / "bindings.json"));
    input.OpenConnectedControllers();
    // Gives the pointer a position before the first motion event arrives.
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    mouse = {static_cast<float>(mx), static_cast<float>(my)};
    // Whether sound starts has no effect on the result: the front end opens without it too.
    if (options.sound) audio.Open();
    return true;
}

// Each key changes a flag or a setting, and ApplySettings then works out from the copy what has to
// reach the window or renderer. Nothing is written to disk here; changed settings wait for a later
// SaveSettings.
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
            // Only a request: it forces the next Step that is not hidden to draw, and RenderUi
            // reads the picture back.
            screenshotNext = true;
            break;
        default:
            break;
    }
    ApplySettings(before);
}

// Expects settings to hold the new values already and before the old ones. Only differences are
// acted on, so an unchanged window mode or quality costs nothing. BuildUi can call it in the
// middle of a frame, when the settings window changed something.
void Frontend::Impl::ApplySettings(const FrontendSettings& before) {
    if (settings.fullscreen != before.fullscreen) window.SetFullscreen(settings.fullscreen);
    if (settings.vsync != before.vsync) {
        window.SetVsync(settings.vsync);
        // The earlier verdict on vsync belongs to the other setting, so the check starts over.
        vsyncCheck.Start(settings.vsync, window.RefreshHz());
    }
    if (settings.quality != before.quality || settings.shadowMapSize != before.shadowMapSize ||
        settings.renderScale != before.renderScale)
        renderer->SetQuality(ResolveQuality(settings, softwareRenderer));
}

// ImGui sees every event first, then the front end takes window events, its own keys and the left
// mouse button. Cases that return have used up the event; those that break pass it on to input.
void Frontend::Impl::HandleEvent(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    // Keys, pointer, gamepads, touch (SDL also queues events of its own, such as a sentinel every poll).
    if (e.type >= SDL_KEYDOWN && e.type < SDL_CLIPBOARDUPDATE && e.type != SDL_KEYMAPCHANGED)
        inputArrived = true;
    const ImGuiIO& io = ImGui::GetIO();
    // Keys reach the game only when ImGui does not want them and no key binding is being captured.
    const bool keyboardFree = !io.WantCaptureKeyboard && !settingsWindow.capturing();
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    hidden = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    hidden = false;
                    // What the window showed may be gone, and an unchanged signature alone would
                    // leave it blank, so a draw is forced.
                    forceRedraw = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focusLost = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focusLost = false;
                    break;
                default:
                    forceRedraw = true;
                    break;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && settings.pauseOnFocusLoss &&
                options.onFocusLost)
                options.onFocusLost();
            // Fullscreen sizes are not remembered, so the saved size stays that of the window
            // proper.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !window.fullscreen()) {
                settings.windowWidth = e.window.data1;
                settings.windowHeight = e.window.data2;
            }
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
            return;
        case SDL_KEYDOWN:
            // While a binding is captured, a fresh key press goes to the settings window alone,
            // even a reserved one such as F1. Repeats of a held key are not captured; they go on
            // to input with keyboardFree false.
            if (settingsWindow.capturing() && !e.key.repeat) {
                if (settingsWindow.Capture(input.bindings(), e.key.keysym.scancode))
                    input.bindings().Save(configDir / "bindings.json");
                return;
            }
            // Comes before the keyboardFree test, so the front end's keys work even while ImGui
            // has the keyboard. Ignoring repeats keeps a held F11 from flipping fullscreen back
            // and forth.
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
            // SDL also reports touches as mouse events under this special id, which is how the two
            // devices are told apart.
            input.NoteDevice(e.button.which == SDL_TOUCH_MOUSEID ? InputDevice::Touch : InputDevice::Mouse);
            ui.PointerDown(layout, mouse);
            return;
        case SDL_MOUSEBUTTONUP:
            // Unlike the press, the release is not held back by WantCaptureMouse: a press that
            // began on the game's UI must still end when the pointer was dragged onto an ImGui
            // window.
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

// Advances the world by one frame and draws if the mode, a request or a changed picture calls for
// it. Always draws unconditionally, Paced also draws while the screen is moving or a refresh is
// due, and WhenChanged relies on requests and the signature. Returns false once quit is set.
bool Frontend::Impl::Step(float dt, DrawMode mode) {
    const bool draw = mode == DrawMode::Always;
    const auto frameStart = std::chrono::steady_clock::now();
    const double cpuStart = frameReport ? ProcessCpuMs() : 0;
    // Keeps a long stall from becoming one huge step: with a limit of 0.1, a dt of 0.5 becomes
    // 0.1, and a negative one becomes 0.
    dt = std::clamp(dt, 0.f, options.maxDeltaTime);
    Vec2 winSize = WindowSize();
    // The pointer acts on the UI as it was drawn last.
    layout.Build(world, winSize);
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    if (hidden && !window.Hidden()) hidden = false;  // shown again without telling (some drivers)

    const ImGuiIO& io = ImGui::GetIO();
    const bool keyboardFree = !io.WantCaptureKeyboard && !settingsWindow.capturing();
    // Sampled after all events were handled. A press and release polled together leave it false,
    // but ui has seen both through PointerDown and PointerUp.
    const bool down = mouseDown;
    InputState& in = world.input();
    input.Fill(in, mouse, winSize, keyboardFree);
    // The pointer is given in the coordinates of the first canvas; with no canvas, a 1280x720 one
    // fitted to the window stands in.
    const CanvasFrame pointerFrame =
        layout.frames().empty() ? FitCanvas({1280, 720}, winSize) : layout.frames().front();
    in.pointer = pointerFrame.ToPointer(mouse);
    in.pointerCanvas = pointerFrame.size;
    world.device().screenWidth = static_cast<int>(winSize.x);
    world.device().screenHeight = static_cast<int>(winSize.y);
    in.pointerDown = down;
    in.screenSize = winSize;
    ui.Apply(world, layout, mouse, down, dt);

    // The game's rules may set it (a level's start does, by the device's memory); the picture's cost
    // follows the front end's quality all the same.
    world.device().qualityLevel = DeviceQualityLevel(renderer->quality().level);
    // Comes after the input, the pointer and the on-screen controls are in place, so the world
    // reacts to this frame's events and not to those of the frame before.
    world.Frame(dt);
    if (world.device().quitRequested) quit = true;

    const double now = NowSeconds();
    // True if the previous Step drew and no idle wait came between. The old drewLast must be read
    // before it is cleared below.
    const bool drewBefore = drewLast && !idleWaited;
    idleWaited = false;
    // Tweens count as activity only while time runs: a paused game with unfinished tweens may
    // still go idle.
    if (inputArrived || (world.tweens().Count() > 0 && world.time().timeScale > 0)) redraw.Activity(now);
    inputArrived = false;
    drewLast = false;
    // A hidden window still runs the world and its sound, but builds no picture. Pending requests
    // such as forceRedraw and captureNext stay set, because this return comes before they are
    // cleared.
    if (hidden && !draw) {
        audio.Sync(world.audio(), settings.muted);
        return !quit;
    }

    int dw = 1, dh = 1;
    window.DrawableSize(dw, dh);
    // The drawable size goes in first, so a resize changes the signature even if everything in the
    // picture stays the same.
    SignatureHasher picture;
    picture.Add(dw);
    picture.Add(dh);
    const bool forced = draw || forceRedraw || captureNext || screenshotNext;
    // A frame that will be drawn anyway can send off the scene before its UI exists. Otherwise the
    // signature must be complete before anything is rendered, so that an unchanged picture costs
    // no drawing.
    if (forced || (mode == DrawMode::Paced && redraw.moving(now))) {
        // The 3D scene first: a software rasteriser works on it on its own threads while this one records
        // the UI.
        picture.Add(renderer->Prepare(world));
        RenderScene();
        picture.Add(BuildUi());
        // The answer is ignored since this branch draws regardless; the call hands over the
        // signature of the picture about to be shown.
        redraw.ShouldDraw(picture.value(), true, now);
        RenderUi();
        drewLast = true;
    } else {
        picture.Add(renderer->Prepare(world));
        picture.Add(BuildUi());
        // The second argument asks for a draw despite an equal signature, when the periodic
        // refresh is due. It is false for WhenChanged, so there only a changed picture counts.
        if (redraw.ShouldDraw(picture.value(), mode == DrawMode::Paced && redraw.RefreshDue(now), now)) {
            RenderScene();
            RenderUi();
            drewLast = true;
        }
    }
    forceRedraw = false;
    audio.Sync(world.audio(), settings.muted);
    ReturnFreedMemory();
    // Nothing was drawn, so swapping would present a back buffer with undefined contents. The
    // frame counters and timings below cover drawn frames only.
    if (!drewLast) return !quit;

    // Makes the measured time include the drawing itself, not just the handing over of commands.
    // It stalls the pipeline, so it is done only for the report.
    if (frameReport) glFinish();
    window.Swap();
    ++frames;
    const auto frameEnd = std::chrono::steady_clock::now();
    const double end = NowSeconds();
    const double cpuNow = ProcessCpuMs();
    // lastDrawEnd is negative until a frame has been drawn, so the first one, having no
    // predecessor, records no interval. The CPU figure spans everything since the last drawn
    // frame, including steps that drew nothing.
    if (lastDrawEnd >= 0)
        frameTime.Record(std::chrono::duration<float, std::milli>(frameEnd - frameStart).count(),
                         static_cast<float>((end - lastDrawEnd) * 1000), cpuNow - lastDrawCpuMs);
    lastDrawEnd = end;
    lastDrawCpuMs = cpuNow;
    // A negative value marks that no frame was drawn yet. The first frame is timed from the front
    // end's creation and kept out of the averages, which its loading work would distort.
    if (firstFrameSeconds < 0) {
        firstFrameSeconds = std::chrono::duration<double>(frameEnd - created).count();
        if (frameReport) firstFrameSinceProcessStart = SecondsSinceProcessStart();
    } else if (frameReport) {
        double ms = std::chrono::duration<double, std::milli>(frameEnd - frameStart).count();
        reportMs += ms;
        reportWorstMs = std::max(reportWorstMs, ms);
        // Covers this Step alone, unlike the figure given to frameTime above.
        reportCpuMs += cpuNow - cpuStart;
        ++reportFrames;
        const double sinceCreated = std::chrono::duration<double>(frameEnd - created).count();
        // A newly loaded scene restarts the one-second settling time. If the first frame ended at
        // 0.8 s and a scene load is noticed at 10.0 s, intervals are collected again after 11.0 s.
        if (world.sceneLoadCount() != reportScene) {
            reportScene = world.sceneLoadCount();
            reportSceneStart = sinceCreated;
        }
        // Frames drawn back to back only: an idle screen's pauses between pictures are not frames.
        if (sinceCreated > std::max(firstFrameSeconds, reportSceneStart) + 1.0 && drewBefore)
            reportIntervalsMs.push_back(
                std::chrono::duration<float, std::milli>(frameEnd - lastFrameEnd).count());
    }
    lastFrameEnd = frameEnd;
    return !quit;
}

void Frontend::Impl::RenderScene() {
    int dw = 1, dh = 1;
    window.DrawableSize(dw, dh);
    renderer->RenderWorld(world, dw, dh);
    // Sends the queued commands to the driver now; otherwise they could sit in its buffer until
    // the UI is built, and the two would not overlap.
    glFlush();
}

void Frontend::Impl::ReturnFreedMemory() {
    // A scene load, its uploads and a font bake free a lot of memory at once, which the allocator keeps for
    // later: give it back to the system once the new screen has settled, so a menu holds what it uses.
    if (world.sceneLoadCount() != trimmedScene) {
        trimmedScene = world.sceneLoadCount();
        // Taking the larger value means a later request never shortens a running countdown: a font
        // bake asking for 5 leaves 12 as it is, but raises 2 to 5.
        trimInFrames = std::max(trimInFrames, 30);
    }
    // Trims once, on the call where the countdown reaches zero. Hidden steps do not come here, so
    // they do not count.
    if (trimInFrames > 0 && --trimInFrames == 0) malloc_trim(0);
}

// Records the whole UI for this frame, the game's canvases first and the front end's windows over
// them, and returns a signature of the result. It draws nothing to the window; the ImGui draw data
// stays valid for RenderUi until the next NewFrame.
std::uint64_t Frontend::Impl::BuildUi() {
    // The player's loop bakes new text sizes in the background; frames stepped one by one wait for theirs.
    if (fonts.BeginFrame(UiScale(), paced)) {
        ++fontBakes;
        ImGui::GetIO().FontDefault = fonts.overlayFont();
        // New fonts must be in place before ImGui::NewFrame below, which locks the atlas until the
        // frame ends.
        fonts.UploadTexture();
        // The kept text pictures were made from the old atlas and have to be made again.
        uiRenderer.textCache().Clear();
        trimInFrames = std::max(trimInFrames, 5);
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    Vec2 winSize = WindowSize();
    // A scene just loaded (or a window of another size) asks for the text sizes and letters of its hidden
    // screens too, on two frames running, so that they are baked with those on screen: a HUD that comes in
    // when a level's intro ends, a dialog, finds them there instead of starting a bake of its own.
    if (world.sceneLoadCount() != notedScene || winSize != notedWindow) {
        notedScene = world.sceneLoadCount();
        notedWindow = winSize;
        noteHiddenFrames = 2;
    }
    if (noteHiddenFrames > 0) {
        --noteHiddenFrames;
        UiLayout everything;
        everything.Build(world, winSize, true);
        uiRenderer.NoteTextNeeds(everything, fonts);
    }
    // The world has moved on since Step built the layout for the pointer, so it is built again.
    // WindowPointOf, WindowRectOf and ObjectAt answer from this result after the frame.
    layout.Build(world, winSize);
    UiFeedback fb = ui.feedback(layout, mouse);
    uiRenderer.Draw(ImGui::GetBackgroundDrawList(), layout, fb, renderer->textures(), fonts, frames);

    if (settings.showFrameTime) {
        FrameFigures f;
        // On the path that compares signatures first, the scene is not rendered yet at this point,
        // so the draw counts can be those of the last drawn frame.
        f.drawCalls = renderer->stats().drawCalls;
        f.shadowDrawCalls = renderer->stats().shadowDrawCalls;
        f.triangles = renderer->stats().triangles;
        f.voices = audio.playingVoices();
        f.controllers = input.controllerCount();
        f.renderer = window.rendererName();
        f.pacing = PacingLine();
        frameTime.Draw(f, NowSeconds());
    }
    if (showInspector) inspector.Draw(world, &showInspector);
    if (DebuggerWindow::instance) DrawDebuggerWindow(*DebuggerWindow::instance);
    if (showSettings) {
        // Draw edits settings in place, so the copy is needed for ApplySettings to see what
        // changed.
        FrontendSettings before = settings;
        auto changes = settingsWindow.Draw(input.bindings(), settings, renderer->quality(), &showSettings);
        if (changes.bindings) input.bindings().Save(configDir / "bindings.json");
        if (changes.settings) {
            ApplySettings(before);
            SaveSettings();
        }
    }
    ImGui::Render();
    uiRenderer.textCache().Flush();
    // Draw data refers to textures by name only. The two counters catch content that changed under
    // the same name, which the hash of the draw data alone would miss.
    SignatureHasher h;
    h.Add(HashDrawData(*ImGui::GetDrawData()));
    h.Add(uiRenderer.textCache().renders());
    h.Add(renderer->textures().uploads());
    uiSignature = h.value();
    return uiSignature;
}

// Draws what BuildUi recorded over the scene, then serves capture requests. It must follow
// RenderScene, as the UI blends onto the finished picture.
void Frontend::Impl::RenderUi() {
    int dw = 1, dh = 1;
    window.DrawableSize(dw, dh);
    // Binds the window's own framebuffer and full viewport, whatever the scene's passes left
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    // Timed like the renderer's passes: recorded and drawn, with nothing else in flight.
    const bool timed = renderer->profiling();
    // Waits for the scene's work first, so that it is not charged to the UI.
    if (timed) glFinish();
    const auto uiStart = std::chrono::steady_clock::now();
    ImDrawData* drawData = ImGui::GetDrawData();
    if (uiCached) {
        // What the UI's textures hold may change under their names only when the text atlas starts over
        // (a font bake clears it too), or a picture is uploaded again or deleted (its name may come back).
        SignatureHasher pictures;
        pictures.Add(uiRenderer.textCache().restarts());
        pictures.Add(renderer->textures().replacements());
        // uiSignature tells whether the UI changed at all, and the pictures value whether textures
        // changed under their names. The callback lets the composite draw through ImGui's backend
        // when it has to.
        uiComposite.Draw(*drawData, uiSignature, pictures.value(), dw, dh,
                         [drawData] { ImGui_ImplOpenGL3_RenderDrawData(drawData); });
    } else {
        ImGui_ImplOpenGL3_RenderDrawData(drawData);
    }
    if (timed) {
        glFinish();
        reportUiMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - uiStart).count();
        ++reportUiFrames;
    }

    // Must happen before Step swaps, since the back buffer's contents are undefined afterwards.
    if (captureNext || screenshotNext) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        Pixels px = ReadFramebuffer(dw, dh);
        if (screenshotNext) {
            // One read serves both requests. The copy has to be taken before the pixels are moved
            // into the screenshot.
            if (captureNext) captured = px;
            shots.Save(ScreenshotName(picturesDir), std::move(px));
            screenshotNext = false;
        } else if (captureNext) {
            captured = std::move(px);
        }
        captureNext = false;
    }
}

double Frontend::Impl::FrameCap() const {
    return EffectiveFrameCap(settings.frameCap, vsyncCheck, focusLost);
}

// Puts the pacing into words for the overlay and the report, for example "cap 60 fps, vsync off,
// unfocused, idle". A cap of 0 reads "no cap".
std::string Frontend::Impl::PacingLine() const {
    if (!paced) return "not paced (frames stepped one by one)";
    const char* vsync = "vsync off";
    switch (vsyncCheck.state()) {
        case VsyncCheck::State::Checking:
            vsync = "checking vsync";
            break;
        case VsyncCheck::State::Works:
            vsync = "vsync";
            break;
        case VsyncCheck::State::Ignored:
            vsync = "vsync not honoured";
            break;
        case VsyncCheck::State::Off:
            break;
    }
    const double cap = FrameCap();
    std::string line =
        cap > 0 ? fmt::format("cap {:.0f} fps, {}", cap, vsync) : fmt::format("no cap, {}", vsync);
    if (focusLost) line += ", unfocused";
    if (redraw.idle(NowSeconds())) line += ", idle";
    return line;
}

// ---------------------------------------------------------------- Frontend

Frontend::Frontend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Frontend::~Frontend() = default;

std::unique_ptr<Frontend> Frontend::Create(World& world, const FrontendOptions& options) {
    auto impl = std::make_unique<Impl>(world, options);
    if (!impl->Open()) return nullptr;
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<Frontend>(new Frontend(std::move(impl)));
}

bool Frontend::Frame(float dt) {
    return impl_->Frame(dt);
}
// Step's own result, whether to go on, is not passed on; the return value says only whether a
// picture was drawn.
bool Frontend::FrameIfChanged(float dt) {
    impl_->Step(dt, Frontend::Impl::DrawMode::WhenChanged);
    return impl_->drewLast;
}
void Frontend::RequestCapture() {
    impl_->captureNext = true;
}
std::optional<Pixels> Frontend::TakeCapture() {
    auto p = std::move(impl_->captured);
    // A moved-from optional still holds a value, so without the reset a second call would return
    // an emptied picture instead of nothing.
    impl_->captured.reset();
    return p;
}
Vec2 Frontend::windowSize() const {
    return impl_->WindowSize();
}
void Frontend::Finish() {
    glFinish();
}
// Negative as long as no frame has been drawn.
double Frontend::firstFrameSeconds() const {
    return impl_->firstFrameSeconds;
}
size_t Frontend::cachedTextCount() const {
    return impl_->uiRenderer.textCache().size();
}

int Frontend::fontBakes() const {
    return impl_->fontBakes;
}

int Frontend::uiTilesRedrawn() const {
    return impl_->uiCached ? impl_->uiComposite.tilesRedrawn() : 0;
}

float Frontend::averageFrameMs() const {
    return impl_->frameTime.AverageMs();
}

// Empty when the object has no node in the current layout. The centre goes from the node's own
// space to its canvas and from there to the window.
std::optional<Vec2> Frontend::WindowPointOf(const GameObject& obj) const {
    const UiNode* n = impl_->layout.Find(obj.instanceId());
    if (!n) return std::nullopt;
    return impl_->layout.frameOf(*n).ToWindow(n->toCanvas.Apply(n->local.center()));
}

std::optional<Rect> Frontend::WindowRectOf(const GameObject& obj) const {
    const UiNode* n = impl_->layout.Find(obj.instanceId());
    if (!n) return std::nullopt;
    const CanvasFrame& f = impl_->layout.frameOf(*n);
    Vec2 a = f.ToWindow(n->bounds.min), b = f.ToWindow(n->bounds.max);
    // The mapping to the window may flip an axis, so the corners are sorted again: (100, 500) and
    // (300, 400) become the rectangle from (100, 400) to (300, 500).
    return Rect{glm::min(a, b), glm::max(a, b)};
}

GameObject* Frontend::ObjectAt(Vec2 windowPoint) const {
    const UiNode* n = impl_->layout.HitTest(windowPoint);
    return n ? n->object : nullptr;
}

}  // namespace ht::frontend
