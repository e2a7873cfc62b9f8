#pragma once
// The ad controls: each owns one SDK client, is that client's listener, and re-raises every device callback
// as an event carrying an AdListenerEventAgr (adsType empty, param = the placement reported, error = the
// error text or empty). They hold no ad state; readiness and retries belong to AdsManager and the splash.
//
// Events are raised on the device's callback thread. Create a control with Create(): the device keeps a
// listener it was given alive, so a control lives on while the device may still call it.

#include "game/services/ads/AdEvent.h"
#include "game/services/ads/SdkTypes.h"

#include <memory>
#include <string>

namespace game {

class InterstitialAdControl final : public IAdListener {
  public:
    using Event = AdEvent<InterstitialAdControl, AdListenerEventAgr>;
    static std::shared_ptr<InterstitialAdControl> Create();

    std::unique_ptr<IntertitialAdClient> client;
    Event AdLoaded, AdError, AdDismissed, AdStartLoad, AdBannerFailed, AdNativeFailed;

    // Forwarded to the client unchanged; the device reports to this control only after setAdListener().
    void setAdListener();
    void loadAds(const std::string& param);
    void loadAndShowAds(const std::string& param);
    void showAds(const std::string& param);

    void onLoaded(const std::string& param) override;
    void onError(const std::string& param, const std::string& error) override;
    void onDismissed(const std::string& param) override;
    void onStartLoad(const std::string& param) override;
    void onBannerFailed(const std::string& param) override;
    void onNativeFailed(const std::string& param) override;

  private:
    InterstitialAdControl() = default;
};

// The close of a rewarded video reaches the game as a rewarded error with exactly this text.
inline constexpr const char* kRewardedClosedText = "onRewardedAdClosed";

class RewaredAdControl final : public RAdListener {
  public:
    using Event = AdEvent<RewaredAdControl, AdListenerEventAgr>;
    static std::shared_ptr<RewaredAdControl> Create();

    std::unique_ptr<RewardedAdClient> client;
    Event AdRewardedVideoLoaded, AdRewardedVideoSuccess, AdRewardedVideoErrors, AdRewardedVideoClose;

    void setRewardedVideoListener();
    void loadRewarded(const std::string& paramsAds);
    void showRewarded(const std::string& paramsAds);

    void onLoaded(const std::string& param) override;
    void onSuccess(const std::string& param) override;
    // Text "onRewardedAdClosed" exactly (ordinal) raises AdRewardedVideoClose; any other text
    // AdRewardedVideoErrors.
    void onError(const std::string& param, const std::string& error) override;

  private:
    RewaredAdControl() = default;
};

// Wraps the banner client the same way; the game shows its banner through SDKControl instead.
class BannerAdControl {
  public:
    BannerAdControl();
    std::unique_ptr<BannerAdClient> client;
    void showBanner(int position) { client->showBanner(position); }
    void hideBanner() { client->hideBanner(); }
};

}  // namespace game
