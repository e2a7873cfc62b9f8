#pragma once
// The desktop's device side: it answers the SDK's calls as a phone's SDK would, with a simulated ad network
// of this game's own house adverts, local reminders kept in the player's data folder, and analytics written
// to a local log (never sent anywhere).
//
// Ad network. A load is answered after `latency` seconds (of real time, counted in the frames the world
// runs): loaded, or an error ("no fill", "no connection", or a text a test asked for). A shown interstitial
// is a full-screen card that may be closed after 2 s; a reward video is a card with a 5 s countdown: played
// to its end it reports the reward (onSuccess) and then the close (onError "onRewardedAdClosed"); closed
// early, only the close. While a card is up the world is suspended. Headless, cards close by themselves at
// their end. Modes: Simulated; Instant (reward videos pay at once with no card, interstitials never fill);
// Off (a device without the store app: nothing fills, no reminder is shown).
//
// Threads. Bridge calls come from the game's main loop. Callbacks go to the game's proxies on the device's
// own thread. Time moves with the world's frames: each frame's pump runs what fell due, hands the callbacks
// to the device thread and waits until it has delivered them, so a run is the same every time.

#include "engine/core/World.h"
#include "game/services/ads/AdCards.h"
#include "game/services/ads/DeviceBridge.h"
#include "game/services/ads/DeviceStorage.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace game {

enum class AdsMode { Simulated, Instant, Off };
// "simulated", "instant" or "off"; nullopt for anything else.
std::optional<AdsMode> ParseAdsMode(const std::string& text);

struct AdNetworkSettings {
    bool fill = true;
    double latency = 0.5;                   // seconds from a load request to its answer
    std::optional<double> initDelay = 0.3;  // seconds until the SDK reports ready; nullopt: never
    double interstitialCloseAfter = 2;      // seconds before an interstitial may be closed
    double rewardLength = 5;                // seconds a reward video plays
    double toastSeconds = 4;                // how long a reminder or share toast stays
};

class SimulatedDevice final : public ht::World::System, public DeviceBridge {
  public:
    static constexpr const char* kActivityClass = "ht.engine.PlayerActivity";
    static constexpr const char* kStoreAppPackage = "com.android.vending";

    SimulatedDevice(ht::World& world, AdsMode mode, std::shared_ptr<DeviceStorage> storage);
    ~SimulatedDevice() override;
    static SimulatedDevice* Of(ht::World& world) { return world.GetSystem<SimulatedDevice>(); }

    AdNetworkSettings settings;
    bool headless = false;  // cards close by themselves at their end
    // The next ad load (interstitial or reward video) fails with this text.
    std::optional<std::string> nextLoadError;

    // ---- DeviceBridge (main loop only)
    BridgeResult CallStatic(std::string_view className, std::string_view method, BridgeArgs args) override;
    BridgeResult Call(const JavaObject& target, std::string_view method, BridgeArgs args) override;
    JavaObject CurrentActivity() override { return {kActivityClass}; }

    // ---- what a player (or a script) does with a card
    enum class Showing { None, Interstitial, Reward };
    Showing showing() const { return card_.kind; }
    // The showing advert plays out: a reward video reports its reward and closes; an interstitial closes.
    void Watch();
    // Closes what is showing (a reward video before its end pays nothing). Nothing showing: nothing happens.
    void Close();

    // ---- the world's frame pump
    void Pump(float realDt);

    AdsMode mode() const { return mode_; }
    const DeviceCallLog& calls() const { return calls_; }
    DeviceStorage& storage() { return *storage_; }
    DeviceOverlay& overlay();
    bool bannerShown() const { return bannerShown_; }
    // Reminder and share texts shown so far, as "title: text".
    const std::vector<std::string>& toastsShown() const { return toastsShown_; }

  private:
    struct Timed {
        double at;
        long long seq;
        std::function<void()> fn;
    };
    struct Card {
        Showing kind = Showing::None;
        std::string placement;
        double elapsed = 0;
        bool rewarded = false;
    };

    // The device thread.
    void ThreadMain();
    void Callback(const std::shared_ptr<AndroidJavaProxy>& to, std::string method, BridgeArgs args);
    void WaitDelivered();

    void After(double delay, std::function<void()> fn);
    double LoadLatency() const;
    std::optional<std::string> LoadFailure();
    void LoadInterstitial(const std::string& param, bool andShow);
    void ShowInterstitial(const std::string& param);
    void LoadReward(const std::string& id);
    void ShowReward(const std::string& id);
    void OpenCard(Showing kind, const std::string& placement);
    void RewardEarned();
    void CloseCard();
    void UpdateCard();
    void ShowBanner(const std::string& param, int pos, std::shared_ptr<AndroidJavaProxy> listener);
    void Analytics(const std::string& kind, const BridgeArgs& args);
    void Toast(const std::string& title, const std::string& text);
    void PumpReminders(float realDt);
    BridgeResult HandleStatic(std::string_view cls, std::string_view method, const BridgeArgs& args);

    ht::World& world_;
    AdsMode mode_;
    std::shared_ptr<DeviceStorage> storage_;
    std::thread::id mainThread_;
    DeviceCallLog calls_;

    double now_ = 0;
    long long seq_ = 0;
    std::vector<Timed> timed_;

    std::shared_ptr<AndroidJavaProxy> sdkListener_, interListener_, rewardListener_;
    bool interLoaded_ = false, rewardLoaded_ = false;
    Card card_;
    int advertIndex_ = 0;
    bool bannerShown_ = false;
    long long bannerGeneration_ = 0;
    std::string defaultAdUnit_;

    std::unique_ptr<DeviceOverlay> overlay_;
    std::deque<std::pair<std::string, std::string>> toastQueue_;
    double toastLeft_ = 0;
    std::vector<std::string> toastsShown_;

    std::mutex mutex_;
    std::condition_variable wake_, delivered_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

}  // namespace game
