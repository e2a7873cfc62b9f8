// The game's skies, drawn as a player sees them (per pixel, and per vertex on software renderers): each one
// looks different from every other, at the horizon and overhead.

#include "FrontendTestUtil.h"
#include "frontend/Renderer.h"
#include "frontend/Window.h"
#include "game/core/Skies.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace ht::frontend {
namespace {

// The window, RenderWorld and the read-back share this size, and MeanColour loops over exactly
// these pixels, so a picture passed to it must be at least this large.
constexpr int kW = 160, kH = 90;

std::array<int, 3> MeanColour(const Pixels& p) {
    long long sum[3] = {0, 0, 0};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            test::Rgb c = test::PixelAt(p, x, y);
            sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
        }
    // For 160 * 90 = 14400 pixels, a channel sum of 1440100 gives 100: the integer division drops
    // the fraction.
    const long long n = static_cast<long long>(kW) * kH;
    return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
}

TEST(GameSkies, EverySkyLooksDifferentFromEveryOther) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Declared outside the loop so that its GL context outlives both renderers, and opened before
    // Init, which needs that context.
    Window window;
    WindowConfig wc;
    wc.width = kW;
    wc.height = kH;
    ASSERT_TRUE(window.Open(wc));
    auto skies = game::MakeSkies();
    ASSERT_EQ(skies.size(), 7u) << "skies 0 and 1 plus \"Skybox2\" to \"Skybox6\"";
    for (bool perVertex : {false, true}) {
        SCOPED_TRACE(perVertex ? "per vertex" : "per pixel");
        RenderQuality q;
        q.shadowMapSize = 0;
        q.vertexSky = perVertex;
        Renderer renderer;
        ASSERT_TRUE(renderer.Init(q));
        // Each sky's look: the mean colour towards the horizon and overhead.
        std::vector<std::array<int, 6>> looks;
        for (const auto& sky : skies) {
            World world;
            Camera* camera = nullptr;
            {
                World::BuildScope scope(world);
                world.renderSettings().skybox = sky;
                GameObject& sun = world.CreateObject("Sun");
                // The sun stands the same for each sky, so a difference between two looks comes
                // from the skybox alone.
                sun.transform().SetEulerAngles({35, -30, 0});
                sun.AddComponent<Light>();
                camera = &world.CreateObject("Camera").AddComponent<Camera>();
                camera->fieldOfView = 60;
            }
            std::array<int, 6> look{};
            // The first view rises about 8.5 degrees above level. The second leans slightly off
            // vertical, because a look-at with Y as its up axis has no defined roll when aimed
            // straight along Y.
            const Vec3 dirs[2] = {{0, 0.15f, -1}, {0, 1, -0.2f}};
            for (int v = 0; v < 2; ++v) {
                camera->transform().LookAt(camera->transform().position() + glm::normalize(dirs[v]));
                renderer.RenderWorld(world, kW, kH);
                // Makes the window's own framebuffer the one to read, whatever RenderWorld left
                // bound.
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                auto mean = MeanColour(ReadFramebuffer(kW, kH));
                // View v fills slots v * 3 to v * 3 + 2: horizon in 0 to 2, overhead in 3 to 5.
                for (int c = 0; c < 3; ++c)
                    look[static_cast<std::size_t>(v * 3 + c)] = mean[static_cast<std::size_t>(c)];
            }
            looks.push_back(look);
        }
        for (std::size_t a = 0; a < looks.size(); ++a)
            for (std::size_t b = a + 1; b < looks.size(); ++b) {
                // The largest gap in a single channel counts, not the sum: 25 in one slot passes,
                // while 10 in all six fails.
                int difference = 0;
                for (std::size_t i = 0; i < 6; ++i)
                    difference = std::max(difference, std::abs(looks[a][i] - looks[b][i]));
                EXPECT_GE(difference, 24) << skies[a]->name << " and " << skies[b]->name << " look alike";
            }
    }
}

}  // namespace
}  // namespace ht::frontend
