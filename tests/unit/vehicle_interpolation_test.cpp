// Cars drawn between the 50 Hz steps: even motion per frame at display rates, wheel models and the follow
// camera moving with the drawn body, and the simulation unchanged by the drawing.

#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarTemplates.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/WheelCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ht {
namespace {

constexpr float kStep = 0.02f;

void AddBox(World& w, const char* name, Vec3 center, Vec3 size) {
    GameObject& o = w.CreateObject(name);
    o.transform().localPosition = center;
    o.AddComponent<BoxCollider>().size = size;
}

// The largest change between successive per-frame moves, relative to the mean move: 0 for perfectly even
// motion, about 1 or more when some frames move the car and others do not.
float Unevenness(const std::vector<float>& moves) {
    float mean = 0;
    for (float m : moves)
        mean += m;
    mean /= static_cast<float>(moves.size());
    float worst = 0;
    for (std::size_t i = 1; i < moves.size(); ++i)
        worst = std::max(worst, std::fabs(moves[i] - moves[i - 1]) / mean);
    return worst;
}

struct StraightDrive {
    std::vector<float> carMoves;     // metres per frame, as drawn
    std::vector<float> cameraMoves;  // likewise for the follow camera
    float wheelOffMount = 0;         // metres: worst along-car distance of a drawn wheel from its mount
    float meanSpeed = 0;             // m/s
};

// A car cruising down a straight at a steady 82 km/h or so, drawn at `fps`.
StraightDrive DriveStraight(bool interpolate, float fps) {
    World world;
    physics::Install(world);
    AddBox(world, "Ground", Vec3(0, -0.5f, 500), Vec3(60, 1, 1200));
    GameObject& car = SpawnCar(world, 6, Vec3(0, 0, 0));
    auto& rb = *car.GetComponent<Rigidbody>();
    auto& cc = *car.GetComponent<CarController>();
    rb.interpolate = interpolate;
    GameObject& camObj = world.CreateObject("Camera");
    camObj.AddComponent<FollowCamera>().target = &car;
    for (int i = 0; i < 25; ++i)
        world.Frame(kStep);  // settles on its springs
    rb.velocity = Vec3(0, 0, 22);
    cc.input.throttle = 0.15f;
    const float dt = 1 / fps;
    for (int i = 0; i < static_cast<int>(fps); ++i)
        world.Frame(dt);

    StraightDrive out;
    Vec3 lastCar = car.transform().position(), lastCam = camObj.transform().position();
    Vec3 start = lastCar;
    const int frames = static_cast<int>(2 * fps);
    for (int i = 0; i < frames; ++i) {
        world.Frame(dt);
        Vec3 p = car.transform().position(), c = camObj.transform().position();
        out.carMoves.push_back(glm::length(p - lastCar));
        out.cameraMoves.push_back(glm::length(c - lastCam));
        lastCar = p;
        lastCam = c;
        for (int w = 0; w < 4; ++w) {
            Vec3 wheel = car.transform().InverseTransformPoint(cc.wheelModels[w]->transform().position());
            Vec3 mount = car.transform().InverseTransformPoint(cc.wheelColliders[w]->transform().position());
            out.wheelOffMount = std::max(out.wheelOffMount, std::fabs(wheel.z - mount.z));
        }
    }
    out.meanSpeed = glm::length(lastCar - start) / (static_cast<float>(frames) * dt);
    return out;
}

TEST(CarInterpolation, CarAndCameraMoveEvenlyEveryFrameAtDisplayRates) {
    for (float fps : {60.f, 144.f, 40.f}) {
        StraightDrive smooth = DriveStraight(true, fps);
        EXPECT_GT(smooth.meanSpeed, 18) << fps << " fps: it really drives";
        EXPECT_LT(Unevenness(smooth.carMoves), 0.03f) << fps << " fps";
        EXPECT_GT(*std::min_element(smooth.carMoves.begin(), smooth.carMoves.end()),
                  0.9f * smooth.meanSpeed / fps)
            << fps << " fps: no frame without a move";
        EXPECT_LT(Unevenness(smooth.cameraMoves), 0.05f) << fps << " fps";
        // Wheel models are placed with the drawn body, not where the last step left the wheels.
        EXPECT_LT(smooth.wheelOffMount, 0.002f) << fps << " fps";
    }
    // The same drive drawn at the simulated poses judders: frames with no move next to frames with one or
    // two.
    for (float fps : {60.f, 40.f}) {
        StraightDrive raw = DriveStraight(false, fps);
        EXPECT_GT(Unevenness(raw.carMoves), 0.5f) << fps << " fps";
        EXPECT_GT(Unevenness(raw.cameraMoves), 0.3f) << fps << " fps";
    }
}

// A hash of every car's simulated pose, bit for bit, and of the contacts seen.
struct RunResult {
    std::uint64_t poses = 0;
    long long contacts = 0;
};

class ContactCounter : public Component {
    HT_COMPONENT(ContactCounter)
  public:
    long long* count = nullptr;
    void OnCollisionEnter(const Collision&) override { ++*count; }
    void OnCollisionStay(const Collision&) override { ++*count; }
};

// Two scripted cars crashing into each other and two AI cars lapping a ring through them, drawn at 60 fps,
// with or without interpolation.
RunResult CrowdedRun(bool interpolate) {
    World world;
    physics::Install(world);
    AddBox(world, "Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
    GameObject& route = world.CreateObject("Route");
    for (int k = 0; k < 12; ++k) {
        float a = 6.2831853f * static_cast<float>(k) / 12;
        world.CreateObject("WP", &route.transform()).transform().localPosition =
            Vec3(20 * std::cos(a), 0, 20 * std::sin(a));
    }
    RunResult out;
    std::vector<GameObject*> cars;
    // The scripted pair starts head-on; the AI pair laps the ring through them.
    const Vec3 starts[] = {{0, 0, -15}, {0.5f, 0, 15}, {20, 0, 0}, {-20, 0, 0}};
    const float headings[] = {0, 180, 0, 180};
    for (int i = 0; i < 4; ++i) {
        GameObject& car =
            SpawnCar(world, i * 5, starts[i], glm::angleAxis(glm::radians(headings[i]), Vec3(0, 1, 0)));
        car.GetComponent<Rigidbody>()->interpolate = interpolate;
        car.AddComponent<ContactCounter>().count = &out.contacts;
        if (i >= 2) {
            auto& ai = car.AddComponent<AIDriver>();
            ai.waypointContainer = &route;
            ai.currentWaypoint = 2;
        }
        cars.push_back(&car);
    }
    for (int f = 0; f < 60 * 12; ++f) {
        for (int i = 0; i < 2; ++i) {
            auto& in = cars[static_cast<std::size_t>(i)]->GetComponent<CarController>()->input;
            in.throttle = 0.9f;
            in.steer = 0.3f * std::sin(static_cast<float>(f) * 0.01f + static_cast<float>(i));
        }
        world.Frame(1 / 60.f);
    }
    std::uint64_t h = 1469598103934665603ull;
    for (GameObject* c : cars) {
        auto& rb = *c->GetComponent<Rigidbody>();
        Vec3 p = rb.position();
        Quat q = rb.rotation();
        float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, v, sizeof v);
        for (unsigned char b : bytes)
            h = (h ^ b) * 1099511628211ull;
    }
    out.poses = h;
    return out;
}

TEST(CarInterpolation, DrawingBetweenStepsLeavesTheSimulationBitForBit) {
    RunResult drawn = CrowdedRun(true);
    RunResult plain = CrowdedRun(false);
    EXPECT_GT(plain.contacts, 0) << "the cars do touch";
    EXPECT_EQ(drawn.poses, plain.poses);
    EXPECT_EQ(drawn.contacts, plain.contacts);
    EXPECT_EQ(drawn.poses, CrowdedRun(true).poses);
}

}  // namespace
}  // namespace ht
