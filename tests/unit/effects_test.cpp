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

TEST(Effects, MirrorSetsOutAReflectedViewClippedAtItsSurface) {
    ht::World world;
    auto& stand = world.CreateObject("Stand");
    stand.layer = 4;
    auto& surface = stand.AddComponent<ht::MeshRenderer>();
    surface.materials.push_back(std::make_shared<ht::Material>());
    surface.material()->SetTarget("_ReflectionTex", "");  // the mirror shader's property
    auto& mirror = stand.AddComponent<MirrorReflection>();
    auto& eye = world.CreateObject("Eye");
    auto& viewing = eye.AddComponent<ht::Camera>();
    eye.transform().localPosition = {0, 3, -8};
    eye.transform().SetEulerAngles({20, 10, 0});
    world.input().screenSize = {1280, 720};
    world.Frame(kFrame);

    ASSERT_EQ(mirror.m_ReflectionCameras.size(), 1u);
    ht::GameObject* object = mirror.m_ReflectionCameras.begin()->second;
    ASSERT_TRUE(object);
    EXPECT_EQ(object->name, "Mirror Refl Camera id" + std::to_string(stand.instanceId()) + " for " +
                                std::to_string(eye.instanceId()));
    const ht::Camera& reflection = *object->GetComponent<ht::Camera>();
    EXPECT_FALSE(reflection.enabled()) << "it draws only when asked";
    EXPECT_EQ(reflection.renderFrame, world.time().frameCount);
    EXPECT_EQ(reflection.targetTexture, "__MirrorReflection" + std::to_string(stand.instanceId()));
    EXPECT_EQ(reflection.targetSize, 256);
    EXPECT_EQ(reflection.cullingMask & (1 << 4), 0) << "the mirror never shows in itself";
    EXPECT_FALSE(reflection.pixelLights);
    EXPECT_EQ(ht::Camera::Main(world), &viewing);
    EXPECT_EQ(surface.material()->GetTarget("_ReflectionTex"), reflection.targetTexture);

    const ht::Mat4 view = MirrorReflection::WorldToCamera(eye.transform());
    const ht::Mat4 proj = MirrorReflection::Projection(viewing, 1280.f / 720.f);
    const ht::Mat4 reflected = reflection.projectionMatrix * reflection.worldToCameraMatrix;
    auto ndc = [](const ht::Mat4& m, ht::Vec3 p) {
        ht::Vec4 c = m * ht::Vec4(p, 1);
        return ht::Vec3(c) / c.w;
    };
    // A point above the mirror shows in the reflection where its mirror image shows to the eye.
    const float surfaceY = mirror.m_ClipPlaneOffset;  // the plane is pushed up by the offset
    for (ht::Vec3 p : {ht::Vec3(0, 1, 2), ht::Vec3(1.5f, 0.4f, -1), ht::Vec3(-2, 2, 3)}) {
        ht::Vec3 image(p.x, 2 * surfaceY - p.y, p.z);
        ht::Vec3 a = ndc(reflected, p), b = ndc(proj * view, image);
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_GT(a.z, -1.f) << "above the mirror: past the near plane";
    }
    // Below the mirror: in front of the oblique near plane, so never drawn into the reflection.
    EXPECT_LT(ndc(reflected, ht::Vec3(0, -1, 2)).z, -1.f);
    // The projector sends a point of the mirror's surface to where the eye sees it (0..1 texture space).
    const ht::Mat4 projector = surface.material()->GetMatrix("_ProjMatrix");
    for (ht::Vec3 p : {ht::Vec3(0.f), ht::Vec3(1, 0, 1), ht::Vec3(-1, 0, 2)}) {
        ht::Vec4 t = projector * ht::Vec4(p, 1);
        ht::Vec3 e = ndc(proj * view, p);
        EXPECT_NEAR(t.x / t.w, e.x * 0.5f + 0.5f, 1e-3f);
        EXPECT_NEAR(t.y / t.w, e.y * 0.5f + 0.5f, 1e-3f);
    }

    const std::string name = object->name;
    stand.SetActive(false);
    world.Frame(kFrame);
    EXPECT_TRUE(mirror.m_ReflectionCameras.empty());
    EXPECT_EQ(world.Find(name), nullptr);
    EXPECT_EQ(surface.material()->GetTarget("_ReflectionTex"), "");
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
    auto& paint = car.AddComponent<ht::MeshRenderer>();
    paint.materials.push_back(std::make_shared<ht::Material>());
    auto& cube = car.AddComponent<RealtimeCubemap>();
    world.Frame(kFrame);
    ASSERT_TRUE(cube.cam);
    EXPECT_EQ(cube.cam->name, "CubemapCamera");
    EXPECT_FALSE(cube.cam->GetComponent<ht::Camera>()->enabled()) << "it draws only when asked";
    EXPECT_FLOAT_EQ(cube.cam->GetComponent<ht::Camera>()->farClip, 100);
    EXPECT_EQ(cube.cam->transform().position(), ht::Vec3(1, 2, 3));
    EXPECT_EQ(cube.faceMask, 63);
    // What the front end reads: a cube target of the size, the faces, the frame they are for, and the
    // paint's "_Cube" naming the target.
    const ht::Camera& cam = *cube.cam->GetComponent<ht::Camera>();
    EXPECT_TRUE(cam.targetCube);
    EXPECT_EQ(cam.targetSize, cube.cubemapSize);
    EXPECT_EQ(cam.faceMask, 63);
    EXPECT_EQ(cam.renderFrame, world.time().frameCount);
    cube.oneFacePerFrame = true;
    int seen = 0;
    for (int i = 0; i < 6; ++i) {
        world.Frame(kFrame);
        EXPECT_EQ(std::popcount(static_cast<unsigned>(cube.faceMask)), 1);
        EXPECT_EQ(cam.faceMask, cube.faceMask);
        EXPECT_EQ(cam.renderFrame, world.time().frameCount);
        seen |= cube.faceMask;
    }
    EXPECT_EQ(seen, 63) << "six frames cover the six faces";
    EXPECT_EQ(paint.material()->GetTarget("_Cube"), cube.rtex);
    car.SetActive(false);
    world.Frame(kFrame);
    EXPECT_EQ(cube.cam, nullptr);
    EXPECT_EQ(paint.material()->GetTarget("_Cube"), "") << "nothing samples the cube once it is gone";
    EXPECT_EQ(world.Find("CubemapCamera"), nullptr);

    ht::World low;
    auto& plain = low.CreateObject("Paint").AddComponent<RealtimeCubemap>();
    low.Frame(kFrame);
    EXPECT_FALSE(plain.enabled());
    EXPECT_EQ(plain.cam, nullptr);
}

}  // namespace
}  // namespace game
