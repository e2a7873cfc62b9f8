// Scene 0: the SDK start, the store-app check, the network popup's timings, the opening interstitial, and the
// way on to scene 1 whatever the device does.

#include "game/Game.h"
#include "game/Scenes.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/SDKControl.h"
#include "game/services/ads/SimulatedDevice.h"
#include "game/services/startup/SplashScript.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class SplashTest : public ::testing::Test {
  protected:
    // Starts the game at scene 0 with the device set up by `setup` before the scene is built.
    void Start(const std::function<void(SimulatedDevice&, ht::World&)>& setup = {},
               const std::string& mode = "simulated", bool timedMove = true) {
        LaunchOptions o;
        o.clock = clock;
        o.adsMode = mode;
        o.headless = true;
        game = std::make_unique<Game>(std::move(o));
        device = SimulatedDevice::Of(game->world());
        if (setup) setup(*device, game->world());
        ASSERT_TRUE(game->Start("0"));
        if (!timedMove) world().FindObjectOfType<SplashScript>()->menuDelay = 1000;
    }
    ht::World& world() { return game->world(); }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) {
            clock->Advance(1.0 / 60);
            world().Frame(1.f / 60);
        }
    }
    bool PopupShown() {
        auto* p = world().Find("popupNetwork");
        return p && p->activeSelf();
    }
    void TearDown() override { game.reset(); }

    std::shared_ptr<ht::ManualClock> clock = std::make_shared<ht::ManualClock>();
    std::unique_ptr<Game> game;
    SimulatedDevice* device = nullptr;
};

void Offline(SimulatedDevice&, ht::World& w) {
    w.device().internetReachability = ht::NetworkReachability::NotReachable;
}

TEST_F(SplashTest, AGameStartedAtSceneZeroReachesTheMenuWhateverTheDeviceDoes) {
    struct Case {
        std::string name, mode;
        std::function<void(SimulatedDevice&, ht::World&)> setup;
        bool adPolicy;  // the ad policy runs in the menu
    };
    const Case cases[] = {
        {"answers", "simulated", {}, true},
        {"never answers", "simulated", [](SimulatedDevice& d, ht::World&) { d.settings.initDelay.reset(); },
         true},
        {"answers late", "simulated", [](SimulatedDevice& d, ht::World&) { d.settings.initDelay = 3; }, true},
        {"no fill", "simulated", [](SimulatedDevice& d, ht::World&) { d.settings.fill = false; }, true},
        {"offline", "simulated", Offline, true},
        {"no store app", "simulated",
         [](SimulatedDevice&, ht::World& w) { w.device().storeAppInstalled = false; }, false},
        {"ads off", "off", {}, false},
        {"instant", "instant", {}, true},
    };
    for (const auto& c : cases) {
        Start(c.setup, c.mode);
        Run(4);  // an opening interstitial takes its 2 s
        EXPECT_EQ(world().activeSceneName(), kMenuScene) << c.name;
        EXPECT_FALSE(world().suspended) << c.name;
        EXPECT_EQ(AdsManager::Instance != nullptr, c.adPolicy) << c.name;
        EXPECT_NE(ConstantSdk::sdkControl, nullptr) << c.name;  // the SDK is started on every device
    }
}

TEST_F(SplashTest, TheOpeningInterstitialShowsOnTheSplashAndItsDismissalOpensTheMenu) {
    Start({}, "simulated", /*timedMove=*/false);
    Run(0.7);  // ready at 0.3 s, loaded 0.5 s later
    EXPECT_EQ(world().activeSceneName(), kSplashScene);
    Run(0.2);
    EXPECT_EQ(device->showing(), SimulatedDevice::Showing::Interstitial);
    device->Close();
    Run(2.0 / 60);
    EXPECT_EQ(world().activeSceneName(), kMenuScene);
    EXPECT_EQ(world().sceneLoadCount(), 2);
    EXPECT_FALSE(AdsManager::_adsIsReady);     // dismissed on the splash: the ad policy never heard of it
    EXPECT_TRUE(AdsManager::checkLoadReward);  // Init asked for a reward video, which loaded
}

TEST_F(SplashTest, AnInterstitialThatLoadsAfterTheMenuOpenedIsOnlyNoted) {
    Start([](SimulatedDevice& d, ht::World&) { d.settings.latency = 2; });
    Run(1.5);
    ASSERT_EQ(world().activeSceneName(), kMenuScene);
    EXPECT_FALSE(AdsManager::_adsIsReady);
    Run(1);
    EXPECT_EQ(device->showing(), SimulatedDevice::Showing::None);
    EXPECT_TRUE(AdsManager::_adsIsReady);
    // From now on the splash's handlers pass dismissals on to the ad policy.
    AdsManager::Instance->ShowFullAds("end_game");
    EXPECT_EQ(device->showing(), SimulatedDevice::Showing::Interstitial);
    Run(2.1);
    EXPECT_FALSE(AdsManager::_adsIsReady);
}

// In these the opening interstitial takes longer than the test to load, so that only the checks decide.
TEST_F(SplashTest, TheNetworkPopupShowsWhenTheSdkIsSilentForFiveSeconds) {
    struct Case {
        std::string name;
        std::function<void(SimulatedDevice&, ht::World&)> setup;
        double hiddenUntil;  // seconds; < 0: not shown within 12 s
    };
    const Case cases[] = {
        {"silent SDK", [](SimulatedDevice& d, ht::World&) { d.settings.initDelay.reset(); }, 5},
        {"ready after 4 s", [](SimulatedDevice& d, ht::World&) { d.settings.initDelay = 4; }, -1},
        // Offline the SDK answers only after its 6 s time-out: the first check has shown the popup by then.
        {"offline device", Offline, 5},
    };
    for (const auto& c : cases) {
        Start(
            [&](SimulatedDevice& d, ht::World& w) {
                d.settings.latency = 100;
                c.setup(d, w);
            },
            "simulated", /*timedMove=*/false);
        if (c.hiddenUntil < 0) {
            Run(12);
            EXPECT_FALSE(PopupShown()) << c.name;
            continue;
        }
        Run(c.hiddenUntil - 0.1);
        EXPECT_FALSE(PopupShown()) << c.name;
        Run(0.2);
        EXPECT_TRUE(PopupShown()) << c.name;
    }
}

TEST_F(SplashTest, AfterTheSdkIsReadyThePopupComesFiveSecondsLaterOnlyWhenOffline) {
    Start(
        [](SimulatedDevice& d, ht::World&) {
            d.settings.initDelay = 4;
            d.settings.latency = 100;
        },
        "simulated", false);
    Run(4.1);
    world().device().internetReachability = ht::NetworkReachability::NotReachable;
    Run(4.8);
    EXPECT_FALSE(PopupShown());
    Run(0.2);
    EXPECT_TRUE(PopupShown());
    world().Find("popupNetwork/Box/NextScene")->GetComponent<ht::Button>()->Click();
    Run(2.0 / 60);
    EXPECT_EQ(world().activeSceneName(), kMenuScene);
}

TEST_F(SplashTest, WithoutTheTimedMoveAFailedOpeningAdStillLeadsToTheMenu) {
    Start([](SimulatedDevice& d, ht::World&) { d.settings.fill = false; }, "simulated", false);
    world().Destroy(world().FindObjectOfType<SplashScript>()->gameObject());
    Run(1);
    EXPECT_EQ(world().activeSceneName(), kMenuScene);
}

TEST_F(SplashTest, AnSdkThatAnswersAfterTheSplashLeftStillStartsTheRewardVideos) {
    Start([](SimulatedDevice& d, ht::World&) { d.settings.initDelay = 2; });
    Run(1.5);
    ASSERT_EQ(world().activeSceneName(), kMenuScene);
    EXPECT_FALSE(AdsManager::checkLoadReward);
    Run(1.5);
    EXPECT_TRUE(AdsManager::checkLoadReward);
}

}  // namespace
}  // namespace game
