#include "game/services/startup/SplPageControl.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/Scenes.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/DeviceBridge.h"
#include "game/services/ads/MainLoop.h"
#include "game/services/ads/SDKControl.h"
#include "game/services/startup/SplashScript.h"

namespace game {

// What the SDK's callbacks reach, on the main loop: the component while the splash is up, the ad policy
// after.
struct splPageControl::Route : std::enable_shared_from_this<splPageControl::Route> {
    ht::World* world = nullptr;
    splPageControl* owner = nullptr;  // null once the splash is gone
    std::shared_ptr<MainLoopInbox> inbox;
    std::shared_ptr<InterstitialAdControl> inter;

    // A handler of the interstitial control. It holds the route weakly (the route holds the control); the SDK
    // facade's ready handler keeps the route for the whole run.
    template <typename Args>
    std::function<void(InterstitialAdControl&, const Args&)> Post(void (Route::*fn)(const Args&)) {
        return [weak = weak_from_this(), queue = inbox, fn](InterstitialAdControl&, const Args& a) {
            queue->Post([weak, fn, a] {
                if (auto route = weak.lock()) (route.get()->*fn)(a);
            });
        };
    }

    void Finished(const SDKInitListenerEventArgs& args) {
        if (owner)
            owner->HandleOnFinish(args);
        else
            SdkReady(args);
    }

    // The work of the SDK being ready that does not belong to the splash screen itself. It also runs when the
    // SDK answers after the splash has gone, so that the run still gets its interstitial listener and its
    // reward videos.
    void SdkReady(const SDKInitListenerEventArgs& args) {
        ht::Log::Info("SDK ready ({} {})", args.paramInt, args.paramString);
        if (auto sdk = ConstantSdk::sdkControl) ht::Log::Info("Cross-promotion list: {}", sdk->getMoreApp());
        inter = InterstitialAdControl::Create();
        if (owner) owner->interAdControl = inter;
        inter->setAdListener();
        inter->AdLoaded.Add(Post(&Route::AdLoaded));
        inter->AdError.Add(Post(&Route::AdError));
        inter->AdDismissed.Add(Post(&Route::Dismissed));
        inter->loadAds(AdsManager::kInterstitialPlacement);
        if (AdsManager::Instance)
            AdsManager::Instance->Init();
        else
            AdsManager::initPending = true;  // it wakes later this frame (or never, without the store app)
    }

    void AdLoaded(const AdListenerEventAgr& args) {
        if (owner)
            owner->onAdLoaded(args);
        else if (AdsManager::Instance)
            AdsManager::Instance->onAdLoaded();
    }

    void AdError(const AdListenerEventAgr& args) {
        if (owner) {
            owner->onAdError(args);
            return;
        }
        // The splash's popup went with it: an error while offline is only logged, and the ad policy still
        // clears its flag so that a later interstitial request loads again.
        if (!ads::GetInternet(*world)) ht::Log::Info("Interstitial failed while offline: {}", args.error);
        if (AdsManager::Instance) AdsManager::Instance->onAdError();
    }

    void Dismissed(const AdListenerEventAgr& args) {
        if (owner)
            owner->onDismiss(args);
        else if (AdsManager::Instance)
            AdsManager::Instance->onDismissed();
    }
};

void splPageControl::Describe(ht::TypeBuilder<splPageControl>& t) {
    t.Field("popupNetwork", &splPageControl::popupNetwork)
        .Field("analyticsKey", &splPageControl::analyticsKey)
        .Field("adUnitId", &splPageControl::adUnitId)
        .Field("altAnalyticsKey", &splPageControl::altAnalyticsKey)
        .Field("altAdUnitId", &splPageControl::altAdUnitId)
        .Field("altPackageName", &splPageControl::altPackageName)
        .Field("sdkTimeOut", &splPageControl::sdkTimeOut)
        .Field("networkCheckSeconds", &splPageControl::networkCheckSeconds)
        .Op("NextScene", &splPageControl::NextScene)
        .Op("ShowAds", &splPageControl::ShowAds);
}

void splPageControl::Awake() {
    route_ = std::make_shared<Route>();
    route_->world = &world();
    route_->owner = this;
    route_->inbox = MainLoop::Of(world());

    check1_ = StartCoroutine(CheckNetWorkError1());
    auto sdk = SDKControl::Create(world().device());
    ConstantSdk::sdkControl = sdk;

    std::string package = world().device().packageName;
    if (auto* bridge = DeviceBridge::Current()) {
        auto r = bridge->Call(bridge->CurrentActivity(), "getPackageName", {});
        if (auto* s = std::get_if<std::string>(&r)) package = *s;
    }
    bool second = !altPackageName.empty() && package == altPackageName;
    sdk->initSDK(second ? altAnalyticsKey : analyticsKey, sdkTimeOut);
    sdk->setDefaultAds(second ? altAdUnitId : adUnitId);
    sdk->onFinish.Add([route = route_](SDKControl&, const SDKInitListenerEventArgs& args) {
        route->inbox->Post([route, args] { route->Finished(args); });
    });
}

void splPageControl::OnDestroy() {
    route_->owner = nullptr;
}

ht::Coroutine splPageControl::CheckNetWorkError1() {
    co_await ht::WaitForSeconds(networkCheckSeconds);
    ShowPopup();
}

ht::Coroutine splPageControl::CheckNetWorkError2() {
    co_await ht::WaitForSeconds(networkCheckSeconds);
    if (!ads::GetInternet(world())) ShowPopup();
}

void splPageControl::ShowPopup() {
    if (popupNetwork) popupNetwork->SetActive(true);
}

void splPageControl::HandleOnFinish(const SDKInitListenerEventArgs& args) {
    StopCoroutine(check1_);
    check2_ = StartCoroutine(CheckNetWorkError2());
    route_->SdkReady(args);
}

void splPageControl::onAdLoaded(const AdListenerEventAgr&) {
    if (world().activeSceneName() == kSplashScene) {
        StopCoroutine(check2_);
        interAdControl->showAds(AdsManager::kInterstitialPlacement);
    } else if (AdsManager::Instance) {
        AdsManager::Instance->onAdLoaded();
    }
}

void splPageControl::onAdError(const AdListenerEventAgr& args) {
    if (!ads::GetInternet(world())) {
        ShowPopup();
        return;
    }
    if (AdsManager::Instance) AdsManager::Instance->onAdError();
    // A splash without the timed move would wait here for ever: go on to the menu.
    if (world().activeSceneName() == kSplashScene && !world().FindObjectOfType<SplashScript>(true)) {
        ht::Log::Info("Opening interstitial failed ({}); going on to the menu", args.error);
        NextScene();
    }
}

void splPageControl::onDismiss(const AdListenerEventAgr&) {
    if (world().activeSceneName() == kSplashScene)
        NextScene();
    else if (AdsManager::Instance)
        AdsManager::Instance->onDismissed();
}

void splPageControl::NextScene() {
    if (auto* timed = world().FindObjectOfType<SplashScript>(true)) {
        timed->GoToMenu(false);
        return;
    }
    if (menuRequested_) return;
    menuRequested_ = true;
    world().LoadScene(1);
}

void splPageControl::ShowAds() {
    if (interAdControl) interAdControl->showAds(AdsManager::kInterstitialPlacement);
}

}  // namespace game
