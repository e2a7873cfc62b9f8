// Script commands that drive the simulated device's ad network and check the calls the game made to it:
//
//   ad fill on|off          loads fill, or report "no fill"
//   ad latency SECONDS      time from a load request to its answer
//   ad init SECONDS|never   time until the SDK reports ready, or never
//   ad error TEXT           the next load (interstitial or reward video) fails with TEXT
//   ad watch                the showing advert plays to its end (a reward video pays, then closes)
//   ad close                closes the showing advert (a reward video before its end pays nothing)
//   ad showreward           asks the ad policy for a reward video whose action counts one reward
//
//   expect devicecall "CLASS.METHOD ARG..." times [OP] N
//   expect adshowing none|interstitial|reward
//   expect adrewards OP N   rewards paid to `ad showreward` actions
//   expect banner on|off
//   expect reminder ID scheduled|none
//   expect toasts OP N      reminder and share notices shown
//   print devicecalls | reminders | analytics
//
// Scripted runs are headless, so adverts end by themselves (a video plays to its end unless a script closes
// it first). The network settings hold across a restart, as the device does.

#include "game/services/ads/AdsManager.h"
#include "game/services/ads/SimulatedDevice.h"
#include "script/Runner.h"

#include <fmt/format.h>

#include <cmath>

namespace ht::script {

namespace {

struct AdScriptState {
    game::AdNetworkSettings settings;
    int rewards = 0;
};

Result Usage(const std::string& text) {
    return Result::Error("usage: " + text);
}

game::SimulatedDevice* DeviceOf(Runner& r) {
    return game::SimulatedDevice::Of(r.world());
}

bool Seconds(const Word& w, double& out) {
    char* end = nullptr;
    out = std::strtod(w.text.c_str(), &end);
    return end == w.text.c_str() + w.text.size() && !w.text.empty() && std::isfinite(out) && out >= 0 &&
           out <= 3600;
}

Result CountIs(int found, const Args& a, std::size_t at, const std::string& what) {
    std::string op = "==";
    Word want;
    if (a.size() == at + 1) {
        want = a[at];
    } else if (a.size() == at + 2 && Runner::IsOperator(a[at].text)) {
        op = a[at].text;
        want = a[at + 1];
    } else {
        return Result::Error("expected [OP] N after " + what);
    }
    std::string why;
    auto ok = Runner::Compare(Value(found), op, want, &why);
    if (!ok) return Result::Error(why);
    if (*ok) return Result::Ok();
    return Result::Fail(fmt::format("expected {} {} {}, found {}", what, op, want.text, found));
}

}  // namespace

void RegisterAdCommands(Runner& runner) {
    auto state = std::make_shared<AdScriptState>();
    // Every world the game makes from now on (a restart) gets the script's network.
    auto apply = [state](World& w) {
        if (auto* d = game::SimulatedDevice::Of(w)) d->settings = state->settings;
    };
    auto& options = runner.game().options();
    options.configure = [previous = options.configure, apply](World& w) {
        if (previous) previous(w);
        apply(w);
    };
    apply(runner.world());

    runner.AddCommand("ad", [state](Runner& r, const Args& a) -> Result {
        const std::string usage =
            "ad fill on|off | latency SECONDS | init SECONDS|never | error TEXT | watch | close | showreward";
        if (a.empty()) return Usage(usage);
        auto* device = DeviceOf(r);
        if (!device) return Result::Error("this game has no device side installed");
        const std::string& what = a[0].text;
        if (what == "fill" && a.size() == 2 && (a[1].text == "on" || a[1].text == "off")) {
            state->settings.fill = device->settings.fill = a[1].text == "on";
        } else if (what == "latency" && a.size() == 2) {
            double s = 0;
            if (!Seconds(a[1], s)) return Usage("ad latency SECONDS (0 to 3600)");
            state->settings.latency = device->settings.latency = s;
        } else if (what == "init" && a.size() == 2) {
            double s = 0;
            if (a[1].text == "never")
                state->settings.initDelay.reset();
            else if (Seconds(a[1], s))
                state->settings.initDelay = s;
            else
                return Usage("ad init SECONDS|never");
            device->settings.initDelay = state->settings.initDelay;
        } else if (what == "error" && a.size() == 2) {
            device->nextLoadError = a[1].text;
        } else if (what == "watch" && a.size() == 1) {
            device->Watch();
        } else if (what == "close" && a.size() == 1) {
            device->Close();
        } else if (what == "showreward" && a.size() == 1) {
            if (!game::AdsManager::Instance) return Result::Error("the ad policy is not running");
            game::AdsManager::Instance->ShowReward([state] { ++state->rewards; });
        } else {
            return Usage(usage);
        }
        return Result::Ok();
    });

    runner.AddExpect("devicecall", [](Runner& r, const Args& a) -> Result {
        if (a.size() < 3 || a[1].text != "times")
            return Usage("expect devicecall \"CLASS.METHOD ARG...\" times [OP] N");
        std::string error;
        auto words = SplitWords(a[0].text, &error, /*allowComments=*/false);
        if (!error.empty()) return Result::Error("call pattern: " + error);
        std::vector<game::DeviceCallPattern::Word> pw;
        for (auto& w : words)
            pw.push_back({w.text, w.quoted});
        game::DeviceCallPattern pattern;
        if (!game::DeviceCallPattern::FromWords(pw, pattern, &error))
            return Result::Error("call pattern: " + error);
        auto* device = DeviceOf(r);
        if (!device) return Result::Error("this game has no device side installed");
        return CountIs(device->calls().Count(pattern), a, 2, "calls " + a[0].text);
    });

    runner.AddExpect("adshowing", [](Runner& r, const Args& a) -> Result {
        if (a.size() != 1) return Usage("expect adshowing none|interstitial|reward");
        auto* device = DeviceOf(r);
        if (!device) return Result::Error("this game has no device side installed");
        using S = game::SimulatedDevice::Showing;
        S s = device->showing();
        std::string found = s == S::None ? "none" : s == S::Interstitial ? "interstitial" : "reward";
        if (a[0].text != "none" && a[0].text != "interstitial" && a[0].text != "reward")
            return Usage("expect adshowing none|interstitial|reward");
        if (found == a[0].text) return Result::Ok();
        return Result::Fail("expected " + a[0].text + " showing, found " + found);
    });

    runner.AddExpect("adrewards", [state](Runner&, const Args& a) -> Result {
        return CountIs(state->rewards, a, 0, "rewards paid");
    });

    runner.AddExpect("banner", [](Runner& r, const Args& a) -> Result {
        if (a.size() != 1 || (a[0].text != "on" && a[0].text != "off")) return Usage("expect banner on|off");
        auto* device = DeviceOf(r);
        if (!device) return Result::Error("this game has no device side installed");
        bool want = a[0].text == "on";
        if (device->bannerShown() == want) return Result::Ok();
        return Result::Fail(std::string("expected the banner ") + (want ? "shown" : "hidden"));
    });

    runner.AddExpect("reminder", [](Runner& r, const Args& a) -> Result {
        long long id = 0;
        char* end = nullptr;
        if (a.size() == 2) id = std::strtoll(a[0].text.c_str(), &end, 10);
        if (a.size() != 2 || end != a[0].text.c_str() + a[0].text.size() || a[0].text.empty() ||
            (a[1].text != "scheduled" && a[1].text != "none"))
            return Usage("expect reminder ID scheduled|none");
        auto* device = DeviceOf(r);
        if (!device) return Result::Error("this game has no device side installed");
        bool found = false;
        for (const auto& rem : device->storage().reminders())
            found = found || rem.id == id;
        if (found == (a[1].text == "scheduled")) return Result::Ok();
        return Result::Fail(
            fmt::format("expected reminder {} {}", id, found ? "not scheduled" : "scheduled"));
    });

    runner.AddExpect("toasts", [](Runner& r, const Args& a) -> Result {
        auto* device = DeviceOf(r);
        if (!device) return Result::Error("this game has no device side installed");
        return CountIs(static_cast<int>(device->toastsShown().size()), a, 0, "notices shown");
    });

    runner.AddPrint("devicecalls", [](Runner& r, const Args& a) -> Result {
        auto* device = DeviceOf(r);
        if (!a.empty() || !device) return Usage("print devicecalls");
        for (const auto& c : device->calls().Calls())
            r.out() << game::ToString(c) << "\n";
        return Result::Ok();
    });

    runner.AddPrint("reminders", [](Runner& r, const Args& a) -> Result {
        auto* device = DeviceOf(r);
        if (!a.empty() || !device) return Usage("print reminders");
        double now = r.world().clock().NowUnix();
        for (const auto& rem : device->storage().reminders())
            r.out() << fmt::format("{} in {:.0f} s: {} | {}\n", rem.id, rem.dueUnix - now, rem.title,
                                   rem.content);
        return Result::Ok();
    });

    runner.AddPrint("analytics", [](Runner& r, const Args& a) -> Result {
        auto* device = DeviceOf(r);
        if (!a.empty() || !device) return Usage("print analytics");
        for (const auto& line : device->storage().analytics())
            r.out() << line << "\n";
        return Result::Ok();
    });
}

}  // namespace ht::script
