#include "game/services/ads/DeviceStorage.h"

#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace game {
namespace {

constexpr const char* kScheduleFile = "reminders.json";
constexpr const char* kAnalyticsFile = "analytics.log";

nlohmann::json ToJson(const Reminder& r) {
    return {
        {"id", r.id},       {"title", r.title},           {"content", r.content},   {"color", r.color},
        {"due", r.dueUnix}, {"colorTitle", r.colorTitle}, {"colorDes", r.colorDes}, {"callBack", r.callBack},
        {"name", r.name}};
}

Reminder FromJson(const nlohmann::json& j) {
    Reminder r;
    r.id = j.at("id").get<int>();
    r.title = j.value("title", "");
    r.content = j.value("content", "");
    r.color = j.value("color", 0);
    r.dueUnix = j.at("due").get<double>();
    r.colorTitle = j.value("colorTitle", "");
    r.colorDes = j.value("colorDes", "");
    r.callBack = j.value("callBack", "");
    r.name = j.value("name", "");
    return r;
}

}  // namespace

std::shared_ptr<DeviceStorage> DeviceStorage::InFolder(std::filesystem::path folder) {
    auto s = std::make_shared<DeviceStorage>();
    s->folder_ = std::move(folder);
    s->Load();
    return s;
}

std::shared_ptr<DeviceStorage> DeviceStorage::InMemory() {
    return std::make_shared<DeviceStorage>();
}

void DeviceStorage::Load() {
    auto path = *folder_ / kScheduleFile;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // nothing scheduled yet
    std::stringstream text;
    text << in.rdbuf();
    try {
        auto j = nlohmann::json::parse(text.str());
        for (const auto& item : j.at("reminders"))
            reminders_.push_back(FromJson(item));
    } catch (const std::exception& e) {
        // The device's own bookkeeping, not the player's profile: start again rather than stop.
        ht::Log::Warn("Reminder schedule {} is unreadable ({}); starting with none", path.string(), e.what());
        reminders_.clear();
    }
}

void DeviceStorage::Save() const {
    if (!folder_) return;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& r : reminders_)
        list.push_back(ToJson(r));
    nlohmann::json doc = {{"reminders", list}};
    std::error_code ec;
    std::filesystem::create_directories(*folder_, ec);
    auto path = *folder_ / kScheduleFile;
    auto tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << "\n";
        if (!out.flush()) {
            ht::Log::Warn("Could not write the reminder schedule to {}", tmp.string());
            return;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) ht::Log::Warn("Could not replace the reminder schedule {}: {}", path.string(), ec.message());
}

void DeviceStorage::Schedule(Reminder r) {
    std::erase_if(reminders_, [&](const Reminder& x) { return x.id == r.id; });
    reminders_.push_back(std::move(r));
    Save();
}

bool DeviceStorage::Cancel(int id) {
    auto n = std::erase_if(reminders_, [&](const Reminder& x) { return x.id == id; });
    if (n) Save();
    return n > 0;
}

std::vector<Reminder> DeviceStorage::TakeDue(double nowUnix) {
    std::vector<Reminder> due;
    for (const auto& r : reminders_)
        if (r.dueUnix <= nowUnix) due.push_back(r);
    if (due.empty()) return due;
    std::erase_if(reminders_, [&](const Reminder& x) { return x.dueUnix <= nowUnix; });
    Save();
    std::stable_sort(due.begin(), due.end(),
                     [](const Reminder& a, const Reminder& b) { return a.dueUnix < b.dueUnix; });
    return due;
}

void DeviceStorage::LogAnalytics(const std::string& jsonLine) {
    analytics_.push_back(jsonLine);
    if (!folder_) return;
    std::error_code ec;
    std::filesystem::create_directories(*folder_, ec);
    std::ofstream out(*folder_ / kAnalyticsFile, std::ios::binary | std::ios::app);
    out << jsonLine << "\n";
    if (!out) ht::Log::Warn("Could not append to the analytics log in {}", folder_->string());
}

}  // namespace game
