// Every car measured through the real physics: top speed and 0-100 km/h on a long straight, and cornering
// grip on a skidpad (the sideways acceleration it holds at full lock at 80 km/h). The garage's bars promise
// an order and a spacing; the measured figures must keep both. Prints the table (bars beside figures).

#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarTemplates.h"
#include "game/menu/GarageBars.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace ht {
namespace {

constexpr float kStep = 0.02f;

struct Figures {
    float topKmh = 0, zeroTo100 = -1, lateralG = 0;
};

void Ground(World& w, Vec3 center, Vec3 size) {
    GameObject& o = w.CreateObject("Ground");
    o.transform().localPosition = center;
    o.AddComponent<BoxCollider>().size = size;
}

Figures Straight(int car) {
    World world;
    physics::Install(world);
    Ground(world, Vec3(0, -0.5f, 3000), Vec3(60, 1, 6400));
    GameObject& obj = SpawnCar(world, car, Vec3(0, 0, -150));
    auto& cc = *obj.GetComponent<CarController>();
    cc.input.throttle = 1;
    Figures f;
    for (int s = 0; s < 50 * 70; ++s) {
        world.Frame(kStep);
        f.topKmh = std::max(f.topKmh, cc.speedKmh());
        if (f.zeroTo100 < 0 && cc.speedKmh() >= 100) f.zeroTo100 = static_cast<float>(s + 1) * kStep;
    }
    return f;
}

float Skidpad(int car) {
    World world;
    physics::Install(world);
    Ground(world, Vec3(0, -0.5f, 0), Vec3(2000, 1, 2000));
    GameObject& obj = SpawnCar(world, car, Vec3(0, 0, 0));
    auto& cc = *obj.GetComponent<CarController>();
    auto& rb = *obj.GetComponent<Rigidbody>();
    const float target = 80;
    double sum = 0;
    int samples = 0;
    for (int s = 0; s < 50 * 16; ++s) {
        float v = cc.speedKmh();
        // Up to speed on the straight, then full lock while holding the speed.
        cc.input.steer = s > 50 * 6 ? 1.f : 0.f;
        cc.input.throttle = std::clamp((target - v) * 0.2f, 0.f, 1.f);
        cc.input.brake = v > target + 5 ? 0.3f : 0.f;
        world.Frame(kStep);
        if (s > 50 * 10) {
            Vec3 vel = rb.velocity;
            float speed = std::sqrt(vel.x * vel.x + vel.z * vel.z);
            sum += speed * std::abs(rb.angularVelocity.y);
            ++samples;
        }
    }
    return static_cast<float>(sum / samples / 9.81);
}

const std::vector<Figures>& Measured() {
    static const std::vector<Figures> all = [] {
        std::vector<Figures> out;
        for (int i = 0; i < kCarCount; ++i) {
            Figures f = Straight(i);
            f.lateralG = Skidpad(i);
            out.push_back(f);
        }
        std::printf("car  speed bar  top km/h | accel bar  0-100 s | control bar  grip g\n");
        for (int i = 0; i < kCarCount; ++i) {
            auto k = static_cast<std::size_t>(i);
            std::printf("%3d  %9.3f  %8.1f | %9.3f  %7.2f | %11.3f  %6.3f\n", i, game::kSpeedBar[k],
                        out[k].topKmh, game::kAccelerationBar[k], out[k].zeroTo100, game::kControlBar[k],
                        out[k].lateralG);
        }
        return out;
    }();
    return all;
}

// For every pair of cars whose bars differ, the measure moves the same way, and by about as much: the
// measure's difference over the bars' difference stays within a band around the typical slope. Cars with
// equal bars measure within `sameBand` of each other.
void ExpectFollows(const char* what, const std::array<float, game::kGarageCars>& bars,
                   const std::vector<float>& m, float sameBand) {
    std::vector<float> slopes;
    for (int i = 0; i < kCarCount; ++i)
        for (int j = 0; j < kCarCount; ++j) {
            float db = bars[static_cast<std::size_t>(i)] - bars[static_cast<std::size_t>(j)];
            float dm = m[static_cast<std::size_t>(i)] - m[static_cast<std::size_t>(j)];
            if (db > 0.001f) {
                EXPECT_GT(dm, 0) << what << ": car " << i
                                 << " has the higher bar but measures lower than car " << j;
                slopes.push_back(dm / db);
            } else if (std::abs(db) <= 0.001f && i < j) {
                EXPECT_LE(std::abs(dm), sameBand) << what << ": cars " << i << " and " << j << " share a bar";
            }
        }
    std::sort(slopes.begin(), slopes.end());
    float median = slopes[slopes.size() / 2];
    for (float s : slopes) {
        EXPECT_GT(s, median * 0.4f) << what << ": spacing far from the bars'";
        EXPECT_LT(s, median * 2.5f) << what << ": spacing far from the bars'";
    }
}

TEST(CarFigures, TopSpeedFollowsTheSpeedBar) {
    std::vector<float> top;
    for (auto& f : Measured())
        top.push_back(f.topKmh);
    ExpectFollows("top speed", game::kSpeedBar, top, 8);
}

TEST(CarFigures, TimeTo100FollowsTheAccelerationBar) {
    // A quicker car has the higher bar: compare the negative time.
    std::vector<float> quick;
    for (auto& f : Measured()) {
        ASSERT_GT(f.zeroTo100, 0);
        quick.push_back(-f.zeroTo100);
    }
    ExpectFollows("0-100 km/h", game::kAccelerationBar, quick, 0.35f);
}

TEST(CarFigures, CorneringGripFollowsTheControlBar) {
    std::vector<float> grip;
    for (auto& f : Measured())
        grip.push_back(f.lateralG);
    ExpectFollows("cornering grip", game::kControlBar, grip, 0.04f);
}

}  // namespace
}  // namespace ht
