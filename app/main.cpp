// The game's entry point: opens the window and plays, or runs headless (scripted scenarios, tests,
// benchmarks).

#include "engine/platform/DataPaths.h"
#include "engine/platform/Log.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/ui/DebuggerWindow.h"
#include "game/Content.h"
#include "game/Game.h"
#include "game/core/Autopilot.h"
#include "game/menu/MainMenuManager.h"
#include "game/modes/derby/DerbyScene.h"
#include "game/modes/race/RaceScene.h"
#include "game/modes/stunt/StuntScene.h"
#include "script/Runner.h"
#include "script/Setup.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <optional>

#if defined(HT_HAS_FRONTEND) && __has_include("frontend/Frontend.h")
#include "frontend/Frontend.h"
// Set only when the build asks for a front end and its header is really there. Without it, main
// compiles no window path and every run goes headless.
#define HT_WINDOW 1
#endif

namespace {

// CLI11 writes straight into these fields while main parses, so each default is what an absent
// option leaves behind. The optional fields tell "not given" apart from a given value.
struct Flags {
    bool headless = false;
    std::string script;
    std::optional<std::string> profileDir;
    bool memoryProfile = false;
    double seconds = 0;
    std::string scene = "0";
    std::optional<std::uint32_t> seed;
    bool fullscreen = false;
    std::string screenshot;
    int frames = 0;
    std::string ads = "simulated";
    // The range checks apply only to values typed on the command line, so -1 here and in car can
    // only mean that the option was absent.
    int level = -1;
    int car = -1;
    std::string menuScreen;
    std::optional<std::string> content;
    bool debugLog = false;
    bool autopilot = false;
};

// An in-memory profile wins over --profile: with both given, the folder is never opened. Otherwise
// the folder option, or its absence, is handed to ProfileDir, which settles the folder to open.
std::shared_ptr<ht::PreferenceStore> OpenProfile(const Flags& f) {
    if (f.memoryProfile) return std::make_shared<ht::MemoryPreferenceStore>();
    std::optional<std::filesystem::path> flag;
    if (f.profileDir) flag = *f.profileDir;
    auto dir = ht::ProfileDir(flag);
    auto opened = ht::SqlitePreferenceStore::Open(dir);
    ht::Log::Info("Profile: {} ({})", opened.profilePath.string(), ht::ToString(opened.status));
    return std::shared_ptr<ht::PreferenceStore>(std::move(opened.store));
}

// Returns the process exit code: the script's own result, 2 when the scene cannot be started, or 0
// once the state has been printed.
int RunHeadless(const Flags& f, game::LaunchOptions options) {
    // The game and the runner must share this one clock, so both see the same time. It starts from
    // the system's present time and UTC offset.
    auto clock = std::make_shared<ht::ManualClock>(ht::SystemClock().NowUnix(),
                                                   ht::SystemClock().LocalOffsetMinutes());
    options.clock = clock;
    if (!f.script.empty()) {
        // Scripted runs see the same device wherever they run.
        options.device = ht::Device{};
        // Links are only logged, and returning true lets the game carry on as if the page had
        // opened.
        options.device.opener = [](const std::string& url) {
            ht::Log::Info("(headless) would open {}", url);
            return true;
        };
    }
    game::Game game(std::move(options));
    ht::script::Runner runner(game, *clock, std::cout, std::cerr);
    ht::script::RegisterGameCommands(runner);
    // A script takes over the whole run, so --scene, --level, --car and --seconds have no effect
    // beside it.
    if (!f.script.empty()) return runner.RunFile(f.script);
    if (!game.StartDirect(f.scene, f.level, f.car)) return 2;
    // The cast drops any part of a frame left over. With the default of 0 seconds no frame is
    // stepped, and the state printed is the one right after the start.
    runner.StepFrames(static_cast<int>(f.seconds / ht::script::Runner::kFrame));
    std::cout << runner.DumpJson() << "\n";
    return 0;
}

}  // namespace

// Works in stages: parse the flags, check the content, fill the launch options, then run in a
// window or headless. Exit code 2 means a wrong command line or a scene that would not start, and
// 3 means missing or damaged content; a script returns its own result.
int main(int argc, char** argv) {
    CLI::App app{"Hightrack: stunt tracks in the sky, races and demolition derbies"};
    Flags f;
    app.add_flag("--headless", f.headless, "Run without a window (scripts, tests, benchmarks)");
    app.add_option("--script", f.script, "Run a scenario script headless and exit with its result")
        ->check(CLI::ExistingFile);
    app.add_option("--profile", f.profileDir,
                   "Folder of the player's profile (default: $XDG_DATA_HOME/hightrack)");
    app.add_flag("--memory-profile", f.memoryProfile, "Keep the profile in memory only (nothing is saved)");
    app.add_flag("--debug-log", f.debugLog, "Developer run: the log window opens by itself on each new line");
    app.add_option("--seconds", f.seconds,
                   "Headless without a script: seconds of game to run, then print the state");
    app.add_option("--scene", f.scene, "Scene to start (name or build index)");
    app.add_option("--seed", f.seed, "Seed of every random draw");
    app.add_option("--level", f.level, "With --scene: the level to play (as picked in the menu)")
        ->check(CLI::Range(1, 99));
    app.add_option("--car", f.car, "With --scene: the car to drive (0 to 17)")->check(CLI::Range(0, 17));
    app.add_option("--menu", f.menuScreen, "With --scene MainMenu: the menu screen to open")
        ->check(CLI::IsMember(
            {"Main", "Modes", "Garage", "Stunts", "Race", "Derby", "Missions", "Skies", "Login", "Rate"}));
    app.add_option("--content", f.content,
                   "Folder of the game's content (default: $HIGHTRACK_CONTENT_DIR, else the installed one)");
    app.add_flag("--fullscreen", f.fullscreen, "Start in fullscreen");
    app.add_option("--screenshot", f.screenshot,
                   "Render --frames frames, save the last one as a PNG and exit");
    app.add_option("--frames", f.frames, "Frames to render before the screenshot");
    app.add_flag("--autopilot", f.autopilot,
                 "The autopilot drives the player's car in every level, after a second of its intro");
    app.add_option("--ads", f.ads, "Adverts: simulated (default), instant (reward videos pay at once), off")
        ->check(CLI::IsMember({"simulated", "instant", "off"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help exits 0; a wrong command line exits 2, as a script line that cannot run does.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // Has to come before the seed and the window choice below, as both read this flag.
    if (!f.script.empty()) f.headless = true;
    ht::DebuggerWindow::developerRun = f.debugLog;
    // The override must be in place before the first ContentDir call, or the checks below would
    // look in another folder.
    if (f.content) game::UseContentDir(*f.content);
    ht::Log::Info("Content: {}", game::ContentDir().string());
    // Passing an error code makes a missing or unreadable path count as "no content" instead of
    // throwing.
    if (std::error_code ec; !std::filesystem::is_directory(game::ContentDir() / "levels" / "stunt", ec)) {
        std::cerr << "hightrack: no game content in " << game::ContentDir()
                  << "; point --content or HIGHTRACK_CONTENT_DIR at the game's content folder\n";
        return 3;
    }

    // Level files are checked before anything starts: a broken one is named, and the game does not start.
    auto errors = game::CheckStuntLevelFiles();
    // Errors from all three modes go into one list, so a single run names every damaged file.
    for (auto& e : game::CheckRaceLevelFiles())
        errors.push_back(e);
    for (auto& e : game::CheckDerbyLevelFiles())
        errors.push_back(e);
    if (!errors.empty()) {
        for (auto& e : errors)
            std::cerr << "hightrack: " << e << "\n";
        std::cerr << "hightrack: the game's level files are damaged; reinstall the game or restore them\n";
        return 3;
    }

    game::MainMenuManager::startScreen = f.menuScreen;
    game::LaunchOptions options;
    // Opened only after the content checks, so a start that fails there leaves the player's
    // profile untouched.
    options.prefs = OpenProfile(f);
    options.device = ht::Device::FromSystem();
    options.adsMode = f.ads;
    options.headless = f.headless;
    if (f.autopilot) options.configure = [](ht::World& w) { game::AutopilotAtStart::AddTo(w); };
    // A given --seed always wins. Without one, a headless run uses 1, so repeated runs draw the
    // same numbers, while a windowed run takes the low 32 bits of the current time.
    options.seed = f.seed.value_or(f.headless ? 1u : static_cast<std::uint32_t>(ht::SystemClock().NowUnix()));

#ifdef HT_WINDOW
    if (!f.headless) {
        ht::frontend::FrontendOptions fo;
        if (f.fullscreen) fo.fullscreen = true;
        fo.screenshotPath = f.screenshot;
        // A screenshot needs at least one rendered frame: --screenshot without --frames gives
        // max(1, 0) = 1. Without a screenshot path the count stays 0, whatever --frames says.
        fo.screenshotFrames = f.screenshot.empty() ? 0 : std::max(1, f.frames);
        // A screenshot run is not a player's session: it leaves the remembered window and settings alone.
        fo.saveSettings = f.screenshot.empty();
        game::Game game(std::move(options));
        if (!game.StartDirect(f.scene, f.level, f.car)) return 2;
        ht::World& world = game.world();
        // Holding the world by reference works because the game is a local of this block and
        // outlives the Run call.
        fo.onFocusLost = [&world] { game::PauseForFocusLoss(world); };
        return ht::frontend::Run(world, fo);
    }
#else
    if (!f.headless) ht::Log::Warn("This build has no window; running headless");
#endif
    // The options are still whole here, since the window branch that moves them always returns.
    return RunHeadless(f, std::move(options));
}
