#include "game/services/ads/SDKControl.h"

#include "engine/platform/Log.h"
#include "game/services/ads/AdControls.h"
#include "game/services/ads/AndroidClients.h"

namespace game {

std::shared_ptr<SDKControl> ConstantSdk::sdkControl;
std::vector<std::string> ConstantSdk::listMoreApp;
std::shared_ptr<RewaredAdControl> ConstantSdk::rewardAds;
std::string ConstantSdk::IDRewarded;

void ConstantSdk::Reset() {
    sdkControl.reset();
    listMoreApp.clear();
    rewardAds.reset();
    IDRewarded.clear();
}

// The listener side of the facade. Its callbacks name the facade's events ("onFinish", "onLoaded"), so it is
// a separate object; the device's proxies keep it alive, and it reaches the facade only while that exists.
class SDKControl::Listener final : public ISDKListener, public IBannerListener {
  public:
    std::weak_ptr<SDKControl> owner;

    void onFinish(int intfinish, const std::string& str) override {
        if (auto c = owner.lock()) c->onFinish.Raise(*c, SDKInitListenerEventArgs{intfinish, str});
    }
    void onUpdate(bool) override {}
    void onScreenCreated(const JavaObject&) override {}
    void onScreenStart(const JavaObject&) override {}
    void onLoaded(const std::string& type) override {
        if (auto c = owner.lock()) c->onLoaded.Raise(*c, BannerGListenerEventArgs{type});
    }
    void onError(const std::string& error) override {
        if (auto c = owner.lock()) c->onError.Raise(*c, BannerGListenerEventArgs{error});
    }
};

SDKControl::SDKControl(ht::Device& device) : device_(device), listener_(std::make_shared<Listener>()) {}

SDKControl::~SDKControl() = default;

std::shared_ptr<SDKControl> SDKControl::Create(ht::Device& device) {
    std::shared_ptr<SDKControl> c(new SDKControl(device));
    c->listener_->owner = c;
    c->client_ = SDKClientFactory::GetISDKClient(c->listener_, c->listener_);
    return c;
}

void SDKControl::initSDK(const std::string& flurryId, int timeOut) {
    client_->initSDK(flurryId, timeOut);
}
void SDKControl::initializeFirebaseTracking(const std::string& s1, const std::string& s2,
                                            const std::string& s3, const std::string& s4,
                                            const std::string& s5) {
    client_->initializeAppX(s1, s2, s3, s4, s5);
}
void SDKControl::LogEventFirebase(const std::string& s1, const std::string& s2) {
    client_->logEvent(s1, s2);
}
void SDKControl::exitApp() {
    client_->exitApp();
}
void SDKControl::showBanner(const std::string& param, int pos) {
    client_->showBanner(param, pos);
}
void SDKControl::hideBanner() {
    client_->hideBanner();
}
void SDKControl::changeBaner(int pos) {
    client_->changeBanner(pos);
}
void SDKControl::shareGame(const std::string& letchose, const std::string& intro) {
    client_->shareGame(letchose, intro);
}
void SDKControl::addTestDevice(const std::string& devicetest) {
    client_->addTestDevice(devicetest);
}
void SDKControl::setDefaultBanner(bool b, const std::string& idam, const std::string& idfb) {
    client_->setDefaultBanner(b, idam, idfb);
}
void SDKControl::cancelAlarm(int idNoty) {
    client_->cancelAlarm(idNoty);
}
void SDKControl::setUserProperty(const std::string& name, const std::string& value) {
    client_->setUserProperty(name, value);
}
void SDKControl::showTest(const std::string& str) {
    client_->showTest(str);
}
void SDKControl::showExitAds() {
    client_->showExitAds();
}
void SDKControl::loadExitAds() {
    client_->loadExitAds();
}
bool SDKControl::isExitAdsLoad() {
    return client_->isExitAdLoaded();
}
std::string SDKControl::getMoreApp() {
    return client_->getMoreApp();
}
std::string SDKControl::getRatingDialog() {
    return client_->getRatingDialog();
}
void SDKControl::setDefaultAds(const std::string& id) {
    client_->setDefaultAds(id);
}
void SDKControl::setDefaultAdsAllParam(const std::string& type, const std::string& idads, int first, int next,
                                       int freAds, int freBottomAds, int back, int color) {
    client_->setDefaultAdsAllParam(type, idads, first, next, freAds, freBottomAds, back, color);
}
void SDKControl::logEventFb(const std::string& name, const std::string& key, const std::string& value) {
    client_->logEventFb(name, key, value);
}

void SDKControl::CancelScheduledNotification() {
    client_->CancelScheduledNotification(100);
}

void SDKControl::startNotiSpecial(int id, const std::string& title, const std::string& content, int color,
                                  int timeShow, const std::string& colorTitle, const std::string& colorDes) {
    std::string activityClass;
    if (auto* b = DeviceBridge::Current()) activityClass = b->CurrentActivity().className;
    client_->startSpecial(id, title, content, color, timeShow, colorTitle, colorDes, "call back",
                          activityClass);
}

void SDKControl::RateGame() {
    std::string name = device_.packageName;
    if (auto* b = DeviceBridge::Current()) {
        auto r = b->Call(b->CurrentActivity(), "getPackageName", {});
        if (auto* s = std::get_if<std::string>(&r)) name = *s;
    }
    packagename = name;
    if (!device_.OpenURL("market://details?id=" + packagename))
        ht::Log::Warn("Rating: could not open the store page of {}", packagename);
}

}  // namespace game
