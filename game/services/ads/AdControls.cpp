/*
 * Passes the game's calls down to the SDK client and turns the client's callbacks into events.
 * Create comes first, since it sets the client that the forwarding methods use without a check;
 * the listener call follows, then loading and showing. Handlers run inside the callback, which
 * returns only after the last of them.
 */
#include "game/services/ads/AdControls.h"

#include "game/services/ads/AndroidClients.h"

namespace game {
namespace {

// The raises pass this record as a temporary, so a handler that needs it after returning must copy
// it.
AdListenerEventAgr Record(const std::string& param, const std::string& error = {}) {
    AdListenerEventAgr a;
    a.param = param;
    a.error = error;
    return a;
}

}  // namespace

// The control exists before its client because the factory takes the control as listener. The
// private constructor rules out make_shared, hence the plain new.
std::shared_ptr<InterstitialAdControl> InterstitialAdControl::Create() {
    std::shared_ptr<InterstitialAdControl> c(new InterstitialAdControl());
    c->client = SDKClientFactory::GetIAdClient(c);
    return c;
}

void InterstitialAdControl::setAdListener() {
    client->setAdListener();
}
void InterstitialAdControl::loadAds(const std::string& param) {
    client->loadAds(param);
}
void InterstitialAdControl::loadAndShowAds(const std::string& param) {
    client->loadAndShowAds(param);
}
void InterstitialAdControl::showAds(const std::string& param) {
    client->showAds(param);
}

void InterstitialAdControl::onLoaded(const std::string& param) {
    AdLoaded.Raise(*this, Record(param));
}
void InterstitialAdControl::onError(const std::string& param, const std::string& error) {
    AdError.Raise(*this, Record(param, error));
}
void InterstitialAdControl::onDismissed(const std::string& param) {
    AdDismissed.Raise(*this, Record(param));
}
void InterstitialAdControl::onStartLoad(const std::string& param) {
    AdStartLoad.Raise(*this, Record(param));
}
void InterstitialAdControl::onBannerFailed(const std::string& param) {
    AdBannerFailed.Raise(*this, Record(param));
}
void InterstitialAdControl::onNativeFailed(const std::string& param) {
    AdNativeFailed.Raise(*this, Record(param));
}

std::shared_ptr<RewaredAdControl> RewaredAdControl::Create() {
    std::shared_ptr<RewaredAdControl> c(new RewaredAdControl());
    c->client = SDKClientFactory::GetRewardedAdClient(c);
    return c;
}

void RewaredAdControl::setRewardedVideoListener() {
    client->setRewardedVideoListener();
}
void RewaredAdControl::loadRewarded(const std::string& paramsAds) {
    client->loadRewarded(paramsAds);
}
void RewaredAdControl::showRewarded(const std::string& paramsAds) {
    client->showRewarded(paramsAds);
}

void RewaredAdControl::onLoaded(const std::string& param) {
    AdRewardedVideoLoaded.Raise(*this, Record(param));
}
void RewaredAdControl::onSuccess(const std::string& param) {
    AdRewardedVideoSuccess.Raise(*this, Record(param));
}
// The match is on the whole text, case included. The close event still carries that text in its
// error field, so a filled error alone doesn't mean failure.
void RewaredAdControl::onError(const std::string& param, const std::string& error) {
    if (error == kRewardedClosedText)
        AdRewardedVideoClose.Raise(*this, Record(param, error));
    else
        AdRewardedVideoErrors.Raise(*this, Record(param, error));
}

// Needs no Create: this client takes no listener, so a plain constructor is enough.
BannerAdControl::BannerAdControl() : client(SDKClientFactory::GetIAdBannerClient()) {}

}  // namespace game
