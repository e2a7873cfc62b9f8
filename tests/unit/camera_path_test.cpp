// The intro's camera flight: it moves along its path on game time, settles exactly where the follow
// camera would put it and hands over, holds still while the world is paused, and a reversed route flight
// ends behind the route's start looking the driving way.

#include "engine/core/World.h"
#include "engine/vehicle/CameraPath.h"
#include "engine/vehicle/FollowCamera.h"

#include <gtest/gtest.h>

namespace ht {
namespace {

struct Rig {
    World world;
    GameObject* car;
    FollowCamera* follow;
    CameraPath* path;
    Rig() {
        car = &world.CreateObject("car");
        car->transform().SetPosition({0, 0, 0});
        auto& cam = world.CreateObject("camera");
        follow = &cam.AddComponent<FollowCamera>();
        follow->target = car;
        path = &cam.AddComponent<CameraPath>();
        path->settleOn = follow;
    }
    void Step(int frames, float dt = 1.f / 60) {
        for (int i = 0; i < frames; ++i)
            world.Frame(dt);
    }
    Vec3 camera() const { return path->transform().position(); }
};

TEST(CameraPath, FliesSettlesBehindTheTargetAndHandsOver) {
    Rig r;
    std::vector<Vec3> route;
    for (int i = 0; i <= 20; ++i)
        route.push_back({0, 0, 10.f * static_cast<float>(i)});
    r.path->points = CameraPath::AlongRoute(route, {});
    r.path->duration = 2;
    r.path->settleTime = 0.5f;
    int settled = 0;
    r.path->onSettled = [&] { ++settled; };
    r.path->Play();
    EXPECT_FALSE(r.follow->following);
    // Reversed: it starts above the route's end, looking the driving way (+z).
    EXPECT_GT(r.camera().z, 150.f);
    r.Step(10);
    Vec3 a = r.camera();
    r.Step(10);
    EXPECT_LT(r.camera().z, a.z - 5) << "flies from the finish back towards the start";
    EXPECT_GT(r.path->transform().forward().z, 0.5f);

    r.Step(200);
    EXPECT_EQ(r.path->phase(), CameraPath::Phase::Done);
    EXPECT_EQ(settled, 1);
    EXPECT_TRUE(r.follow->following);
    CameraPose rest = r.follow->RestingPose();
    EXPECT_LT(glm::length(r.camera() - rest.position), 1e-3f);
    EXPECT_NEAR(r.camera().z, -r.follow->distance, 1e-3f);
    EXPECT_GT(glm::abs(glm::dot(r.path->transform().rotation(), rest.rotation)), 0.9999f);
}

TEST(CameraPath, HoldsStillWhilePausedAndStopsWithoutHandingOver) {
    Rig r;
    r.path->points = CameraPath::Orbit({0, 0, 0}, 50, 20, {0, 0, -50});
    r.path->duration = 3;
    int settled = 0;
    r.path->onSettled = [&] { ++settled; };
    r.path->Play();
    r.Step(5);
    r.world.SetTimeScale(0);
    Vec3 paused = r.camera();
    r.Step(30);
    EXPECT_LT(glm::length(r.camera() - paused), 1e-4f);
    r.world.SetTimeScale(1);
    r.Step(5);
    EXPECT_GT(glm::length(r.camera() - paused), 0.1f);
    // The orbit stays at its radius and looks at the centre.
    EXPECT_NEAR(glm::length(Vec2(r.camera().x, r.camera().z)), 50.f, 2.f);
    r.path->Stop();
    Vec3 stopped = r.camera();
    r.Step(400);
    EXPECT_EQ(settled, 0);
    EXPECT_FALSE(r.follow->following);
    EXPECT_LT(glm::length(r.camera() - stopped), 1e-4f);
}

}  // namespace
}  // namespace ht
