#pragma once
// SDKControl: the facade over the device SDK's general services (start-up, banner, analytics, sharing, the
// cross-promotion list, local notifications, rating). Each operation forwards one to one to the SDK client;
// the few that differ say so. ConstantSdk holds the one instance, created by the splash.
//
// The banner, for the level scenes (does nothing when no facade exists):
//     if (auto sdk = game::ConstantSdk::sdkControl) sdk->showBanner("am_banner", 1);
//     if (auto sdk = game::ConstantSdk::sdkControl) sdk->hideBanner();   // the main menu

#include "engine/platform/Device.h"
#include "game/services/ads/AdEvent.h"
#include "game/services/ads/SdkTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class RewaredAdControl;

class SDKControl {
  public:
    // The device is the engine's: RateGame opens the store address through it.
    static std::shared_ptr<SDKControl> Create(ht::Device& device);
    ~SDKControl();

    // ---- events, raised on the device's callback thread
    AdEvent<SDKControl, SDKInitListenerEventArgs> onFinish;  // the SDK finished starting
    AdEvent<SDKControl, BannerGListenerEventArgs> onLoaded;  // the banner loaded
    AdEvent<SDKControl, BannerGListenerEventArgs> onError;   // the banner failed

    std::string packagename;  // set by RateGame

    // ---- forwarded one to one
    void initSDK(const std::string& flurryId, int timeOut);
    void initializeFirebaseTracking(const std::string& s1, const std::string& s2, const std::string& s3,
                                    const std::string& s4, const std::string& s5);
    void LogEventFirebase(const std::string& s1, const std::string& s2);
    void exitApp();
    // pos: 1 bottom of the screen, 0 top.
    void showBanner(const std::string& param, int pos);
    // The online derby's form: true is position 1.
    void showBanner(const std::string& param, bool bottom) { showBanner(param, bottom ? 1 : 0); }
    void hideBanner();
    void changeBaner(int pos);
    void shareGame(const std::string& letchose, const std::string& intro);
    void addTestDevice(const std::string& devicetest);
    void setDefaultBanner(bool b, const std::string& idam, const std::string& idfb);
    void cancelAlarm(int idNoty);
    void setUserProperty(const std::string& name, const std::string& value);
    void showTest(const std::string& str);
    void showExitAds();
    void loadExitAds();
    bool isExitAdsLoad();
    std::string getMoreApp();
    std::string getRatingDialog();
    void setDefaultAds(const std::string& id);
    void setDefaultAdsAllParam(const std::string& type, const std::string& idads, int first, int next,
                               int freAds, int freBottomAds, int back, int color);
    void logEventFb(const std::string& name, const std::string& key, const std::string& value);

    // ---- the ones that differ
    // Always cancels the notification with id 100.
    void CancelScheduledNotification();
    // startSpecial with callBack "call back" and name = the class of the activity a tap on the notice opens.
    void startNotiSpecial(int id, const std::string& title, const std::string& content, int color,
                          int timeShow, const std::string& colorTitle, const std::string& colorDes);
    // Opens "market://details?id=" + the application identifier read from the current activity.
    void RateGame();

    SDKClient& client() { return *client_; }

  private:
    class Listener;
    explicit SDKControl(ht::Device& device);
    ht::Device& device_;
    std::shared_ptr<Listener> listener_;
    std::unique_ptr<SDKClient> client_;
};

// Globals shared by the start-up scene and everything after it.
struct ConstantSdk {
    static std::shared_ptr<SDKControl> sdkControl;  // created by the splash
    static std::vector<std::string> listMoreApp;
    static std::shared_ptr<RewaredAdControl> rewardAds;  // never assigned by the game
    static std::string IDRewarded;
    // Back to the state of a fresh launch (a new world, a test).
    static void Reset();
};

}  // namespace game
