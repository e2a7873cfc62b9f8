// The scripted runner's language: words, exit statuses, object and field lookup.

#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "script/CarCommands.h"
#include "script/Runner.h"
#include "script/Setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace ht::script {
namespace {

// Tests the script language from single words up to whole scripts run against a real headless
// Game. SplitWords is called directly; the other tests go through RunnerTest, whose Run hands the
// text to the Runner and returns 0 for success, 1 for a failed expectation and 2 for a line that
// cannot be run. Messages collect in err and dumps in out, while a manual clock supplies the time.
// State set by one script stays in the game for the next one in the same test.
TEST(ScriptWords, QuotesEscapesAndComments) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
        bool error = false;
    };
    // C++ removes its own escapes first, so "bad \\q" reaches SplitWords as a backslash and a q,
    // which is no known escape. A # starts a comment only where a word could start: a#b stays one
    // word. A line with an error yields no words.
    const Case cases[] = {
        {"pref set Key 12", {"pref", "set", "Key", "12"}},
        {"  expect text A == \"01:59\"   # the clock", {"expect", "text", "A", "==", "01:59"}},
        {"say \"a \\\"b\\\" \\\\ c\\nd\"", {"say", "a \"b\" \\ c\nd"}},
        {"say \"# not a comment\" #but this is", {"say", "# not a comment"}},
        {"a#b c", {"a#b", "c"}},
        {"say \"open", {}, true},
        {"say \"bad \\q\"", {}, true},
        {"# only a comment", {}},
    };
    for (const auto& c : cases) {
        std::string error;
        auto words = SplitWords(c.line, &error);
        EXPECT_EQ(!error.empty(), c.error) << c.line;
        std::vector<std::string> texts;
        for (auto& w : words)
            texts.push_back(w.text);
        EXPECT_EQ(texts, c.words) << c.line;
    }
}

class RunnerTest : public ::testing::Test {
  protected:
    RunnerTest()
        : clock(std::make_shared<ManualClock>()), game(Options(clock)), runner(game, *clock, out, err) {
        RegisterGameCommands(runner);
    }
    static game::LaunchOptions Options(std::shared_ptr<ManualClock> c) {
        game::LaunchOptions o;
        o.headless = true;
        o.clock = std::move(c);
        return o;
    }
    int Run(const std::string& text) { return runner.RunText(text, "t"); }
    // The order of these members matters: they are built from the top down, so the clock exists
    // before the game that shares it, and the runner, built from the game, clock and streams,
    // comes last and is destroyed first.
    std::shared_ptr<ManualClock> clock;
    game::Game game;
    std::ostringstream out, err;
    Runner runner;
};

TEST_F(RunnerTest, ExitStatusIsZeroOneOrTwoAndNamesTheLine) {
    struct Case {
        std::string script;
        int status;
        std::string message;
    };
    // Blank lines count, so the failure after one is reported at t:3. A pref that was never set
    // reads as 0. The autopilot cases show that a bad speed or option is reported even when the
    // named object does not exist.
    const Case cases[] = {
        {"pref set A 3\nexpect pref A == 3\nexpect pref Missing == 0\n", 0, ""},
        {"pref set A 3\n\nexpect pref A > 3\n", 1, "t:3: expectation failed"},
        {"pref set A 3\nfly away\n", 2, "t:2: cannot run this line: unknown command 'fly'"},
        {"pref set A notanumber\n", 2, "t:1:"},
        {"pref set A 99999999999\n", 2, "32-bit"},
        {"expect pref A ~ 3\n", 2, "usage"},
        {"wait -1\n", 2, "usage: wait"},
        {"say \"unclosed\n", 2, "t:1: a quoted text is not closed"},
        {"load Nowhere\n", 2, "no scene 'Nowhere'"},
        {"click Nothing\n", 2, "no object 'Nothing'"},
        {"call Nobody.Do\n", 2, "no live component"},
        {"clock 2026-02-30T10:00:00\n", 2, "bad date"},
        {"device language Klingon\n", 2, "unknown language"},
        {"wait nan\n", 2, "usage: wait"},
        {"autopilot\n", 2, "usage: autopilot OBJECT"},
        {"autopilot Nobody on\n", 2, "'Nobody' is not a car"},
        {"autopilot Nobody speed fast\n", 2, "the speed is 1..1000 km/h"},
        {"autopilot Nobody sideways\n", 2, "usage: autopilot OBJECT"},
    };
    for (const auto& c : cases) {
        // The stream keeps growing between runs, so without this a message from an earlier case
        // could satisfy the search below.
        err.str("");
        EXPECT_EQ(Run(c.script), c.status) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script << " gave: " << err.str();
    }
}

TEST_F(RunnerTest, NumbersThatAreNotFiniteNeverReachTheCar) {
    RegisterCarCommands(runner);
    ASSERT_EQ(Run("load Game\nframes 2\n"), 0) << err.str();
    // The bad number is tried in different places, and 1e400 is there because it is too large for
    // a double. The expect line must give 2 as well: comparing with nan is false, so letting it
    // through would look like an ordinary failed expectation, status 1.
    const char* lines[] = {
        "drive tag:Player throttle nan steer 0",           "drive tag:Player throttle 1 steer inf",
        "drive tag:Player throttle 1 steer 0 brake 1e400", "drive tag:Player throttle -nan steer 0",
        "contact enter tag:Player \"Respawn 1\" nan",      "expect position tag:Player near nan 0 0 within 5",
    };
    for (const char* line : lines) {
        err.str("");
        EXPECT_EQ(Run(line), 2) << line;
        EXPECT_NE(err.str().find("cannot run this line"), std::string::npos)
            << line << " gave: " << err.str();
    }
    // The car still stands where it was, in numbers.
    ASSERT_EQ(Run("drive tag:Player throttle 0 steer 0\nframes 10\n"), 0) << err.str();
    ht::GameObject* car = game.world().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    ht::Vec3 p = car->transform().position();
    // A nan in the car's motion would spread through each later sum, so after ten more frames it
    // would show up here.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(RunnerTest, ClockAdvancesWithTheScriptsRealTimeAndTakesAZone) {
    ASSERT_EQ(Run("clock 2026-12-30T08:59:00 tz +02:00\nwait 2.5\n"), 0) << err.str();
    DateTime local = game.world().clock().NowLocal();
    EXPECT_EQ(local.hour, 8);
    EXPECT_EQ(local.minute, 59);
    EXPECT_NEAR(local.second, 2.5, 1e-4);
    // The script's time is local at +02:00, so 08:59 there is 06:59 UTC.
    EXPECT_EQ(game.world().clock().NowUtc().hour, 6);
}

TEST_F(RunnerTest, ClicksReachOnlyVisibleInteractableButtons) {
    auto& w = game.world();
    int presses = 0;
    auto& panel = w.CreateObject("Panel");
    auto& obj = w.CreateObject("Go", &panel.transform());
    auto& button = obj.AddComponent<Button>();
    button.AddListener([&] { ++presses; });
    ASSERT_EQ(Run("click Go\n"), 0);
    button.interactable = false;
    ASSERT_EQ(Run("click Go\n"), 0);
    button.interactable = true;
    panel.SetActive(false);
    // A hidden button is still found by its path, and a click that has no effect is not a script
    // error. Go keeps its own active flag while its parent is off, so the click has to heed the
    // parents too.
    ASSERT_EQ(Run("click Panel/Go\nexpect active Go true\nexpect active Panel false\n"), 0) << err.str();
    EXPECT_EQ(presses, 1);
}

TEST_F(RunnerTest, ColoursCompareClampedAndByName) {
    auto& w = game.world();
    auto& t = w.CreateObject("Clock").AddComponent<Text>();
    t.color = Color(255, 255, 255, 1);  // bright as white
    EXPECT_EQ(Run("expect color Clock == white\nexpect color Clock != red\n"), 0) << err.str();
    t.color = Color(1, 0, 0, 0.3f);
    EXPECT_EQ(Run("expect color Clock == 1,0,0,0.3\n"), 0) << err.str();
    // Red, green and blue match here, so it is the alpha of 0.3 that makes the named colour
    // differ.
    EXPECT_EQ(Run("expect color Clock == red\n"), 1);
}

TEST_F(RunnerTest, DumpHoldsSceneTimeScalePrefsAndWidgets) {
    ASSERT_EQ(Run("pref set Coins 7\npref setstr Name \"Ana B\"\n"), 0);
    auto& w = game.world();
    w.CreateObject("Title").AddComponent<Text>().text = "Hi";
    ASSERT_EQ(Run("dump\n"), 0);
    std::string json = out.str();
    // Searching for fragments leaves the order of the dump and its other widgets open.
    for (const char* part :
         {"\"timescale\":1", "\"Coins\":7", "\"Name\":\"Ana B\"", "\"path\":\"Title\"", "\"text\":\"Hi\""})
        EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
}

}  // namespace
}  // namespace ht::script
