// The UI through the real front end: layout against the engine's own rectangles, presses from synthetic
// SDL mouse events, hold buttons and the steering wheel, and the three fill methods on screen.

#include "FrontendTestUtil.h"
#include "frontend/DemoScene.h"
#include "frontend/UiLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

namespace ht::frontend {
namespace {

using test::PixelAt;
using test::PushMouse;
using test::Rgb;

struct UiWorld {
    World world;
    GameObject* canvas;
    UiWorld() {
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    RectTransform& Add(const std::string& name, GameObject* parent, Vec2 amin, Vec2 amax, Vec2 pivot,
                       Vec2 size, Vec2 pos) {
        GameObject& o = world.CreateObject(name, &(parent ? parent : canvas)->transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = amin;
        rt.anchorMax = amax;
        rt.pivot = pivot;
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return rt;
    }
};

Rect WindowRect(const UiLayout& layout, const GameObject& o) {
    const UiNode* n = layout.Find(o.instanceId());
    EXPECT_NE(n, nullptr);
    return n ? n->bounds : Rect{};
}

// The game places things by ui::CanvasRect (coin flights, the garage's drag, keyboard focus): it must agree
// with what the window shows, in any window shape.
TEST(UiLayout, MatchesEngineRectanglesInEveryWindowShape) {
    UiWorld u;
    auto& corner = u.Add("corner", nullptr, {1, 1}, {1, 1}, {1, 1}, {200, 80}, {-20, -10});
    auto& stretch = u.Add("stretch", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -100}, {10, 0});
    auto& bottomBar = u.Add("bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {-100, 60}, {0, 30});
    auto& child = u.Add("child", &corner.gameObject(), {0, 0}, {0, 0}, {0, 0}, {50, 20}, {5, 5});
    auto& nestedStretch =
        u.Add("inner", &stretch.gameObject(), {0.25f, 0.5f}, {0.75f, 1}, {0.5f, 0.5f}, {0, -10}, {0, 0});
    GameObject* all[] = {&corner.gameObject(), &stretch.gameObject(), &bottomBar.gameObject(),
                         &child.gameObject(), &nestedStretch.gameObject()};
    for (Vec2 window : {Vec2(1280, 720), Vec2(1920, 1080), Vec2(640, 360), Vec2(1024, 768), Vec2(2560, 1080),
                        Vec2(900, 700)}) {
        UiLayout layout;
        layout.Build(u.world, window);
        for (GameObject* o : all) {
            SCOPED_TRACE(o->name + " at " + std::to_string(window.x));
            Rect mine = WindowRect(layout, *o), engine = ui::CanvasRect(*o);
            EXPECT_NEAR(mine.min.x, engine.min.x, 1e-3);
            EXPECT_NEAR(mine.min.y, engine.min.y, 1e-3);
            EXPECT_NEAR(mine.max.x, engine.max.x, 1e-3);
            EXPECT_NEAR(mine.max.y, engine.max.y, 1e-3);
        }
    }
}

TEST(UiLayout, OtherWindowShapesKeepAspectAndAnchors) {
    UiWorld u;
    auto& topRight = u.Add("tr", nullptr, {1, 1}, {1, 1}, {1, 1}, {100, 100}, {0, 0});
    struct Case {
        Vec2 window;
        float scale;
        Vec2 canvas;
    };
    // Wider than 16:9 matches the height, narrower the width: the 1280x720 layout always fits.
    for (Case c : {Case{{2560, 720}, 1, {2560, 720}}, Case{{2560, 1080}, 1.5f, {1706.67f, 720}},
                   Case{{3840, 2160}, 3, {1280, 720}}, Case{{1024, 768}, 0.8f, {1280, 960}},
                   Case{{1280, 1024}, 1, {1280, 1024}}, Case{{900, 700}, 900 / 1280.f, {1280, 995.56f}}}) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
        UiLayout layout;
        layout.Build(u.world, c.window);
        const CanvasFrame& f = layout.frames().front();
        EXPECT_NEAR(f.scale, c.scale, 1e-4);
        EXPECT_NEAR(f.size.x, c.canvas.x, 0.01f);
        EXPECT_NEAR(f.size.y, c.canvas.y, 0.01f);
        EXPECT_NEAR(u.canvas->GetComponent<Canvas>()->Size().x, c.canvas.x, 0.01f);
        const UiNode* n = layout.Find(topRight.gameObject().instanceId());
        ASSERT_NE(n, nullptr);
        // Its top-right corner is the window's top-right corner, and it stays square on screen.
        Vec2 corner = f.ToWindow({n->bounds.max.x, n->bounds.max.y});
        Vec2 opposite = f.ToWindow({n->bounds.min.x, n->bounds.min.y});
        EXPECT_NEAR(corner.x, c.window.x, 1e-2);
        EXPECT_NEAR(corner.y, 0, 1e-2);
        EXPECT_NEAR(corner.x - opposite.x, opposite.y - corner.y, 1e-2);
        EXPECT_NEAR(corner.x - opposite.x, 100 * c.scale, 1e-2);
    }
}

TEST(UiLayout, ParentScaleShrinksChildrenTowardsItsPivot) {
    UiWorld u;
    auto& popup = u.Add("popup", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300}, {0, 0});
    auto& ok =
        u.Add("ok", &popup.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {0, -100});
    popup.transform().localScale = {0.5f, 0.5f, 1};
    UiLayout layout;
    layout.Build(u.world, {1280, 720});
    Rect r = WindowRect(layout, ok.gameObject());
    EXPECT_NEAR(r.center().x, 640, 1e-3);
    EXPECT_NEAR(r.center().y, 360 - 50, 1e-3);  // half-way to the popup's centre, as the popup is half size
    EXPECT_NEAR(r.size().x, 50, 1e-3);
}

class FrontendUi : public ::testing::Test {
  protected:
    void SetUp() override {
        demo = BuildDemoScene(world);
        fe = Frontend::Create(world, test::TestOptions("ui"));
        ASSERT_TRUE(fe);
        fe->Frame(1 / 60.f);
    }
    Vec2 CentreOf(const GameObject& o) {
        auto p = fe->WindowPointOf(o);
        EXPECT_TRUE(p.has_value());
        return p.value_or(Vec2(-1.f));
    }
    World world;
    std::shared_ptr<DemoScene> demo;
    std::unique_ptr<Frontend> fe;
};

TEST_F(FrontendUi, ClickOnButtonFiresOnceAndSlidingOffCancels) {
    Vec2 at = CentreOf(demo->button->gameObject());
    PushMouse(SDL_MOUSEMOTION, at);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    PushMouse(SDL_MOUSEBUTTONUP, at);
    fe->Frame(1 / 60.f);
    EXPECT_EQ(demo->buttonClicks, 1);

    // Press on the button, release elsewhere: no click.
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    fe->Frame(1 / 60.f);
    PushMouse(SDL_MOUSEBUTTONUP, {100, 400});
    fe->Frame(1 / 60.f);
    EXPECT_EQ(demo->buttonClicks, 1);

    // A button that cannot be pressed ignores the click; a press on empty screen hits nothing.
    demo->button->interactable = false;
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    PushMouse(SDL_MOUSEBUTTONUP, at);
    PushMouse(SDL_MOUSEBUTTONDOWN, {640, 400});
    PushMouse(SDL_MOUSEBUTTONUP, {640, 400});
    fe->Frame(1 / 60.f);
    EXPECT_EQ(demo->buttonClicks, 1);
}

TEST_F(FrontendUi, PanelAboveButtonTakesTheClick) {
    Vec2 at = CentreOf(demo->button->gameObject());
    // A popup panel covering the screen, drawn after the HUD button.
    GameObject& panel = world.CreateObject("Popup", &demo->canvas->transform());
    panel.AddComponent<RectTransform>().Stretch();
    panel.AddComponent<Image>().color = {0, 0, 0, 0.5f};
    fe->Frame(1 / 60.f);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    PushMouse(SDL_MOUSEBUTTONUP, at);
    fe->Frame(1 / 60.f);
    EXPECT_EQ(demo->buttonClicks, 0);
    EXPECT_EQ(world.input().pointer.x, at.x);  // a 16:9 window: canvas units are window pixels
}

TEST_F(FrontendUi, HoldButtonIsPressedWhileHeldAndWheelTurnsThenSpringsBack) {
    GameObject& pedal = world.CreateObject("Throttle", &demo->canvas->transform());
    auto& prt = pedal.AddComponent<RectTransform>();
    prt.anchorMin = prt.anchorMax = {1, 0};
    prt.sizeDelta = {120, 120};
    prt.SetAnchoredPosition({-150, 150});
    pedal.AddComponent<Image>();
    auto& hold = pedal.AddComponent<HoldButton>();
    hold.action = "throttle";
    GameObject& wheelObj = world.CreateObject("Wheel", &demo->canvas->transform());
    auto& wrt = wheelObj.AddComponent<RectTransform>();
    wrt.anchorMin = wrt.anchorMax = {0, 0};
    wrt.sizeDelta = {200, 200};
    wrt.SetAnchoredPosition({200, 250});
    wheelObj.AddComponent<Image>();
    auto& wheel = wheelObj.AddComponent<SteeringWheel>();
    wheel.maxAngle = 180;
    fe->Frame(1 / 60.f);

    Vec2 p = CentreOf(pedal);
    PushMouse(SDL_MOUSEBUTTONDOWN, p);
    fe->Frame(1 / 60.f);
    EXPECT_TRUE(hold.pressed);
    PushMouse(SDL_MOUSEMOTION, {20, 20});  // sliding off lets go
    fe->Frame(1 / 60.f);
    EXPECT_FALSE(hold.pressed);
    PushMouse(SDL_MOUSEBUTTONUP, {20, 20});
    fe->Frame(1 / 60.f);

    // Grab the wheel at its top and drag a quarter turn clockwise to its right side: +90 of 180 degrees.
    Vec2 c = CentreOf(wheelObj);
    PushMouse(SDL_MOUSEBUTTONDOWN, c + Vec2(0, -80));
    fe->Frame(1 / 60.f);
    PushMouse(SDL_MOUSEMOTION, c + Vec2(57, -57));
    fe->Frame(1 / 60.f);
    PushMouse(SDL_MOUSEMOTION, c + Vec2(80, 0));
    fe->Frame(1 / 60.f);
    EXPECT_TRUE(wheel.held);
    EXPECT_NEAR(wheel.value, 0.5f, 0.02f);
    PushMouse(SDL_MOUSEBUTTONUP, c + Vec2(80, 0));
    for (int i = 0; i < 30; ++i)
        fe->Frame(1 / 60.f);
    EXPECT_FALSE(wheel.held);
    EXPECT_EQ(wheel.value, 0.f);
}

// A camera that clears to `background` and a canvas over it; returns the canvas.
GameObject& CameraAndCanvas(World& world, Color background) {
    world.CreateObject("Camera").AddComponent<Camera>().backgroundColor = background;
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    return canvas;
}

TEST(UiDrawing, FillMethodsCoverTheRightPartOfTheImage) {
    struct Case {
        Image::FillMethod method;
        float amount;
        Vec2 filled, empty;  // points in the image, 0..1 from its top-left on screen
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {Image::FillMethod::Vertical, 0.5f, {0.5f, 0.75f}, {0.5f, 0.25f}},
        // From the bottom, clockwise: a quarter is the lower-left quarter.
        {Image::FillMethod::Radial360, 0.25f, {0.25f, 0.75f}, {0.75f, 0.75f}},
        {Image::FillMethod::Radial360, 0.5f, {0.25f, 0.25f}, {0.75f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.amount);
        World world;
        GameObject& canvas = CameraAndCanvas(world, Color::Black());
        GameObject& img = world.CreateObject("Fill", &canvas.transform());
        auto& rt = img.AddComponent<RectTransform>();
        rt.sizeDelta = {400, 400};
        auto& image = img.AddComponent<Image>();
        image.type = Image::ImageType::Filled;
        image.fillMethod = c.method;
        image.fillAmount = c.amount;
        auto fe = Frontend::Create(world, test::TestOptions("fill"));
        ASSERT_TRUE(fe);
        fe->RequestCapture();
        fe->Frame(1 / 60.f);
        auto p = fe->TakeCapture();
        ASSERT_TRUE(p);
        auto at = [&](Vec2 f) {
            return PixelAt(*p, 440 + static_cast<int>(f.x * 400), 160 + static_cast<int>(f.y * 400));
        };
        EXPECT_GT(at(c.filled).g, 200);
        EXPECT_LT(at(c.empty).g, 40);
    }
}

// The largest difference of any channel between two pictures of one size.
int WorstDifference(const Pixels& a, const Pixels& b) {
    int worst = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return worst;
}

// Draws a frame and keeps its picture.
void Shoot(Frontend& fe, std::vector<Pixels>& shots) {
    fe.RequestCapture();
    fe.Frame(1 / 60.f);
    if (auto p = fe.TakeCapture()) shots.push_back(std::move(*p));
}

// A front end on `world` that has drawn its first frames (fonts baked, pictures uploaded); null when none
// starts.
std::unique_ptr<Frontend> Started(World& world, const std::string& name) {
    auto fe = Frontend::Create(world, test::TestOptions(name));
    if (fe)
        for (int i = 0; i < 3; ++i)
            fe->Frame(1 / 60.f);
    return fe;
}

// Turns one of the front end's caches off ("0") or back on for the front ends made after it.
void CacheSwitch(const char* variable, bool on) {
    if (on) {
        ::unsetenv(variable);
    } else {
        ::setenv(variable, "0", 1);
    }
}

// A plain panel with rounded corners: outside the arcs the background shows, the arcs are soft, and a
// half-transparent panel is one even colour right up to its edges (its pieces neither overlap nor leave
// gaps).
TEST(UiDrawing, RoundedPanelsAreRoundSoftEdgedAndEven) {
    World world;
    GameObject& canvas = CameraAndCanvas(world, Color::Black());
    GameObject& panel = world.CreateObject("Panel", &canvas.transform());
    panel.AddComponent<RectTransform>().sizeDelta = {400, 200};  // window pixels 440..840 x 260..460
    auto& image = panel.AddComponent<Image>();
    image.color = Color(1, 1, 1, 0.5f);
    image.cornerRadius = 40;
    auto fe = Frontend::Create(world, test::TestOptions("rounded"));
    ASSERT_TRUE(fe);
    fe->RequestCapture();
    fe->Frame(1 / 60.f);
    auto p = fe->TakeCapture();
    ASSERT_TRUE(p);
    for (auto [x, y] : {std::pair{441, 261}, {838, 261}, {441, 458}, {838, 458}})
        EXPECT_LT(PixelAt(*p, x, y).g, 10) << "outside the arc at " << x << "," << y;
    // Bands, corner pieces and the lines where they meet, up to a pixel from the edges.
    for (auto [x, y] : {std::pair{640, 261},
                        {640, 300},
                        {640, 360},
                        {441, 360},
                        {838, 360},
                        {470, 290},
                        {480, 300},
                        {479, 299},
                        {800, 299},
                        {800, 300},
                        {470, 430},
                        {810, 430},
                        {640, 458}})
        EXPECT_NEAR(PixelAt(*p, x, y).g, 128, 4) << "at " << x << "," << y;
    // Along the diagonal from the top-left corner the arc blends in rather than stepping.
    int blended = 0;
    for (int k = 0; k < 30; ++k) {
        const int g = PixelAt(*p, 440 + k, 260 + k).g;
        blended += g > 20 && g < 108;
    }
    EXPECT_GE(blended, 1);
}

// The UI is kept as a picture and drawn again only when it changes: every frame it looks as the UI drawn
// straight to the window does (half-transparent panels included), also after a panel moves, changes colour
// or goes away and a text is hidden.
TEST(UiDrawing, TheKeptUiPictureLooksAsDrawnStraightAndFollowsChanges) {
    auto capture = [](bool kept) {
        CacheSwitch("HT_UI_CACHE", kept);
        World world;
        GameObject& canvas = CameraAndCanvas(world, Color{0.2f, 0.5f, 0.3f, 1});
        auto panel = [&](const char* name, Vec2 at, Vec2 size, Color c, float radius) -> GameObject& {
            GameObject& o = world.CreateObject(name, &canvas.transform());
            auto& rt = o.AddComponent<RectTransform>();
            rt.sizeDelta = size;
            rt.SetAnchoredPosition(at);
            auto& img = o.AddComponent<Image>();
            img.color = c;
            img.cornerRadius = radius;
            return o;
        };
        GameObject& glass = panel("Glass", {-300, 150}, {360, 160}, {0.1f, 0.1f, 0.2f, 0.6f}, 24);
        GameObject& button = panel("Button", {350, -200}, {300, 90}, {1, 0.6f, 0.1f, 1}, 20);
        GameObject& label = world.CreateObject("Label", &button.transform());
        label.AddComponent<RectTransform>().sizeDelta = {300, 90};
        auto& text = label.AddComponent<Text>();
        text.text = "SKIP INTRO";
        text.fontSize = 36;
        text.bold = true;
        auto fe = Started(world, kept ? "uikept" : "uistraight");
        std::vector<Pixels> shots;
        if (!fe) return shots;
        auto shoot = [&] { Shoot(*fe, shots); };
        shoot();
        shoot();  // unchanged: the kept picture
        glass.GetComponent<RectTransform>()->SetAnchoredPosition({100, 250});
        button.GetComponent<Image>()->color = {0.2f, 0.4f, 1, 0.8f};
        shoot();
        text.SetEnabled(false);
        glass.SetActive(false);
        shoot();
        fe->Frame(1 / 60.f);
        shoot();
        ::unsetenv("HT_UI_CACHE");
        return shots;
    };
    const auto straight = capture(false), kept = capture(true);
    ASSERT_EQ(straight.size(), 5u);
    ASSERT_EQ(kept.size(), 5u);
    for (size_t k = 0; k < straight.size(); ++k)
        EXPECT_LE(WorstDifference(straight[k], kept[k]), 3) << "picture " << k;
    // The changes show: where the glass panel was, the background; the button turned blue.
    EXPECT_LT(PixelAt(kept[0], 340, 210).g, 100);
    EXPECT_NEAR(PixelAt(kept[2], 340, 210).g, 128, 3);
    EXPECT_GT(PixelAt(kept[2], 1000, 560).b, 200);
}

// When the UI changes, the kept picture is drawn again only round what changed: a counter's digits under a
// panel dimming the whole window are a few tiles, a panel moved across the window at the same time two
// more places (not the window between them), and a picture shown for the first time a few tiles; one
// whose pixels change under its texture's name is all of it. The picture still looks as drawn straight.
TEST(UiDrawing, AChangeRedrawsOnlyTheTilesRoundIt) {
    auto capture = [](bool kept, std::vector<int>* redrawn) {
        CacheSwitch("HT_UI_CACHE", kept);
        World world;
        GameObject& canvas = CameraAndCanvas(world, Color{0.2f, 0.5f, 0.3f, 1});
        GameObject& dim = world.CreateObject("Dim", &canvas.transform());
        auto& dimRect = dim.AddComponent<RectTransform>();
        dimRect.anchorMin = {0, 0};
        dimRect.anchorMax = {1, 1};
        dimRect.sizeDelta = {0, 0};
        dim.AddComponent<Image>().color = {0, 0, 0, 0.6f};
        GameObject& label = world.CreateObject("Count", &canvas.transform());
        auto& rt = label.AddComponent<RectTransform>();
        rt.sizeDelta = {200, 80};
        rt.SetAnchoredPosition({300, 150});
        auto& text = label.AddComponent<Text>();
        text.text = "3/6";
        text.fontSize = 40;
        GameObject& far = world.CreateObject("Far", &canvas.transform());
        auto& farRect = far.AddComponent<RectTransform>();
        farRect.sizeDelta = {120, 60};
        farRect.SetAnchoredPosition({-450, -250});
        far.AddComponent<Image>().color = {1, 0.6f, 0.1f, 1};
        auto fe = Started(world, kept ? "uipart" : "uipartstraight");
        std::vector<Pixels> shots;
        if (!fe) return shots;
        auto shoot = [&] {
            Shoot(*fe, shots);
            if (redrawn) redrawn->push_back(fe->uiTilesRedrawn());
        };
        shoot();
        text.text = "4/6";
        shoot();
        text.text = "5/6";  // and a panel moved across the window at once
        farRect.SetAnchoredPosition({450, -250});
        shoot();
        // A picture never shown before comes in (once the new digits are drawn from the text cache): its
        // first upload changes no texture drawn before.
        for (int i = 0; i < 5; ++i)
            fe->Frame(1 / 60.f);
        GameObject& badge = world.CreateObject("Badge", &canvas.transform());
        auto& badgeRect = badge.AddComponent<RectTransform>();
        badgeRect.sizeDelta = {100, 60};
        badgeRect.SetAnchoredPosition({0, -250});
        auto picture = std::make_shared<Sprite>();
        picture->width = picture->height = 2;
        picture->rgba.assign(16, 255);
        for (int i = 0; i < 4; ++i)
            picture->rgba[static_cast<std::size_t>(i) * 4 + 2] = 0;  // yellow
        badge.AddComponent<Image>().sprite = picture;
        shoot();
        // Its pixels change under the same texture: everything drawn with it may have changed.
        for (int i = 0; i < 4; ++i) {
            picture->rgba[static_cast<std::size_t>(i) * 4 + 0] = 0;  // cyan
            picture->rgba[static_cast<std::size_t>(i) * 4 + 2] = 255;
        }
        ++picture->version;
        shoot();
        ::unsetenv("HT_UI_CACHE");
        return shots;
    };
    std::vector<int> redrawn;
    const auto straight = capture(false, nullptr), kept = capture(true, &redrawn);
    ASSERT_EQ(straight.size(), 5u);
    ASSERT_EQ(kept.size(), 5u);
    for (size_t k = 0; k < straight.size(); ++k)
        EXPECT_LE(WorstDifference(straight[k], kept[k]), 3) << "picture " << k;
    ASSERT_EQ(redrawn.size(), 5u);
    // (The window is 20x12 tiles.)
    EXPECT_LE(redrawn[1], 12) << "the digits' tiles, not the window";
    EXPECT_GT(redrawn[1], 0);
    EXPECT_GT(redrawn[2], redrawn[1]) << "the digits and both of the panel's places";
    EXPECT_LE(redrawn[2], 60) << "the places apart (or two joined), not the rectangle round all three (128)";
    EXPECT_LE(redrawn[3], 12) << "the new picture's tiles, not the window";
    EXPECT_EQ(redrawn[4], 240) << "a picture changed under its name: all of it";
    // The panel moved: the orange shows at its new place, not at its old one.
    EXPECT_GT(PixelAt(kept[2], 640 + 450, 360 + 250).r, 200);
    EXPECT_LT(PixelAt(kept[2], 640 - 450, 360 + 250).r, 100);
    // The picture came in yellow, then turned cyan (under the dimming panel).
    const test::Rgb yellow = PixelAt(kept[3], 640, 360 + 250), cyan = PixelAt(kept[4], 640, 360 + 250);
    EXPECT_GT(yellow.r, 80);
    EXPECT_LT(yellow.b, 20);
    EXPECT_LT(cyan.r, 20);
    EXPECT_GT(cyan.b, 80);
}

// The texts of a scene's hidden screens (a HUD shown when a level's intro ends, a dialog) are baked with
// those on screen when the scene comes in: showing one later bakes nothing. A text made later, at a size
// nothing asked for, still gets its size baked.
TEST(UiDrawing, AHiddenScreenFindsItsTextSizesBakedWhenShown) {
    World world;
    GameObject& canvas = CameraAndCanvas(world, Color{0.2f, 0.5f, 0.3f, 1});
    auto label = [&](const char* name, Transform* parent, const char* words, int size,
                     bool bold) -> GameObject& {
        GameObject& o = world.CreateObject(name, parent);
        o.AddComponent<RectTransform>().sizeDelta = {900, 160};
        auto& text = o.AddComponent<Text>();
        text.text = words;
        text.fontSize = size;
        text.bold = bold;
        return o;
    };
    label("Shown", &canvas.transform(), "00:42", 30, false);
    GameObject& panel = world.CreateObject("Panel", &canvas.transform());
    panel.AddComponent<RectTransform>().sizeDelta = {1000, 400};
    label("Title", &panel.transform(), "LEVEL COMPLETE!", 57, true);
    panel.SetActive(false);
    auto fe = Started(world, "uihidden");
    if (!fe) GTEST_SKIP() << "no window";
    for (int i = 0; i < 10; ++i)
        fe->Frame(1 / 60.f);
    const int bakes = fe->fontBakes();
    EXPECT_GT(bakes, 0);
    panel.SetActive(true);
    for (int i = 0; i < 10; ++i)
        fe->Frame(1 / 60.f);
    EXPECT_EQ(fe->fontBakes(), bakes) << "the dialog's title started a bake of its own";
    label("Later", &canvas.transform(), "NEW", 83, false);
    for (int i = 0; i < 10; ++i)
        fe->Frame(1 / 60.f);
    EXPECT_GT(fe->fontBakes(), bakes);
}

// Unchanged texts are drawn from cached pictures; those look like the texts drawn glyph by glyph and follow
// every change of the text.
TEST(UiDrawing, CachedTextsMatchDirectDrawingAndFollowChanges) {
    struct Sample {
        const char* text;
        Color color;
        int fontSize;
        bool bold, outline;
        Vec2 at, size;
    };
    const Sample samples[] = {
        {"SKIP INTRO", Color::White(), 40, true, true, {0, 200}, {600, 100}},
        {"<color=#ff3020>12</color>:<b>34</b> <size=20>small</size>",
         {1, 0.85f, 0.2f, 1},
         48,
         false,
         true,
         {-300, 40},
         {500, 120}},
        {"A longer line that wraps inside its box",
         {0.3f, 0.9f, 1, 0.6f},
         28,
         false,
         false,
         {300, -150},
         {360, 200}},
        {"00", {1, 0.8f, 0.1f, 1}, 32, false, true, {-400, -250}, {200, 80}},
    };
    auto capture = [&](bool cached) {
        CacheSwitch("HT_TEXT_CACHE", cached);
        World world;
        GameObject& canvas = CameraAndCanvas(world, Color{0.35f, 0.45f, 0.6f, 1});
        std::vector<Text*> texts;
        for (const Sample& s : samples) {
            GameObject& obj = world.CreateObject("Text", &canvas.transform());
            auto& rt = obj.AddComponent<RectTransform>();
            rt.sizeDelta = s.size;
            rt.SetAnchoredPosition(s.at);
            auto& t = obj.AddComponent<Text>();
            t.text = s.text;
            t.color = s.color;
            t.fontSize = s.fontSize;
            t.bold = s.bold;
            t.outline = s.outline;
            texts.push_back(&t);
        }
        auto fe = Started(world, "textcache");
        std::vector<Pixels> shots;
        if (!fe) return shots;
        auto shoot = [&] { Shoot(*fe, shots); };
        shoot();
        EXPECT_EQ(fe->cachedTextCount(), cached ? std::size(samples) : 0u);
        // The counter and the clock move on: the next pictures show the new texts.
        texts[3]->text = "01";
        texts[1]->text = "<color=#ff3020>12</color>:<b>35</b> <size=20>small</size>";
        shoot();
        fe->Frame(1 / 60.f);
        shoot();
        ::unsetenv("HT_TEXT_CACHE");
        return shots;
    };
    auto direct = capture(false);
    auto cached = capture(true);
    ASSERT_EQ(direct.size(), 3u);
    ASSERT_EQ(cached.size(), 3u);
    for (size_t k = 0; k < direct.size(); ++k) {
        SCOPED_TRACE(k);
        const Pixels &a = direct[k], &b = cached[k];
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        int worst = 0, differing = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
                int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                worst = std::max(worst, d);
                if (d > 0) ++differing;
            }
        // Compositing the layers into the picture first only rounds differently.
        EXPECT_LE(worst, 3);
        EXPECT_LT(differing, 20000);
        // And there is text to compare: outline and bright glyphs.
        EXPECT_GT(test::CountPixels(a, 0, 0, a.width, a.height, [](Rgb c) { return c.r + c.g + c.b < 150; }),
                  500);
        EXPECT_GT(test::CountPixels(a, 0, 0, a.width, a.height, [](Rgb c) { return c.r + c.g + c.b > 650; }),
                  500);
    }
    // The changed texts really changed the picture (the cache did not keep showing the old ones).
    auto changed = [](const Pixels& a, const Pixels& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
            }
        return n;
    };
    EXPECT_GT(changed(cached[0], cached[2]), 100);
    EXPECT_GT(changed(cached[0], cached[1]), 100);
}

// A word wider than its box (the clock's "UNLIMITED" in its 240-unit panel) is drawn smaller until it fits;
// a text that fits keeps its size.
TEST(UiDrawing, AWordWiderThanItsBoxShrinksToFitAndOthersKeepTheirSize) {
    World world;
    GameObject& canvas = CameraAndCanvas(world, Color::Black());
    for (auto [text, y] : {std::pair{"UNLIMITED", 150.f}, std::pair{"02:29", -150.f}}) {
        GameObject& obj = world.CreateObject(text, &canvas.transform());
        auto& rt = obj.AddComponent<RectTransform>();
        rt.sizeDelta = {240, 70};
        rt.SetAnchoredPosition({0, y});
        auto& t = obj.AddComponent<Text>();
        t.text = text;
        t.fontSize = 40;
        t.bold = true;
    }
    auto fe = Started(world, "fit");
    ASSERT_TRUE(fe);
    std::vector<Pixels> shots;
    Shoot(*fe, shots);
    ASSERT_EQ(shots.size(), 1u);
    // The bright glyphs' box within a band twice the panel's width round each label (the canvas is the
    // window here: 1280x720, y down, the labels 150 above and below the middle).
    auto glyphs = [&](int centreY) {
        Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (int y = centreY - 60; y < centreY + 60; ++y)
            for (int x = 640 - 240; x < 640 + 240; ++x)
                if (Rgb c = PixelAt(shots[0], x, y); c.r + c.g + c.b > 600) {
                    r.min = glm::min(r.min, Vec2(x, y));
                    r.max = glm::max(r.max, Vec2(x + 1, y + 1));
                }
        return r;
    };
    const Rect wide = glyphs(360 - 150), fits = glyphs(360 + 150);
    EXPECT_LE(wide.max.x - wide.min.x, 240.f) << "UNLIMITED runs out of its box";
    EXPECT_GE(wide.max.x - wide.min.x, 200.f) << "shrunk more than it needed";
    EXPECT_GE(wide.min.x, 640 - 120 - 1.f);
    EXPECT_LE(wide.max.x, 640 + 120 + 1.f);
    // The clock's digits are as tall as a 40-size text is; the shrunk word is lower.
    EXPECT_GT(fits.max.y - fits.min.y, wide.max.y - wide.min.y + 2);
}

// More texts than the text atlas holds at first: it fills, starts again larger, and every frame on the way
// (texts drawn directly while there is no room, then from the new atlas) looks as drawn glyph by glyph.
TEST(UiDrawing, TextsOverflowingTheAtlasStillLookAsDrawnDirectly) {
    constexpr int kTexts = 10, kFrames = 14;
    auto capture = [&](bool cached) {
        if (cached) {
            ::unsetenv("HT_TEXT_CACHE");
        } else {
            ::setenv("HT_TEXT_CACHE", "0", 1);
        }
        World world;
        world.CreateObject("Camera").AddComponent<Camera>().backgroundColor = {0.35f, 0.45f, 0.6f, 1};
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        for (int i = 0; i < kTexts; ++i) {
            GameObject& obj = world.CreateObject("Text", &canvas.transform());
            auto& rt = obj.AddComponent<RectTransform>();
            rt.sizeDelta = {1200, 70};
            rt.SetAnchoredPosition({0, 300 - 66.f * static_cast<float>(i)});
            auto& t = obj.AddComponent<Text>();
            t.text = "Caption number " + std::to_string(i) + " of ten";
            t.fontSize = 56;
            t.outline = i % 2 == 0;
        }
        auto fe = Frontend::Create(world, test::TestOptions("textatlas"));
        std::vector<Pixels> shots;
        if (!fe) return shots;
        for (int f = 0; f < kFrames; ++f) {
            fe->RequestCapture();
            fe->Frame(1 / 60.f);
            if (auto p = fe->TakeCapture()) shots.push_back(std::move(*p));
        }
        EXPECT_EQ(fe->cachedTextCount(), cached ? static_cast<size_t>(kTexts) : 0u);
        ::unsetenv("HT_TEXT_CACHE");
        return shots;
    };
    auto direct = capture(false);
    auto cached = capture(true);
    ASSERT_EQ(direct.size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(cached.size(), static_cast<size_t>(kFrames));
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE(f);
        const Pixels &a = direct[f], &b = cached[f];
        int worst = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
                worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            }
        EXPECT_LE(worst, 3);
    }
}

}  // namespace
}  // namespace ht::frontend
