// The simulated desktop device: its ad network (latency, fill, errors, the full-screen cards and the world
// suspended behind them), its modes, the banner strip, and the reminder schedule kept in the data folder.

#include "game/Game.h"
#include "game/services/ads/AdControls.h"
#include "game/services/ads/DeviceStorage.h"
#include "game/services/ads/SDKControl.h"
#include "game/services/ads/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace game {
namespace {

// Plays a headless game against the simulated ad device on a manual clock and checks the
// callbacks, cards, banner and reminders that result. Launch starts a Game in one ad mode and
// hooks recorders to both ad controls, so it must come before anything touches the device. Run
// then moves clock and world on together, and Events gives the record as text. Callbacks are
// expected on a thread other than the test's, so the record sits behind a mutex. The storage test
// needs no game: it reopens one folder to act out a restart.
struct Seen {
    std::string what;
    std::string error;
    bool onDeviceThread;
};

class DeviceTest : public ::testing::Test {
  protected:
    // May be called again within a test: the new game is built before the old one is destroyed,
    // both on the same clock, which is not set back. The record of events also carries over.
    void Launch(const std::string& mode) {
        LaunchOptions o;
        o.clock = clock;
        o.adsMode = mode;
        o.headless = true;
        game = std::make_unique<Game>(std::move(o));
        // Borrowed from the game's world, so it is good only until the game is replaced or reset.
        device = SimulatedDevice::Of(game->world());
        ASSERT_NE(device, nullptr);
        inter = InterstitialAdControl::Create();
        reward = RewaredAdControl::Create();
        auto note = [this](std::string what) {
            // The sender is taken as auto& so that one recorder fits the events of both controls.
            // The label is captured by copy because the handler outlives the call that made it.
            return [this, what](auto&, const AdListenerEventAgr& a) {
                std::lock_guard lock(mutex);
                seen.push_back({what, a.error, std::this_thread::get_id() != mainThread});
            };
        };
        inter->AdLoaded.Add(note("loaded"));
        inter->AdError.Add(note("error"));
        inter->AdDismissed.Add(note("dismissed"));
        reward->AdRewardedVideoLoaded.Add(note("loaded"));
        reward->AdRewardedVideoErrors.Add(note("error"));
        reward->AdRewardedVideoSuccess.Add(note("success"));
        reward->AdRewardedVideoClose.Add(note("close"));
        // Registering comes after the handlers are added, so the first callback already finds its
        // recorder.
        inter->setAdListener();
        reward->setRewardedVideoListener();
    }
    void TearDown() override {
        inter.reset();
        reward.reset();
        game.reset();
    }
    void Run(double seconds) {
        // Rounding keeps a product that lands just below a whole number from losing a frame: 0.45
        // s is 27 frames and 0.05 s is 3.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) {
            // The clock moves first, so the frame already sees the new time; both advance by the
            // same sixtieth of a second.
            clock->Advance(1.0 / 60);
            game->world().Frame(1.f / 60);
        }
    }
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (auto& s : seen)
            out.push_back(s.error.empty() ? s.what : s.what + ":" + s.error);
        return out;
    }

    std::shared_ptr<ht::ManualClock> clock = std::make_shared<ht::ManualClock>();
    std::unique_ptr<Game> game;
    SimulatedDevice* device = nullptr;
    std::shared_ptr<InterstitialAdControl> inter;
    std::shared_ptr<RewaredAdControl> reward;
    std::mutex mutex;
    std::vector<Seen> seen;
    // Taken while the fixture is constructed, on the thread that runs the test.
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(DeviceTest, AWatchedRewardVideoPaysAfterItsCountdownThenClosesAndTheGameWaitsBehindIt) {
    Launch("simulated");
    device->headless = false;  // a player at the window closes it
    reward->loadRewarded("reward_ads");
    Run(0.45);
    EXPECT_TRUE(Events().empty());
    // Brackets the load time: nothing after 27 frames, the answer by frame 33, so between 0.45 and
    // 0.55 s.
    Run(0.1);
    EXPECT_EQ(Events(), std::vector<std::string>{"loaded"});

    long long frames = game->world().time().frameCount;
    reward->showRewarded("reward_ads");
    EXPECT_EQ(device->showing(), SimulatedDevice::Showing::Reward);
    EXPECT_TRUE(game->world().suspended);
    // Together with the 0.2 s below this brackets the payout between 4.9 and 5.1 s. The countdown
    // has to run on while the world's frame count stands still.
    Run(4.9);
    EXPECT_EQ(game->world().time().frameCount, frames);  // no game frames behind the card
    EXPECT_EQ(Events().size(), 1u);
    EXPECT_EQ(game->world().Find("AdCountdown")->GetComponent<ht::Text>()->text, "Reward in 1");
    Run(0.2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"loaded", "success"}));
    EXPECT_EQ(device->showing(), SimulatedDevice::Showing::Reward);  // the player still closes it
    EXPECT_TRUE(game->world().Find("AdClose")->GetComponent<ht::Button>()->Click());
    Run(0.05);
    EXPECT_EQ(Events(), (std::vector<std::string>{"loaded", "success", "close:onRewardedAdClosed"}));
    EXPECT_FALSE(game->world().suspended);
    EXPECT_GT(game->world().time().frameCount, frames);
    for (auto& s : seen)
        EXPECT_TRUE(s.onDeviceThread) << s.what;
}

TEST_F(DeviceTest, ARewardVideoClosedEarlyReportsOnlyTheClose) {
    Launch("simulated");
    device->headless = false;
    reward->loadRewarded("reward_ads");
    Run(0.6);
    reward->showRewarded("reward_ads");
    Run(2);
    device->Close();
    // The close came at 2 s, so 6 s more goes well past the 5 s mark where a success would have
    // been reported.
    Run(6);
    EXPECT_EQ(Events(), (std::vector<std::string>{"loaded", "close:onRewardedAdClosed"}));
    reward->showRewarded("reward_ads");  // that video was used
    Run(0.1);
    EXPECT_EQ(Events().back(), "error:no video loaded");
}

TEST_F(DeviceTest, HeadlessCardsEndByThemselvesAndTheInterstitialClosesAfterTwoSeconds) {
    Launch("simulated");
    inter->loadAds("end_game");
    reward->loadRewarded("reward_ads");
    Run(0.6);
    inter->showAds("end_game");
    // Stops just short of the end: the card is still up at 1.9 s with its close button inactive,
    // and is gone by 2.1 s without a click.
    Run(1.9);
    EXPECT_EQ(device->showing(), SimulatedDevice::Showing::Interstitial);
    EXPECT_FALSE(game->world().Find("AdClose")->activeSelf());
    Run(0.2);
    EXPECT_EQ(device->showing(), SimulatedDevice::Showing::None);
    reward->showRewarded("reward_ads");
    Run(5.1);
    EXPECT_EQ(device->showing(), SimulatedDevice::Showing::None);
    EXPECT_EQ(Events(), (std::vector<std::string>{"loaded", "loaded", "dismissed", "success",
                                                  "close:onRewardedAdClosed"}));
    inter->showAds("end_game");  // nothing loaded: nothing shown
    EXPECT_EQ(device->showing(), SimulatedDevice::Showing::None);
}

TEST_F(DeviceTest, LoadsFailWithTheReasonTheDeviceHas) {
    struct Case {
        std::string mode;
        // Runs after Launch and before the first load, to change the device or the world for that
        // case.
        std::function<void(SimulatedDevice&, ht::World&)> setup;
        std::string interstitial, video;  // the events of one load each
    };
    const Case cases[] = {
        {"simulated", [](SimulatedDevice&, ht::World&) {}, "loaded", "loaded"},
        {"simulated", [](SimulatedDevice& d, ht::World&) { d.settings.fill = false; }, "error:no fill",
         "error:no fill"},
        {"simulated",
         [](SimulatedDevice&, ht::World& w) {
             w.device().internetReachability = ht::NetworkReachability::NotReachable;
         },
         "error:no connection", "error:no connection"},
        {"simulated", [](SimulatedDevice& d, ht::World&) { d.nextLoadError = "boom"; }, "error:boom",
         "loaded"},
        {"instant", [](SimulatedDevice&, ht::World&) {}, "error:no fill", "loaded"},
        {"off", [](SimulatedDevice&, ht::World&) {}, "error:no fill", "error:no fill"},
    };
    for (const auto& c : cases) {
        Launch(c.mode);
        // The record belongs to the fixture and not to the game, so the previous case's events
        // must be dropped.
        seen.clear();
        c.setup(*device, game->world());
        inter->loadAds("end_game");
        // The loads go one after the other, which fixes the order of the two events. It also shows
        // that nextLoadError is used up by one load: the interstitial gets "boom" and the video
        // then loads.
        Run(0.6);
        reward->loadRewarded("reward_ads");
        Run(0.6);
        EXPECT_EQ(Events(), (std::vector<std::string>{c.interstitial, c.video})) << c.mode;
    }
}

TEST_F(DeviceTest, InstantVideosPayAtOnceWithNoCard) {
    Launch("instant");
    reward->loadRewarded("reward_ads");
    Run(1.0 / 60);
    reward->showRewarded("reward_ads");
    EXPECT_EQ(device->showing(), SimulatedDevice::Showing::None);
    EXPECT_FALSE(game->world().suspended);
    // A single frame delivers both the success and the close, in that order.
    Run(1.0 / 60);
    EXPECT_EQ(Events(), (std::vector<std::string>{"loaded", "success", "close:onRewardedAdClosed"}));
}

TEST_F(DeviceTest, TheBannerShowsAtItsPositionOnceLoadedAndAHideBeforeThenWins) {
    Launch("simulated");
    ConstantSdk::sdkControl = SDKControl::Create(game->world().device());
    auto sdk = ConstantSdk::sdkControl;
    sdk->showBanner("am_banner", 1);
    EXPECT_FALSE(device->bannerShown());
    Run(0.6);
    ASSERT_TRUE(device->bannerShown());
    auto* strip = game->world().Find("AdBanner");
    EXPECT_EQ(strip->GetComponent<ht::RectTransform>()->anchorMin.y, 0.f);  // the bottom edge
    sdk->hideBanner();
    EXPECT_FALSE(strip->activeSelf());
    sdk->showBanner("am_banner", 1);
    // Hidden again before any frame has run. The 1 s that follows is longer than the 0.6 s in
    // which the first banner appeared, so a late load would show up here.
    sdk->hideBanner();
    Run(1);
    EXPECT_FALSE(device->bannerShown());
}

TEST_F(DeviceTest, DueRemindersAreShownOnceAndCancelledOnesNever) {
    Launch("simulated");
    auto sdk = SDKControl::Create(game->world().device());
    // The first argument is the id and the fifth the delay in seconds: id 10 is due after 10 s, id
    // 3 after 12 s.
    sdk->startNotiSpecial(10, "Comback my Hero!", "Come back", -1, 10, "#000cff", "#000000");
    sdk->startNotiSpecial(3, "Comback my Hero!", "Tomorrow", -1, 12, "#000cff", "#000000");
    sdk->cancelAlarm(3);
    Run(9.9);
    EXPECT_TRUE(device->toastsShown().empty());
    Run(0.2);
    EXPECT_EQ(device->toastsShown(), std::vector<std::string>{"Comback my Hero!: Come back"});
    EXPECT_TRUE(game->world().Find("DeviceToast")->activeSelf());
    // Brings the clock to 15.1 s, past the 12 s of the cancelled reminder, and long enough for the
    // toast to go away.
    Run(5);
    EXPECT_EQ(device->toastsShown().size(), 1u);
    EXPECT_FALSE(game->world().Find("DeviceToast")->activeSelf());
    EXPECT_TRUE(device->storage().reminders().empty());
}

TEST(DeviceStorageTest, TheScheduleOutlivesTheGameAndAnUnreadableOneStartsEmpty) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("ht_ads_storage_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // The store lives only in this block, so the next one can learn the schedule only from the
        // folder.
        auto s = DeviceStorage::InFolder(dir);
        s->Schedule({1, "T", "one", -1, 100, "#000cff", "#000000", "call back", "a"});
        s->Schedule({2, "T", "two", -1, 50, "", "", "", ""});
        // Moves id 1 from 100 to 200. At time 150 only id 2, due at 50, may come out; a leftover
        // first entry would make it two.
        s->Schedule({1, "T", "one again", -1, 200, "", "", "", ""});  // same id: replaced
        s->LogAnalytics(R"({"kind":"logEvent"})");
    }
    {
        auto s = DeviceStorage::InFolder(dir);
        ASSERT_EQ(s->reminders().size(), 2u);
        auto due = s->TakeDue(150);
        ASSERT_EQ(due.size(), 1u);
        EXPECT_EQ(due[0].content, "two");
        EXPECT_TRUE(s->Cancel(1));
        EXPECT_FALSE(s->Cancel(1));
    }
    // A third store finds nothing, so both TakeDue and Cancel must have written their removals to
    // the folder.
    EXPECT_TRUE(DeviceStorage::InFolder(dir)->reminders().empty());
    std::ifstream log(dir / "analytics.log");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, R"({"kind":"logEvent"})");
    // The temporary stream closes at the end of the statement, so the broken text is on disk
    // before the store opens it.
    std::ofstream(dir / "reminders.json") << "{ not json";
    EXPECT_TRUE(DeviceStorage::InFolder(dir)->reminders().empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
