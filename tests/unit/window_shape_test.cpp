// What the game does with the window's shape: cameras keep their view as wide in a narrow window, and
// popups shrink to fit the part of the screen clear of the banner, in whatever size the canvas is laid out.

#include "engine/core/World.h"
#include "engine/render/Render.h"
#include "engine/render/ViewWidth.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Widgets.h"
#include "game/core/UiKit.h"
#include "game/hud/Popups.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

float HalfAcross(float verticalFov, float aspect) {
    return std::atan(std::tan(glm::radians(verticalFov) * 0.5f) * aspect);
}

TEST(WindowShape, CamerasKeepTheirWidthInNarrowWindows) {
    struct Case {
        int w, h;
        float fov;  // vertical
    };
    const float wide = 16.f / 9.f;
    for (Case c : {Case{1280, 720, 60}, Case{3840, 2160, 60}, Case{2560, 1080, 60}, Case{1024, 768, 0},
                   Case{1280, 1024, 0}, Case{900, 700, 0}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ht::World world;
        auto& obj = world.CreateObject("Camera");
        auto& cam = obj.AddComponent<ht::Camera>();
        obj.AddComponent<ht::ViewWidth>().fieldOfView = 60;
        world.device().screenWidth = c.w;
        world.device().screenHeight = c.h;
        world.Frame(0.02f);
        const float aspect = static_cast<float>(c.w) / static_cast<float>(c.h);
        if (c.fov > 0) {
            // As wide or wider: the field of view as set, the extra width shows more.
            EXPECT_FLOAT_EQ(cam.fieldOfView, c.fov);
        } else {
            // Narrower: as much across as 16:9 shows, more up and down.
            EXPECT_NEAR(HalfAcross(cam.fieldOfView, aspect), HalfAcross(60, wide), 1e-4f);
            EXPECT_GT(cam.fieldOfView, 60);
        }
    }
}

TEST(WindowShape, PopupsShrinkToFitClearOfTheBanner) {
    struct Case {
        ht::Vec2 canvas;  // as the front end lays it out
        float banner;
        ht::Vec2 box;
        float scale;
    };
    const Case cases[] = {
        {{1280, 720}, 0, {640, 420}, 1},                         // fits
        {{1280, 720}, 90, {820, 660}, (720 - 90 - 24) / 660.f},  // too tall above the banner
        {{1280, 960}, 90, {820, 660}, 1},                        // 4:3: room enough
        {{1706.7f, 720}, 90, {820, 660}, (720 - 90 - 24) / 660.f},
        {{1280, 720}, 0, {1400, 500}, (1280 - 24) / 1400.f},  // too wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.canvas.x) + "x" + std::to_string(c.canvas.y) + " banner " +
                     std::to_string(c.banner));
        ht::World w;
        auto& canvas = ui::Canvas(w, "HUD");
        canvas.GetComponent<ht::Canvas>()->laidOutSize = c.canvas;
        auto& safe = ui::Rect(w, "SafeArea", canvas, ui::Anchor::Fill(), {0, 0}, {0, 0});
        safe.AddComponent<ht::SafeArea>();
        if (c.banner > 0) ht::ScreenInsets::Of(w).Reserve("banner", ht::ScreenInsets::Edge::Bottom, c.banner);
        auto& popup = ui::Popup(w, "Panel", safe, c.box, "TITLE");
        auto& anim = popup.AddComponent<AnimationPopup>();
        anim.content = &popup.transform().Find("Box")->gameObject();
        w.Frame(0.02f);
        anim.Reset();
        EXPECT_NEAR(anim.content->transform().localScale.x, c.scale, 1e-4f);
        // Its whole box is inside the part of the screen clear of the banner.
        ht::Rect box = ht::ui::CanvasRect(*anim.content);
        EXPECT_GE(box.min.y, c.banner - 0.01f);
        EXPECT_LE(box.max.y, c.canvas.y + 0.01f);
        EXPECT_GE(box.min.x, -0.01f);
        EXPECT_LE(box.max.x, c.canvas.x + 0.01f);
        // Closing still shrinks it away, and the next opening is fitted again.
        anim.Hide();
        for (int i = 0; i < 30; ++i)
            w.Frame(0.02f);
        EXPECT_FALSE(popup.activeSelf());
        popup.SetActive(true);
        anim.Reset();
        w.Frame(0.02f);
        EXPECT_NEAR(anim.content->transform().localScale.x, c.scale, 1e-4f);
    }
}

}  // namespace
}  // namespace game
