/*
 * Answers the game's bridge calls on the main loop and reports results later through proxies run
 * on a second thread. A load settles its outcome when requested and leaves a closure with After;
 * Pump moves the device's clock on, runs what is due, updates the open card and the toasts, then
 * blocks until queued callbacks are delivered. Interstitials and reward videos share one card
 * slot, while the banner is tracked apart by a generation number. The mutex guards just the
 * callback queue and its flags; other state belongs to the main loop, so bridge calls from
 * elsewhere are refused.
 */
#include "game/services/ads/SimulatedDevice.h"

#include "engine/platform/Log.h"
#include "game/services/ads/AdControls.h"
#include "game/services/ads/SDKControl.h"
#include "game/services/ads/SdkTypes.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr const char* kPackageManagerClass = "android.content.pm.PackageManager";
constexpr const char* kIntentClass = "android.content.Intent";

// Gives null for a missing argument or one of another type; Callback accepts null and merely logs
// it, so a caller may leave the listener out.
std::shared_ptr<AndroidJavaProxy> ProxyArg(const BridgeArgs& args, std::size_t i) {
    if (i >= args.size()) return nullptr;
    if (auto* p = std::get_if<std::shared_ptr<AndroidJavaProxy>>(&args[i])) return *p;
    return nullptr;
}

// Starts from empty text, which is what the caller gets when ArgString writes nothing; IntArg does
// the same with 0.
std::string StringArg(const BridgeArgs& args, std::size_t i) {
    std::string s;
    ArgString(args, i, s);
    return s;
}

int IntArg(const BridgeArgs& args, std::size_t i) {
    std::int32_t n = 0;
    ArgInt(args, i, n);
    return n;
}

}  // namespace

std::optional<AdsMode> ParseAdsMode(const std::string& text) {
    if (text == "simulated") return AdsMode::Simulated;
    if (text == "instant") return AdsMode::Instant;
    if (text == "off") return AdsMode::Off;
    return std::nullopt;
}

// The constructing thread is remembered as the main loop and bridge calls from other threads are
// ignored, so the device has to be built on the thread that will call it.
SimulatedDevice::SimulatedDevice(ht::World& world, AdsMode mode, std::shared_ptr<DeviceStorage> storage)
    : world_(world), mode_(mode), storage_(std::move(storage)), mainThread_(std::this_thread::get_id()) {
    // Started in the body, once the mutex, queue and flags exist, because ThreadMain uses them
    // straight away.
    thread_ = std::thread([this] { ThreadMain(); });
}

SimulatedDevice::~SimulatedDevice() {
    {
        // Setting the flag under the lock keeps ThreadMain from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // Joined before the facade is reset, so no proxy is still being invoked during the teardown.
    // Callbacks left in the queue are dropped, since ThreadMain tests stop_ before taking the next
    // one.
    thread_.join();
    // If another device has become the current bridge meanwhile, its client and registration are
    // left alone.
    if (DeviceBridge::Current() == this) {
        // The facade's client talks to this device: it goes with it, as everything of a run does.
        ConstantSdk::Reset();
        DeviceBridge::SetCurrent(nullptr);
    }
}

DeviceOverlay& SimulatedDevice::overlay() {
    // Built on first use. Code that just hides something tests overlay_ instead of calling this,
    // so that hiding never creates an overlay.
    if (!overlay_) {
        overlay_ = std::make_unique<DeviceOverlay>(world_);
        overlay_->closeButton().AddListener([this] { Close(); });
        overlay_->closeButton().boundOperation = "device: close the advert";
    }
    return *overlay_;
}

// ---------------------------------------------------------------- the device thread

void SimulatedDevice::ThreadMain() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        auto fn = std::move(queue_.front());
        queue_.pop_front();
        // The running call has already left the queue, so this flag is what tells WaitDelivered
        // that delivery is not finished.
        busy_ = true;
        // Released while the listener runs, so the main loop can go on queueing callbacks in the
        // meantime.
        lock.unlock();
        fn();
        lock.lock();
        busy_ = false;
        if (queue_.empty()) delivered_.notify_all();
    }
}

void SimulatedDevice::Callback(const std::shared_ptr<AndroidJavaProxy>& to, std::string method,
                               BridgeArgs args) {
    if (!to) {
        ht::Log::Debug("Device: no listener registered for {}", method);
        return;
    }
    {
        // The closure holds its own reference to the proxy and its own arguments, so replacing a
        // listener afterwards does not redirect or lose what was already queued for the old one.
        std::lock_guard lock(mutex_);
        queue_.push_back(
            [to, method = std::move(method), args = std::move(args)] { to->Invoke(method, args); });
    }
    wake_.notify_one();
}

void SimulatedDevice::WaitDelivered() {
    std::unique_lock lock(mutex_);
    // Blocks the main loop until the last listener has returned. A listener that itself waited for
    // the main loop would therefore hang both threads.
    delivered_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

// ---------------------------------------------------------------- time

void SimulatedDevice::After(double delay, std::function<void()> fn) {
    // A negative delay counts as 0. The sequence number keeps entries due at the same moment in
    // the order they were requested.
    timed_.push_back({now_ + std::max(0.0, delay), seq_++, std::move(fn)});
}

void SimulatedDevice::Pump(float realDt) {
    now_ += realDt;
    while (true) {
        auto due = timed_.end();
        // Picks the earliest due entry, ties going to the lower sequence number. After a long
        // frame, entries at 0.5 and 0.3 run as 0.3, then 0.5. The small tolerance lets an entry
        // run on its frame despite rounding in the summed time.
        for (auto it = timed_.begin(); it != timed_.end(); ++it)
            if (it->at <= now_ + 1e-9 &&
                (due == timed_.end() || it->at < due->at || (it->at == due->at && it->seq < due->seq)))
                due = it;
        if (due == timed_.end()) break;
        auto fn = std::move(due->fn);
        // Taken out before it runs, because the closure may call After, and growing the vector
        // would invalidate the iterator. An entry added with no delay is found by the next pass
        // and runs in this same pump.
        timed_.erase(due);
        fn();
    }
    if (card_.kind != Showing::None) {
        card_.elapsed += realDt;
        UpdateCard();
        // A reward video can be left at any moment, at the cost of the reward; an interstitial has
        // to sit out its wait first.
        bool closable = card_.kind == Showing::Reward || card_.elapsed >= settings.interstitialCloseAfter;
        // The kind is tested again because UpdateCard may just have closed the card when headless.
        if (card_.kind != Showing::None && closable && world_.input().WasPressed("Back")) Close();
    }
    PumpReminders(realDt);
    // Comes last so that callbacks from timed entries, card changes and the Back key have all
    // reached the game before the frame goes on.
    WaitDelivered();
}

// ---------------------------------------------------------------- bridge calls

BridgeResult SimulatedDevice::CallStatic(std::string_view className, std::string_view method,
                                         BridgeArgs args) {
    if (std::this_thread::get_id() != mainThread_) {
        ht::Log::Error("Device call {}.{} from another thread than the game's main loop; ignored", className,
                       method);
        return {};
    }
    // Recorded before it is handled, so calls the device does not know appear in the log too.
    calls_.Add({std::string(className), std::string(method), args});
    return HandleStatic(className, method, args);
}

BridgeResult SimulatedDevice::Call(const JavaObject& target, std::string_view method, BridgeArgs args) {
    if (std::this_thread::get_id() != mainThread_) {
        ht::Log::Error("Device call {}.{} from another thread than the game's main loop; ignored",
                       target.className, method);
        return {};
    }
    calls_.Add({target.className, std::string(method), args});
    const ht::Device& device = world_.device();
    if (target.className == kActivityClass) {
        if (method == "getPackageName") return device.packageName;
        if (method == "getPackageManager") return JavaObject{kPackageManagerClass};
    } else if (target.className == kPackageManagerClass && method == "getLaunchIntentForPackage") {
        std::string bundle = StringArg(args, 0);
        // The store app counts as installed if the device has it and the mode is not Off; apart
        // from it, only the game's own package is found. A null object stands for "not installed".
        bool installed = bundle == kStoreAppPackage ? mode_ != AdsMode::Off && device.storeAppInstalled
                                                    : bundle == device.packageName;
        return installed ? JavaObject{kIntentClass} : JavaObject{};
    }
    ht::Log::Warn("Device: {}.{} is not something this device answers", target.className, method);
    return {};
}

BridgeResult SimulatedDevice::HandleStatic(std::string_view cls, std::string_view m, const BridgeArgs& a) {
    if (cls == Utils::SDKNewClassName) {
        if (m == "init") {
            sdkListener_ = ProxyArg(a, 3);
            if (!settings.initDelay) {
                ht::Log::Info("Device: the SDK will not report ready");
                return {};
            }
            bool online = world_.device().internetReachability != ht::NetworkReachability::NotReachable;
            // Offline, the SDK gives up after its time-out and says so.
            double delay = online ? *settings.initDelay : std::max<double>(IntArg(a, 2), *settings.initDelay);
            // With a time-out of 10 and initDelay 0.3, an offline start waits max(10, 0.3) = 10 s
            // and reports 0, "timeout"; an online one waits 0.3 s and reports 1, "ready".
            // Reachability is read at the call, so a later change does not alter the answer.
            After(delay, [this, online] {
                Callback(sdkListener_, "onFinish",
                         {std::int32_t{online ? 1 : 0}, std::string(online ? "ready" : "timeout")});
            });
            return {};
        }
        if (m == "getMoreApp") {
            // Cross-promotion: this game's own modes, all in this game.
            nlohmann::json list = nlohmann::json::array();
            std::string link = "market://details?id=" + world_.device().packageName;
            for (int i = 0; i < 4; ++i) {
                const auto& ad = HouseAdvertAt(i);
                list.push_back(
                    {{"name", ad.title}, {"text", ad.text}, {"picture", ad.picture}, {"link", link}});
            }
            return list.dump();
        }
        if (m == "showBannerG") {
            ShowBanner(StringArg(a, 0), IntArg(a, 2), ProxyArg(a, 3));
            return {};
        }
        if (m == "hideBanner") {
            // Makes a banner load that is still waiting stale, so it cannot put the banner back
            // after this call.
            ++bannerGeneration_;
            bannerShown_ = false;
            if (overlay_) overlay_->HideBanner();
            return {};
        }
        if (m == "changeBanner") {
            if (bannerShown_) overlay().ShowBanner(IntArg(a, 0), HouseAdvertAt(advertIndex_).title);
            return {};
        }
        if (m == "setDefaultAdsIrl") {
            defaultAdUnit_ = StringArg(a, 1);
            return {};
        }
        if (m == "shareGame") {
            ht::Log::Info("Share: {} {}", StringArg(a, 1), StringArg(a, 2));
            Toast("SHARE", StringArg(a, 2));
            return {};
        }
        if (m == "setAdListener") {
            interListener_ = ProxyArg(a, 0);
            return {};
        }
        if (m == "loadAds" || m == "loadAndShow") {
            LoadInterstitial(StringArg(a, 1), m == "loadAndShow");
            return {};
        }
        if (m == "showAds") {
            ShowInterstitial(StringArg(a, 1));
            return {};
        }
        if (m == "setRewardAdsListener") {
            rewardListener_ = ProxyArg(a, 0);
            return {};
        }
        if (m == "loadRewardVideo") {
            LoadReward(StringArg(a, 1));
            return {};
        }
        if (m == "showRewardVideo") {
            ShowReward(StringArg(a, 1));
            return {};
        }
    } else if (cls == Utils::FirebaseTrackingClassName) {
        if (m == "initializeAppX" || m == "logEvent" || m == "setUserProperty") {
            Analytics(std::string(m), a);
            return {};
        }
    } else if (cls == kPushUtilClassName) {
        if (m == "startSpecial") {
            Reminder r;
            r.id = IntArg(a, 1);
            r.title = StringArg(a, 2);
            r.content = StringArg(a, 3);
            r.color = IntArg(a, 4);
            // Due times use wall-clock Unix seconds rather than now_, which starts from 0 with
            // each device: at 1000 with a delay of 60, the reminder falls due at 1060.
            r.dueUnix = world_.clock().NowUnix() + IntArg(a, 5);
            r.colorTitle = StringArg(a, 6);
            r.colorDes = StringArg(a, 7);
            r.callBack = StringArg(a, 8);
            r.name = StringArg(a, 9);
            ht::Log::Debug("Reminder {} scheduled in {} s: {}", r.id, IntArg(a, 5), r.content);
            storage_->Schedule(std::move(r));
            return {};
        }
        if (m == "cancelAlarm" || m == "CancelScheduledNotification") {
            storage_->Cancel(IntArg(a, 1));
            return {};
        }
    }
    ht::Log::Warn("Device: {}.{} is not a call this device knows", cls, m);
    return {};
}

// ---------------------------------------------------------------- the ad network

double SimulatedDevice::LoadLatency() const {
    // Even at 0 the answer goes through After, so it comes from a pump and not from inside the
    // request.
    return mode_ == AdsMode::Instant ? 0 : settings.latency;
}

std::optional<std::string> SimulatedDevice::LoadFailure() {
    // Used once and checked first, so a forced text wins over the mode, fill and network checks.
    if (nextLoadError) {
        auto e = std::move(*nextLoadError);
        nextLoadError.reset();
        return e;
    }
    if (mode_ == AdsMode::Off || !settings.fill) return "no fill";
    if (world_.device().internetReachability == ht::NetworkReachability::NotReachable) return "no connection";
    return std::nullopt;
}

void SimulatedDevice::LoadInterstitial(const std::string& param, bool andShow) {
    Callback(interListener_, "onStartLoad", {param});
    auto failure = LoadFailure();
    // A forced error or a missing connection keeps its own text; otherwise Instant mode turns the
    // load into "no fill".
    if (!failure && mode_ == AdsMode::Instant) failure = "no fill";
    // The failure is captured by value: losing the connection during the latency does not change
    // an outcome already settled.
    After(LoadLatency(), [this, param, andShow, failure] {
        if (failure) {
            Callback(interListener_, "onError", {param, *failure});
            return;
        }
        interLoaded_ = true;
        Callback(interListener_, "onLoaded", {param});
        if (andShow) ShowInterstitial(param);
    });
}

void SimulatedDevice::ShowInterstitial(const std::string& param) {
    if (card_.kind != Showing::None) {
        ht::Log::Info("Device: an advert is already showing; interstitial '{}' not shown", param);
        return;
    }
    // One flag serves all placements, so an interstitial loaded for one may be shown for another.
    // Nothing loaded means a log line and no callback.
    if (!interLoaded_) {
        ht::Log::Info("Device: no interstitial loaded for '{}'", param);
        return;
    }
    interLoaded_ = false;
    OpenCard(Showing::Interstitial, param);
}

void SimulatedDevice::LoadReward(const std::string& id) {
    auto failure = LoadFailure();
    After(LoadLatency(), [this, id, failure] {
        if (failure) {
            Callback(rewardListener_, "onError", {id, *failure});
            return;
        }
        rewardLoaded_ = true;
        Callback(rewardListener_, "onLoaded", {id});
    });
}

void SimulatedDevice::ShowReward(const std::string& id) {
    if (card_.kind != Showing::None) {
        ht::Log::Info("Device: an advert is already showing; reward video '{}' not shown", id);
        return;
    }
    if (!rewardLoaded_) {
        // Unlike an interstitial, a reward video that was not loaded is reported to the game as an
        // error.
        Callback(rewardListener_, "onError", {id, std::string("no video loaded")});
        return;
    }
    rewardLoaded_ = false;
    // Sends the same pair, in the same order, as a card played to its end, so listeners need no
    // special case for this mode.
    if (mode_ == AdsMode::Instant) {
        Callback(rewardListener_, "onSuccess", {id});
        Callback(rewardListener_, "onError", {id, std::string(kRewardedClosedText)});
        return;
    }
    OpenCard(Showing::Reward, id);
}

void SimulatedDevice::OpenCard(Showing kind, const std::string& placement) {
    card_ = Card{kind, placement, 0, false};
    // Each card moves on to the next house advert; banners read the index without advancing it.
    overlay().ShowCard(HouseAdvertAt(advertIndex_++), kind == Showing::Reward ? "REWARD VIDEO" : "ADVERT");
    overlay().SetCloseShown(kind == Showing::Reward, "X");
    UpdateCard();
    // The game behind the card gets no frames until it closes, as a phone stops an app behind an advert.
    world_.suspended = true;
}

void SimulatedDevice::UpdateCard() {
    if (card_.kind == Showing::Interstitial) {
        // Rounded up so the text never shows 0 while waiting: after 0.5 s of 2 the remaining 1.5
        // reads "Close in 2".
        double left = settings.interstitialCloseAfter - card_.elapsed;
        if (left > 0) {
            overlay().SetCountdown(fmt::format("Close in {}", static_cast<int>(std::ceil(left))));
            return;
        }
        overlay().SetCountdown("");
        overlay().SetCloseShown(true, "X");
        if (headless) CloseCard();
    } else if (card_.kind == Showing::Reward) {
        if (!card_.rewarded) {
            double left = settings.rewardLength - card_.elapsed;
            if (left > 0) {
                overlay().SetCountdown(fmt::format("Reward in {}", static_cast<int>(std::ceil(left))));
                return;
            }
            RewardEarned();
        }
        if (headless) CloseCard();
    }
}

void SimulatedDevice::RewardEarned() {
    // Keeps the reward from being paid twice, as both UpdateCard and Watch test it before coming
    // here.
    card_.rewarded = true;
    Callback(rewardListener_, "onSuccess", {card_.placement});
    overlay().SetCountdown("Reward earned!");
    overlay().SetCloseShown(true, "CLOSE");
}

void SimulatedDevice::Watch() {
    if (card_.kind == Showing::Reward && !card_.rewarded) RewardEarned();
    if (card_.kind != Showing::None) CloseCard();
}

void SimulatedDevice::Close() {
    if (card_.kind != Showing::None) CloseCard();
}

void SimulatedDevice::CloseCard() {
    // Copied first because the slot is emptied before the callback, which still needs the kind and
    // placement.
    Card closed = card_;
    card_ = Card{};
    overlay().HideCard();
    world_.suspended = false;
    if (closed.kind == Showing::Interstitial)
        Callback(interListener_, "onDismissed", {closed.placement});
    else
        Callback(rewardListener_, "onError", {closed.placement, std::string(kRewardedClosedText)});
}

void SimulatedDevice::ShowBanner(const std::string& param, int pos,
                                 std::shared_ptr<AndroidJavaProxy> listener) {
    std::optional<std::string> failure;
    // Checked here rather than through LoadFailure, so a banner does not use up the error meant
    // for the next interstitial or video.
    if (mode_ == AdsMode::Off || !settings.fill)
        failure = "no fill";
    else if (world_.device().internetReachability == ht::NetworkReachability::NotReachable)
        failure = "no connection";
    // A newer showBanner also outdates a pending one; the outdated request gets neither onLoaded
    // nor onError.
    long long generation = ++bannerGeneration_;
    After(LoadLatency(), [this, param, pos, listener, failure, generation] {
        if (generation != bannerGeneration_) return;  // hidden again before it loaded
        if (failure) {
            Callback(listener, "onError", {*failure});
            return;
        }
        const auto& ad = HouseAdvertAt(advertIndex_);
        overlay().ShowBanner(pos, ad.title + "  " + ad.text);
        bannerShown_ = true;
        Callback(listener, "onLoaded", {param});
    });
}

// ---------------------------------------------------------------- analytics, toasts, reminders

void SimulatedDevice::Analytics(const std::string& kind, const BridgeArgs& args) {
    nlohmann::json line = {{"time", world_.clock().NowLocal().ToIso()}, {"kind", kind}};
    if (kind == "initializeAppX") {
        // Application keys are configuration, not events: not written down.
        line["configured"] = true;
    } else {
        nlohmann::json values = nlohmann::json::array();
        // Starts at 1, leaving the first argument out of the record.
        for (std::size_t i = 1; i < args.size(); ++i)
            values.push_back(StringArg(args, i));
        line["values"] = values;
    }
    storage_->LogAnalytics(line.dump());
}

void SimulatedDevice::Toast(const std::string& title, const std::string& text) {
    // Recorded when queued, which may be before the toast gets its turn on screen.
    toastsShown_.push_back(title + ": " + text);
    toastQueue_.emplace_back(title, text);
}

void SimulatedDevice::PumpReminders(float realDt) {
    // When Off, due reminders are not taken, so they stay in storage instead of being used up
    // unseen.
    if (mode_ != AdsMode::Off) {
        for (const auto& r : storage_->TakeDue(world_.clock().NowUnix())) {
            ht::Log::Info("Reminder {}: {} - {}", r.id, r.title, r.content);
            Toast(r.title, r.content);
        }
    }
    if (toastLeft_ > 0) {
        toastLeft_ -= realDt;
        if (toastLeft_ <= 0 && overlay_) overlay_->HideToast();
    }
    // One toast at a time: of two queued together with toastSeconds at 4, the second appears once
    // the first has had its 4 s, in the same frame that hides it.
    if (toastLeft_ <= 0 && !toastQueue_.empty()) {
        auto [title, text] = toastQueue_.front();
        toastQueue_.pop_front();
        overlay().ShowToast(title, text);
        toastLeft_ = settings.toastSeconds;
    }
}

}  // namespace game
