/*
 * Keeps one ad policy alive across scene loads, asks the interstitial and reward controls for
 * adverts, and schedules reminder notices through the device bridge. Requests from screens come in
 * through the free helpers in game::ads, which forward to the static Instance; reward results come
 * back as events whose handlers move two static flags between "ready to show" and "may load
 * again". Awake must run before Init, because the event handlers need the inbox taken there.
 * Reminder scheduling is separate from the adverts: it runs from Start and replaces what an
 * earlier launch left behind.
 */
#include "game/services/ads/AdsManager.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/services/ads/SDKControl.h"

#include <cmath>
#include <limits>

namespace game {
namespace {

constexpr const char* kNotiTitle = "Comback my Hero!";
constexpr int kNotiColor = -1;
constexpr const char* kNotiTitleColor = "#000cff";
constexpr const char* kNotiTextColor = "#000000";
// The day offsets of the noon reminders are single-precision values widened to double, as the schedule has
// always used them (12:00:28.8 rather than 12:00).
const double kTodayNoon = static_cast<double>(0.167f);
// Counted from 08:00 like the other offsets: 1.167 days is 100828.8 s, or 28 h 0 min 28.8 s, which
// lands on 12:00:28 tomorrow once the delay is truncated.
const double kTomorrowNoon = static_cast<double>(1.167f);

}  // namespace

AdsManager* AdsManager::Instance = nullptr;
bool AdsManager::_adsIsReady = false;
bool AdsManager::checkLoadReward = false;
bool AdsManager::checkReturnloadAds = false;
bool AdsManager::initPending = false;

// The static flags are exposed through lambdas because they are not members of the described
// object. A held action can't be shown as a value, so hasAction reports just whether there is one.
void AdsManager::Describe(ht::TypeBuilder<AdsManager>& t) {
    t.Field("_noti12h", &AdsManager::_noti12h)
        .Field("_noti20h", &AdsManager::_noti20h)
        .Field("_dialogLoading", &AdsManager::_dialogLoading)
        .Property("_adsIsReady", [](const AdsManager&) { return ht::Value(_adsIsReady); })
        .Property("checkLoadReward", [](const AdsManager&) { return ht::Value(checkLoadReward); })
        .Property("checkReturnloadAds", [](const AdsManager&) { return ht::Value(checkReturnloadAds); })
        .Property("hasAction", [](const AdsManager& a) { return ht::Value(static_cast<bool>(a._action)); })
        .Op("ShowFullAds", &AdsManager::ShowFullAds)
        .Op("LoadFullAds", &AdsManager::LoadFullAds)
        .Op("GetInternet", &AdsManager::GetInternet)
        .Op("CloseDialog", &AdsManager::CloseDialog)
        .Op("Init", &AdsManager::Init)
        .Op("onAdLoaded", &AdsManager::onAdLoaded)
        .Op("onAdError", &AdsManager::onAdError)
        .Op("onDismissed", &AdsManager::onDismissed)
        .Op("LoadRewarded", &AdsManager::LoadRewarded)
        .Op("CallNoti", &AdsManager::CallNoti);
}

// The flags are static and outlive the component, so without this a second run in the same process
// would begin with the ad state of the first.
void AdsManager::ResetStatics() {
    _adsIsReady = false;
    checkLoadReward = false;
    checkReturnloadAds = false;
    initPending = false;
}

void AdsManager::Awake() {
    inbox_ = MainLoop::Of(world());
    if (Instance) return;  // a later copy: it goes at its start
    Instance = this;
    world().DontDestroyOnLoad(gameObject());
    // Runs after Instance and inbox_ are set, as Init passes inbox_ to its handlers. The flag is
    // cleared first so the request is served once.
    if (initPending) {
        initPending = false;
        Init();
    }
}

void AdsManager::Start() {
    if (Instance != this) world().Destroy(gameObject());
    CallNoti();
}

void AdsManager::OnDestroy() {
    // Init's handlers capture a raw this and were given alive_ along with it, so the token is
    // dropped before the object goes.
    alive_.reset();
    // A later copy that is destroyed must not clear the pointer to the instance that stays.
    if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------- reward videos

void AdsManager::Init() {
    // The listener and the four handlers are attached before LoadRewarded, so the report of the
    // first load finds them in place.
    rewardAds = RewaredAdControl::Create();
    rewardAds->setRewardedVideoListener();
    using Ev = RewaredAdControl;
    using A = AdListenerEventAgr;
    rewardAds->AdRewardedVideoLoaded.Add(
        OnMainLoop<Ev, A>(inbox_, alive_, [this](const A& a) { HandleVideoAdLoaded(a); }));
    rewardAds->AdRewardedVideoErrors.Add(
        OnMainLoop<Ev, A>(inbox_, alive_, [this](const A& a) { HandleVideoAdEror(a); }));
    rewardAds->AdRewardedVideoClose.Add(
        OnMainLoop<Ev, A>(inbox_, alive_, [this](const A& a) { HandleVideoClose(a); }));
    rewardAds->AdRewardedVideoSuccess.Add(
        OnMainLoop<Ev, A>(inbox_, alive_, [this](const A& a) { HandleVideoFinish(a); }));
    LoadRewarded();
}

// Does nothing until Init has made the control.
void AdsManager::LoadRewarded() {
    if (rewardAds) rewardAds->loadRewarded(kRewardPlacement);
}

void AdsManager::HandleVideoAdLoaded(const AdListenerEventAgr&) {
    checkReturnloadAds = false;
    checkLoadReward = true;
}

// Leaves _action alone and doesn't retry by itself; the next ShowReward call asks for the new
// load.
void AdsManager::HandleVideoAdEror(const AdListenerEventAgr& args) {
    ht::Log::Info("Reward video failed: {}", args.error);
    checkLoadReward = false;
    checkReturnloadAds = true;
}

// Asks for the next video at once. _action is kept here, so a reward reported after the close
// still finds it.
void AdsManager::HandleVideoClose(const AdListenerEventAgr&) {
    LoadRewarded();
    checkLoadReward = false;
    checkReturnloadAds = true;
}

void AdsManager::HandleVideoFinish(const AdListenerEventAgr&) {
    // Taken before it runs: a second report of the same reward (or one the action provokes) finds nothing.
    auto action = std::move(_action);
    _action = nullptr;
    if (action) action();
    checkLoadReward = false;
    checkReturnloadAds = true;
}

// Example: after an error the flags are not ready and may load. The first call asks for a load and
// clears the second flag, a second call does nothing, and once the load is reported the third call
// shows the video. An action passed while no video is ready is dropped, not queued; one passed
// while another is still held replaces it.
void AdsManager::ShowReward(std::function<void()> action) {
    if (checkLoadReward && rewardAds) {
        _action = std::move(action);
        rewardAds->showRewarded(kRewardPlacement);
    } else if (checkReturnloadAds) {
        LoadRewarded();
        checkReturnloadAds = false;
    }
}

// ---------------------------------------------------------------- interstitials

void AdsManager::LoadFullAds(const std::string& param) {
    if (_adsIsReady) return;
    // Set when the load is requested, not when it completes, so further requests return early
    // whatever their param. onAdError and onDismissed clear it.
    _adsIsReady = true;
    if (!interAdControl) interAdControl = InterstitialAdControl::Create();
    interAdControl->loadAds(param);
}

void AdsManager::ShowFullAds(const std::string& param) {
    if (!interAdControl) interAdControl = InterstitialAdControl::Create();
    interAdControl->showAds(param);
    // Starts a load only if none is loaded or under way. While the flag is still set this returns
    // at once, and the next load has to wait until the advert is dismissed or fails.
    LoadFullAds(kInterstitialPlacement);
}

void AdsManager::onAdLoaded() {
    _adsIsReady = true;
}

void AdsManager::onAdError() {
    _adsIsReady = false;
    CloseDialog();
}

void AdsManager::onDismissed() {
    _adsIsReady = false;
    CloseDialog();
}

void AdsManager::CloseDialog() {
    if (_dialogLoading && _dialogLoading->activeSelf()) _dialogLoading->SetActive(false);
}

bool AdsManager::GetInternet() {
    // The ads:: qualifier is needed: the plain name would find this member, which takes no
    // argument.
    return ads::GetInternet(world());
}

// ---------------------------------------------------------------- reminders

int AdsManager::NotiDelaySeconds(double nowUnix, int utcOffsetMinutes, double days) {
    ht::DateTime local = ht::DateTime::FromUnix(nowUnix, utcOffsetMinutes);
    double sinceMidnight = local.hour * 3600.0 + local.minute * 60.0 + local.second;
    // Example: at 09:30 with days 0.5 this is 28800 + 43200 - 34200 = 37800 s, which is 20:00 the
    // same day. A moment already past gives a negative delay, so callers choose days by the
    // current hour.
    double delay = 8 * 3600.0 + days * 86400.0 - sinceMidnight;
    delay = std::trunc(delay);
    // Converting a double outside the int range is undefined in C++, so the delay is limited
    // before the cast.
    constexpr double lo = std::numeric_limits<std::int32_t>::min(),
                     hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<int>(std::clamp(delay, lo, hi));
}

// The list must not be empty, which CallNoti checks beforehand. The index is valid because Range
// is taken to exclude its upper bound. The result refers into the list itself.
const std::string& AdsManager::RandomEntry(const std::vector<std::string>& texts) {
    return texts[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(texts.size())))];
}

void AdsManager::CallNoti() {
    auto sdk = ConstantSdk::sdkControl;
    if (!sdk) {
        ht::Log::Warn("Reminders not scheduled: the device bridge was not created (scene 0 creates it)");
        return;
    }
    // Both early returns come before the cancel loop, so reminders set earlier stay in place when
    // new ones can't be made.
    if (_noti12h.empty() || _noti20h.empty()) {
        ht::Log::Error("Reminders not scheduled: the scene gave no reminder texts");
        return;
    }
    // Cancels the whole id range first, as ids 0 to 2 are set again only at certain hours and an
    // old one would otherwise remain.
    for (int id = 0; id <= 8; ++id)
        sdk->cancelAlarm(id);
    auto notify = [&](int id, int delay, const std::string& text) {
        sdk->startNotiSpecial(id, kNotiTitle, text, kNotiColor, delay, kNotiTitleColor, kNotiTextColor);
    };
    auto at = [&](int id, double days, const std::string& text) {
        const ht::Clock& clock = world().clock();
        notify(id, NotiDelaySeconds(clock.NowUnix(), clock.LocalOffsetMinutes(), days), text);
    };
    notify(10, 10, _noti20h.front());
    // Up to 08:59 both of today's reminders are set, from 09:00 to 14:59 just the 20:00 one, and
    // later none for today. At 10:15, for example, id 2 gets 28800 + 43200 - 36900 = 35100 s.
    int hour = world().clock().NowLocal().hour;
    if (hour <= 8) {
        at(0, kTodayNoon, RandomEntry(_noti12h));
        at(1, 0.5, RandomEntry(_noti20h));
    } else if (hour <= 14) {
        at(2, 0.5, RandomEntry(_noti20h));
    }
    at(3, kTomorrowNoon, RandomEntry(_noti12h));
    // Ids 4 to 8 give 1.5 to 5.5 days after 08:00, so 20:00 on each of the five days from
    // tomorrow.
    for (int id = 4; id <= 8; ++id)
        at(id, id - 2.5, RandomEntry(_noti20h));
}

// ---------------------------------------------------------------- helpers for callers

namespace ads {

void ShowFullAds(const std::string& param) {
    if (AdsManager::Instance) AdsManager::Instance->ShowFullAds(param);
}

void LoadFullAds(const std::string& param) {
    if (AdsManager::Instance) AdsManager::Instance->LoadFullAds(param);
}

// Without an instance the action is discarded without running.
void ShowReward(std::function<void()> action) {
    if (AdsManager::Instance) AdsManager::Instance->ShowReward(std::move(action));
}

// Goes straight to the device bridge, so it depends on sdkControl and not on Instance.
void ShowBanner() {
    if (auto sdk = ConstantSdk::sdkControl)
        sdk->showBanner(AdsManager::kBannerPlacement, AdsManager::kBannerPosition);
}

void HideBanner() {
    if (auto sdk = ConstantSdk::sdkControl) sdk->hideBanner();
}

// Tells whether the device reports a network, not whether a server answers.
bool GetInternet(ht::World& world) {
    return world.device().internetReachability != ht::NetworkReachability::NotReachable;
}

}  // namespace ads

}  // namespace game
