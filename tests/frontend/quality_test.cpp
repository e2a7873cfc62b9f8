// Picture quality: what "auto" picks for software and GPU renderers, how the settings file overrides it,
// that a scene drawn below the window's resolution still fills the whole window, what the edge smoothing
// and the upscale do to a picture and that they keep its colours, and that lighting by vertex looks as
// lighting by pixel where it can.

#include "FrontendTestUtil.h"
#include "frontend/DemoScene.h"
#include "frontend/PostProcess.h"
#include "frontend/Renderer.h"
#include "frontend/Settings.h"
#include "frontend/Window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <fstream>

namespace ht::frontend {
namespace {

// A 320x180 window on the offscreen driver, closed when it goes (after what was made in it).
struct SmallWindow {
    Window window;
    bool open = false;
    SmallWindow() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowConfig wc;
        wc.width = 320;
        wc.height = 180;
        open = window.Open(wc);
    }
    ~SmallWindow() { window.Close(); }
    SmallWindow(const SmallWindow&) = delete;
    SmallWindow& operator=(const SmallWindow&) = delete;
};

TEST(Quality, AutoPicksByRenderer) {
    EXPECT_TRUE(IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(IsSoftwareRenderer("softpipe"));
    EXPECT_TRUE(IsSoftwareRenderer("Google SwiftShader"));
    EXPECT_FALSE(IsSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
    EXPECT_FALSE(IsSoftwareRenderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));

    FrontendSettings s;  // quality auto, no overrides
    RenderQuality software = ResolveQuality(s, true), gpu = ResolveQuality(s, false);
    EXPECT_EQ(software.level, Quality::Low);
    EXPECT_EQ(gpu.level, Quality::High);
    EXPECT_EQ(gpu.renderScale, 1.f);
    EXPECT_GE(software.renderScale, 0.4f);
    EXPECT_LE(software.renderScale, 0.7f);
    EXPECT_GT(software.shadowMapSize, 0);  // cheaper shadows, not none
    EXPECT_LT(software.shadowMapSize, gpu.shadowMapSize);

    // An explicit level is kept whatever the renderer; the levels get dearer upwards.
    s.quality = Quality::High;
    EXPECT_EQ(ResolveQuality(s, true), gpu);
    s.quality = Quality::Medium;
    RenderQuality medium = ResolveQuality(s, true);
    EXPECT_GT(medium.renderScale, software.renderScale);
    EXPECT_LT(medium.renderScale, gpu.renderScale);

    // Overrides of one part leave the rest to the level.
    s.quality = Quality::Auto;
    s.shadowMapSize = 0;
    s.renderScale = 0.8f;
    RenderQuality own = ResolveQuality(s, true);
    EXPECT_EQ(own.level, Quality::Low);
    EXPECT_EQ(own.shadowMapSize, 0);
    EXPECT_FLOAT_EQ(own.renderScale, 0.8f);
    EXPECT_EQ(own.vertexLighting, software.vertexLighting);
}

TEST(Quality, SettingsFileKeepsItAndOldFilesFollowTheQuality) {
    auto dir = test::TempDir("quality_settings");
    FrontendSettings s;
    s.quality = Quality::Medium;
    s.renderScale = 0.6f;
    s.shadowMapSize = 512;
    s.smoothEdges = 0;
    ASSERT_TRUE(s.Save(dir / "frontend.json"));
    FrontendSettings back = FrontendSettings::Load(dir / "frontend.json");
    EXPECT_EQ(back.quality, Quality::Medium);
    EXPECT_FLOAT_EQ(back.renderScale, 0.6f);
    EXPECT_EQ(back.shadowMapSize, 512);
    EXPECT_EQ(back.smoothEdges, 0);
    EXPECT_FALSE(ResolveQuality(back, true).smoothEdges);
    EXPECT_TRUE(ResolveQuality(FrontendSettings{}, true).smoothEdges);    // low: stretched, smoothed
    EXPECT_FALSE(ResolveQuality(FrontendSettings{}, false).smoothEdges);  // high: full resolution

    // Written before the quality setting existed: its fixed shadow size was the old default, not a choice.
    std::ofstream(dir / "old.json") << R"({"shadowMapSize": 2048, "vsync": false})";
    FrontendSettings old = FrontendSettings::Load(dir / "old.json");
    EXPECT_EQ(old.quality, Quality::Auto);
    EXPECT_EQ(old.shadowMapSize, -1);
    EXPECT_FALSE(old.vsync);

    // Unknown quality names and scales out of range come back usable.
    std::ofstream(dir / "odd.json")
        << R"({"quality": "ultra", "renderScale": 7, "shadowMapSize": 0, "smoothEdges": 9})";
    FrontendSettings odd = FrontendSettings::Load(dir / "odd.json");
    EXPECT_EQ(odd.quality, Quality::Auto);
    EXPECT_FLOAT_EQ(odd.renderScale, 1.f);
    EXPECT_EQ(odd.shadowMapSize, 0);
    EXPECT_EQ(odd.smoothEdges, 1);
}

TEST(Quality, SceneBelowWindowResolutionStillFillsTheWindow) {
    SmallWindow small;
    ASSERT_TRUE(small.open);
    {
        World world;
        DemoSceneOptions dso;
        dso.hud = false;
        dso.drivable = false;
        auto demo = BuildDemoScene(world, dso);
        world.renderSettings().skybox.reset();
        world.renderSettings().fog = false;
        demo->camera->backgroundColor = {1, 0, 0, 1};
        demo->camera->transform().SetEulerAngles({-89, 0, 0});  // straight up: background only

        Renderer renderer;
        RenderQuality low = ResolveQuality(FrontendSettings{}, true);
        ASSERT_TRUE(renderer.Init(low));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 1, 1);  // what would show if the scene never reached the window
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.RenderWorld(world, 320, 180);
        EXPECT_EQ(renderer.stats().sceneWidth, static_cast<int>(320 * low.renderScale + 0.5f));
        EXPECT_EQ(renderer.stats().sceneHeight, static_cast<int>(180 * low.renderScale + 0.5f));
        Pixels screen = ReadFramebuffer(320, 180);
        int red =
            test::CountPixels(screen, 0, 0, 320, 180, [](test::Rgb c) { return c.r > 200 && c.b < 60; });
        EXPECT_EQ(red, 320 * 180);

        // Back to full resolution: drawn at the window's size, then put on it.
        RenderQuality high = low;
        high.renderScale = 1;
        ASSERT_TRUE(renderer.SetQuality(high));
        renderer.RenderWorld(world, 320, 180);
        EXPECT_EQ(renderer.stats().sceneWidth, 320);
    }
}

// A 160x90 picture: black left of x = 80 in the top half (a straight edge), and a staircase of three-texel
// steps in the bottom half (a shallow edge, as a kerb's far from the camera), white elsewhere.
void DrawSteps(RenderTarget& t) {
    t.Bind();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glScissor(0, 45, 80, 45);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int y = 0; y < 45; ++y) {
        glScissor(0, y, 4 + y * 3, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

TEST(Quality, SmoothingSoftensStairStepsAndTheUpscaleKeepsEdgesNarrow) {
    SmallWindow small;
    ASSERT_TRUE(small.open);
    {
        PostProcess post;
        ASSERT_TRUE(post.Init());
        RenderTarget picture;
        ASSERT_TRUE(picture.CreateTexture2D(160, 90));
        DrawSteps(picture);
        auto grey = [](test::Rgb c) { return c.r > 40 && c.r < 215; };
        for (bool smooth : {false, true}) {
            post.Present(picture, 320, 180, smooth);
            Pixels shot = ReadFramebuffer(320, 180);  // rows from the top
            // Flat areas stay as they are.
            EXPECT_EQ(test::PixelAt(shot, 300, 20).r, 255);
            EXPECT_EQ(test::PixelAt(shot, 10, 20).r, 0);
            EXPECT_EQ(test::PixelAt(shot, 10, 170).r, 0);
            if (!smooth) {
                // The straight edge between picture texels 79 and 80 (near window x 160): narrower than
                // linear stretching, which leaves two in-between pixels there (a quarter and three
                // quarters).
                int between = 0;
                for (int x = 150; x < 170; ++x) {
                    const int r = test::PixelAt(shot, x, 40).r;
                    between += r > 20 && r < 235;
                }
                EXPECT_LE(between, 1);
            }
        }
        // The smoothing itself, on a picture the window's size (nothing stretched): the staircase's texels
        // are black or white before and clearly blended after.
        RenderTarget same;
        ASSERT_TRUE(same.CreateTexture2D(320, 180));
        DrawSteps(same);
        int greyPlain = 0, greySmoothed = 0;
        for (bool smooth : {false, true}) {
            post.Present(same, 320, 180, smooth);
            Pixels shot = ReadFramebuffer(320, 180);
            (smooth ? greySmoothed : greyPlain) = test::CountPixels(shot, 0, 135, 160, 180, grey);
            EXPECT_EQ(test::PixelAt(shot, 300, 20).r, 255);
        }
        EXPECT_EQ(greyPlain, 0);
        EXPECT_GT(greySmoothed, 40) << greySmoothed;
    }
}

// Lit per vertex (the lower qualities), a flat face looks as lit per pixel: its colour, its emission, a
// texture over it, half-transparency and fog all come out the same in the middle of the picture.
TEST(Quality, LightingByVertexMatchesLightingByPixelOnAFlatFace) {
    SmallWindow small;
    ASSERT_TRUE(small.open);
    {
        auto checker = std::make_shared<Sprite>();
        checker->width = checker->height = 2;
        checker->rgba = {255, 255, 255, 255, 128, 200, 255, 255, 128, 200, 255, 255, 255, 255, 255, 255};
        struct Case {
            const char* name;
            Color color, emission;
            bool textured, fog;
        };
        const Case cases[] = {
            {"plain", {0.8f, 0.3f, 0.2f, 1}, Color::Black(), false, false},
            {"glowing", {0.2f, 0.3f, 0.8f, 1}, {0.3f, 0.1f, 0}, false, false},
            {"textured and glowing", {0.9f, 0.9f, 0.4f, 1}, {0, 0.2f, 0.1f}, true, false},
            {"in fog", {0.1f, 0.6f, 0.2f, 1}, Color::Black(), false, true},
            {"half-transparent", {0.9f, 0.2f, 0.6f, 0.5f}, Color::Black(), false, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            World world;
            world.renderSettings().skybox.reset();
            world.renderSettings().fog = c.fog;
            world.renderSettings().fogStart = 0;
            world.renderSettings().fogEnd = 12;
            GameObject& camObj = world.CreateObject("Camera");
            auto& cam = camObj.AddComponent<Camera>();
            cam.backgroundColor = Color::Black();
            camObj.transform().localPosition = Vec3(0, 6, 0);
            camObj.transform().SetEulerAngles({90, 0, 0});  // straight down
            GameObject& sunObj = world.CreateObject("Sun");
            sunObj.AddComponent<Light>().shadows = false;
            sunObj.transform().SetEulerAngles({50, 30, 0});
            GameObject& face = world.CreateObject("Face");
            auto& mr = face.AddComponent<MeshRenderer>();
            mr.mesh = MakeBox({60, 1, 60}, Color::White());
            auto material = std::make_shared<Material>();
            material->SetColor(c.color);
            material->SetColor("_EmissionColor", c.emission);
            material->SetFloat("_Specular", 0);
            if (c.textured) material->textures["_MainTex"] = checker;
            mr.materials.push_back(material);

            test::Rgb seen[2];
            for (int vertexLit = 0; vertexLit < 2; ++vertexLit) {
                Renderer renderer;
                RenderQuality q =
                    ResolveQuality(FrontendSettings{}, false);  // full resolution, lit per pixel
                q.vertexLighting = vertexLit == 1;
                q.smoothEdges = false;
                ASSERT_TRUE(renderer.Init(q));
                renderer.RenderWorld(world, 320, 180);
                seen[vertexLit] = test::PixelAt(ReadFramebuffer(320, 180), 160, 90);
            }
            EXPECT_GT(seen[0].r + seen[0].g + seen[0].b, 60);  // something lit to compare
            EXPECT_NEAR(seen[1].r, seen[0].r, 4);
            EXPECT_NEAR(seen[1].g, seen[0].g, 4);
            EXPECT_NEAR(seen[1].b, seen[0].b, 4);
        }
    }
}

// The ways a picture reaches the window (doubled, the same size, stretched by another factor, with and
// without smoothing) keep its colours: red stays red and blue stays blue. (A software rasteriser's fast
// copy takes pictures in the window's channel order; a mix-up there swaps red and blue.)
TEST(Quality, EveryWayOfPresentingThePictureKeepsItsColours) {
    SmallWindow small;
    ASSERT_TRUE(small.open);
    {
        PostProcess post;
        ASSERT_TRUE(post.Init());
        struct Case {
            int w, h;
            bool smooth;
        };
        for (Case c : {Case{160, 90, false}, Case{160, 90, true}, Case{320, 180, false}, Case{320, 180, true},
                       Case{240, 135, false}}) {
            SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.smooth ? " smoothed" : ""));
            RenderTarget picture;
            ASSERT_TRUE(picture.CreateTexture2D(c.w, c.h));
            picture.Bind();
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, c.w / 2, c.h);
            glClearColor(0.9f, 0.1f, 0.05f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glScissor(c.w / 2, 0, c.w - c.w / 2, c.h);
            glClearColor(0.05f, 0.2f, 0.95f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            post.Present(picture, 320, 180, c.smooth);
            Pixels shot = ReadFramebuffer(320, 180);
            const test::Rgb left = test::PixelAt(shot, 40, 90), right = test::PixelAt(shot, 280, 90);
            EXPECT_NEAR(left.r, 230, 3);
            EXPECT_NEAR(left.g, 26, 3);
            EXPECT_NEAR(left.b, 13, 3);
            EXPECT_NEAR(right.r, 13, 3);
            EXPECT_NEAR(right.g, 51, 3);
            EXPECT_NEAR(right.b, 242, 3);
        }
    }
}

}  // namespace
}  // namespace ht::frontend
