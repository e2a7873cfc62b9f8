// Computer drivers on a closed route and in an arena, the player's steering schemes, replays, the follow
// camera, and the determinism of scripted drives.

#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarReplay.h"
#include "engine/vehicle/CarTemplates.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/PlayerCarControl.h"
#include "engine/vehicle/SteeringSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ht {
namespace {

// At 0.02 s a step, 50 frames make one simulated second, so loop bounds written as 50 * n run for
// n seconds.
constexpr float kStep = 0.02f;

// The position is the box's centre, so a ground 1 m thick placed at y = -0.5 has its top face at y
// = 0, the height at which cars are spawned.
GameObject& AddBox(World& w, const char* name, Vec3 center, Vec3 size) {
    GameObject& o = w.CreateObject(name);
    o.transform().localPosition = center;
    o.AddComponent<BoxCollider>().size = size;
    return o;
}

// A stadium-shaped loop: two 120 m straights joined by half circles of radius 35 m, one waypoint every
// 10 m or so, driven anticlockwise seen from above.
std::vector<Vec3> Stadium() {
    std::vector<Vec3> pts;
    const float r = 35, half = 60;
    // Stops short of +half because the arc below begins exactly at (35, 0, 60). A repeated corner
    // would give DistanceToLoop a zero-length segment and a division by zero.
    for (float z = -half; z < half; z += 12)
        pts.push_back({r, 0, z});
    for (int i = 0; i < 10; ++i) {
        // Steps of 18 degrees on a 35 m radius put the points about 11 m apart. The end of the arc
        // at 180 degrees is left to the next straight, which starts there.
        float a = 3.14159265f * static_cast<float>(i) / 10;
        pts.push_back({r * std::cos(a), 0, half + r * std::sin(a)});
    }
    for (float z = half; z > -half; z -= 12)
        pts.push_back({-r, 0, z});
    for (int i = 0; i < 10; ++i) {
        // Starting at pi puts the first point at (-35, 0, -60), where the second straight leaves
        // off. The last point stops one step short of pts[0], which closes the loop.
        float a = 3.14159265f + 3.14159265f * static_cast<float>(i) / 10;
        pts.push_back({r * std::cos(a), 0, -half + r * std::sin(a)});
    }
    return pts;
}

// Child i sits at pts[i], in driving order, so a driver's currentWaypoint can also be used as an
// index into pts.
GameObject& MakeRoute(World& w, const std::vector<Vec3>& pts) {
    GameObject& route = w.CreateObject("Route");
    for (std::size_t i = 0; i < pts.size(); ++i) {
        GameObject& wp = w.CreateObject("WP" + std::to_string(i), &route.transform());
        wp.transform().localPosition = pts[i];
    }
    return route;
}

// Horizontal distance from p to the nearest point on the closed polyline. Height is dropped so
// that suspension travel does not count as leaving the road.
float DistanceToLoop(const std::vector<Vec3>& pts, Vec3 p) {
    p.y = 0;
    float best = 1e9f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        Vec3 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vec3 ab = b - a;
        // The clamp keeps the nearest point on the segment rather than on its endless line. For p
        // = (38, 0, -54) and the segment from z = -60 to z = -48 at x = 35, t is 6 * 12 / 144 =
        // 0.5 and the distance is 3 m.
        float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
        best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return best;
}

TEST(AIDriving, DrivesAClosedRouteForLapsWithoutLeavingTheRoad) {
    // A slow car and a fast one: both keep within half of a 12 m road and lap steadily.
    for (int index : {1, 15}) {
        World world;
        physics::Install(world);
        AddBox(world, "Ground", Vec3(0, -0.5f, 0), Vec3(300, 1, 300));
        auto pts = Stadium();
        GameObject& route = MakeRoute(world, pts);
        // Starts on the first straight between waypoint 0 at z = -60 and waypoint 1 at z = -48,
        // which is why the driver is given waypoint 1 as its first goal.
        GameObject& car = SpawnCar(world, index, Vec3(35, 0, -50));
        auto& ai = car.AddComponent<AIDriver>();
        ai.waypointContainer = &route;
        ai.currentWaypoint = 1;
        ai.maxSpeed = 150;
        float worst = 0, top = 0;
        int steps = 0;
        // The cap of 150 simulated seconds ends the loop for a driver that gets stuck, and the lap
        // count below then reports the failure.
        while (ai.lapsCompleted() < 3 && steps < 50 * 150) {
            world.Frame(kStep);
            ++steps;
            worst = std::max(worst, DistanceToLoop(pts, car.transform().position()));
            top = std::max(top, car.GetComponent<CarController>()->speedKmh());
            ASSERT_GT(car.transform().up().y, 0.5f) << "car " << index << " stays on its wheels";
        }
        EXPECT_EQ(ai.lapsCompleted(), 3) << "car " << index;
        EXPECT_LT(worst, 6.f) << "car " << index;
        EXPECT_GT(top, 70) << "car " << index << " drives like an opponent, not a crawler";
        // A lap is about 460 m: an opponent needs well under a minute for it.
        EXPECT_LT(steps * kStep / 3, 45.f) << "car " << index;
    }
}

TEST(AIDriving, ChaserReachesAStillAndAMovingTarget) {
    for (bool moving : {false, true}) {
        World world;
        physics::Install(world);
        AddBox(world, "Ground", Vec3(0, -0.5f, 0), Vec3(600, 1, 600));
        GameObject& target = AddBox(world, "Target", Vec3(60, 1, 80), Vec3(2, 2, 4));
        auto& trb = target.AddComponent<Rigidbody>();
        trb.isKinematic = true;
        // Half a turn about the vertical axis points the car away from the target at (60, 80), so
        // the chaser has to come about before it can close in.
        GameObject& car = SpawnCar(world, 7, Vec3(0, 0, 0), glm::angleAxis(3.14159f, Vec3(0, 1, 0)));
        auto& ai = car.AddComponent<AIDriver>();
        ai.mode = AIDriver::ChaseTarget;
        ai.target = &target;
        ai.maxSpeed = 120;
        float closest = 1e9f;
        for (int i = 0; i < 50 * 30; ++i) {
            if (moving) {
                // 30 km/h across the arena, moved by game code.
                Vec3 p = target.transform().position();
                // 30 km/h is 8.33 m/s, or about 0.167 m a step. Over the 1500 steps the target
                // goes from x = 60 to x = -190, still on the ground, which reaches to -300.
                target.transform().localPosition = p + Vec3(-30 / 3.6f * kStep, 0, 0);
            }
            world.Frame(kStep);
            // Measured between the two objects' origins, so the 9 m limit below includes half the
            // length of both bodies.
            closest =
                std::min(closest, glm::length(car.transform().position() - target.transform().position()));
        }
        EXPECT_LT(closest, 9.f) << (moving ? "moving" : "still");
        // A non-derby chaser stops close instead of ramming.
        if (!moving) {
            EXPECT_LT(car.GetComponent<CarController>()->speedKmh(), 8);
        }
    }
}

TEST(AIDriving, DerbyRammerHitsItsTargetBacksOffAndHitsAgain) {
    World world;
    physics::Install(world);
    AddBox(world, "Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
    // Each pass adds one wall on each axis at 50 m from the centre; after both passes the arena is
    // closed on four sides.
    for (float s : {-1.f, 1.f}) {
        AddBox(world, "WallX", Vec3(s * 50, 1.5f, 0), Vec3(1, 3, 100));
        AddBox(world, "WallZ", Vec3(0, 1.5f, s * 50), Vec3(100, 3, 1));
    }
    GameObject& victim = SpawnCar(world, 3, Vec3(0, 0, 20));
    // Hits compares this tag, so it has to match the text there for any ram to be counted.
    victim.tag = "Victim";
    GameObject& rammer = SpawnCar(world, 10, Vec3(0, 0, -30));
    auto& ai = rammer.AddComponent<AIDriver>();
    ai.mode = AIDriver::ChaseTarget;
    ai.target = &victim;
    ai.derby = true;
    ai.maxSpeed = 90;

    // Sits on the rammer and records its contacts with the victim. Contacts with the ground and
    // the walls are filtered out by tag, or they would inflate both numbers.
    struct Hits : Component {
        HT_COMPONENT(Hits)
      public:
        int enters = 0;
        float fastest = 0;
        void OnCollisionEnter(const Collision& c) override {
            if (c.other->tag != "Victim") return;
            ++enters;
            fastest = std::max(fastest, glm::length(c.relativeVelocity));
        }
    };
    auto& hits = rammer.AddComponent<Hits>();
    bool reversed = false;
    for (int i = 0; i < 50 * 40; ++i) {
        world.Frame(kStep);
        // Latches the flag, since a recovery seen in any step counts even if the driver is
        // attacking again when the loop ends.
        reversed |= ai.recovering();
    }
    EXPECT_GE(hits.enters, 2) << "rams more than once";
    EXPECT_GT(hits.fastest, 6) << "a ram, not a nudge";
    EXPECT_TRUE(reversed) << "backed off between rams";
}

TEST(AIDriving, FlippedCarIsSetBackOnItsWheelsFacingTheRoute) {
    World world;
    physics::Install(world);
    AddBox(world, "Ground", Vec3(0, -0.5f, 0), Vec3(300, 1, 300));
    auto pts = Stadium();
    GameObject& route = MakeRoute(world, pts);
    // Lying on its roof.
    const CarTemplate& t = GetCarTemplate(4);
    // Height of the roof above the car's origin, built up from the template's own sizes. Upside
    // down, the origin must be this far above the ground, and the extra 0.05 m below keeps the
    // roof from starting inside it.
    float roof = t.wheelRadius * 0.9f + 0.04f + t.bodyHeight + t.cabinHeight;
    GameObject& car =
        SpawnCar(world, 4, Vec3(35, roof + 0.05f, -50), glm::angleAxis(3.14159f, Vec3(0, 0, 1)));
    auto& ai = car.AddComponent<AIDriver>();
    ai.waypointContainer = &route;
    ai.currentWaypoint = 2;
    world.Frame(kStep);
    // The first check needs the car still overturned after about a second, and the second needs it
    // upright three seconds later. Together they bracket the delay before the driver rights it.
    for (int i = 0; i < 50 * 1; ++i)
        world.Frame(kStep);
    EXPECT_LT(car.transform().up().y, 0) << "still on its roof after 1 s";
    for (int i = 0; i < 50 * 3; ++i)
        world.Frame(kStep);
    EXPECT_GT(car.transform().up().y, 0.9f);
    // Uses the driver's current waypoint rather than the initial 2, as it may have moved on. A dot
    // product above 0.7 means facing within about 45 degrees of it.
    Vec3 toWp = pts[static_cast<std::size_t>(ai.currentWaypoint)] - car.transform().position();
    toWp.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(toWp), car.transform().forward()), 0.7f);
}

TEST(PlayerDriving, SteeringSchemeDecidesWhereTheSteerComesFrom) {
    struct Case {
        bool wheel, tilt;
        float expected;
    };
    // The three sources hold different values, -0.5, 0.8 and 0.3, so the steer that reaches the
    // car shows which one was read.
    for (const Case& c : {Case{false, false, -0.5f}, Case{true, false, 0.8f}, Case{false, true, 0.3f}}) {
        World world;
        physics::Install(world);
        GameObject& car = SpawnCar(world, 0, Vec3(0, 0, 0));
        car.AddComponent<PlayerCarControl>();
        auto& settings = SteeringSettings::Of(world);
        settings.useSteeringWheel = c.wheel;
        settings.useTilt = c.tilt;
        settings.wheelValue = 0.8f;
        world.input().steer = -0.5f;
        world.input().tilt = 0.3f;
        world.input().throttle = 0.7f;
        world.input().handbrake = true;
        world.Frame(kStep);
        world.Frame(kStep);
        auto& in = car.GetComponent<CarController>()->input;
        EXPECT_FLOAT_EQ(in.steer, c.expected);
        // Throttle and handbrake must come through unchanged whichever steering scheme is chosen.
        EXPECT_FLOAT_EQ(in.throttle, 0.7f);
        EXPECT_TRUE(in.handbrake);
    }
}

// A hash of every car's pose, bit for bit.
std::uint64_t PoseHash(const std::vector<GameObject*>& cars) {
    std::uint64_t h = 1469598103934665603ull;
    for (GameObject* c : cars) {
        Vec3 p = c->transform().position();
        Quat q = c->transform().rotation();
        // Seven floats in an array leave no padding, so each hashed byte belongs to the pose.
        // Comparing bits also tells apart values that a tolerance would accept.
        float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, v, sizeof v);
        // Each byte is mixed in and then multiplied, so the order of cars and bytes matters. The
        // unsigned product wraps modulo 2^64, which is well defined.
        for (unsigned char b : bytes)
            h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

// Two scripted cars and two AI cars on the loop, touching now and then.
std::uint64_t ScriptedRun(int seconds) {
    World world;
    physics::Install(world);
    AddBox(world, "Ground", Vec3(0, -0.5f, 0), Vec3(300, 1, 300));
    auto pts = Stadium();
    GameObject& route = MakeRoute(world, pts);
    std::vector<GameObject*> cars;
    // Cars start 3 m apart across and 6 m apart along the straight, close enough to meet. The
    // first two are scripted and the last two get drivers.
    for (int i = 0; i < 4; ++i)
        cars.push_back(&SpawnCar(world, i * 4, Vec3(35 - i * 3.f, 0, -50 + i * 6.f)));
    for (int i = 2; i < 4; ++i) {
        auto& ai = cars[static_cast<std::size_t>(i)]->AddComponent<AIDriver>();
        ai.waypointContainer = &route;
        ai.currentWaypoint = 2;
    }
    for (int s = 0; s < seconds * 50; ++s) {
        for (int i = 0; i < 2; ++i) {
            auto& in = cars[static_cast<std::size_t>(i)]->GetComponent<CarController>()->input;
            in.throttle = 0.8f;
            // Input depends only on the step number and car index, which keeps runs repeatable.
            // The index shifts the phase so that the two cars weave differently.
            in.steer = std::sin(static_cast<float>(s) * 0.03f + static_cast<float>(i));
            // Integer division cuts the run into 2 s blocks and holds the handbrake in every
            // fifth: steps 400 to 499, then 900 to 999.
            in.handbrake = (s / 100) % 5 == 4;
        }
        world.Frame(kStep);
    }
    return PoseHash(cars);
}

TEST(Determinism, SameScriptedInputsGiveTheSamePoses) {
    std::uint64_t a = ScriptedRun(20);
    std::uint64_t b = ScriptedRun(20);
    EXPECT_EQ(a, b);
    // One second less of the same script must hash differently; otherwise the equality above would
    // prove nothing.
    EXPECT_NE(a, ScriptedRun(19)) << "the hash sees the drive";
}

TEST(Determinism, ReplayPlaysARecordedDriveBackExactly) {
    // Declared outside the block because the first world and its replay component are gone before
    // playback starts.
    std::vector<CarInput> recording;
    std::uint64_t recorded = 0;
    {
        World world;
        physics::Install(world);
        AddBox(world, "Ground", Vec3(0, -0.5f, 0), Vec3(400, 1, 400));
        GameObject& car = SpawnCar(world, 6, Vec3(0, 0, 0));
        auto& replay = car.AddComponent<CarReplay>();
        replay.Record();
        auto& cc = *car.GetComponent<CarController>();
        for (int s = 0; s < 50 * 12; ++s) {
            // Full throttle for the first 8 s, then none with 0.6 in the third field for the last
            // 4 s, while the steer swings as a sine.
            cc.input = CarInput{std::sin(static_cast<float>(s) * 0.02f), s < 400 ? 1.f : 0.f,
                                s >= 400 ? 0.6f : 0.f, false};
            world.Frame(kStep);
        }
        recording = replay.frames;
        recorded = PoseHash({&car});
    }
    EXPECT_EQ(recording.size(), 600u);
    World world;
    physics::Install(world);
    AddBox(world, "Ground", Vec3(0, -0.5f, 0), Vec3(400, 1, 400));
    // Ground, car index and starting pose must repeat the recording's setup exactly, since the
    // final poses are compared bit for bit.
    GameObject& car = SpawnCar(world, 6, Vec3(0, 0, 0));
    auto& replay = car.AddComponent<CarReplay>();
    replay.frames = recording;
    replay.Play();
    // Whatever else writes the input, the replay wins.
    for (int s = 0; s < 50 * 12; ++s) {
        // Every recorded frame has the handbrake off, so this input differs from all of them and
        // would disturb the drive if it got through.
        car.GetComponent<CarController>()->input = CarInput{-1, 1, 0, true};
        world.Frame(kStep);
    }
    EXPECT_EQ(PoseHash({&car}), recorded);
    EXPECT_TRUE(replay.finished());
}

TEST(FollowCamera, SettlesBehindTheCarAndLeavesAParkedCameraAlone) {
    World world;
    physics::Install(world);
    AddBox(world, "Ground", Vec3(0, -0.5f, 0), Vec3(400, 1, 400));
    GameObject& car = SpawnCar(world, 2, Vec3(0, 0, 0));
    GameObject& camObj = world.CreateObject("Camera");
    auto& cam = camObj.AddComponent<FollowCamera>();
    cam.target = &car;
    cam.distance = 8;
    cam.height = 4;
    car.GetComponent<CarController>()->input.throttle = 0.5f;
    for (int i = 0; i < 200; ++i)
        world.Frame(1 / 60.f);
    Vec3 rel = camObj.transform().position() - car.transform().position();
    // Splitting off the height lets distance and height be checked separately against the camera's
    // settings of 8 and 4.
    Vec3 flat(rel.x, 0, rel.z);
    EXPECT_NEAR(glm::length(flat), 8, 0.8f);
    EXPECT_NEAR(rel.y, 4, 0.5f);
    // Below -0.9 the camera is within about 26 degrees of straight behind the car.
    EXPECT_LT(glm::dot(glm::normalize(flat), car.transform().forward()), -0.9f) << "behind, not beside";
    EXPECT_GT(glm::dot(camObj.transform().forward(), glm::normalize(-rel)), 0.9f) << "looking at the car";

    // Parked by game code with following off: untouched while the car drives away.
    cam.following = false;
    camObj.transform().localPosition = Vec3(5, 20, 5);
    for (int i = 0; i < 60; ++i)
        world.Frame(1 / 60.f);
    EXPECT_EQ(camObj.transform().localPosition, Vec3(5, 20, 5));
    // Following again, it picks the car up at once.
    cam.following = true;
    world.Frame(1 / 60.f);
    // At its settings the camera is about 8.9 m from the car, the root of 8² + 4². From its parked
    // height of 20 m, one frame must bring it nearly all the way.
    EXPECT_LT(glm::length(camObj.transform().position() - car.transform().position()), 10);
}

}  // namespace
}  // namespace ht
