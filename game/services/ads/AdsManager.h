#pragma once
// AdsManager: the ad policy every screen asks for adverts. It keeps the interstitial and reward-video state,
// plays a reward video for a caller and then runs the caller's action, and schedules the reminder notices at
// start. Started by the splash, it survives scene loads and is reached through its static Instance.
//
// How the modes and menus call it (each helper in game::ads does nothing while the ad policy is not running:
// ads off, or a device without the store app):
//
//     game::ads::ShowFullAds("end_game");          // an interstitial now (pause, results, level ends, ...)
//     game::ads::LoadFullAds("end_game");          // load one ahead of time (the online derby)
//     game::ads::ShowReward([this] { ... });       // a reward video; the action runs only when it was
//                                                  // watched to the end, at most once, on the main loop
//     game::ads::ShowBanner();                     // the banner "am_banner" at position 1 (level scenes)
//     game::ads::HideBanner();                     // the main menu
//     bool online = game::ads::GetInternet(world); // false only when the device reports no network
//
// The same through the instance, checking it first:
//     if (auto* ads = game::AdsManager::Instance) ads->ShowReward(action);
//
// A reward action is held until the device reports the reward; no ready video means nothing is shown and the
// action never runs (the caller gives nothing, and gets no message).

#include "engine/core/Component.h"
#include "game/services/ads/AdControls.h"
#include "game/services/ads/MainLoop.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class AdsManager : public ht::Component {
    HT_COMPONENT(AdsManager)
  public:
    static AdsManager* Instance;

    std::shared_ptr<InterstitialAdControl> interAdControl;  // made on the first interstitial request
    ht::GameObject* _dialogLoading = nullptr;               // a loading overlay, hidden by default
    std::shared_ptr<RewaredAdControl> rewardAds;            // made by Init
    std::function<void()> _action;                          // the reward action of the video being shown
    std::vector<std::string> _noti12h, _noti20h;            // reminder texts, noon and evening

    // All false at the start of a run.
    static bool _adsIsReady;         // an interstitial is loaded or a load is under way
    static bool checkLoadReward;     // a reward video is loaded and may be shown
    static bool checkReturnloadAds;  // the last reward attempt ended: a new load may be asked for

    static constexpr const char* kInterstitialPlacement = "end_game";
    static constexpr const char* kRewardPlacement = "reward_ads";
    static constexpr const char* kBannerPlacement = "am_banner";
    static constexpr int kBannerPosition = 1;

    // ---- the contract for every other screen
    void ShowFullAds(const std::string& param);
    void LoadFullAds(const std::string& param);
    void ShowReward(std::function<void()> action);
    bool GetInternet();
    void CloseDialog();

    // ---- start-up and the splash's interstitial handlers
    // Once, when the SDK has started: the reward videos.
    void Init();
    // Init asked for before the ad policy woke (the SDK answered within the first frame): run when it wakes.
    static bool initPending;
    void onAdLoaded();
    void onAdError();
    void onDismissed();

    // ---- inner steps
    void LoadRewarded();
    void HandleVideoAdLoaded(const AdListenerEventAgr& args);
    void HandleVideoAdEror(const AdListenerEventAgr& args);
    void HandleVideoClose(const AdListenerEventAgr& args);
    void HandleVideoFinish(const AdListenerEventAgr& args);
    // Cancels reminders 0 to 8 and schedules the next week's (ids 0 to 8) and one in 10 s (id 10).
    void CallNoti();
    // The delay in seconds from now to today 08:00 plus `days`, truncated toward zero.
    static int NotiDelaySeconds(double nowUnix, int utcOffsetMinutes, double days);

    // A fresh run: the static flags false, no instance.
    static void ResetStatics();

    static void Describe(ht::TypeBuilder<AdsManager>& t);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    const std::string& RandomEntry(const std::vector<std::string>& texts);
    AliveToken alive_ = MakeAliveToken();
    std::shared_ptr<MainLoopInbox> inbox_;
};

namespace ads {
void ShowFullAds(const std::string& param);
void LoadFullAds(const std::string& param);
void ShowReward(std::function<void()> action);
void ShowBanner();
void HideBanner();
bool GetInternet(ht::World& world);
}  // namespace ads

}  // namespace game
