// The ad policy (AdsManager): the reward-video state machine, the interstitial flag and the reminder
// schedule, driven by device callbacks that arrive on another thread and are handled on the main loop.

#include "engine/core/World.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/DeviceBridge.h"
#include "game/services/ads/MainLoop.h"
#include "game/services/ads/SDKControl.h"
#include "script/ScriptLexer.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace game {
namespace {

// Runs the ad policy against a bridge that carries nothing out and logs what it is asked, so
// requests to the device can be counted by pattern. The fixture puts an AdsManager in a fresh
// world on a manual clock. Listener proxies handed to the bridge are kept, and Report plays the
// device by invoking them from a second thread; the policy acts on a report at the next Frame. The
// current bridge, the facade in ConstantSdk and the policy's flags are static, so the fixture sets
// them up and clears them around each test.
class RecordingBridge final : public DeviceBridge {
  public:
    DeviceCallLog log;
    // A second registration through the same method overwrites the first, so reports go to the
    // latest listener.
    std::map<std::string, std::shared_ptr<AndroidJavaProxy>> proxyBy;  // by the method that handed it over

    BridgeResult CallStatic(std::string_view cls, std::string_view m, BridgeArgs args) override {
        // get_if yields null for an argument of another type, so only listener proxies are picked
        // out.
        for (auto& a : args)
            if (auto* p = std::get_if<std::shared_ptr<AndroidJavaProxy>>(&a)) proxyBy[std::string(m)] = *p;
        log.Add({std::string(cls), std::string(m), args});
        return {};
    }
    BridgeResult Call(const JavaObject& target, std::string_view m, BridgeArgs args) override {
        log.Add({target.className, std::string(m), args});
        return {};
    }
    JavaObject CurrentActivity() override { return {"test.Activity"}; }

    // Splits the text into words as the script language does and counts the logged calls that
    // match. The first word names class and method, the rest are arguments, and * accepts any
    // value: "startSpecial 10 * y" asks for id 10, any title and the text y. Trailing arguments
    // may be left out.
    int Count(const std::string& text) const {
        std::string error;
        std::vector<DeviceCallPattern::Word> words;
        for (auto& w : ht::script::SplitWords(text, &error, false))
            words.push_back({w.text, w.quoted});
        DeviceCallPattern p;
        // A malformed pattern fails the test here; otherwise it could pass for a count of zero.
        EXPECT_TRUE(DeviceCallPattern::FromWords(words, p, &error)) << error;
        return log.Count(p);
    }
};

// The offset is in minutes: 10:00 with offset 60 is 09:00 UTC.
double LocalUnix(const std::string& iso, int offset) {
    ht::DateTime t;
    EXPECT_TRUE(ht::DateTime::Parse(iso, offset, t));
    return t.ToUnix();
}

class PolicyTest : public ::testing::Test {
  protected:
    // The bridge is set before anything that may call it, and the statics are cleared before the
    // AdsManager is added, so that this one becomes the Instance.
    PolicyTest() {
        DeviceBridge::SetCurrent(&bridge);
        AdsManager::ResetStatics();
        clock = std::make_shared<ht::ManualClock>(LocalUnix("2026-12-30T10:00:00", 60), 60);
        ht::WorldServices services;
        services.clock = clock;
        world = std::make_unique<ht::World>(std::move(services));
        MainLoop::Of(*world);
        ConstantSdk::sdkControl = SDKControl::Create(world->device());
        ads = &world->CreateObject("AdsManager").AddComponent<AdsManager>();
        // The texts must be in place before the first Frame, because the component schedules its
        // reminders when it starts.
        ads->_noti12h = {"noon a", "noon b"};
        ads->_noti20h = {"evening a", "evening b", "evening c"};
        Frame();
    }
    ~PolicyTest() override {
        // The world goes first, while the bridge is still current for anything its objects do on
        // the way out. The pointer is cleared before the bridge member itself is destroyed.
        world.reset();
        ConstantSdk::Reset();
        DeviceBridge::SetCurrent(nullptr);
        AdsManager::ResetStatics();
    }

    void Frame() { world->Frame(1.f / 60); }

    // The device reports on its own thread; the game handles it at its next frame.
    void Report(const std::string& listenerCall, const std::string& method, BridgeArgs args) {
        // Throws when no listener was handed over through that method, so a test must call Init
        // before it reports.
        auto proxy = bridge.proxyBy.at(listenerCall);
        std::thread device([&] { EXPECT_TRUE(proxy->Invoke(method, args)); });
        // Joining keeps the arguments captured by reference alive and fixes the order of
        // successive reports.
        device.join();
    }
    void Reward(const std::string& method, const std::string& error = {}) {
        BridgeArgs args{std::string("reward_ads")};
        // Only onError carries a second argument, the reason.
        if (method == "onError") args.push_back(error);
        Report("setRewardAdsListener", method, args);
    }

    RecordingBridge bridge;
    std::shared_ptr<ht::ManualClock> clock;
    std::unique_ptr<ht::World> world;
    AdsManager* ads = nullptr;
};

constexpr const char* kLoad = "com.a.a.AdCenter.loadRewardVideo reward_ads";
constexpr const char* kShow = "com.a.a.AdCenter.showRewardVideo reward_ads";

TEST_F(PolicyTest, RewardVideoGoesFromLoadToReadyToShownToRewardedToReloadOnClose) {
    int ran = 0;
    ads->Init();
    EXPECT_EQ(bridge.Count("com.a.a.AdCenter.setRewardAdsListener"), 1);
    EXPECT_EQ(bridge.Count(kLoad), 1);
    ads->ShowReward([&] { ++ran; });  // still loading: nothing
    EXPECT_EQ(bridge.Count(kShow), 0);
    EXPECT_EQ(bridge.Count(kLoad), 1);

    Reward("onLoaded");
    EXPECT_FALSE(AdsManager::checkLoadReward);  // not before the main loop has run
    Frame();
    EXPECT_TRUE(AdsManager::checkLoadReward);
    EXPECT_FALSE(AdsManager::checkReturnloadAds);

    ads->ShowReward([&] { ++ran; });
    EXPECT_EQ(bridge.Count(kShow), 1);
    EXPECT_TRUE(AdsManager::checkLoadReward);  // until the video ends

    Reward("onSuccess");
    Frame();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(AdsManager::checkLoadReward);
    EXPECT_TRUE(AdsManager::checkReturnloadAds);
    EXPECT_EQ(bridge.Count(kLoad), 1);  // the reload follows the close

    // A close arrives as an onError with this text, not as a method of its own. It is what sends
    // the second load.
    Reward("onError", "onRewardedAdClosed");
    Frame();
    EXPECT_EQ(bridge.Count(kLoad), 2);
    EXPECT_FALSE(AdsManager::checkLoadReward);
    EXPECT_TRUE(AdsManager::checkReturnloadAds);
    EXPECT_EQ(ran, 1);
}

TEST_F(PolicyTest, AFailedLoadIsRetriedOnlyByTheNextShowReward) {
    int ran = 0;
    ads->Init();
    Reward("onError", "no fill");
    Frame();
    EXPECT_FALSE(AdsManager::checkLoadReward);
    EXPECT_TRUE(AdsManager::checkReturnloadAds);
    EXPECT_EQ(bridge.Count(kLoad), 1);

    // The failure left checkReturnloadAds set, so this call is spent on a new load and clears the
    // flag. The next call then finds a load pending and sends nothing.
    ads->ShowReward([&] { ++ran; });
    EXPECT_EQ(bridge.Count(kLoad), 2);
    EXPECT_FALSE(AdsManager::checkReturnloadAds);
    ads->ShowReward([&] { ++ran; });  // that load is pending
    EXPECT_EQ(bridge.Count(kLoad), 2);
    EXPECT_EQ(bridge.Count(kShow), 0);
    EXPECT_EQ(ran, 0);
}

TEST_F(PolicyTest, ASecondShowRewardBeforeTheCloseReplacesTheAction) {
    std::vector<int> ran;
    ads->Init();
    Reward("onLoaded");
    Frame();
    ads->ShowReward([&] { ran.push_back(1); });
    // Both shows reach the device, but only one action is kept, so the success pays the second.
    ads->ShowReward([&] { ran.push_back(2); });
    EXPECT_EQ(bridge.Count(kShow), 2);
    Reward("onSuccess");
    Reward("onError", "onRewardedAdClosed");
    // Two reports are waiting by now, and one frame handles both.
    Frame();
    EXPECT_EQ(ran, std::vector<int>{2});
}

TEST_F(PolicyTest, TheRewardActionRunsAtMostOnceWhateverTheDeviceSendsAndOnTheMainLoop) {
    struct Case {
        std::vector<std::string> reports;  // "success", "close", "error"
        int runs;
    };
    const Case cases[] = {
        {{"success", "close"}, 1},
        {{"success", "success", "close"}, 1},
        {{"close", "success"}, 1},  // a late reward is still paid, once
        {{"success", "close", "success", "close"}, 1},
        {{"close"}, 0},
        {{"close", "close"}, 0},
        {{"error", "error"}, 0},
    };
    const auto mainThread = std::this_thread::get_id();
    for (const auto& c : cases) {
        // The flags are static and keep the last case's outcome, so each case starts again from a
        // reset, an Init and a loaded video.
        AdsManager::ResetStatics();
        ads->Init();
        Reward("onLoaded");
        Frame();
        int runs = 0;
        bool onMain = true;
        ads->ShowReward([&] {
            ++runs;
            // Once false it stays false, so one run on the wrong thread is enough to fail the
            // case.
            onMain = onMain && std::this_thread::get_id() == mainThread;
        });
        for (const auto& r : c.reports) {
            if (r == "success")
                Reward("onSuccess");
            else
                Reward("onError", r == "close" ? "onRewardedAdClosed" : "network lost");
        }
        Frame();
        // The second frame gives work queued during the first its turn, so a late second payout
        // would be counted.
        Frame();
        EXPECT_EQ(runs, c.runs) << ::testing::PrintToString(c.reports);
        EXPECT_TRUE(onMain);
    }
}

TEST_F(PolicyTest, InterstitialFlagAsksForOneLoadAtATime) {
    constexpr const char* kLoadAds = "com.a.a.AdCenter.loadAds end_game";
    constexpr const char* kShowAds = "com.a.a.AdCenter.showAds end_game";
    ads->ShowFullAds("end_game");
    EXPECT_EQ(bridge.Count(kShowAds), 1);
    EXPECT_EQ(bridge.Count(kLoadAds), 1);
    // The flag goes up when a load is requested, not when the ad arrives, and that is what holds
    // back a second request. The show itself is sent each time.
    EXPECT_TRUE(AdsManager::_adsIsReady);
    ads->ShowFullAds("end_game");  // the load is pending: no second request
    EXPECT_EQ(bridge.Count(kShowAds), 2);
    EXPECT_EQ(bridge.Count(kLoadAds), 1);
    // The ad policy's control never registers as the listener.
    EXPECT_EQ(bridge.Count("com.a.a.AdCenter.setAdListener"), 0);

    // Called directly, since no listener is registered through which the device could report.
    ads->onAdLoaded();
    EXPECT_TRUE(AdsManager::_adsIsReady);
    ads->onDismissed();
    EXPECT_FALSE(AdsManager::_adsIsReady);
    ads->ShowFullAds("end_game");  // right after a dismissal: a new load
    EXPECT_EQ(bridge.Count(kLoadAds), 2);

    auto& dialog = world->CreateObject("Loading");
    ads->_dialogLoading = &dialog;
    ads->onAdError();
    EXPECT_FALSE(AdsManager::_adsIsReady);
    EXPECT_FALSE(dialog.activeSelf());
    // The error cleared the flag, so the first of these two calls sends a load and the second is
    // held back: 2 + 1 = 3.
    ads->LoadFullAds("end_game");
    ads->LoadFullAds("end_game");
    EXPECT_EQ(bridge.Count(kLoadAds), 3);
}

TEST_F(PolicyTest, RemindersFollowTheHourOfTheDay) {
    struct Case {
        std::string time;
        std::map<int, int> delays;  // id -> seconds from now
    };
    // At 08:59, id 0 is due at 12:00:28 (3 h 1 min 28 s = 10888 s) and id 1 at 20:00 (39660 s).
    // Ids 3 and 4 are the same times a day later, 86400 s more, and ids 5 to 8 add a further day
    // each. From 09:00 ids 0 and 1 give way to id 2, at 20:00 (39600 s); at 15:00 nothing but id
    // 10 is left for the same day.
    const Case cases[] = {
        {"2026-12-30T08:59:00",
         {{10, 10},
          {0, 10888},
          {1, 39660},
          {3, 97288},
          {4, 126060},
          {5, 212460},
          {6, 298860},
          {7, 385260},
          {8, 471660}}},
        {"2026-12-30T09:00:00",
         {{10, 10}, {2, 39600}, {3, 97228}, {4, 126000}, {5, 212400}, {6, 298800}, {7, 385200}, {8, 471600}}},
        {"2026-12-30T15:00:00",
         {{10, 10}, {3, 75628}, {4, 104400}, {5, 190800}, {6, 277200}, {7, 363600}, {8, 450000}}},
        {"2026-12-30T00:00:00",
         {{10, 10},
          {0, 43228},
          {1, 72000},
          {3, 129628},
          {4, 158400},
          {5, 244800},
          {6, 331200},
          {7, 417600},
          {8, 504000}}},
    };
    for (const auto& c : cases) {
        // Local time decides, in a zone an hour ahead of UTC.
        clock->Set(LocalUnix(c.time, 60), 60);
        // The fixture's first frame and the previous case have already scheduled reminders, which
        // must not be counted here.
        bridge.log.Clear();
        ads->CallNoti();
        std::map<int, int> got;
        for (const auto& call : bridge.log.Calls()) {
            if (call.method != "startSpecial") continue;
            int id = std::get<std::int32_t>(call.args[1]);
            // Checked before the map is written, since a repeated id would silently overwrite the
            // first delay.
            EXPECT_EQ(got.count(id), 0u) << "id " << id << " twice at " << c.time;
            got[id] = std::get<std::int32_t>(call.args[5]);
            EXPECT_EQ(std::get<std::string>(call.args[2]), "Comback my Hero!");
            EXPECT_EQ(std::get<std::int32_t>(call.args[4]), -1);
            EXPECT_EQ(std::get<std::string>(call.args[6]), "#000cff");
            EXPECT_EQ(std::get<std::string>(call.args[7]), "#000000");
            const auto& text = std::get<std::string>(call.args[3]);
            // Ids 0 and 3 are the noon reminders; the others take an evening text.
            const auto& pool = (id == 0 || id == 3) ? ads->_noti12h : ads->_noti20h;
            EXPECT_NE(std::find(pool.begin(), pool.end(), text), pool.end()) << text;
            // The other reminders may use any text of their pool, but id 10 has to use the first
            // evening one.
            if (id == 10) {
                EXPECT_EQ(text, "evening a");
            }
        }
        EXPECT_EQ(got, c.delays) << c.time;
        // Ids are cancelled whether or not they are scheduled again, so at 15:00 an earlier 0, 1
        // or 2 does not linger.
        for (int id = 0; id <= 8; ++id)
            EXPECT_EQ(bridge.Count("com.a.b.PushUtil.cancelAlarm " + std::to_string(id)), 1);
        EXPECT_EQ(bridge.Count("com.a.b.PushUtil.cancelAlarm 10"), 0);
    }
}

TEST_F(PolicyTest, ALaterCopyGoesAtItsStartAndTheFirstStaysTheInstance) {
    auto& copy = world->CreateObject("AdsManager (copy)").AddComponent<AdsManager>();
    copy._noti12h = {"x"};
    copy._noti20h = {"y"};
    // Leaves only the calls made by the copy to be counted.
    bridge.log.Clear();
    Frame();
    Frame();
    EXPECT_EQ(AdsManager::Instance, ads);
    EXPECT_EQ(world->Find("AdsManager (copy)"), nullptr);
    EXPECT_EQ(bridge.Count("com.a.b.PushUtil.startSpecial 10 * y"), 1);  // it still rescheduled the reminders
}

TEST(AdsHelpers, DoNothingWhileTheAdPolicyIsNotRunning) {
    // The helpers go through this static, so the test means something only if earlier tests have
    // cleared it.
    ASSERT_EQ(AdsManager::Instance, nullptr);
    RecordingBridge bridge;
    DeviceBridge::SetCurrent(&bridge);
    bool ran = false;
    ads::ShowFullAds("end_game");
    ads::LoadFullAds("end_game");
    ads::ShowReward([&] { ran = true; });
    ads::ShowBanner();  // no facade yet
    ads::HideBanner();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(bridge.log.Calls().empty());
    ht::World world;
    world.device().internetReachability = ht::NetworkReachability::NotReachable;
    EXPECT_FALSE(ads::GetInternet(world));
    world.device().internetReachability = ht::NetworkReachability::ReachableViaCarrierDataNetwork;
    EXPECT_TRUE(ads::GetInternet(world));
    // The bridge is a local of this test, so the static pointer must not outlast it.
    DeviceBridge::SetCurrent(nullptr);
}

}  // namespace
}  // namespace game
