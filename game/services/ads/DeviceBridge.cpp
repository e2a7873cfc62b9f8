#include "game/services/ads/DeviceBridge.h"

#include <fmt/format.h>

#include <atomic>
#include <charconv>

namespace game {
namespace {

std::atomic<DeviceBridge*> currentBridge{nullptr};

bool IsLeftOut(const BridgeArg& a) {
    return std::holds_alternative<JavaObject>(a) ||
           std::holds_alternative<std::shared_ptr<AndroidJavaProxy>>(a) ||
           std::holds_alternative<std::monostate>(a);
}

}  // namespace

DeviceBridge* DeviceBridge::Current() {
    return currentBridge.load();
}
void DeviceBridge::SetCurrent(DeviceBridge* bridge) {
    currentBridge.store(bridge);
}

std::string ToString(const BridgeArg& arg) {
    struct V {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(const JavaObject& o) const {
            return o.isNull() ? "null" : "<" + o.className + ">";
        }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::shared_ptr<AndroidJavaProxy>& p) const {
            return p ? "<proxy " + p->interfaceName() + ">" : "null";
        }
    };
    return std::visit(V{}, arg);
}

std::string ToString(const DeviceCall& call) {
    std::string out = call.className + "." + call.method;
    for (const auto& a : call.args)
        out += " " + ToString(a);
    return out;
}

bool DeviceCallPattern::FromWords(const std::vector<Word>& words, DeviceCallPattern& out,
                                  std::string* error) {
    if (words.empty()) {
        if (error) *error = "an empty call pattern";
        return false;
    }
    const std::string& head = words[0].text;
    auto dot = head.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == head.size()) {
        if (error) *error = "'" + head + "' is not CLASS.METHOD";
        return false;
    }
    out = {};
    out.className_ = head.substr(0, dot);
    out.method_ = head.substr(dot + 1);
    for (std::size_t i = 1; i < words.size(); ++i)
        out.args_.push_back({words[i].text, !words[i].quoted && words[i].text == "*"});
    return true;
}

bool DeviceCallPattern::Matches(const DeviceCall& call) const {
    if (call.className != className_ || call.method != method_) return false;
    std::vector<const BridgeArg*> kept;
    for (const auto& a : call.args)
        if (!IsLeftOut(a)) kept.push_back(&a);
    if (args_.size() > kept.size()) return false;
    for (std::size_t i = 0; i < args_.size(); ++i) {
        if (args_[i].any) continue;
        const BridgeArg& a = *kept[i];
        if (auto* s = std::get_if<std::string>(&a)) {
            if (*s != args_[i].text) return false;
        } else if (auto* n = std::get_if<std::int32_t>(&a)) {
            std::int32_t want = 0;
            const std::string& t = args_[i].text;
            auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), want);
            if (ec != std::errc() || p != t.data() + t.size() || want != *n) return false;
        } else if (auto* b = std::get_if<bool>(&a)) {
            if (args_[i].text != (*b ? "true" : "false")) return false;
        }
    }
    return true;
}

void DeviceCallLog::Add(DeviceCall call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<DeviceCall> DeviceCallLog::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

int DeviceCallLog::Count(const DeviceCallPattern& pattern) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& c : calls_)
        if (pattern.Matches(c)) ++n;
    return n;
}

void DeviceCallLog::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

bool ArgString(const BridgeArgs& args, std::size_t i, std::string& out) {
    if (i >= args.size()) return false;
    if (auto* s = std::get_if<std::string>(&args[i])) {
        out = *s;
        return true;
    }
    // A null string from the device reads as empty.
    if (std::holds_alternative<std::monostate>(args[i])) {
        out.clear();
        return true;
    }
    return false;
}

bool ArgInt(const BridgeArgs& args, std::size_t i, std::int32_t& out) {
    if (i >= args.size()) return false;
    if (auto* n = std::get_if<std::int32_t>(&args[i])) {
        out = *n;
        return true;
    }
    return false;
}

bool ArgBool(const BridgeArgs& args, std::size_t i, bool& out) {
    if (i >= args.size()) return false;
    if (auto* b = std::get_if<bool>(&args[i])) {
        out = *b;
        return true;
    }
    return false;
}

}  // namespace game
