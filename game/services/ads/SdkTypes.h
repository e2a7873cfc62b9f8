#pragma once
// The device SDK's contract as the game sees it: the device class names, the client interfaces (one per kind
// of service), the listener interfaces the game implements, and the records that events carry.

#include "game/services/ads/DeviceBridge.h"

#include <cstdint>
#include <string>

namespace game {

// Names of the device-side classes and callback interfaces.
struct Utils {
    static constexpr const char* SDKNewClassName = "com.a.a.AdCenter";
    static constexpr const char* FirebaseTrackingClassName = "com.a.a.FB";
    static constexpr const char* AdsListenerClassName = "com.a.a.AdsListener";
    static constexpr const char* SDKListenerClassName = "com.a.a.RequestListener";
    static constexpr const char* BannerGListenerClassName = "com.a.a.BannerGListener";
    static constexpr const char* RewardListenerClassName = "com.a.a.RewardListener";
};

// The device's local-notification class (the SDK client names it directly, not through Utils).
inline constexpr const char* kPushUtilClassName = "com.a.b.PushUtil";

// ---- event records

struct SDKInitListenerEventArgs {
    int paramInt = 0;         // the first value of the SDK's finish callback
    std::string paramString;  // its text
};

struct BannerGListenerEventArgs {
    std::string paramString;
};

struct AdListenerEventAgr {
    std::string adsType;  // always empty
    std::string param;    // the placement the SDK reports
    std::string error;    // the SDK's error text; empty for events that are not errors
};

// ---- listeners the game implements (the device reaches them through proxies, on its own thread)

class ISDKListener {
  public:
    virtual ~ISDKListener() = default;
    virtual void onFinish(int intfinish, const std::string& str) = 0;
    virtual void onUpdate(bool b) = 0;
    virtual void onScreenCreated(const JavaObject& obj) = 0;
    virtual void onScreenStart(const JavaObject& activity) = 0;
};

class IBannerListener {
  public:
    virtual ~IBannerListener() = default;
    virtual void onLoaded(const std::string& type) = 0;
    virtual void onError(const std::string& error) = 0;
};

class IAdListener {
  public:
    virtual ~IAdListener() = default;
    virtual void onLoaded(const std::string& param) = 0;
    virtual void onError(const std::string& param, const std::string& error) = 0;
    virtual void onDismissed(const std::string& param) = 0;
    virtual void onStartLoad(const std::string& param) = 0;
    virtual void onBannerFailed(const std::string& error) = 0;
    virtual void onNativeFailed(const std::string& error) = 0;
};

class RAdListener {
  public:
    virtual ~RAdListener() = default;
    virtual void onError(const std::string& param, const std::string& error) = 0;
    virtual void onSuccess(const std::string& param) = 0;
    virtual void onLoaded(const std::string& param) = 0;
};

class IRewardListener {
  public:
    virtual ~IRewardListener() = default;
    virtual void onLoaded(const std::string& type) = 0;
    virtual void onError(const std::string& error) = 0;
    virtual void onSuccess(const std::string& param) = 0;
};

// ---- clients, in the SDK's slot order

class SDKClient {
  public:
    virtual ~SDKClient() = default;
    virtual void initSDK(const std::string& flurryId, int timeOut) = 0;
    virtual void initializeAppX(const std::string& s1, const std::string& s2, const std::string& s3,
                                const std::string& s4, const std::string& s5) = 0;
    virtual void logEvent(const std::string& s1, const std::string& s2) = 0;
    virtual void exitApp() = 0;
    virtual void showTest(const std::string& str) = 0;
    virtual void showExitAds() = 0;
    virtual void loadExitAds() = 0;
    virtual bool isExitAdLoaded() = 0;
    virtual std::string getMoreApp() = 0;
    virtual std::string getRatingDialog() = 0;
    virtual void setDefaultAds(const std::string& id) = 0;
    virtual void setDefaultAdsAllParam(const std::string& type, const std::string& idads, int first, int next,
                                       int freAds, int freBottomAds, int back, int color) = 0;
    virtual void showBanner(const std::string& param, int pos) = 0;
    virtual void hideBanner() = 0;
    virtual void changeBanner(int pos) = 0;
    virtual void shareGame(const std::string& letchose, const std::string& intro) = 0;
    virtual void addTestDevice(const std::string& devicetest) = 0;
    virtual void setDefaultBanner(bool b, const std::string& idam, const std::string& idfb) = 0;
    virtual void startSpecial(int id, const std::string& title, const std::string& content, int color,
                              int timeShow, const std::string& colorTitle, const std::string& colorDes,
                              const std::string& callBack, const std::string& name) = 0;
    virtual void cancelAlarm(int idNoty) = 0;
    virtual void CancelScheduledNotification(int id) = 0;
    virtual void logEventFb(const std::string& name, const std::string& key, const std::string& value) = 0;
    virtual void setUserProperty(const std::string& name, const std::string& value) = 0;
};

class IntertitialAdClient {
  public:
    virtual ~IntertitialAdClient() = default;
    virtual void setAdListener() = 0;
    virtual void loadAds(const std::string& param) = 0;
    virtual void loadAndShowAds(const std::string& param) = 0;
    virtual void showAds(const std::string& param) = 0;
};

class RewardedAdClient {
  public:
    virtual ~RewardedAdClient() = default;
    virtual void setRewardedVideoListener() = 0;
    virtual void showRewarded(const std::string& paramsAds) = 0;
    virtual void loadRewarded(const std::string& video_ads_id) = 0;
};

class BannerAdClient {
  public:
    virtual ~BannerAdClient() = default;
    virtual void showBanner(int position) = 0;
    virtual void hideBanner() = 0;
};

}  // namespace game
