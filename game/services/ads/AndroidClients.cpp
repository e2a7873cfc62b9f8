/*
 * Turns SDK, banner, interstitial and reward-video requests into static calls on device classes,
 * and turns the device's callbacks back into calls on the game's listeners. The factory builds a
 * client with the bridge and a weak listener; the client wraps that listener in a proxy when it
 * starts the SDK, shows a banner or registers for ad events. The device then calls the proxy's
 * Invoke with a method name and arguments, which are checked before the listener is called. Load
 * and show outcomes arrive just that way, so a listener has to be registered before the request
 * whose outcome it should hear.
 */
#include "game/services/ads/AndroidClients.h"

#include "engine/platform/Log.h"

namespace game {
namespace {

// Returns false in every case so that an Invoke can log and refuse in one return statement. The
// arguments are written out because a mismatch in count or type can be seen nowhere else.
bool Dropped(const AndroidJavaProxy& proxy, std::string_view method, const BridgeArgs& args) {
    std::string shown;
    for (const auto& a : args)
        shown += (shown.empty() ? "" : ", ") + ToString(a);
    ht::Log::Warn("Device callback {}.{}({}) does not fit the interface; dropped", proxy.interfaceName(),
                  method, shown);
    return false;
}

}  // namespace

// ---------------------------------------------------------------- proxies

SDKListener::SDKListener(std::shared_ptr<ISDKListener> listener)
    : AndroidJavaProxy(Utils::SDKListenerClassName), listener_(std::move(listener)) {}

// Returns true when the listener was called and false when the callback was refused. A missing
// listener is refused without a log line, unlike in the other proxies.
bool SDKListener::Invoke(std::string_view method, const BridgeArgs& args) {
    if (!listener_) return false;
    if (method == "onFinish") {
        std::int32_t n = 0;
        std::string s;
        // The count is tested first, so the reads at index 0 and 1 happen only when both arguments
        // exist. The listener sees either a complete callback or none.
        if (args.size() != 2 || !ArgInt(args, 0, n) || !ArgString(args, 1, s))
            return Dropped(*this, method, args);
        listener_->onFinish(n, s);
        return true;
    }
    if (method == "onUpdate") {
        bool b = false;
        if (args.size() != 1 || !ArgBool(args, 0, b)) return Dropped(*this, method, args);
        listener_->onUpdate(b);
        return true;
    }
    // Both screen events reach the listener as onUpdate, which carries just whether an object came
    // along: a null object gives onUpdate(false). An argument of another type also gives false and
    // is not dropped, since get_if returns null for it.
    if (method == "onScreenCreated" || method == "onScreenStart") {
        if (args.size() != 1) return Dropped(*this, method, args);
        const auto* obj = std::get_if<JavaObject>(&args[0]);
        listener_->onUpdate(obj && !obj->isNull());
        return true;
    }
    return Dropped(*this, method, args);
}

BannerGListener::BannerGListener(std::shared_ptr<IBannerListener> listener)
    : AndroidJavaProxy(Utils::BannerGListenerClassName), listener_(std::move(listener)) {}

// Both known methods take one string, so the arguments are checked before the name. A callback
// added here with another shape needs its own check ahead of this one.
bool BannerGListener::Invoke(std::string_view method, const BridgeArgs& args) {
    std::string s;
    if (!listener_ || args.size() != 1 || !ArgString(args, 0, s)) return Dropped(*this, method, args);
    if (method == "onLoaded")
        listener_->onLoaded(s);
    else if (method == "onError")
        listener_->onError(s);
    else
        return Dropped(*this, method, args);
    return true;
}

AdListener::AdListener(std::shared_ptr<IAdListener> listener)
    : AndroidJavaProxy(Utils::AdsListenerClassName), listener_(std::move(listener)) {}

// The first argument is the param string for each of the methods. onError adds a second string, so
// it is handled before the check that the others have exactly one: onLoaded with two strings is
// dropped, onError with two is delivered.
bool AdListener::Invoke(std::string_view method, const BridgeArgs& args) {
    std::string param, error;
    if (!listener_ || !ArgString(args, 0, param)) return Dropped(*this, method, args);
    if (method == "onError") {
        if (args.size() != 2 || !ArgString(args, 1, error)) return Dropped(*this, method, args);
        listener_->onError(param, error);
        return true;
    }
    if (args.size() != 1) return Dropped(*this, method, args);
    if (method == "onLoaded")
        listener_->onLoaded(param);
    else if (method == "onDismissed")
        listener_->onDismissed(param);
    else if (method == "onStartLoad")
        listener_->onStartLoad(param);
    else
        return Dropped(*this, method, args);
    return true;
}

AdRewardedListener::AdRewardedListener(std::shared_ptr<RAdListener> listener)
    : AndroidJavaProxy(Utils::RewardListenerClassName), listener_(std::move(listener)) {}

// Follows the same steps as AdListener but accepts onSuccess in place of onDismissed and
// onStartLoad, so those two names are logged and dropped here.
bool AdRewardedListener::Invoke(std::string_view method, const BridgeArgs& args) {
    std::string param, error;
    if (!listener_ || !ArgString(args, 0, param)) return Dropped(*this, method, args);
    if (method == "onError") {
        if (args.size() != 2 || !ArgString(args, 1, error)) return Dropped(*this, method, args);
        listener_->onError(param, error);
        return true;
    }
    if (args.size() != 1) return Dropped(*this, method, args);
    if (method == "onSuccess")
        listener_->onSuccess(param);
    else if (method == "onLoaded")
        listener_->onLoaded(param);
    else
        return Dropped(*this, method, args);
    return true;
}

// Uses the same device interface name as AdRewardedListener, but its onError takes a single
// string. An onError with both param and error, which AdRewardedListener delivers, would be
// dropped by this proxy.
RewardAdsListener::RewardAdsListener(std::shared_ptr<IRewardListener> listener)
    : AndroidJavaProxy(Utils::RewardListenerClassName), listener_(std::move(listener)) {}

bool RewardAdsListener::Invoke(std::string_view method, const BridgeArgs& args) {
    std::string s;
    if (!listener_ || args.size() != 1 || !ArgString(args, 0, s)) return Dropped(*this, method, args);
    if (method == "onLoaded")
        listener_->onLoaded(s);
    else if (method == "onError")
        listener_->onError(s);
    else if (method == "onSuccess")
        listener_->onSuccess(s);
    else
        return Dropped(*this, method, args);
    return true;
}

// ---------------------------------------------------------------- the SDK client

AndroidSDKClient::AndroidSDKClient(DeviceBridge& bridge, std::weak_ptr<ISDKListener> l,
                                   std::weak_ptr<IBannerListener> bannerListener)
    : activity(bridge.CurrentActivity()),
      sdk{Utils::SDKNewClassName},
      fb_tracking(AndroidJavaClass{Utils::FirebaseTrackingClassName}),
      jvPushNoti(AndroidJavaClass{kPushUtilClassName}),
      listener(std::move(l)),
      bngListener(std::move(bannerListener)),
      bridge_(bridge) {}

// Leaves fb_tracking and jvPushNoti empty, so Call logs a warning for their operations and
// returns. The banner listener is empty too, so showBanner passes a null proxy. The bridge is kept
// by reference and must outlive the client.
AndroidSDKClient::AndroidSDKClient(DeviceBridge& bridge, std::weak_ptr<ISDKListener> l)
    : activity(bridge.CurrentActivity()),
      sdk{Utils::SDKNewClassName},
      listener(std::move(l)),
      bridge_(bridge) {}

// The common way out for this client's operations. An empty class yields a default result in place
// of a device call, so callers need no check of their own. The method name is a plain string that
// the compiler can't verify against the device class.
BridgeResult AndroidSDKClient::Call(const std::optional<AndroidJavaClass>& cls, const char* method,
                                    BridgeArgs args) {
    if (!cls) {
        ht::Log::Warn("SDK client: {} has no device class in this client; not called", method);
        return {};
    }
    return bridge_.CallStatic(cls->className, method, std::move(args));
}

// The weak listener is locked just long enough to build the proxy, which then holds it strongly.
// If the listener is already gone the SDK is still started, with a null proxy, and nothing reports
// back.
void AndroidSDKClient::initSDK(const std::string& flurryId, int timeOut) {
    std::shared_ptr<AndroidJavaProxy> proxy;
    if (auto l = listener.lock()) proxy = std::make_shared<SDKListener>(l);
    Call(sdk, "init", {activity, flurryId, std::int32_t{timeOut}, proxy});
}

void AndroidSDKClient::initializeAppX(const std::string& s1, const std::string& s2, const std::string& s3,
                                      const std::string& s4, const std::string& s5) {
    Call(fb_tracking, "initializeAppX", {activity, s1, s2, s3, s4, s5});
}

// Shares the device method name logEvent with logEventFb; the two calls differ in the number of
// strings passed, two here and three there.
void AndroidSDKClient::logEvent(const std::string& s1, const std::string& s2) {
    Call(fb_tracking, "logEvent", {activity, s1, s2});
}

std::string AndroidSDKClient::getMoreApp() {
    auto r = Call(sdk, "getMoreApp", {activity});
    // The result is a variant. When it holds something other than a string, as after a call that
    // returned nothing, the caller gets an empty string.
    if (auto* s = std::get_if<std::string>(&r)) return *s;
    return {};
}

void AndroidSDKClient::setDefaultAds(const std::string& id) {
    // The literal is wrapped in std::string so that the variant argument holds a string; a bare
    // const char pointer could convert to a bool alternative instead.
    Call(sdk, "setDefaultAdsIrl", {activity, id, std::string("admob")});
}

void AndroidSDKClient::showBanner(const std::string& param, int pos) {
    std::shared_ptr<AndroidJavaProxy> proxy;
    if (auto l = bngListener.lock()) proxy = std::make_shared<BannerGListener>(l);
    // Here param comes before the activity, while the other calls that take the activity put it
    // first. Arguments are passed by position, so the order has to stay. A new proxy is made for
    // each call.
    Call(sdk, "showBannerG", {param, activity, std::int32_t{pos}, proxy});
}

void AndroidSDKClient::hideBanner() {
    Call(sdk, "hideBanner", {});
}

void AndroidSDKClient::changeBanner(int pos) {
    Call(sdk, "changeBanner", {std::int32_t{pos}});
}

void AndroidSDKClient::shareGame(const std::string& letchose, const std::string& intro) {
    Call(sdk, "shareGame", {activity, letchose, intro});
}

// id, color and timeShow are all plain integers, so the compiler would not notice if two of them
// were swapped; the list below has to keep the order of the device method.
void AndroidSDKClient::startSpecial(int id, const std::string& title, const std::string& content, int color,
                                    int timeShow, const std::string& colorTitle, const std::string& colorDes,
                                    const std::string& callBack, const std::string& name) {
    Call(jvPushNoti, "startSpecial",
         {activity, std::int32_t{id}, title, content, std::int32_t{color}, std::int32_t{timeShow}, colorTitle,
          colorDes, callBack, name});
}

void AndroidSDKClient::cancelAlarm(int idNoty) {
    Call(jvPushNoti, "cancelAlarm", {activity, std::int32_t{idNoty}});
}

// A separate device method from cancelAlarm, with the same arguments; the capital C belongs to the
// name that is sent.
void AndroidSDKClient::CancelScheduledNotification(int id) {
    Call(jvPushNoti, "CancelScheduledNotification", {activity, std::int32_t{id}});
}

void AndroidSDKClient::logEventFb(const std::string& name, const std::string& key, const std::string& value) {
    Call(fb_tracking, "logEvent", {activity, name, key, value});
}

void AndroidSDKClient::setUserProperty(const std::string& name, const std::string& value) {
    Call(fb_tracking, "setUserProperty", {activity, name, value});
}

// ---------------------------------------------------------------- ad clients

AndroidInterstitialAdClient::AndroidInterstitialAdClient(DeviceBridge& bridge, std::weak_ptr<IAdListener> l)
    : activity(bridge.CurrentActivity()),
      ads{Utils::SDKNewClassName},
      listener(std::move(l)),
      bridge_(bridge) {}

// The registration goes to the device class, not to an object, so no activity is passed. An
// expired listener leads to a null proxy, and the call is still made.
void AndroidInterstitialAdClient::setAdListener() {
    std::shared_ptr<AndroidJavaProxy> proxy;
    if (auto l = listener.lock()) proxy = std::make_shared<AdListener>(l);
    bridge_.CallStatic(ads.className, "setAdListener", {proxy});
}

// Only sends the request. Whether the advert loaded is reported later through the proxy from
// setAdListener, as onLoaded or onError.
void AndroidInterstitialAdClient::loadAds(const std::string& param) {
    bridge_.CallStatic(ads.className, "loadAds", {activity, param});
}

// The device method is called loadAndShow, without the Ads ending of the C++ name.
void AndroidInterstitialAdClient::loadAndShowAds(const std::string& param) {
    bridge_.CallStatic(ads.className, "loadAndShow", {activity, param});
}

void AndroidInterstitialAdClient::showAds(const std::string& param) {
    bridge_.CallStatic(ads.className, "showAds", {activity, param});
}

// Addresses the same device class as the SDK and interstitial clients; the method names keep
// reward videos apart from the rest.
AndroidRewaredAdClient::AndroidRewaredAdClient(DeviceBridge& bridge, std::weak_ptr<RAdListener> l)
    : activity(bridge.CurrentActivity()),
      ads{Utils::SDKNewClassName},
      listener(std::move(l)),
      bridge_(bridge) {}

// Registers an AdRewardedListener under a device method of its own, so interstitial and reward
// reports go to different proxies.
void AndroidRewaredAdClient::setRewardedVideoListener() {
    std::shared_ptr<AndroidJavaProxy> proxy;
    if (auto l = listener.lock()) proxy = std::make_shared<AdRewardedListener>(l);
    bridge_.CallStatic(ads.className, "setRewardAdsListener", {proxy});
}

// Returns as soon as the request is sent. The reward itself arrives as onSuccess on the registered
// proxy, so nothing may be granted on the strength of this call.
void AndroidRewaredAdClient::showRewarded(const std::string& paramsAds) {
    bridge_.CallStatic(ads.className, "showRewardVideo", {activity, paramsAds});
}

void AndroidRewaredAdClient::loadRewarded(const std::string& video_ads_id) {
    bridge_.CallStatic(ads.className, "loadRewardVideo", {activity, video_ads_id});
}

void AndroidBannerAdClient::showBanner(int position) {
    // The call contract has no banner call of this client; the game's banner goes through SDKControl.
    ht::Log::Debug("Banner client: showBanner({}) ignored (use SDKControl.showBanner)", position);
}

// Makes the same device call as AndroidSDKClient::hideBanner, so it acts on the banner shown
// through that client.
void AndroidBannerAdClient::hideBanner() {
    bridge_.CallStatic(Utils::SDKNewClassName, "hideBanner", {});
}

// ---------------------------------------------------------------- stand-alone and factory

void DummyClient::initSDK(const std::string&, int) {
    // The log line is the sole effect. The listener given to the factory is not kept, so code that
    // waits for onFinish has to cope with never getting it.
    ht::Log::Info("No device installed: the SDK is not started and never reports ready");
}

// The bridge is looked up once, when the client is made. A client keeps its kind for life: a
// stand-alone one stays silent even if a device is installed afterwards, and a device one keeps a
// reference to the bridge found here.
std::unique_ptr<SDKClient> SDKClientFactory::GetISDKClient(std::weak_ptr<ISDKListener> listener,
                                                           std::weak_ptr<IBannerListener> bannerListener) {
    if (auto* b = DeviceBridge::Current())
        return std::make_unique<AndroidSDKClient>(*b, std::move(listener), std::move(bannerListener));
    return std::make_unique<DummyClient>();
}

std::unique_ptr<IntertitialAdClient> SDKClientFactory::GetIAdClient(std::weak_ptr<IAdListener> listener) {
    if (auto* b = DeviceBridge::Current())
        return std::make_unique<AndroidInterstitialAdClient>(*b, std::move(listener));
    return std::make_unique<DummyAdClient>();
}

// Without a device the listener is discarded and neither a load nor an error is ever reported, so
// a caller's "ready" flag just stays false.
std::unique_ptr<RewardedAdClient> SDKClientFactory::GetRewardedAdClient(std::weak_ptr<RAdListener> listener) {
    if (auto* b = DeviceBridge::Current())
        return std::make_unique<AndroidRewaredAdClient>(*b, std::move(listener));
    return std::make_unique<DummyRewardedAdClient>();
}

// Takes no listener, as the banner client has no callbacks to deliver.
std::unique_ptr<BannerAdClient> SDKClientFactory::GetIAdBannerClient() {
    if (auto* b = DeviceBridge::Current()) return std::make_unique<AndroidBannerAdClient>(*b);
    return std::make_unique<DummyBannerAdClient>();
}

}  // namespace game
