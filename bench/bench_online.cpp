// The online match through the whole headless game loop: the scene "DerbyModeOnline" on derby arena 5 with
// the five joined opponents and the player's car on the autopilot, every component, the HUD, the tags,
// triggers and physics, one 1/50 s frame (one physics step) per call, from the start signal to the result.
// Prints simulated seconds per wall second.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DHT_FRONTEND=OFF -DHT_TESTS=OFF
//   cmake --build build-rel --target bench_online && build-rel/bench/bench_online --benchmark_min_time=5

#include "game/Game.h"
#include "game/core/Autopilot.h"
#include "game/modes/online/DerbyModeOnlineManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr float kFrame = 0.02f;

struct Match {
    std::unique_ptr<game::Game> game;
    game::DerbyModeOnlineManager* manager = nullptr;
};

Match StartMatch() {
    game::LaunchOptions o;
    o.headless = true;
    o.adsMode = "off";
    Match m;
    m.game = std::make_unique<game::Game>(std::move(o));
    auto& w = m.game->world();
    w.prefs().SetInt("SelectedVehicle", 9);
    m.game->Start("DerbyModeOnline");
    w.Frame(kFrame);
    m.manager = game::DerbyModeOnlineManager::instance;
    while (!m.manager->joined())
        w.Frame(kFrame);
    m.manager->startTheRace();
    std::string error;
    game::Autopilot::Engage(*m.manager->Player, std::nullopt, error);
    while (!m.manager->startGame)
        w.Frame(kFrame);
    return m;
}

void BM_OnlineMatchSixCars(benchmark::State& state) {
    Match match = StartMatch();
    long long frames = 0;
    for (auto _ : state) {
        match.game->world().Frame(kFrame);
        ++frames;
        if (match.manager->GameFinished) {
            state.PauseTiming();
            match = Match{};
            match = StartMatch();
            state.ResumeTiming();
        }
    }
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OnlineMatchSixCars)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
