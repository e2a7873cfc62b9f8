#pragma once
// splPageControl: scene 0's start of the device SDK. It creates the SDK facade, starts the SDK, waits for it
// to report ready (a network popup when it has not within 5 s), then starts the ad policy's reward videos and
// asks for an opening interstitial, shown if it loads while the splash is still up; its dismissal opens
// scene 1.
//
// Its interstitial control stays the SDK's only interstitial listener for the whole run: once the splash is
// gone, its handlers pass every interstitial event on to the ad policy. They are held apart from the
// component (which goes with the splash) and run on the main loop.

#include "engine/core/Component.h"
#include "game/services/ads/AdControls.h"
#include "game/services/ads/SdkTypes.h"

#include <memory>
#include <string>

namespace game {

class splPageControl : public ht::Component {
    HT_COMPONENT(splPageControl)
  public:
    std::shared_ptr<InterstitialAdControl> interAdControl;
    std::shared_ptr<RewaredAdControl> rewardAds;  // not set by the game
    ht::GameObject* popupNetwork = nullptr;
    ht::GameObject* _loading = nullptr;  // not used

    // Start-up settings given to the SDK; the second set is used when the application identifier is
    // altPackageName.
    std::string analyticsKey, adUnitId;
    std::string altAnalyticsKey, altAdUnitId, altPackageName;
    int sdkTimeOut = 6;
    float networkCheckSeconds = 5;

    // Main loop. The SDK is ready.
    void HandleOnFinish(const SDKInitListenerEventArgs& args);
    void onAdLoaded(const AdListenerEventAgr& args);
    void onAdError(const AdListenerEventAgr& args);
    void onDismiss(const AdListenerEventAgr& args);
    // Bound in the scene.
    void NextScene();
    void ShowAds();

    static void Describe(ht::TypeBuilder<splPageControl>& t);

    struct Route;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    ht::Coroutine CheckNetWorkError1();
    ht::Coroutine CheckNetWorkError2();
    void ShowPopup();
    std::shared_ptr<Route> route_;
    ht::CoroutineId check1_ = 0, check2_ = 0;
    bool menuRequested_ = false;
};

}  // namespace game
