// The look-only components: the mirror's matrices and its reflected stand-ins, the loading fire's wrap, the
// shine's sweep and pause, the rotators, and where the drag-to-turn model sees itself on screen.

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Widgets.h"
#include "engine/vehicle/CarTemplates.h"
#include "game/effects/FireLoading.h"
#include "game/effects/MirrorReflection.h"
#include "game/effects/RealtimeCubemap.h"
#include "game/effects/Roate3D.h"
#include "game/effects/Rotators.h"
#include "game/effects/Shining.h"

#include <gtest/gtest.h>

#include <bit>

namespace game {
namespace {

constexpr float kFrame = 1.f / 50.f;

TEST(Effects, MirrorMatricesReflectThroughThePlaneAndClipAtIt) {
    // The plane y = 2 (normal up).
    ht::Mat4 R = MirrorReflection::CalculateReflectionMatrix({0, 1, 0, -2});
    ht::Vec3 p(R * ht::Vec4(3, 5, -1, 1));
    EXPECT_NEAR(p.x, 3, 1e-5f);
    EXPECT_NEAR(p.y, -1, 1e-5f);
    EXPECT_NEAR(p.z, -1, 1e-5f);
    // A slanted plane: a point on it stays, its mirror image lies as far on the other side.
    ht::Vec3 n = glm::normalize(ht::Vec3(1, 1, 0));
    ht::Mat4 S = MirrorReflection::CalculateReflectionMatrix({n, -1});
    ht::Vec3 on = n * 1.f;
    EXPECT_NEAR(glm::length(ht::Vec3(S * ht::Vec4(on, 1)) - on), 0, 1e-5f);
    ht::Vec3 off = on + n * 0.5f;
    EXPECT_NEAR(glm::dot(ht::Vec3(S * ht::Vec4(off, 1)), n) - 1, -0.5f, 1e-5f);

    // The oblique projection puts the clip plane where the near plane was: a point on the plane in front of
    // the camera lands at depth -1 in clip space, one beyond it inside.
    ht::Mat4 proj = glm::perspective(glm::radians(60.f), 16.f / 9.f, 0.3f, 1000.f);
    ht::Vec4 plane(0, 0.3f, -1, -4);  // camera space: the plane crosses the view 4 m ahead, tilted
    plane /= glm::length(ht::Vec3(plane));
    ht::Mat4 oblique = MirrorReflection::CalculateObliqueMatrix(proj, plane);
    ht::Vec3 onPlane(0, 0, -plane.w / plane.z);  // x = y = 0 on the plane
    ht::Vec4 clip = oblique * ht::Vec4(onPlane, 1);
    EXPECT_NEAR(clip.z / clip.w, -1, 1e-3f);
    ht::Vec4 beyond = oblique * ht::Vec4(onPlane + ht::Vec3(0, 0, -5), 1);
    EXPECT_GT(beyond.z / beyond.w, -1);
    // The camera-space plane of a mirror seen from above points up in the camera's frame too.
    ht::Mat4 view = glm::lookAt(ht::Vec3(0, 5, 5), ht::Vec3(0.f), ht::Vec3(0, 1, 0));
    ht::Vec4 cs = MirrorReflection::CameraSpacePlane(view, ht::Vec3(0.f), ht::Vec3(0, 1, 0), 1, 0.07f);
    ht::Vec3 camAt(view * ht::Vec4(0, 5, 5, 1));
    EXPECT_GT(glm::dot(ht::Vec3(cs), camAt) + cs.w, 0) << "the camera is on the plane's front side";
}

TEST(Effects, MirrorReflectsTheCarAboveItAndForgetsItWhenItGoes) {
    ht::World world;
    ht::physics::Install(world);
    auto& floor = world.CreateObject("Floor");
    floor.layer = 4;
    auto& mirror = floor.AddComponent<MirrorReflection>();
    ht::GameObject& car = ht::SpawnCar(world, 2, ht::Vec3(0, 0.5f, 0));
    ht::GameObject& far = ht::SpawnCar(world, 3, ht::Vec3(40, 0, 0));
    (void)far;
    world.Frame(kFrame);
    world.Frame(kFrame);
    const int parts = 5;  // the body and four wheels
    EXPECT_EQ(mirror.reflectedCount(), parts) << "only the car within reach of the mirror";
    // A stand-in sits as far below the floor as its part is above it, upside down.
    ht::GameObject* body = world.Find("Mirror Refl Body");
    ASSERT_TRUE(body);
    ht::Vec3 real = car.transform().Find("Body")->position();
    EXPECT_NEAR(body->transform().position().y, -real.y, 0.05f);
    EXPECT_LT(body->transform().localScale.y, 0);
    EXPECT_FLOAT_EQ(body->GetComponent<ht::MeshRenderer>()->material()->GetFloat("_Cull"), 1);
    world.Destroy(car);
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(mirror.reflectedCount(), 0);
}

TEST(Effects, LoadingFireSlidesAndWrapsAtExactlyOne) {
    ht::World world;
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<ht::Canvas>();
    canvas.AddComponent<ht::RectTransform>();
    FireLoading& fire = BuildFireStrip(world, canvas);
    fire.speed = 0.25f;          // exact in binary: four steps make 1.0 exactly
    for (int i = 0; i < 4; ++i)  // the first frame starts it and takes the first step
        world.Frame(kFrame);
    EXPECT_FLOAT_EQ(fire.offset, 0) << "back to 0 on reaching 1.0";
    float before = fire.flames[0]->transform().localPosition.x;
    EXPECT_FLOAT_EQ(fire.material->GetTextureOffset("_MainTex").x, 0);
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(fire.offset, 0.25f);
    EXPECT_NE(fire.flames[0]->transform().localPosition.x, before);
}

TEST(Effects, ShineSweepsThenRestsASecond) {
    ht::World world;
    auto& obj = world.CreateObject("Button");
    obj.SetActive(false);  // filled in before it starts, as a scene does
    obj.AddComponent<ht::RectTransform>();
    obj.AddComponent<ht::Image>();
    auto& shine = obj.AddComponent<Shining>();
    shine.shiningTime = 0.5f;
    obj.SetActive(true);
    world.Frame(kFrame);
    ASSERT_TRUE(shine.imageMaterial);
    EXPECT_FLOAT_EQ(shine.imageMaterial->GetFloat("_Width"), 0.2f);
    for (int i = 0; i < 12; ++i)
        world.Frame(kFrame);
    float mid = shine.timeController;
    EXPECT_GT(mid, 0.3f);
    EXPECT_LT(mid, 0.7f);
    for (int i = 0; i < 20; ++i)
        world.Frame(kFrame);
    EXPECT_FLOAT_EQ(shine.timeController, 1);
    for (int i = 0; i < 30; ++i)
        world.Frame(kFrame);
    EXPECT_FLOAT_EQ(shine.timeController, 1) << "resting between sweeps";
    for (int i = 0; i < 30; ++i)
        world.Frame(kFrame);
    EXPECT_LT(shine.timeController, 1) << "the next sweep";
}

TEST(Effects, RotatorsTurnAtTheirRate) {
    ht::World world;
    auto& a = world.CreateObject("Prop");
    a.AddComponent<RoateObject>().RotationSpeed = 90;
    auto& b = world.CreateObject("Badge");
    auto& ui = b.AddComponent<UIrotate>();
    for (int i = 0; i < 50; ++i)  // one second
        world.Frame(kFrame);
    EXPECT_NEAR(a.transform().localEulerAngles().z, -90 + 360, 1.5f);
    EXPECT_NEAR(b.transform().localEulerAngles().z, 120, 2.5f);
    ui.rotate = false;
    float z = b.transform().localEulerAngles().z;
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(b.transform().localEulerAngles().z, z);
}

TEST(Effects, DragTurnsTheModelAboutItsUpAxis) {
    ht::World world;
    auto& cam = world.CreateObject("Camera");
    cam.AddComponent<ht::Camera>();
    cam.transform().localPosition = {0, 0, -10};
    auto& model = world.CreateObject("Model");
    auto& turn = model.AddComponent<Roate3D>();
    world.Frame(kFrame);
    ht::Vec2 at;
    ASSERT_TRUE(turn.CanvasPointOf(model.transform().position(), at));
    EXPECT_NEAR(at.x, 640, 0.5f);
    EXPECT_NEAR(at.y, 360, 0.5f);
    ASSERT_TRUE(turn.CanvasPointOf(ht::Vec3(1, 0, 0), at));
    EXPECT_GT(at.x, 640) << "the camera's right is the screen's right";
    auto& in = world.input();
    in.pointer = {640, 360};
    in.pointerDown = true;
    world.Frame(kFrame);
    EXPECT_TRUE(turn.dragging);
    in.pointer = {740, 360};
    world.Frame(kFrame);
    float yaw = model.transform().eulerAngles().y;
    EXPECT_NEAR(std::abs(yaw > 180 ? yaw - 360 : yaw), 100 * turn.speedRotate, 0.5f);
    in.pointerDown = false;
    world.Frame(kFrame);
    EXPECT_FALSE(turn.dragging);
    // A press away from the model does not start a drag.
    in.pointer = {60, 60};
    in.pointerDown = true;
    world.Frame(kFrame);
    EXPECT_FALSE(turn.dragging);
}

TEST(Effects, CubemapAsksForAllFacesOrOneAFrameAndIsOffAtLowQuality) {
    ht::World world;
    world.device().qualityLevel = 4;
    auto& car = world.CreateObject("Paint");
    car.transform().localPosition = {1, 2, 3};
    auto& cube = car.AddComponent<RealtimeCubemap>();
    world.Frame(kFrame);
    ASSERT_TRUE(cube.cam);
    EXPECT_EQ(cube.cam->name, "CubemapCamera");
    EXPECT_FALSE(cube.cam->GetComponent<ht::Camera>()->enabled()) << "it draws only when asked";
    EXPECT_FLOAT_EQ(cube.cam->GetComponent<ht::Camera>()->farClip, 100);
    EXPECT_EQ(cube.cam->transform().position(), ht::Vec3(1, 2, 3));
    EXPECT_EQ(cube.faceMask, 63);
    cube.oneFacePerFrame = true;
    int seen = 0;
    for (int i = 0; i < 6; ++i) {
        world.Frame(kFrame);
        EXPECT_EQ(std::popcount(static_cast<unsigned>(cube.faceMask)), 1);
        seen |= cube.faceMask;
    }
    EXPECT_EQ(seen, 63) << "six frames cover the six faces";
    car.SetActive(false);
    world.Frame(kFrame);
    EXPECT_EQ(cube.cam, nullptr);
    EXPECT_EQ(world.Find("CubemapCamera"), nullptr);

    ht::World low;
    auto& plain = low.CreateObject("Paint").AddComponent<RealtimeCubemap>();
    low.Frame(kFrame);
    EXPECT_FALSE(plain.enabled());
    EXPECT_EQ(plain.cam, nullptr);
}

}  // namespace
}  // namespace game
