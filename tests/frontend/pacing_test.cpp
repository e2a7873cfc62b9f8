// Frame pacing on a fake clock (the cap's cadence, the vsync check, the idle decision) and, through the real
// front end, which changes make an unchanged screen draw again.

#include "FrontendTestUtil.h"
#include "frontend/DemoScene.h"
#include "frontend/DriverTuning.h"
#include "frontend/FramePacing.h"
#include "frontend/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace ht::frontend {
namespace {

// Runs `frames` frames of `work(i)` seconds each through the limiter; returns when each frame started.
std::vector<double> FrameStarts(FrameLimiter& limiter, int frames, double (*work)(int)) {
    std::vector<double> starts;
    double now = 100;
    for (int i = 0; i < frames; ++i) {
        starts.push_back(now);
        now += work(i);
        now += limiter.Wait(now);
    }
    return starts;
}

TEST(FrameLimiter, HoldsTheCadenceAndStartsOverWhenFarBehind) {
    FrameLimiter limiter;
    limiter.SetCap(60);
    // Frames of 4 to 12 ms start every 1/60 s exactly, whatever their own length (the cadence starts when
    // the first frame ends).
    auto starts = FrameStarts(limiter, 600, [](int i) { return 0.004 + 0.008 * (i % 5) / 4.0; });
    for (size_t i = 2; i < starts.size(); ++i)
        ASSERT_NEAR(starts[i] - starts[i - 1], 1 / 60.0, 1e-9) << i;

    // Late frames, one or a run of them, are made up by the quick ones after them, which start without a
    // wait until the cadence is back: as many frames as the cap in the end.
    struct Case {
        const char* what;
        double (*work)(int);
    };
    const Case madeUp[] = {
        {"one frame of 20 ms", [](int i) { return i == 2 ? 0.020 : 0.002; }},
        {"one of 50 ms", [](int i) { return i == 2 ? 0.050 : 0.002; }},
        {"six of 20 ms", [](int i) { return i >= 2 && i < 8 ? 0.020 : 0.005; }},
        {"a dozen of 25 ms", [](int i) { return i >= 2 && i < 14 ? 0.025 : 0.005; }},
    };
    for (const Case& c : madeUp) {
        SCOPED_TRACE(c.what);
        limiter.SetCap(0);
        limiter.SetCap(60);
        auto s = FrameStarts(limiter, 40, c.work);
        EXPECT_NEAR(s[3] - s[2], c.work(2), 1e-9);  // no wait after a late frame
        EXPECT_NEAR(s[39] - s[1], 38 / 60.0, 1e-9);
        EXPECT_EQ(limiter.restarts(), 0);
    }

    // Lateness past a quarter second is not made up: the cadence starts over from the frame that went past
    // it. After a stall of 400 ms the next frames keep the new cadence (no burst of frames follows).
    limiter.SetCap(0);
    limiter.SetCap(60);
    auto stall = FrameStarts(limiter, 20, [](int i) { return i == 2 ? 0.400 : 0.002; });
    EXPECT_NEAR(stall[3] - stall[2], 0.400, 1e-9);
    for (size_t i = 4; i < stall.size(); ++i)
        ASSERT_NEAR(stall[i] - stall[i - 1], 1 / 60.0, 1e-9) << i;
    EXPECT_EQ(limiter.restarts(), 1);
    // Forty frames of 25 ms, 8.3 ms late each: about the thirtieth is a quarter second behind, and that much
    // is given up; what came late after it is made up again.
    limiter.SetCap(0);
    limiter.SetCap(60);
    auto slow = FrameStarts(limiter, 60, [](int i) { return i >= 2 && i < 42 ? 0.025 : 0.002; });
    EXPECT_EQ(limiter.restarts(), 1);
    const double lost = slow[59] - slow[1] - 58 / 60.0;
    EXPECT_GE(lost, 0.25 - 1e-9);
    EXPECT_LE(lost, 0.25 + 0.0084);

    // A loop that waited on its own (an idle screen) starts a new cadence too, without giving anything up.
    limiter.SetCap(0);
    limiter.SetCap(60);
    EXPECT_EQ(limiter.Wait(10.0), 0);
    limiter.StartOver();
    EXPECT_EQ(limiter.Wait(10.1), 0);
    EXPECT_NEAR(limiter.Wait(10.102), 1 / 60.0 - 0.002, 1e-9);
    EXPECT_EQ(limiter.restarts(), 0);

    // Frames slower than the cap are not held back; no cap waits for nothing.
    limiter.SetCap(144);
    auto slower = FrameStarts(limiter, 20, [](int) { return 0.010; });
    EXPECT_NEAR(slower.back() - slower.front(), 19 * 0.010, 1e-6);
    limiter.SetCap(0);
    EXPECT_EQ(limiter.Wait(5), 0);
    EXPECT_EQ(limiter.Wait(5.001), 0);
}

TEST(VsyncCheck, TellsHonouredSwapsFromIgnoredOnes) {
    struct Case {
        const char* what;
        bool requested;
        double refresh;
        double interval;  // seconds between frames
        VsyncCheck::State expected;
    };
    const Case cases[] = {
        {"swaps wait for a 60 Hz display", true, 60, 1 / 60.0, VsyncCheck::State::Works},
        {"a slow scene without vsync cannot be told, and needs no cap", true, 60, 0.030,
         VsyncCheck::State::Works},
        {"swaps that do not wait run at the checking cap", true, 60, 1 / 120.0, VsyncCheck::State::Ignored},
        {"a 144 Hz display", true, 144, 1 / 144.0, VsyncCheck::State::Works},
        {"unknown refresh is taken as 60", true, 0, 1 / 300.0, VsyncCheck::State::Ignored},
        {"not asked for", false, 60, 1 / 60.0, VsyncCheck::State::Off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VsyncCheck check;
        check.Start(c.requested, c.refresh);
        // The first frames (uploads, shader builds) are long and do not count.
        for (int i = 0; i < VsyncCheck::kSkipped; ++i)
            check.Frame(0.5);
        for (int i = 0; i < VsyncCheck::kSamples - 1; ++i)
            check.Frame(c.interval);
        EXPECT_EQ(check.state(), c.requested ? VsyncCheck::State::Checking : VsyncCheck::State::Off);
        check.Frame(c.interval);
        EXPECT_EQ(check.state(), c.expected);
    }

    // Vsync that worked and stops (frames far faster than the display) is found out.
    VsyncCheck check;
    check.Start(true, 60);
    for (int i = 0; i < VsyncCheck::kSkipped + VsyncCheck::kSamples; ++i)
        check.Frame(1 / 60.0);
    ASSERT_EQ(check.state(), VsyncCheck::State::Works);
    for (int i = 0; i < VsyncCheck::kSamples; ++i)
        check.Frame(0.002);
    EXPECT_EQ(check.state(), VsyncCheck::State::Ignored);
    EXPECT_DOUBLE_EQ(check.checkingCap(), 120);
}

TEST(FrameCap, FollowsTheSettingWhereVsyncDoesNotHoldTheRate) {
    auto vsync = [](VsyncCheck::State state) {
        VsyncCheck v;
        v.Start(state != VsyncCheck::State::Off, 60);
        const double interval = state == VsyncCheck::State::Works ? 1 / 60.0 : 1 / 120.0;
        if (state != VsyncCheck::State::Checking)
            for (int i = 0; i < VsyncCheck::kSkipped + VsyncCheck::kSamples; ++i)
                v.Frame(interval);
        EXPECT_EQ(v.state(), state);
        return v;
    };
    using S = VsyncCheck::State;
    struct Case {
        int setting;
        S vsync;
        bool focusLost;
        double cap;
    };
    const Case cases[] = {
        {60, S::Off, false, 60},       {0, S::Off, false, 0},        {144, S::Ignored, false, 144},
        {60, S::Works, false, 0},      {144, S::Works, false, 0},    {30, S::Works, false, 30},
        {60, S::Checking, false, 120}, {0, S::Checking, false, 120}, {144, S::Checking, false, 144},
        {60, S::Ignored, true, 20},    {0, S::Off, true, 20},        {0, S::Works, true, 20},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(EffectiveFrameCap(c.setting, vsync(c.vsync), c.focusLost), c.cap)
            << c.setting << " fps, vsync state " << static_cast<int>(c.vsync)
            << (c.focusLost ? ", unfocused" : "");
}

TEST(RedrawPolicy, DrawsChangesRefreshesAndSettlesIntoIdle) {
    RedrawPolicy p;
    EXPECT_FALSE(p.idle(0));
    EXPECT_TRUE(p.ShouldDraw(1, false, 0.0));   // the first frame
    EXPECT_FALSE(p.ShouldDraw(1, false, 0.1));  // unchanged
    EXPECT_TRUE(p.ShouldDraw(2, false, 0.2));   // changed
    EXPECT_FALSE(p.idle(0.6));
    EXPECT_TRUE(p.idle(0.71));
    // A forced frame (window exposed) draws but is no change: the screen stays idle.
    EXPECT_TRUE(p.ShouldDraw(2, true, 0.8));
    EXPECT_TRUE(p.idle(0.8));
    // Unchanged pictures are due to be drawn again once a refresh period has passed since the last one.
    EXPECT_FALSE(p.ShouldDraw(2, false, 1.7));
    EXPECT_FALSE(p.RefreshDue(1.7));
    EXPECT_TRUE(p.RefreshDue(1.8));
    // Input (or a tween) keeps it awake for the settling time even before the picture moves.
    p.Activity(2.0);
    EXPECT_FALSE(p.idle(2.4));
    EXPECT_TRUE(p.idle(2.51));
}

TEST(RedrawPolicy, OneChangeIsDrawnOnceAndAStreamOfChangesEveryFrame) {
    RedrawPolicy p;
    p.ShouldDraw(1, false, 0.0);
    p.ShouldDraw(1, false, 0.6);
    EXPECT_FALSE(p.moving(0.6));
    // A clock's text ticks: that frame changed, so the next is drawn straight away; once a frame comes out
    // unchanged the screen stops moving, though it is not idle yet.
    EXPECT_TRUE(p.ShouldDraw(2, false, 1.0));
    EXPECT_TRUE(p.moving(1.02));
    EXPECT_FALSE(p.ShouldDraw(2, false, 1.02));
    EXPECT_FALSE(p.moving(1.04));
    EXPECT_FALSE(p.idle(1.04));
    // Every frame different (a car driving): moving throughout.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(p.ShouldDraw(10 + i, false, 2.0 + i / 60.0));
        EXPECT_TRUE(p.moving(2.0 + i / 60.0));
    }
    // Input moves it before the picture changes.
    p.ShouldDraw(14, false, 3.0);
    EXPECT_FALSE(p.moving(3.0));
    p.Activity(3.1);
    EXPECT_TRUE(p.moving(3.5));
    EXPECT_FALSE(p.moving(3.61));
}

// One more drawing thread than cores on two and three cores only, and never over the player's own count.
TEST(SoftwareRasteriser, OneThreadMoreThanCoresOnSmallMachinesAndThePlayersOwnCountKept) {
    const struct { int cores, threads; } cases[] = {{1, 0}, {2, 3}, {3, 4}, {4, 0}, {16, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SoftwareRasteriserThreads(c.cores), c.threads) << c.cores << " cores";

    EXPECT_GE(UsableCores(), 1);
    const char* before = std::getenv("LP_NUM_THREADS");
    const std::string saved = before ? before : "";
    setenv("LP_NUM_THREADS", "7", 1);
    EXPECT_EQ(TuneSoftwareRasteriser(), 0);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "7");
    unsetenv("LP_NUM_THREADS");
    const int set = TuneSoftwareRasteriser();
    EXPECT_EQ(set, SoftwareRasteriserThreads(UsableCores()));
    if (set > 0) {
        const char* now = std::getenv("LP_NUM_THREADS");
        EXPECT_EQ(std::string(now ? now : ""), std::to_string(set));
    }
    if (before)
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}

TEST(FrameCapSetting, ReadsWritesAndRejectsOddValues) {
    auto dir = test::TempDir("framecap");
    EXPECT_EQ(FrontendSettings{}.frameCap, 60);
    FrontendSettings s;
    s.frameCap = 144;
    ASSERT_TRUE(s.Save(dir / "frontend.json"));
    EXPECT_EQ(FrontendSettings::Load(dir / "frontend.json").frameCap, 144);
    for (const char* odd : {R"({"frameCap": 75})", R"({"frameCap": -1})", R"({"frameCap": "fast"})"}) {
        std::ofstream(dir / "odd.json") << odd;
        EXPECT_EQ(FrontendSettings::Load(dir / "odd.json").frameCap, 60) << odd;
    }
    std::ofstream(dir / "none.json") << R"({"frameCap": 0})";
    EXPECT_EQ(FrontendSettings::Load(dir / "none.json").frameCap, 0);
}

// A small screen: a box in front of the camera, a text, a filled image and a button.
class IdleScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject& cam = world.CreateObject("Camera");
        cam.AddComponent<Camera>();
        cam.transform().localPosition = {0, 1, -6};
        box = &world.CreateObject("Box");
        auto& mr = box->AddComponent<MeshRenderer>();
        mr.mesh = MakeBox({1, 1, 1}, {0.8f, 0.3f, 0.2f, 1});
        mr.materials.push_back(std::make_shared<Material>());
        material = mr.materials.front().get();
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        text = &Widget("Text", {0, 200}, {500, 80}).AddComponent<Text>();
        text->text = "READY";
        text->fontSize = 40;
        image = &Widget("Bar", {0, 0}, {400, 40}).AddComponent<Image>();
        image->type = Image::ImageType::Filled;
        image->fillAmount = 0.5f;
        GameObject& b = Widget("Button", {0, -200}, {300, 90});
        b.AddComponent<Image>();
        button = &b.AddComponent<Button>();
        fe = Frontend::Create(world, test::TestOptions("idle"));
        ASSERT_TRUE(fe);
        fe->Frame(1 / 60.f);
        Settle();
    }
    GameObject& Widget(const std::string& name, Vec2 at, Vec2 size) {
        GameObject& o = world.CreateObject(name, &world.Find("Canvas")->transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(at);
        return o;
    }
    // Frames until three in a row are not drawn. A text is cached when it is seen again within a second,
    // which changes how it is drawn (not what): on a slow run that may take a frame or two more.
    void Settle() {
        int still = 0;
        for (int i = 0; i < 20 && still < 3; ++i)
            still = fe->FrameIfChanged(1 / 60.f) ? 0 : still + 1;
        ASSERT_EQ(still, 3) << "the screen never settles";
    }
    World world;
    GameObject* box = nullptr;
    Material* material = nullptr;
    Text* text = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    std::unique_ptr<Frontend> fe;
};

TEST_F(IdleScreen, EachChangeToWhatIsDrawnDrawsAgain) {
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"text", [&] { text->text = "GO"; }},
        {"text colour",
         [&] {
             text->color = {1, 0.8f, 0.1f, 1};
         }},
        {"fill", [&] { image->fillAmount = 0.75f; }},
        {"a widget hidden", [&] { image->gameObject().SetActive(false); }},
        {"a widget shown", [&] { image->gameObject().SetActive(true); }},
        {"a button no longer pressable", [&] { button->interactable = false; }},
        {"an object moved", [&] { box->transform().localPosition += ht::Vec3(0.01f, 0, 0); }},
        {"a material's colour",
         [&] {
             material->SetColor({0.2f, 0.9f, 0.3f, 1});
         }},
        {"the camera turned",
         [&] {
             Camera::Main(world)->transform().Rotate({0, 1, 0});
         }},
        {"the fog",
         [&] {
             world.renderSettings().fogColor = {0.1f, 0.1f, 0.1f, 1};
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        EXPECT_TRUE(fe->FrameIfChanged(1 / 60.f));
        Settle();
    }
}

TEST_F(IdleScreen, TweensDrawEveryFrameUntilAPauseHoldsThem) {
    world.tweens().MoveLocalX(image->gameObject(), 300, 1.f);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(fe->FrameIfChanged(1 / 60.f)) << i;
    // A paused game: its tweens wait, and the screen is still.
    world.SetTimeScale(0);
    fe->FrameIfChanged(1 / 60.f);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(fe->FrameIfChanged(1 / 60.f)) << i;
    world.SetTimeScale(1);
    EXPECT_TRUE(fe->FrameIfChanged(1 / 60.f));
}

TEST_F(IdleScreen, PointerOverAButtonWindowEventsAndCapturesDraw) {
    Vec2 at = fe->WindowPointOf(button->gameObject()).value_or(Vec2(-1.f));
    test::PushMouse(SDL_MOUSEMOTION, at);
    EXPECT_TRUE(fe->FrameIfChanged(1 / 60.f));  // the hover tint
    Settle();
    test::PushMouse(SDL_MOUSEMOTION, {5, 5});  // off it again
    EXPECT_TRUE(fe->FrameIfChanged(1 / 60.f));
    Settle();
    test::PushMouse(SDL_MOUSEMOTION, {8, 8});  // moving over nothing changes nothing
    EXPECT_FALSE(fe->FrameIfChanged(1 / 60.f));

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    EXPECT_TRUE(fe->FrameIfChanged(1 / 60.f));
    EXPECT_FALSE(fe->FrameIfChanged(1 / 60.f));
    fe->RequestCapture();
    EXPECT_TRUE(fe->FrameIfChanged(1 / 60.f));
    EXPECT_TRUE(fe->TakeCapture().has_value());
}

TEST_F(IdleScreen, AHiddenWindowDrawsNothingUntilShownAgain) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_HideWindow(window);
    text->text = "HIDDEN";
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(fe->FrameIfChanged(1 / 60.f)) << i;
    // A frame stepped by hand still draws (tests, screenshots).
    fe->RequestCapture();
    fe->Frame(1 / 60.f);
    EXPECT_TRUE(fe->TakeCapture().has_value());
    SDL_ShowWindow(window);
    text->text = "SHOWN";
    EXPECT_TRUE(fe->FrameIfChanged(1 / 60.f));
}

}  // namespace
}  // namespace ht::frontend
