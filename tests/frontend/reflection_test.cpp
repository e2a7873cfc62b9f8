// Reflections as the renderer draws them: a camera that draws a cube map around a point only on the frame
// it is asked for, and paint that shows that cube map ("_Cube"); a material never samples the target being
// drawn.

#include "FrontendTestUtil.h"
#include "frontend/DemoScene.h"
#include "frontend/Renderer.h"
#include "frontend/Window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace ht::frontend {
namespace {

// A grey box seen face on against red, with a probe at its centre whose surroundings are green.
struct ProbeScene {
    World world;
    Material* paint = nullptr;
    Camera* probe = nullptr;
    ProbeScene() {
        world.renderSettings().skybox.reset();
        world.renderSettings().fog = false;
        GameObject& sun = world.CreateObject("Sun");
        sun.AddComponent<Light>().shadows = false;
        sun.transform().SetEulerAngles({30, 20, 0});
        GameObject& box = world.CreateObject("Box");
        auto& r = box.AddComponent<MeshRenderer>();
        r.mesh = MakeBox({2, 2, 2}, {0.5f, 0.5f, 0.5f, 1});
        r.materials.push_back(std::make_shared<Material>("Standard"));
        paint = r.material();
        paint->SetTarget("_Cube", "probe");
        paint->SetFloat("_CubeStrength", 1);
        GameObject& probeObject = world.CreateObject("Probe");
        probe = &probeObject.AddComponent<Camera>();
        probe->SetEnabled(false);
        probe->targetTexture = "probe";
        probe->targetCube = true;
        probe->targetSize = 32;
        probe->nearClip = 1.5f;  // outside the box
        probe->backgroundColor = {0, 1, 0, 1};
        GameObject& eye = world.CreateObject("Eye");
        eye.AddComponent<Camera>().backgroundColor = {1, 0, 0, 1};
        eye.transform().localPosition = {0, 0, -6};
    }
};

TEST(Reflections, PaintShowsTheCubeMapDrawnForItsFrame) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window window;
    WindowConfig wc;
    wc.width = 160;
    wc.height = 90;
    ASSERT_TRUE(window.Open(wc));
    {
        ProbeScene scene;
        Renderer renderer;
        ASSERT_TRUE(renderer.Init(RenderQuality{}));
        auto centre = [&] {
            Pixels p = ReadFramebuffer(160, 90);
            return test::PixelAt(p, 80, 45);
        };

        // Not asked for this frame: no cube map, plain grey paint.
        scene.probe->renderFrame = scene.world.time().frameCount - 1;
        renderer.RenderWorld(scene.world, 160, 90);
        EXPECT_EQ(renderer.NamedTarget("probe"), nullptr);
        test::Rgb plain = centre();
        EXPECT_LT(std::abs(plain.g - plain.r), 12) << plain.r << "," << plain.g << "," << plain.b;

        scene.probe->renderFrame = scene.world.time().frameCount;
        renderer.RenderWorld(scene.world, 160, 90);
        ASSERT_NE(renderer.NamedTarget("probe"), nullptr);
        EXPECT_EQ(renderer.NamedTarget("probe")->kind(), RenderTarget::Kind::Cube);
        test::Rgb shiny = centre();
        EXPECT_GT(shiny.g, shiny.r + 30)
            << "the green surroundings show in the paint: " << shiny.r << "," << shiny.g << "," << shiny.b;

        // A material naming no target, or one that was never drawn, is plain paint again.
        scene.paint->SetTarget("_Cube", "nothing");
        renderer.RenderWorld(scene.world, 160, 90);
        test::Rgb gone = centre();
        EXPECT_LT(std::abs(gone.g - gone.r), 12);
    }
    window.Close();
}

}  // namespace
}  // namespace ht::frontend
