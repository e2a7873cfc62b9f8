#pragma once
// The device implementations of the SDK clients (each operation one static call through the DeviceBridge, in
// the order of the call contract), the stand-alone clients used when no device is installed, the factory that
// picks between them, and the proxies through which the device calls the game's listeners back.
//
// Ownership: a client holds its listener weakly (the listener owns the client); a proxy handed to the device
// holds its listener strongly, as the device's reference keeps a callback object alive on a phone.

#include "game/services/ads/DeviceBridge.h"
#include "game/services/ads/SdkTypes.h"

#include <memory>
#include <optional>
#include <string>

namespace game {

// A device class reached by name.
struct AndroidJavaClass {
    std::string className;
};

// ---- proxies (device callback interface -> game listener)

class SDKListener final : public AndroidJavaProxy {
  public:
    explicit SDKListener(std::shared_ptr<ISDKListener> listener);
    bool Invoke(std::string_view method, const BridgeArgs& args) override;

  private:
    std::shared_ptr<ISDKListener> listener_;
};

class BannerGListener final : public AndroidJavaProxy {
  public:
    explicit BannerGListener(std::shared_ptr<IBannerListener> listener);
    bool Invoke(std::string_view method, const BridgeArgs& args) override;

  private:
    std::shared_ptr<IBannerListener> listener_;
};

class AdListener final : public AndroidJavaProxy {
  public:
    explicit AdListener(std::shared_ptr<IAdListener> listener);
    bool Invoke(std::string_view method, const BridgeArgs& args) override;

  private:
    std::shared_ptr<IAdListener> listener_;
};

class AdRewardedListener final : public AndroidJavaProxy {
  public:
    explicit AdRewardedListener(std::shared_ptr<RAdListener> listener);
    bool Invoke(std::string_view method, const BridgeArgs& args) override;

  private:
    std::shared_ptr<RAdListener> listener_;
};

// Built by no client; kept for the interface it implements.
class RewardAdsListener final : public AndroidJavaProxy {
  public:
    explicit RewardAdsListener(std::shared_ptr<IRewardListener> listener);
    bool Invoke(std::string_view method, const BridgeArgs& args) override;

  private:
    std::shared_ptr<IRewardListener> listener_;
};

// ---- device clients

class AndroidSDKClient final : public SDKClient {
  public:
    AndroidSDKClient(DeviceBridge& bridge, std::weak_ptr<ISDKListener> listener,
                     std::weak_ptr<IBannerListener> bannerListener);
    // Sets only the listener, the activity and the SDK class: analytics and reminders are not reachable.
    AndroidSDKClient(DeviceBridge& bridge, std::weak_ptr<ISDKListener> listener);

    JavaObject activity;
    AndroidJavaClass sdk;
    std::optional<AndroidJavaClass> fb_tracking;
    std::optional<AndroidJavaClass> jvAdConfig;  // never set
    std::optional<AndroidJavaClass> jvPushNoti;
    std::weak_ptr<ISDKListener> listener;
    std::weak_ptr<IBannerListener> bngListener;

    void initSDK(const std::string& flurryId, int timeOut) override;
    void initializeAppX(const std::string& s1, const std::string& s2, const std::string& s3,
                        const std::string& s4, const std::string& s5) override;
    void logEvent(const std::string& s1, const std::string& s2) override;
    void exitApp() override {}
    void showTest(const std::string&) override {}
    void showExitAds() override {}
    void loadExitAds() override {}
    bool isExitAdLoaded() override { return false; }
    std::string getMoreApp() override;
    std::string getRatingDialog() override { return {}; }
    void setDefaultAds(const std::string& id) override;
    void setDefaultAdsAllParam(const std::string&, const std::string&, int, int, int, int, int,
                               int) override {}
    void showBanner(const std::string& param, int pos) override;
    void hideBanner() override;
    void changeBanner(int pos) override;
    void shareGame(const std::string& letchose, const std::string& intro) override;
    void addTestDevice(const std::string&) override {}
    void setDefaultBanner(bool, const std::string&, const std::string&) override {}
    void startSpecial(int id, const std::string& title, const std::string& content, int color, int timeShow,
                      const std::string& colorTitle, const std::string& colorDes, const std::string& callBack,
                      const std::string& name) override;
    void cancelAlarm(int idNoty) override;
    void CancelScheduledNotification(int id) override;
    void logEventFb(const std::string& name, const std::string& key, const std::string& value) override;
    void setUserProperty(const std::string& name, const std::string& value) override;

  private:
    BridgeResult Call(const std::optional<AndroidJavaClass>& cls, const char* method, BridgeArgs args);
    DeviceBridge& bridge_;
};

class AndroidInterstitialAdClient final : public IntertitialAdClient {
  public:
    AndroidInterstitialAdClient(DeviceBridge& bridge, std::weak_ptr<IAdListener> listener);

    JavaObject activity;
    AndroidJavaClass ads;
    std::weak_ptr<IAdListener> listener;

    void setAdListener() override;
    void loadAds(const std::string& param) override;
    void loadAndShowAds(const std::string& param) override;
    void showAds(const std::string& param) override;
    // The parameterless show and the test show do nothing on the device.
    void showAds() {}
    void showTest(const std::string&) {}

  private:
    DeviceBridge& bridge_;
};

class AndroidRewaredAdClient final : public RewardedAdClient {
  public:
    AndroidRewaredAdClient(DeviceBridge& bridge, std::weak_ptr<RAdListener> listener);

    JavaObject activity;
    AndroidJavaClass ads;
    std::weak_ptr<RAdListener> listener;

    void setRewardedVideoListener() override;
    void showRewarded(const std::string& paramsAds) override;
    void loadRewarded(const std::string& video_ads_id) override;

  private:
    DeviceBridge& bridge_;
};

// Not used by the game: the banner goes through SDKControl.showBanner.
class AndroidBannerAdClient final : public BannerAdClient {
  public:
    explicit AndroidBannerAdClient(DeviceBridge& bridge) : bridge_(bridge) {}
    void showBanner(int position) override;
    void hideBanner() override;

  private:
    DeviceBridge& bridge_;
};

// ---- stand-alone clients: the game runs with no device behind it (nothing loads, nothing is shown)

class DummyClient final : public SDKClient {
  public:
    void initSDK(const std::string&, int) override;
    void initializeAppX(const std::string&, const std::string&, const std::string&, const std::string&,
                        const std::string&) override {}
    void logEvent(const std::string&, const std::string&) override {}
    void exitApp() override {}
    void showTest(const std::string&) override {}
    void showExitAds() override {}
    void loadExitAds() override {}
    bool isExitAdLoaded() override { return false; }
    std::string getMoreApp() override { return {}; }
    std::string getRatingDialog() override { return {}; }
    void setDefaultAds(const std::string&) override {}
    void setDefaultAdsAllParam(const std::string&, const std::string&, int, int, int, int, int,
                               int) override {}
    void showBanner(const std::string&, int) override {}
    void hideBanner() override {}
    void changeBanner(int) override {}
    void shareGame(const std::string&, const std::string&) override {}
    void addTestDevice(const std::string&) override {}
    void setDefaultBanner(bool, const std::string&, const std::string&) override {}
    void startSpecial(int, const std::string&, const std::string&, int, int, const std::string&,
                      const std::string&, const std::string&, const std::string&) override {}
    void cancelAlarm(int) override {}
    void CancelScheduledNotification(int) override {}
    void logEventFb(const std::string&, const std::string&, const std::string&) override {}
    void setUserProperty(const std::string&, const std::string&) override {}
};

class DummyAdClient final : public IntertitialAdClient {
  public:
    void setAdListener() override {}
    void loadAds(const std::string&) override {}
    void loadAndShowAds(const std::string&) override {}
    void showAds(const std::string&) override {}
};

class DummyRewardedAdClient final : public RewardedAdClient {
  public:
    void setRewardedVideoListener() override {}
    void showRewarded(const std::string&) override {}
    void loadRewarded(const std::string&) override {}
};

class DummyBannerAdClient final : public BannerAdClient {
  public:
    void showBanner(int) override {}
    void hideBanner() override {}
};

// Picks the device client while a device is installed (DeviceBridge::Current), the stand-alone one otherwise.
struct SDKClientFactory {
    static std::unique_ptr<SDKClient> GetISDKClient(std::weak_ptr<ISDKListener> listener,
                                                    std::weak_ptr<IBannerListener> bannerListener);
    static std::unique_ptr<IntertitialAdClient> GetIAdClient(std::weak_ptr<IAdListener> listener);
    static std::unique_ptr<RewardedAdClient> GetRewardedAdClient(std::weak_ptr<RAdListener> listener);
    static std::unique_ptr<BannerAdClient> GetIAdBannerClient();
};

}  // namespace game
