// The real front end draws a scene on SDL's offscreen driver: the picture shows the sky, the ground, the
// car and the HUD text, each sky shader gives its own sky, and cameras with a target texture draw into it.
// The player's screenshots are written off the frame, each under a name of its own; textures carry every
// smaller level.

#include "FrontendTestUtil.h"
#include "frontend/DemoScene.h"
#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/TextureCache.h"
#include "frontend/Window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace ht::frontend {
namespace {

using test::CountPixels;
using test::PixelAt;
using test::Rgb;

bool SkyBlue(Rgb c) {
    return c.b > 150 && c.b > c.r + 30;
}
bool Green(Rgb c) {
    return c.g > c.r + 25 && c.g > c.b + 25;
}
bool Orange(Rgb c) {
    return c.r > 170 && c.g > 50 && c.g < 170 && c.b < 90 && c.r > c.g + 60;
}
bool Yellow(Rgb c) {
    return c.r > 200 && c.g > 160 && c.b < 110;
}

TEST(Screenshot, ShowsSkyGroundCarAndHudText) {
    World world;
    auto demo = BuildDemoScene(world);
    FrontendOptions opts = test::TestOptions("shot");
    opts.screenshotPath = opts.picturesDir / "frame.png";
    opts.screenshotFrames = 3;
    ASSERT_EQ(frontend::Run(world, opts), kExitOk);

    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(opts.screenshotPath.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    Pixels p;
    p.width = w;
    p.height = h;
    p.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);

    // Sky along the top (away from the HUD), ground at the sides, the car in the middle, yellow "HELLO".
    EXPECT_GT(CountPixels(p, 0, 0, 400, 40, SkyBlue), 400 * 40 * 9 / 10);
    EXPECT_GT(CountPixels(p, 0, 300, 200, 500, Green), 5000);
    EXPECT_GT(CountPixels(p, 500, 350, 780, 560, Orange), 5000);
    EXPECT_GT(CountPixels(p, 440, 40, 840, 150, Yellow), 2000);
    // Not a flat picture: some spread in brightness.
    int dark = CountPixels(p, 0, 0, w, h, [](Rgb c) { return c.r + c.g + c.b < 200; });
    int bright = CountPixels(p, 0, 0, w, h, [](Rgb c) { return c.r + c.g + c.b > 600; });
    EXPECT_GT(dark, 1000);
    EXPECT_GT(bright, 1000);
}

TEST(Screenshot, TextRegionChangesOnlyWithTheText) {
    World world;
    DemoSceneOptions dso;
    dso.drivable = false;
    auto demo = BuildDemoScene(world, dso);
    auto fe = Frontend::Create(world, test::TestOptions("text"));
    ASSERT_TRUE(fe);
    fe->Frame(1 / 60.f);
    fe->RequestCapture();
    fe->Frame(1 / 60.f);
    auto with = fe->TakeCapture();
    demo->hello->text.clear();
    fe->RequestCapture();
    fe->Frame(1 / 60.f);
    auto without = fe->TakeCapture();
    ASSERT_TRUE(with && without);

    auto differs = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb a = PixelAt(*with, x, y), b = PixelAt(*without, x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++n;
            }
        return n;
    };
    // The text sits 40 units below the top edge, centred, 110 high.
    EXPECT_GT(differs(340, 40, 940, 150), 3000);
    // The sky on either side of it is untouched.
    EXPECT_EQ(differs(0, 40, 300, 150), 0);
    EXPECT_EQ(differs(980, 150, 1280, 200), 0);
}

TEST(Screenshot, WriterTakesEachNameAtOnceAndFinishesEveryPicture) {
    const std::filesystem::path dir = test::TestOptions("writer").picturesDir / "shots";
    std::filesystem::remove_all(dir);
    Pixels p;
    p.width = 64;
    p.height = 32;
    p.rgba.resize(64 * 32 * 4);
    for (size_t i = 0; i < p.rgba.size(); ++i)
        p.rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : i * 7);

    // Three presses in the same second: each is named before the one before it is written.
    std::vector<std::filesystem::path> files;
    {
        ScreenshotWriter writer;
        for (int k = 0; k < 3; ++k) {
            files.push_back(ScreenshotName(dir));
            ASSERT_TRUE(writer.Save(files.back(), p));
        }
        // A folder that is a file: refused at once, nothing left in hand for it.
        const int before = writer.writing();
        EXPECT_FALSE(writer.Save(files.front() / "x.png", p));
        EXPECT_LE(writer.writing(), before);
    }  // going away finishes what it has in hand
    ASSERT_EQ(std::set<std::filesystem::path>(files.begin(), files.end()).size(), 3u);
    for (const auto& file : files) {
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
        ASSERT_NE(data, nullptr) << file;
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 32);
        EXPECT_TRUE(std::equal(p.rgba.begin(), p.rgba.end(), data)) << file;
        stbi_image_free(data);
    }
}

TEST(Sky, EachSkyShaderDrawsItsOwnSky) {
    struct Case {
        const char* shader;
        std::function<void(Material&)> setup;
        std::function<bool(Rgb)> zenith;   // high up, away from the sun
        std::function<bool(Rgb)> horizon;  // just above the horizon
    };
    auto any = [](Rgb) { return true; };
    const Case cases[] = {
        {"Skybox/Procedural", nullptr, [](Rgb c) { return c.b > 180 && c.b > c.r + 40; },
         [](Rgb c) { return c.r > 100 && c.b > 200; }},
        {"Skybox/Gradient",
         [](Material& m) {
             m.SetColor("_TopColor", {0.6f, 0.2f, 0.8f, 1});
         },
         [](Rgb c) { return c.r > 110 && c.g < 100 && c.b > 160; }, any},
        {"Skybox/Sunset", nullptr, [](Rgb c) { return c.b > c.g && c.r + c.g + c.b < 400; },
         [](Rgb c) { return c.r > c.b + 40; }},
        {"Skybox/Night", nullptr, [](Rgb c) { return c.r + c.g + c.b < 90; },
         [](Rgb c) { return c.r + c.g + c.b < 200; }},
        // An unknown sky shader still gives a sky (the procedural one), not a black frame.
        {"Skybox/Cubemap", nullptr, [](Rgb c) { return c.b > 180; }, any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        World world;
        DemoSceneOptions dso;
        dso.skyShader = c.shader;
        dso.hud = false;
        dso.drivable = false;
        auto demo = BuildDemoScene(world, dso);
        if (c.setup) c.setup(*world.renderSettings().skybox);
        world.renderSettings().fog = false;
        // Look up and away from the sun so the picture is all sky.
        demo->camera->transform().SetEulerAngles({-45, 150, 0});
        auto fe = Frontend::Create(world, test::TestOptions("sky"));
        ASSERT_TRUE(fe);
        fe->RequestCapture();
        fe->Frame(1 / 60.f);
        auto p = fe->TakeCapture();
        ASSERT_TRUE(p);
        Rgb top = PixelAt(*p, 640, 10), low = PixelAt(*p, 640, 710);
        EXPECT_TRUE(c.zenith(top)) << top.r << "," << top.g << "," << top.b;
        EXPECT_TRUE(c.horizon(low)) << low.r << "," << low.g << "," << low.b;
    }
}

// Textures carry every smaller level, each texel the mean of the 2x2 it covers, down to one texel: a
// texture short of a level would sample as black.
TEST(TextureMips, EachLevelIsTheMeanOfWhatItCoversDownToOneTexel) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<std::uint8_t> rgba;
        int halfWidth, halfHeight;
        std::vector<std::uint8_t> half;
    };
    const Case cases[] = {
        {"2x2, rounded to nearest",
         2,
         2,
         {0, 10, 200, 255, 1, 20, 200, 255, 0, 30, 201, 255, 2, 40, 201, 0},
         1,
         1,
         {1, 25, 201, 191}},
        {"an odd last column is left out",
         3,
         1,
         {0, 0, 0, 255, 100, 100, 100, 255, 255, 255, 255, 255},
         1,
         1,
         {50, 50, 50, 255}},
        {"a side of one stays one",
         1,
         4,
         {0, 0, 0, 0, 40, 40, 40, 40, 80, 80, 80, 80, 120, 120, 120, 120},
         1,
         2,
         {20, 20, 20, 20, 100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        const MipLevel m = HalveRgba(c.rgba.data(), c.width, c.height);
        EXPECT_EQ(m.width, c.halfWidth) << c.what;
        EXPECT_EQ(m.height, c.halfHeight) << c.what;
        EXPECT_EQ(m.rgba, c.half) << c.what;
    }

    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window window;
    WindowConfig wc;
    wc.width = 64;
    wc.height = 64;
    ASSERT_TRUE(window.Open(wc));
    {
        auto sprite = std::make_shared<Sprite>();
        sprite->width = 5;
        sprite->height = 3;
        for (int i = 0; i < 15; ++i)
            sprite->rgba.insert(sprite->rgba.end(), {static_cast<std::uint8_t>(i * 17), 128, 0, 255});
        TextureCache cache;
        glBindTexture(GL_TEXTURE_2D, cache.Get(sprite, 0));
        const MipLevel one = HalveRgba(sprite->rgba.data(), 5, 3), two = HalveRgba(one.rgba.data(), 2, 1);
        const int sizes[][2] = {{5, 3}, {2, 1}, {1, 1}};
        for (int level = 0; level < 3; ++level) {
            GLint w = 0, h = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
            EXPECT_EQ(w, sizes[level][0]) << "level " << level;
            EXPECT_EQ(h, sizes[level][1]) << "level " << level;
        }
        std::vector<std::uint8_t> last(4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 2, GL_RGBA, GL_UNSIGNED_BYTE, last.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        EXPECT_EQ(last, two.rgba);
    }
    window.Close();
}

TEST(RenderTargets, CameraWithTargetTextureDrawsIntoItAndNotToScreen) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window window;
    WindowConfig wc;
    wc.width = 320;
    wc.height = 180;
    ASSERT_TRUE(window.Open(wc));
    {
        Renderer renderer;
        ASSERT_TRUE(renderer.Init(1024));
        World world;
        DemoSceneOptions dso;
        dso.hud = false;
        dso.drivable = false;
        auto demo = BuildDemoScene(world, dso);
        world.renderSettings().skybox.reset();
        demo->camera->backgroundColor = {1, 0, 0, 1};  // the screen camera sees red where nothing is drawn
        GameObject& mirror = world.CreateObject("Mirror camera");
        auto& cam = mirror.AddComponent<Camera>();
        cam.targetTexture = "mirror";
        cam.backgroundColor = {0, 0, 1, 1};
        mirror.transform().SetEulerAngles({-89, 0, 0});  // straight up: nothing but background
        renderer.RenderWorld(world, 320, 180);

        RenderTarget* target = renderer.NamedTarget("mirror");
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->valid());
        target->Bind();
        std::vector<unsigned char> px(static_cast<size_t>(target->width() * target->height()) * 4);
        glReadPixels(0, 0, target->width(), target->height(), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        EXPECT_EQ(px[0], 0);
        EXPECT_EQ(px[2], 255);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Pixels screen = ReadFramebuffer(320, 180);
        Rgb top = PixelAt(screen, 160, 2);
        EXPECT_GT(top.r, 200);  // the main camera still drew the screen, with its own background
        EXPECT_LT(top.b, 60);
    }
    window.Close();
}

}  // namespace
}  // namespace ht::frontend
