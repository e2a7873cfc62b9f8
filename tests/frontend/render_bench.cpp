// Frames per second of the demo scene through the real front end, and the time to the first frame.
//   ht_render_bench [--frames N] [--width W] [--height H] [--sky Skybox/...|none] [--no-hud] [--screenshot
//   FILE] [--play]
// --play opens the demo scene for a person to drive (arrows/WASD), until the window is closed.

#include "engine/core/World.h"
#include "frontend/DemoScene.h"
#include "frontend/Frontend.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Builds the demo scene from the command line options, then takes one of three paths. With --play,
// or else with a screenshot path, it hands the world to Run and returns that result, so --play
// wins when both are given. Otherwise it creates a Frontend and steps it by hand, timing the first
// frame apart from the measured loop. A bad argument or a front end that can't be created ends
// with 2.
int main(int argc, char** argv) {
    auto t0 = std::chrono::steady_clock::now();
    int frames = 600, width = 1280, height = 720;
    std::string sky = "Skybox/Procedural", screenshot;
    bool play = false, hud = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it. With no argument
        // left it gives an empty string, which atoi turns into 0 for the numeric options.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--frames")
            frames = std::atoi(next().c_str());
        else if (a == "--width")
            width = std::atoi(next().c_str());
        else if (a == "--height")
            height = std::atoi(next().c_str());
        else if (a == "--sky")
            sky = next();
        else if (a == "--screenshot")
            screenshot = next();
        else if (a == "--play")
            play = true;
        else if (a == "--no-hud")
            hud = false;
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    ht::World world;
    ht::frontend::DemoSceneOptions dso;
    dso.skyShader = sky;
    dso.hud = hud;
    auto demo = ht::frontend::BuildDemoScene(world, dso);
    // Must follow BuildDemoScene, which is given "none" as its shader name like any other.
    if (sky == "none") world.renderSettings().skybox.reset();

    ht::frontend::FrontendOptions opts;
    opts.width = width;
    opts.height = height;
    opts.vsync = play;
    opts.saveSettings = play;
    auto tmp = std::filesystem::temp_directory_path() / "ht_render_bench";
    // Only --play keeps the default configDir; the other runs use the temporary folder.
    if (!play) opts.configDir = tmp;
    opts.picturesDir = tmp;
    if (play) return ht::frontend::Run(world, opts);
    if (!screenshot.empty()) {
        opts.screenshotPath = screenshot;
        opts.screenshotFrames = frames;
        return ht::frontend::Run(world, opts);
    }
    opts.fixedDeltaTime = 1.f / 60.f;
    auto fe = ht::frontend::Frontend::Create(world, opts);
    if (!fe) return 2;
    world.input();  // the car drives forward for the run
    // Drawn before the loop's clock starts, so first-frame costs stay out of the average.
    fe->Frame(1.f / 60.f);
    fe->Finish();
    // Counted from the top of main, so it includes building the scene and creating the front end.
    double first = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // User plus system time of the whole process: 2 s and 500000 µs give 2.5. With several threads
    // busy it can grow faster than the wall clock.
    auto cpuSeconds = [] {
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
               static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    };
    double cpu0 = cpuSeconds();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        fe->Frame(1.f / 60.f);
        fe->Finish();
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = cpuSeconds() - cpu0;
    // For example, 600 frames in 5 s print as 120.0 fps and 8.33 ms/frame.
    std::printf(
        "demo scene %dx%d, %s: %d frames in %.2f s = %.1f fps (%.2f ms/frame); first frame %.0f ms after "
        "start "
        "(%.0f ms after the window was asked for); CPU %.1f ms per frame over all threads\n",
        width, height, sky.c_str(), frames, secs, frames / secs, secs * 1000 / frames, first * 1000,
        fe->firstFrameSeconds() * 1000, cpu * 1000 / frames);
    return 0;
}
