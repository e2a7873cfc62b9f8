// The device SDK's call contract: every client operation makes exactly its static call, proxies forward the
// device's callbacks by name, the ad controls turn them into events, and the event lists stay whole while
// handlers come and go during raises.

#include "engine/platform/Device.h"
#include "game/services/ads/AdControls.h"
#include "game/services/ads/AndroidClients.h"
#include "game/services/ads/DeviceBridge.h"
#include "game/services/ads/SDKControl.h"
#include "script/ScriptLexer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

namespace game {
namespace {

// Records calls and keeps the last proxy each call handed over.
class RecordingBridge final : public DeviceBridge {
  public:
    // Holds every call in the order made, static and instance calls alike, so a test can compare
    // its size before and after an operation.
    DeviceCallLog log;
    // Shares ownership of the proxy. A call without a proxy leaves the earlier one in place, so a
    // test needing two proxies must copy this between the two calls.
    std::shared_ptr<AndroidJavaProxy> lastProxy;

    BridgeResult CallStatic(std::string_view cls, std::string_view m, BridgeArgs args) override {
        // Looks at every argument because the proxy's position differs: it is the only argument of
        // setAdListener but the last of four in init. With several proxies, the last one wins.
        for (auto& a : args)
            if (auto* p = std::get_if<std::shared_ptr<AndroidJavaProxy>>(&a)) lastProxy = *p;
        log.Add({std::string(cls), std::string(m), args});
        // One fixed answer, so a test can tell a returned value from the empty result that the
        // other static calls get.
        if (m == "getMoreApp") return std::string("[\"more\"]");
        return {};
    }
    BridgeResult Call(const JavaObject& target, std::string_view m, BridgeArgs args) override {
        // Instance calls are logged under the object's class name, which is why RateGame shows up
        // as "test.Activity.getPackageName".
        log.Add({target.className, std::string(m), args});
        if (m == "getPackageName") return std::string("games.hightrack");
        return {};
    }
    JavaObject CurrentActivity() override { return {"test.Activity"}; }

    // Gives the newest call as text, or an empty text when nothing was logged, so a comparison
    // against an expected call fails instead of reading past an empty list.
    std::string Last() const {
        auto calls = log.Calls();
        return calls.empty() ? "" : ToString(calls.back());
    }
};

class ContractTest : public ::testing::Test {
  protected:
    // Only the address of the fixture's own member is handed over, so TearDown has to clear it
    // before the fixture is destroyed.
    void SetUp() override { DeviceBridge::SetCurrent(&bridge); }
    void TearDown() override {
        // This state is static and would otherwise carry over from one test to the next.
        ConstantSdk::Reset();
        DeviceBridge::SetCurrent(nullptr);
    }
    RecordingBridge bridge;
    ht::Device device;
};

TEST_F(ContractTest, EveryClientOperationMakesItsStaticCallWithItsArgumentsInOrder) {
    // Stands in for really opening a page and reports success; the address asked for is read back
    // from lastOpenedUrl.
    device.opener = [](const std::string&) { return true; };
    auto sdk = SDKControl::Create(device);
    auto inter = InterstitialAdControl::Create();
    auto reward = RewaredAdControl::Create();
    const std::string act = "<test.Activity>";
    struct Case {
        std::function<void()> call;
        std::string expected;
    };
    // In the expected texts an object prints in angle brackets, a text in quotes and a number
    // bare. A banner flag of true must reach the device as the number 1. Some arguments are added
    // by the client: startNotiSpecial appends "call back" and the activity's class name as text,
    // and CancelScheduledNotification sends 100. RateGame's results are checked after the loop, so
    // it has to stay in the table.
    const Case cases[] = {
        {[&] { sdk->initSDK("KEY", 6); },
         "com.a.a.AdCenter.init " + act + " \"KEY\" 6 <proxy com.a.a.RequestListener>"},
        {[&] { sdk->getMoreApp(); }, "com.a.a.AdCenter.getMoreApp " + act},
        {[&] { sdk->showBanner("am_banner", 1); },
         "com.a.a.AdCenter.showBannerG \"am_banner\" " + act + " 1 <proxy com.a.a.BannerGListener>"},
        {[&] { sdk->showBanner("am_banner", true); },
         "com.a.a.AdCenter.showBannerG \"am_banner\" " + act + " 1 <proxy com.a.a.BannerGListener>"},
        {[&] { sdk->hideBanner(); }, "com.a.a.AdCenter.hideBanner"},
        {[&] { sdk->changeBaner(0); }, "com.a.a.AdCenter.changeBanner 0"},
        {[&] { sdk->setDefaultAds("unit"); },
         "com.a.a.AdCenter.setDefaultAdsIrl " + act + " \"unit\" \"admob\""},
        {[&] { sdk->shareGame("pick", "intro"); },
         "com.a.a.AdCenter.shareGame " + act + " \"pick\" \"intro\""},
        {[&] { sdk->initializeFirebaseTracking("1", "2", "3", "4", "5"); },
         "com.a.a.FB.initializeAppX " + act + " \"1\" \"2\" \"3\" \"4\" \"5\""},
        {[&] { sdk->LogEventFirebase("a", "b"); }, "com.a.a.FB.logEvent " + act + " \"a\" \"b\""},
        {[&] { sdk->logEventFb("n", "k", "v"); }, "com.a.a.FB.logEvent " + act + " \"n\" \"k\" \"v\""},
        {[&] { sdk->setUserProperty("n", "v"); }, "com.a.a.FB.setUserProperty " + act + " \"n\" \"v\""},
        {[&] { sdk->startNotiSpecial(3, "T", "C", -1, 90, "#000cff", "#000000"); },
         "com.a.b.PushUtil.startSpecial " + act +
             " 3 \"T\" \"C\" -1 90 \"#000cff\" \"#000000\" \"call back\" \"test.Activity\""},
        {[&] { sdk->cancelAlarm(7); }, "com.a.b.PushUtil.cancelAlarm " + act + " 7"},
        {[&] { sdk->CancelScheduledNotification(); },
         "com.a.b.PushUtil.CancelScheduledNotification " + act + " 100"},
        {[&] { inter->setAdListener(); }, "com.a.a.AdCenter.setAdListener <proxy com.a.a.AdsListener>"},
        {[&] { inter->loadAds("end_game"); }, "com.a.a.AdCenter.loadAds " + act + " \"end_game\""},
        {[&] { inter->loadAndShowAds("end_game"); }, "com.a.a.AdCenter.loadAndShow " + act + " \"end_game\""},
        {[&] { inter->showAds("end_game"); }, "com.a.a.AdCenter.showAds " + act + " \"end_game\""},
        {[&] { reward->setRewardedVideoListener(); },
         "com.a.a.AdCenter.setRewardAdsListener <proxy com.a.a.RewardListener>"},
        {[&] { reward->loadRewarded("reward_ads"); },
         "com.a.a.AdCenter.loadRewardVideo " + act + " \"reward_ads\""},
        {[&] { reward->showRewarded("reward_ads"); },
         "com.a.a.AdCenter.showRewardVideo " + act + " \"reward_ads\""},
        {[&] { sdk->RateGame(); }, "test.Activity.getPackageName"},
    };
    for (const auto& c : cases) {
        // Comparing the count as well as the last call catches an operation that makes its
        // expected call but also makes another one before it.
        std::size_t before = bridge.log.Calls().size();
        c.call();
        EXPECT_EQ(bridge.log.Calls().size(), before + 1) << c.expected;
        EXPECT_EQ(bridge.Last(), c.expected);
    }
    // The table checks only that the call goes out; this second call checks that the device's
    // answer comes back to the caller unchanged.
    EXPECT_EQ(sdk->getMoreApp(), "[\"more\"]");
    // Left behind by the RateGame case: the package name the bridge answered is stored on the
    // control and built into the store address.
    EXPECT_EQ(device.lastOpenedUrl, "market://details?id=games.hightrack");
    EXPECT_EQ(sdk->packagename, "games.hightrack");
}

TEST_F(ContractTest, OperationsTheDeviceClientLeavesOutMakeNoCall) {
    auto sdk = SDKControl::Create(device);
    sdk->exitApp();
    sdk->showTest("x");
    sdk->showExitAds();
    sdk->loadExitAds();
    sdk->setDefaultBanner(true, "a", "b");
    sdk->setDefaultAdsAllParam("t", "i", 1, 2, 3, 4, 5, 6);
    sdk->addTestDevice("d");
    EXPECT_FALSE(sdk->isExitAdsLoad());
    EXPECT_EQ(sdk->getRatingDialog(), "");
    // An empty log covers SDKControl::Create too: creating the control must not touch the device
    // either.
    EXPECT_TRUE(bridge.log.Calls().empty());
}

TEST_F(ContractTest, WithoutADeviceTheStandAloneClientsAnswerNothing) {
    // Done before the controls are created, so that they are both built and used with no device
    // present.
    DeviceBridge::SetCurrent(nullptr);
    auto sdk = SDKControl::Create(device);
    auto reward = RewaredAdControl::Create();
    sdk->initSDK("KEY", 6);
    reward->loadRewarded("reward_ads");
    EXPECT_EQ(sdk->getMoreApp(), "");
    // The recording bridge still exists, so an empty log shows that nothing went on using it after
    // it was replaced by null.
    EXPECT_TRUE(bridge.log.Calls().empty());
}

TEST_F(ContractTest, RewardedCloseIsTheExactTextOnlyAndEveryOtherTextIsAnError) {
    struct Case {
        std::string text;
        bool close;
    };
    // The near misses differ by a trailing space, letter case or a leading space, so trimming or
    // ignoring case in the comparison would turn one of them into a close.
    const Case cases[] = {{"onRewardedAdClosed", true},
                          {"onRewardedAdClosed ", false},
                          {"onrewardedadclosed", false},
                          {" onRewardedAdClosed", false},
                          {"no fill", false},
                          {"", false}};
    for (const auto& c : cases) {
        // A new control for each case keeps handlers from piling up, since each one refers to
        // counters that live for a single pass of the loop.
        auto reward = RewaredAdControl::Create();
        int closes = 0, errors = 0;
        AdListenerEventAgr seen;
        reward->AdRewardedVideoClose.Add([&](RewaredAdControl&, const AdListenerEventAgr& a) {
            ++closes;
            seen = a;
        });
        reward->AdRewardedVideoErrors.Add([&](RewaredAdControl&, const AdListenerEventAgr& a) {
            ++errors;
            seen = a;
        });
        // The one device callback serves both outcomes. The placement goes to param and the text
        // to error, even when the text means a close and not a failure.
        reward->onError("reward_ads", c.text);
        EXPECT_EQ(closes, c.close ? 1 : 0) << "'" << c.text << "'";
        EXPECT_EQ(errors, c.close ? 0 : 1) << "'" << c.text << "'";
        EXPECT_EQ(seen.adsType, "");
        EXPECT_EQ(seen.param, "reward_ads");
        EXPECT_EQ(seen.error, c.text);
    }
}

TEST_F(ContractTest, EventsWithNoSubscriberDoNothingAndRecordsCarryPlacementAndError) {
    auto inter = InterstitialAdControl::Create();
    auto reward = RewaredAdControl::Create();
    auto sdk = SDKControl::Create(device);
    // Every callback with nobody listening.
    inter->onLoaded("end_game");
    inter->onError("end_game", "no fill");
    inter->onDismissed("end_game");
    inter->onStartLoad("end_game");
    inter->onBannerFailed("x");
    inter->onNativeFailed("x");
    reward->onLoaded("reward_ads");
    reward->onSuccess("reward_ads");
    reward->onError("reward_ads", "onRewardedAdClosed");
    reward->onError("reward_ads", "broken");
    EXPECT_EQ(inter->AdLoaded.HandlerCount(), 1u);  // the shared empty handler

    std::vector<AdListenerEventAgr> got;
    // One handler serves three events, so the order in got is the order of the raises below:
    // loaded, error, dismissed.
    auto keep = [&](InterstitialAdControl&, const AdListenerEventAgr& a) { got.push_back(a); };
    inter->AdLoaded.Add(keep);
    inter->AdError.Add(keep);
    inter->AdDismissed.Add(keep);
    inter->onLoaded("end_game");
    inter->onError("end_game", "no fill");
    inter->onDismissed("end_game");
    // Stops the test here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].error, "");
    EXPECT_EQ(got[1].error, "no fill");
    for (auto& a : got) {
        EXPECT_EQ(a.adsType, "");
        EXPECT_EQ(a.param, "end_game");
    }
}

TEST_F(ContractTest, ProxiesForwardByNameAndDropCallbacksThatDoNotFit) {
    auto sdk = SDKControl::Create(device);
    // Starts with values that the callbacks below don't send, so an event that failed to arrive
    // can't pass for one that did.
    SDKInitListenerEventArgs finished{-5, "none"};
    std::string bannerError;
    sdk->onFinish.Add([&](SDKControl&, const SDKInitListenerEventArgs& a) { finished = a; });
    sdk->onError.Add([&](SDKControl&, const BannerGListenerEventArgs& a) { bannerError = a.paramString; });
    sdk->initSDK("KEY", 6);
    // Has to be copied before showBanner, which hands over its own proxy and replaces this one.
    auto requestProxy = bridge.lastProxy;
    sdk->showBanner("am_banner", 1);
    auto bannerProxy = bridge.lastProxy;
    ASSERT_TRUE(requestProxy && bannerProxy);

    EXPECT_TRUE(requestProxy->Invoke("onFinish", {std::int32_t{1}, std::string("ready")}));
    EXPECT_EQ(finished.paramInt, 1);
    EXPECT_EQ(finished.paramString, "ready");
    // This test adds no handler for this callback or the next, so true means that the name and
    // arguments fit, not that somebody listened.
    EXPECT_TRUE(requestProxy->Invoke("onScreenStart", {JavaObject{"a"}}));
    EXPECT_TRUE(requestProxy->Invoke("onUpdate", {true}));
    // The name is right but the leading number is missing, so the callback is refused. The next
    // line has fitting arguments but a longer name, so names must match whole.
    EXPECT_FALSE(requestProxy->Invoke("onFinish", {std::string("ready")}));
    EXPECT_FALSE(requestProxy->Invoke("onFinished", {std::int32_t{1}, std::string("x")}));
    EXPECT_TRUE(bannerProxy->Invoke("onError", {std::string("no fill")}));
    EXPECT_EQ(bannerError, "no fill");
    EXPECT_FALSE(bannerProxy->Invoke("onError", {std::int32_t{3}}));

    auto reward = RewaredAdControl::Create();
    int successes = 0;
    reward->AdRewardedVideoSuccess.Add([&](RewaredAdControl&, const AdListenerEventAgr&) { ++successes; });
    reward->setRewardedVideoListener();
    auto rewardProxy = bridge.lastProxy;
    EXPECT_TRUE(rewardProxy->Invoke("onSuccess", {std::string("reward_ads")}));
    // An extra argument is refused even though the first one fits, and the count of 1 below shows
    // that the refused callback raised nothing.
    EXPECT_FALSE(rewardProxy->Invoke("onSuccess", {std::string("reward_ads"), std::string("extra")}));
    EXPECT_EQ(successes, 1);
}

TEST_F(ContractTest, TheDeviceKeepsAListenerAliveAfterTheGameLetsGoOfIt) {
    int loaded = 0;
    {
        // The inner scope drops the test's only reference to the control. From then on just the
        // proxy held by the bridge can keep it and its handlers alive. The counter sits outside
        // the scope because the handler still refers to it.
        auto inter = InterstitialAdControl::Create();
        inter->AdLoaded.Add([&](InterstitialAdControl&, const AdListenerEventAgr&) { ++loaded; });
        inter->setAdListener();
    }
    ASSERT_TRUE(bridge.lastProxy);
    EXPECT_TRUE(bridge.lastProxy->Invoke("onLoaded", {std::string("end_game")}));
    EXPECT_EQ(loaded, 1);
}

TEST(AdEventTest, HandlersAddedAndRemovedDuringRaisesFromAnotherThreadAreNeverLost) {
    struct Sender {};
    AdEvent<Sender, int> event;
    std::atomic<bool> stop{false};
    std::atomic<long> raised{0};
    Sender s;
    std::thread raiser([&] {
        while (!stop) {
            event.Raise(s, 1);
            // Counted after Raise returns, so a higher count proves that a whole raise has
            // finished.
            ++raised;
        }
    });
    // A thread is not sure to run soon on a busy machine, so the edits wait for the raiser and for each
    // other half-way instead of hoping to overlap.
    auto raisedMoreThan = [&](long seen) {
        while (raised.load() <= seen)
            std::this_thread::yield();
    };
    // Set for exactly two arrivals, one from each churn thread. Changing the number of threads
    // without changing this would leave them waiting forever or break the latch.
    std::latch halfway(2);
    // Two threads add and remove at once: a list edited without compare-and-swap loses entries here.
    auto churn = [&](int n, std::vector<AdEvent<Sender, int>::HandlerId>& kept) {
        // No edit starts until the raiser has completed at least one raise.
        raisedMoreThan(0);
        const long atStart = raised.load();
        for (int i = 0; i < n; ++i) {
            if (i == n / 2) {
                halfway.arrive_and_wait();
                raisedMoreThan(atStart);  // raises landed among this thread's edits
            }
            auto id = event.Add([](Sender&, const int&) {});
            // Odd rounds remove what they just added and even rounds keep it, so 400 rounds leave
            // 200 handlers per thread.
            if (i % 2)
                event.Remove(id);
            else
                kept.push_back(id);
        }
    };
    // Each thread fills its own list, and both are read only after the joins, so they need no
    // lock.
    std::vector<AdEvent<Sender, int>::HandlerId> a, b;
    std::thread t1([&] { churn(400, a); });
    std::thread t2([&] { churn(400, b); });
    t1.join();
    t2.join();
    // Must follow both joins: the churn threads wait for the raise count to grow and would spin
    // forever if the raiser stopped first.
    stop = true;
    raiser.join();
    // With 200 kept by each thread this is 1 + 200 + 200 = 401. A lost add makes it lower and a
    // lost remove makes it higher.
    EXPECT_EQ(event.HandlerCount(), 1 + a.size() + b.size());
    for (auto id : a)
        event.Remove(id);
    for (auto id : b)
        event.Remove(id);
    // Back to the starting count, so each kept id still named its own handler after all the
    // concurrent edits.
    EXPECT_EQ(event.HandlerCount(), 1u);
}

TEST(DeviceCallPatternTest, MatchesClassMethodAndTheLeadingArgumentsGiven) {
    // Patterns leave out the activity object: the word 0 is compared with the number after it. In
    // the banner call below, the object stands between the two arguments that "am_banner 1" names,
    // and it is passed over there as well.
    DeviceCall call{"com.a.b.PushUtil",
                    "startSpecial",
                    {JavaObject{"act"}, std::int32_t{0}, std::string("Comback my Hero!"), std::string("Hi"),
                     std::int32_t{-1}, std::int32_t{10888}}};
    DeviceCall banner{
        "com.a.a.AdCenter",
        "showBannerG",
        {std::string("am_banner"), JavaObject{"act"}, std::int32_t{1}, std::shared_ptr<AndroidJavaProxy>()}};
    struct Case {
        std::string pattern;
        const DeviceCall* call;
        bool match;
    };
    // A pattern may stop early but may not run past the call. After the activity, startSpecial has
    // five arguments, so "0 * * * * extra", with six words, fails. In the longest match the star
    // takes "Hi", then -1 and 10888 are compared as numbers. 0x0 is not read as zero.
    const Case cases[] = {
        {"com.a.b.PushUtil.startSpecial", &call, true},
        {"com.a.b.PushUtil.startSpecial 0", &call, true},
        {"com.a.b.PushUtil.startSpecial 0 \"Comback my Hero!\"", &call, true},
        {"com.a.b.PushUtil.startSpecial 0 \"Comback my Hero!\" * -1 10888", &call, true},
        {"com.a.b.PushUtil.startSpecial 0 \"Comback my Hero!\" * -1 10889", &call, false},
        {"com.a.b.PushUtil.startSpecial 1", &call, false},
        {"com.a.b.PushUtil.startSpecial 00", &call, true},  // integers compare as numbers
        {"com.a.b.PushUtil.startSpecial 0x0", &call, false},
        {"com.a.b.PushUtil.startSpecial \"*\"", &call, false},  // a quoted star is a text
        {"com.a.b.PushUtil.startSpecial 0 * * * * extra", &call, false},
        {"com.a.b.PushUtil.cancelAlarm 0", &call, false},
        {"com.a.b.startSpecial 0", &call, false},
        {"com.a.a.AdCenter.showBannerG am_banner 1", &banner, true},
        {"com.a.a.AdCenter.showBannerG am_banner 0", &banner, false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto words = ht::script::SplitWords(c.pattern, &error, false);
        ASSERT_TRUE(error.empty()) << c.pattern;
        std::vector<DeviceCallPattern::Word> pw;
        // The quoted flag has to travel with the text, because a bare star matches any argument
        // while a quoted one matches only a star.
        for (auto& w : words)
            pw.push_back({w.text, w.quoted});
        DeviceCallPattern p;
        ASSERT_TRUE(DeviceCallPattern::FromWords(pw, p, &error)) << c.pattern << ": " << error;
        EXPECT_EQ(p.Matches(*c.call), c.match) << c.pattern;
    }
    DeviceCallPattern p;
    std::string error;
    // The first word must contain both a class and a method, so a name without a dot is refused,
    // and so is an empty list of words.
    EXPECT_FALSE(DeviceCallPattern::FromWords({{"noMethod", false}}, p, &error));
    EXPECT_FALSE(DeviceCallPattern::FromWords({}, p, &error));
}

}  // namespace
}  // namespace game
