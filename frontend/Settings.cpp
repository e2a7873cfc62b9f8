#include "frontend/Settings.h"

#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace ht::frontend {

namespace {

template <typename T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        out = it->template get<T>();
    } catch (const nlohmann::json::exception&) {
        Log::Warn("Settings: '{}' has the wrong type, using {}", key, nlohmann::json(out).dump());
    }
}

}  // namespace

FrontendSettings FrontendSettings::Load(const std::filesystem::path& file) {
    FrontendSettings s;
    std::ifstream in(file);
    if (!in) return s;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warn("Settings: {} is not valid JSON, using defaults", file.string());
        return s;
    }
    Read(j, "windowWidth", s.windowWidth);
    Read(j, "windowHeight", s.windowHeight);
    Read(j, "fullscreen", s.fullscreen);
    Read(j, "vsync", s.vsync);
    Read(j, "pauseOnFocusLoss", s.pauseOnFocusLoss);
    Read(j, "muted", s.muted);
    Read(j, "showFrameTime", s.showFrameTime);
    Read(j, "shadowMapSize", s.shadowMapSize);
    // A stored size from a bigger monitor or a damaged file must still give a usable window.
    s.windowWidth = std::clamp(s.windowWidth, 320, 16384);
    s.windowHeight = std::clamp(s.windowHeight, 240, 16384);
    s.shadowMapSize = s.shadowMapSize <= 0 ? 0 : std::clamp(s.shadowMapSize, 256, 8192);
    return s;
}

bool FrontendSettings::Save(const std::filesystem::path& file) const {
    nlohmann::json j = {{"windowWidth", windowWidth},
                        {"windowHeight", windowHeight},
                        {"fullscreen", fullscreen},
                        {"vsync", vsync},
                        {"pauseOnFocusLoss", pauseOnFocusLoss},
                        {"muted", muted},
                        {"showFrameTime", showFrameTime},
                        {"shadowMapSize", shadowMapSize}};
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    if (!out || !(out << j.dump(2) << '\n')) {
        Log::Warn("Settings: cannot write {}", file.string());
        return false;
    }
    return true;
}

}  // namespace ht::frontend
