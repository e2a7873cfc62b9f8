// The per-vertex sky (software rasterisers) looks like the per-pixel one: the same gradient, sun, glow and
// fog band wherever the camera looks, and stars at night that turn with the sky.

#include "FrontendTestUtil.h"
#include "frontend/Renderer.h"
#include "frontend/Window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ht::frontend {
namespace {

// Draws one small world off screen and judges the sky from the pixels read back. One test renders
// the same view through two renderers that differ only in vertexSky and compares block averages;
// the other uses the per-vertex sky alone and counts bright and changed pixels. The fixture's
// window must be open before a Renderer is initialised, as it brings the GL context. Both sizes
// are multiples of 20, which the block loops rely on: 16 by 9 blocks.
constexpr int kW = 320, kH = 180;

// The raw pointers refer to components of objects created in world, so they are good only while
// this struct lives.
struct SkyWorld {
    World world;
    Camera* camera = nullptr;
    Light* sun = nullptr;
    std::shared_ptr<Material> sky;
    explicit SkyWorld(const char* shader) {
        World::BuildScope scope(world);
        sky = std::make_shared<Material>(shader);
        sky->SetFloat("_CloudCover", 0);  // clouds are the per-pixel sky's alone
        sky->SetFloat("_StarDensity", 0);
        world.renderSettings().skybox = sky;
        world.renderSettings().fog = true;
        world.renderSettings().fogColor = {0.78f, 0.86f, 0.96f, 1};
        GameObject& sunObj = world.CreateObject("Sun");
        sunObj.transform().SetEulerAngles({15, -30, 0});  // low: warm horizon and glow show
        sun = &sunObj.AddComponent<Light>();
        GameObject& camObj = world.CreateObject("Camera");
        camera = &camObj.AddComponent<Camera>();
        camera->fieldOfView = 60;
    }
    Vec3 toSun() const { return -sun->transform().forward(); }
    void Look(Vec3 dir) { camera->transform().LookAt(camera->transform().position() + dir); }
};

Pixels Draw(Renderer& renderer, SkyWorld& w) {
    renderer.RenderWorld(w.world, kW, kH);
    // The read must come from the window's own framebuffer, whatever target the renderer left
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ReadFramebuffer(kW, kH);
}

// The largest difference of any channel between the average colours of matching 20x20 blocks.
int LargestBlockDifference(const Pixels& a, const Pixels& b) {
    int worst = 0;
    for (int by = 0; by < kH; by += 20)
        for (int bx = 0; bx < kW; bx += 20) {
            int sa[3] = {0, 0, 0}, sb[3] = {0, 0, 0};
            for (int y = by; y < by + 20; ++y)
                for (int x = bx; x < bx + 20; ++x) {
                    test::Rgb pa = test::PixelAt(a, x, y), pb = test::PixelAt(b, x, y);
                    sa[0] += pa.r, sa[1] += pa.g, sa[2] += pa.b;
                    sb[0] += pb.r, sb[1] += pb.g, sb[2] += pb.b;
                }
            // A block has 400 pixels, so the difference of the sums over 400 is the difference of
            // the averages. The division rounds down: sums 2799 apart give 6 and pass the limit
            // below, 2800 give 7 and fail. Averaging lets single pixels differ, such as along the
            // sun's rim.
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(sa[c] - sb[c]) / 400);
        }
    return worst;
}

class SkyTest : public ::testing::Test {
  protected:
    // The driver is chosen before the window opens, and the final 0 keeps one already set in the
    // environment. A failed open skips the test body.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowConfig wc;
        wc.width = kW;
        wc.height = kH;
        ASSERT_TRUE(window_.Open(wc));
    }
    void TearDown() override { window_.Close(); }
    static RenderQuality Quality(bool perVertex) {
        RenderQuality q;  // full resolution, so the two skies are compared pixel for pixel
        q.shadowMapSize = 0;
        q.vertexSky = perVertex;
        return q;
    }
    Window window_;
};

TEST_F(SkyTest, PerVertexSkyMatchesThePerPixelOne) {
    for (const char* shader : {"Skybox/Procedural", "Skybox/Gradient", "Skybox/Sunset", "Skybox/Night"}) {
        SCOPED_TRACE(shader);
        SkyWorld w(shader);
        if (std::string(shader) == "Skybox/Gradient") w.sky->SetFloat("_SunSize", 0.05f);
        Renderer perPixel, perVertex;
        ASSERT_TRUE(perPixel.Init(Quality(false)));
        ASSERT_TRUE(perVertex.Init(Quality(true)));
        const Vec3 sun = w.toSun();
        // The sun's heading reversed and laid flat. Adding 1.5 upwards to this unit vector looks
        // about 56 degrees up, and 0.6 downwards about 31 degrees below the horizon.
        const Vec3 away = glm::normalize(Vec3(-sun.x, 0, -sun.z));
        const struct {
            const char* name;
            Vec3 dir;
        } views[] = {{"at the sun", sun},
                     {"high, away from the sun", glm::normalize(away + Vec3(0, 1.5f, 0))},
                     {"the horizon away from the sun", away},
                     {"below the horizon", glm::normalize(away + Vec3(0, -0.6f, 0))}};
        for (const auto& v : views) {
            SCOPED_TRACE(v.name);
            w.Look(v.dir);
            Pixels a = Draw(perPixel, w), b = Draw(perVertex, w);
            EXPECT_LE(LargestBlockDifference(a, b), 6);  // measured: 2 at most
        }
    }
}

TEST_F(SkyTest, StarsShowAtNightAndTurnWithTheSky) {
    SkyWorld w("Skybox/Night");
    w.world.renderSettings().fog = false;
    Renderer renderer;
    ASSERT_TRUE(renderer.Init(Quality(true)));
    // Straight up, away from the moon.
    w.Look(glm::normalize(-Vec3(w.toSun().x, 0, w.toSun().z) + Vec3(0, 4, 0)));
    // A pixel counts as a star above a channel sum of 250: grey 84 (252) does, grey 83 (249) does
    // not. The zero count with no stars shows that the bare sky stays under this.
    auto stars = [](const Pixels& p) {
        return test::CountPixels(p, 0, 0, kW, kH, [](test::Rgb c) { return c.r + c.g + c.b > 250; });
    };
    EXPECT_EQ(stars(Draw(renderer, w)), 0);
    w.sky->SetFloat("_StarDensity", 1);
    Pixels before = Draw(renderer, w);
    EXPECT_GT(stars(before), 20);
    // Nothing else changes between the two pictures, so the pixels that differ come from the turn.
    w.sky->SetFloat("_Rotation", 40);
    Pixels after = Draw(renderer, w);
    // Without this count, stars that merely vanished would pass as moved.
    EXPECT_GT(stars(after), 20);
    int moved = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            test::Rgb a = test::PixelAt(before, x, y), b = test::PixelAt(after, x, y);
            // A star that moves can count twice, at the place it left and at the one it reached.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 150) ++moved;
        }
    EXPECT_GT(moved, 20);
}

}  // namespace
}  // namespace ht::frontend
