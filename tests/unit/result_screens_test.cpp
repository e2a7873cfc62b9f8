// The shared result-screen components: countdown timing, pause behaviour and the count-up pulse.

#include "engine/core/World.h"
#include "game/hud/ResultScreens.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Steps the result-screen components a known number of frames and checks the text, size and active
// flags they leave behind. The countdown tests wire a Panel's objects into a component, begin with
// CallStart and move on with Seconds; the count-up tests begin with StartEffect and move on with
// Steps, one effect step per frame. The pointers in Panel refer to objects made in the test's
// World, so they are good only while that World lives.
struct Panel {
    ht::GameObject* cancel;
    ht::GameObject* badge;
    ht::GameObject* hand;
    ht::Text* number;
};

// The number is a child of the badge, so hiding the badge hides the number with it, yet the count
// has to go on. Nothing is linked to a component here; a test sets just the fields it needs.
Panel MakePanel(ht::World& w) {
    Panel p;
    p.cancel = &w.CreateObject("btnCancel");
    p.badge = &w.CreateObject("imageTime");
    p.hand = &w.CreateObject("imageHand");
    p.number = &w.CreateObject("txtCountDown", &p.badge->transform()).AddComponent<ht::Text>();
    return p;
}

void Seconds(ht::World& w, double s) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none:
    // 0.55 s is 33 frames and 2.02 s is 121.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i)
        w.Frame(1.f / 60);
}

TEST(MissionCompleteCountdown, TicksOncePerGameSecondAndHoldsWhilePaused) {
    ht::World w;
    Panel p = MakePanel(w);
    auto& mc = w.CreateObject("MissionCompletePanel").AddComponent<MissionComplete>();
    mc.btnCancel = p.cancel;
    mc.imageTime = p.badge;
    mc.imageHand = p.hand;
    mc.txtCountDown = p.number;
    mc.CallStart();
    EXPECT_EQ(p.number->text, "5");
    EXPECT_FALSE(p.cancel->activeSelf());
    Seconds(w, 0.5);
    EXPECT_NEAR(p.number->transform().localScale.x, 0.5f, 0.02f)
        << "the number shrinks over the first half second";
    Seconds(w, 0.55);
    EXPECT_EQ(p.number->text, "4");
    w.SetTimeScale(0);
    Seconds(w, 3);
    EXPECT_EQ(p.number->text, "4") << "game-time ticks wait while paused";
    w.SetTimeScale(1);
    mc.EndCountDown();
    EXPECT_FALSE(p.badge->activeSelf());
    // 1.05 s of game time had passed before the pause, so this reaches 5.15 s, just past the fifth
    // tick; the 3 paused seconds add nothing.
    Seconds(w, 4.1);
    EXPECT_EQ(p.number->text, "0");
    EXPECT_TRUE(p.cancel->activeSelf()) << "the button still comes when the badge was hidden early";
    EXPECT_FALSE(p.hand->activeSelf());
}

TEST(MissionCompleteCountdown, StartingAgainRestartsFromTheTopWithoutDoubleTicks) {
    ht::World w;
    Panel p = MakePanel(w);
    auto& mc = w.CreateObject("M").AddComponent<MissionComplete>();
    mc.txtCountDown = p.number;
    mc.btnCancel = p.cancel;
    mc.CallStart();
    Seconds(w, 1.5);
    mc.CallStart();
    // The restart goes back to 5 and two ticks bring it to 3. Had the first countdown kept
    // running, its ticks 0.5 s and 1.5 s after the restart would have left 1.
    Seconds(w, 2.05);
    EXPECT_EQ(mc.currentTime, 3);
}

TEST(TimeFinishedCountdown, RunsInRealTimeWhileTheGameIsPaused) {
    ht::World w;
    Panel p = MakePanel(w);
    auto& tf = w.CreateObject("timeFinishedPanel").AddComponent<TimeFinished>();
    tf.btnCancel = p.cancel;
    tf.txtCountDown = p.number;
    w.SetTimeScale(0);
    tf.CallStart();
    EXPECT_EQ(p.number->text, "5");
    Seconds(w, 2.02);
    EXPECT_EQ(p.number->text, "3");
    EXPECT_FALSE(p.cancel->activeSelf());
    Seconds(w, 3.02);
    EXPECT_EQ(p.number->text, "0");
    EXPECT_TRUE(p.cancel->activeSelf());
}

// One physics step at a time.
void Steps(ht::World& w, int n) {
    for (int i = 0; i < n; ++i)
        w.Frame(0.02f);
}

TEST(EffectUpScoreCount, TwelveStepsSwellTurnShrinkAndSettleOnTheTarget) {
    ht::World w;
    auto& obj = w.CreateObject("TotalPoints");
    auto& text = obj.AddComponent<ht::Text>();
    text.text = "0";
    text.fontSize = 30;
    text.color = ht::Color::White();
    auto& fx = obj.AddComponent<EffectUpScore>();
    w.Frame(0.001f);  // first frame: takes the text's own look
    fx.StartEffect(250, 200);
    std::vector<std::string> shown;
    std::vector<int> sizes;
    for (int i = 0; i < 12; ++i) {
        Steps(w, 1);
        shown.push_back(text.text);
        sizes.push_back(text.fontSize);
    }
    // A tenth of the difference, (250 - 200) / 10 = 5, is added per step, so the eleventh step
    // overshoots to 255 and the twelfth sets the exact target.
    EXPECT_EQ(shown, (std::vector<std::string>{"205", "210", "215", "220", "225", "230", "235", "240", "245",
                                               "250", "255", "250"}));
    // Five steps grow the text by 1, the sixth holds, five shrink it back, and the last rests at
    // the starting size.
    EXPECT_EQ(sizes, (std::vector<int>{31, 32, 33, 34, 35, 35, 34, 33, 32, 31, 30, 30}));
    EXPECT_FALSE(fx.mesEffect);
    EXPECT_EQ(text.color, ht::Color::White());
}

TEST(EffectUpScoreCount, SameValuePulsesAndHalvesRoundToEven) {
    ht::World w;
    auto& obj = w.CreateObject("N");
    auto& text = obj.AddComponent<ht::Text>();
    text.fontSize = 20;
    auto& fx = obj.AddComponent<EffectUpScore>();
    w.Frame(0.001f);
    fx.StartEffect(100, 100);
    Steps(w, 5);
    EXPECT_EQ(text.text, "100");
    EXPECT_EQ(text.fontSize, 25);
    EXPECT_NE(text.color, ht::Color::White()) << "the pulse colours the number";
    Steps(w, 7);
    EXPECT_EQ(text.text, "100");
    // 0 to 5 in ten steps: 0.5, 1.0, 1.5, 2.0, 2.5 ... shown with halves to even.
    fx.StartEffect(5);
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        Steps(w, 1);
        shown.push_back(text.text);
    }
    // The count starts from 0 although 100 was showing. Rounding halves upwards would give 1, 1,
    // 2, 2, 3 instead.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "1", "2", "2", "2"}));
}

TEST(EffectUpScoreCount, ANewStartReplacesTheRunningOne) {
    ht::World w;
    auto& obj = w.CreateObject("N");
    auto& text = obj.AddComponent<ht::Text>();
    text.fontSize = 20;
    auto& fx = obj.AddComponent<EffectUpScore>();
    w.Frame(0.001f);
    fx.StartEffect(1000);
    Steps(w, 3);
    fx.StartEffect(10, 0);
    Steps(w, 1);
    EXPECT_EQ(text.text, "1");
    // The first pulse had swollen the text to 23 by now; taking that as the resting size would
    // give 24 here and leave the text too big at the end.
    EXPECT_EQ(text.fontSize, 21) << "a fresh pulse from the resting size";
    Steps(w, 11);
    EXPECT_EQ(text.text, "10");
    EXPECT_EQ(text.fontSize, 20);
}

TEST(StartingMessagePanel, AdButtonGoesAndTheOtherSlidesToTheMiddle) {
    ht::World w;
    auto& sm = w.CreateObject("StartingMessage").AddComponent<StartingMessage>();
    sm.btnGotit = &w.CreateObject("btnGotit");
    sm.btnGotit->transform().localPosition = ht::Vec3(180, 0, 0);
    sm.btnAds = &w.CreateObject("btnAds");
    sm.HintBtnAds();
    EXPECT_FALSE(sm.btnAds->activeSelf());
    // Half of a slide of about 0.5 s: from 180 the button should be near 90. By 0.55 s it must
    // stand exactly at 0, not past it.
    Seconds(w, 0.25);
    EXPECT_NEAR(sm.btnGotit->transform().localPosition.x, 90, 5);
    Seconds(w, 0.3);
    EXPECT_FLOAT_EQ(sm.btnGotit->transform().localPosition.x, 0);
}

}  // namespace
}  // namespace game
