// Physics throughput, single thread: steps per second for one car and for six AI cars in a walled arena,
// and the whole headless frame loop's simulated seconds per wall second with six AI cars.
//
//   build-phys/bench/bench_physics --benchmark_min_time=2

#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarTemplates.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace ht;

constexpr float kStep = 0.02f;

void AddBox(World& w, const char* name, Vec3 center, Vec3 size) {
    GameObject& o = w.CreateObject(name);
    o.transform().localPosition = center;
    o.AddComponent<BoxCollider>().size = size;
}

// A 100 m square arena with walls; six AI cars lapping rings of waypoints at different radii, one of
// them ramming the first car as a derby chaser.
std::unique_ptr<World> Arena(int cars) {
    auto world = std::make_unique<World>();
    physics::Install(*world);
    AddBox(*world, "Floor", Vec3(0, -0.5f, 0), Vec3(100, 1, 100));
    for (float s : {-1.f, 1.f}) {
        AddBox(*world, "Wall", Vec3(s * 50, 1.5f, 0), Vec3(1, 3, 100));
        AddBox(*world, "Wall", Vec3(0, 1.5f, s * 50), Vec3(100, 3, 1));
    }
    std::vector<GameObject*> spawned;
    for (int i = 0; i < cars; ++i) {
        float radius = 18.f + 5.f * static_cast<float>(i % 4);
        GameObject& route = world->CreateObject("Route" + std::to_string(i));
        for (int k = 0; k < 16; ++k) {
            float a = 6.2831853f * static_cast<float>(k) / 16.f;
            GameObject& wp = world->CreateObject("WP", &route.transform());
            wp.transform().localPosition = Vec3(radius * std::cos(a), 0, radius * std::sin(a));
        }
        float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(cars);
        Vec3 start(radius * std::cos(a0), 0, radius * std::sin(a0));
        // Facing along the ring (anticlockwise from above, as the waypoints go).
        Quat facing = glm::angleAxis(-a0, Vec3(0, 1, 0));
        GameObject& car = SpawnCar(*world, i * 3, start, facing);
        auto& ai = car.AddComponent<AIDriver>();
        ai.waypointContainer = &route;
        ai.currentWaypoint = (i * 16 / std::max(cars, 1) + 2) % 16;
        ai.maxSpeed = 80;
        spawned.push_back(&car);
    }
    if (cars > 1) {
        auto* chaser = spawned.back()->GetComponent<AIDriver>();
        chaser->mode = AIDriver::ChaseTarget;
        chaser->target = spawned.front();
        chaser->derby = true;
    }
    // Settle: components start on the first frame.
    for (int i = 0; i < 50; ++i)
        world->Frame(kStep);
    return world;
}

void BM_PhysicsStep_OneCar(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = physics::Install(world);
    AddBox(world, "Floor", Vec3(0, -0.5f, 0), Vec3(2000, 1, 2000));
    GameObject& car = SpawnCar(world, 9, Vec3(0, 0, 0));
    auto& cc = *car.GetComponent<CarController>();
    world.Frame(kStep);
    long long steps = 0;
    for (auto _ : state) {
        cc.input.throttle = 0.7f;
        cc.input.steer = std::sin(static_cast<float>(steps) * 0.01f);
        physics.Step(kStep);
        ++steps;
    }
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStep_OneCar);

void BM_PhysicsStep_SixAICarsArena(benchmark::State& state) {
    auto world = Arena(6);
    PhysicsWorld& physics = *physics::Get(*world);
    long long steps = 0;
    for (auto _ : state) {
        physics.Step(kStep);
        ++steps;
    }
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(steps) * kStep, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStep_SixAICarsArena);

// The whole frame loop (components, scheduler, physics, contact callbacks), one 1/50 s frame per call.
void BM_WorldFrame_SixAICarsArena(benchmark::State& state) {
    auto world = Arena(6);
    long long frames = 0;
    for (auto _ : state) {
        world->Frame(kStep);
        ++frames;
    }
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(frames) * kStep, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorldFrame_SixAICarsArena);

}  // namespace

BENCHMARK_MAIN();
