// A derby through the whole headless game loop: the scene "DerbyMode" on an arena with every computer car
// chasing the player's car (on the autopilot, ramming the nearest), all of them colliding; every component,
// the HUD, pickups, triggers and physics, one 1/50 s frame (one physics step) per call. Prints simulated
// seconds per wall second. Arena 7 has six opponents, arena 8 seven.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DHT_FRONTEND=OFF -DHT_TESTS=OFF
//   cmake --build build-rel --target bench_derby && taskset -c 3 build-rel/bench/bench_derby
//   --benchmark_min_time=5

#include "engine/vehicle/AIDriver.h"
#include "game/Game.h"
#include "game/core/Autopilot.h"
#include "game/core/GameManager.h"
#include "game/modes/derby/DerbyModeIGM.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr float kFrame = 0.02f;

struct Derby {
    std::unique_ptr<game::Game> game;
    game::DerbyModeIGM* manager = nullptr;
};

// Arena `level` from the end of the countdown, the player's car on the autopilot.
Derby StartDerby(int level) {
    game::LaunchOptions o;
    o.headless = true;
    o.adsMode = "off";
    Derby d;
    d.game = std::make_unique<game::Game>(std::move(o));
    auto& w = d.game->world();
    w.prefs().SetInt("CurrentLevel", level);
    w.prefs().SetInt("SelectedVehicle", 13);
    d.game->Start("DerbyMode");
    game::GameManager::instance->currentMode = game::Mode::Derby;
    w.Frame(kFrame);
    d.manager = game::DerbyModeIGM::instance;
    std::string error;
    game::Autopilot::Engage(*d.manager->Player, std::nullopt, error);
    // A tough car, so that the match lasts and every car keeps fighting.
    if (auto* p = d.manager->playerScript()) p->Health = 100000;
    d.manager->startTheRace();
    while (!d.manager->startGame)
        w.Frame(kFrame);
    return d;
}

void BM_DerbyAllChasing(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Derby derby = StartDerby(level);
    long long frames = 0;
    int cars = static_cast<int>(derby.manager->AICar.size());
    for (auto _ : state) {
        for (ht::GameObject* car : derby.manager->AICar)
            if (auto* ai = car->GetComponent<ht::AIDriver>()) ai->mode = ht::AIDriver::ChaseTarget;
        derby.game->world().Frame(kFrame);
        ++frames;
        if (derby.manager->GameFinished || derby.game->world().time().timeScale == 0) {
            state.PauseTiming();
            derby = Derby{};
            derby = StartDerby(level);
            state.ResumeTiming();
        }
    }
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
    state.counters["opponents"] = cars;
}
BENCHMARK(BM_DerbyAllChasing)->Arg(7)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
