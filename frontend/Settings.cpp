/*
 * Loads and saves the player's settings as JSON and turns them into the figures the renderer works
 * with. Load begins with the defaults, lets the keys it finds replace fields one by one, then
 * brings the numbers into range. ResolveQuality picks a preset from the chosen level or the kind
 * of renderer and lays the overrides on top. An override of -1 means that the preset decides, and
 * Load folds other negative values into it.
 */
#include "frontend/Settings.h"

#include "engine/platform/Log.h"
#include "frontend/FramePacing.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace ht::frontend {

namespace {

// A missing key leaves `out` alone without a word. A wrong type does too, because get throws
// before the assignment: a windowWidth of "wide" logs a warning and keeps 1280.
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

std::string_view QualityName(Quality q) {
    switch (q) {
        case Quality::Low:
            return "low";
        case Quality::Medium:
            return "medium";
        case Quality::High:
            return "high";
        case Quality::Auto:
            break;
    }
    return "auto";
}

Quality QualityFromName(std::string_view name) {
    // Comparing with QualityName keeps both directions on one set of spellings.
    for (Quality q : {Quality::Low, Quality::Medium, Quality::High})
        if (name == QualityName(q)) return q;
    return Quality::Auto;
}

bool IsSoftwareRenderer(std::string_view glRenderer) {
    std::string r(glRenderer);
    // The names below are in lower case, so the driver's string is folded first. The cast matters:
    // tolower is undefined for negative char values.
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

RenderQuality ResolveQuality(const FrontendSettings& s, bool softwareRenderer) {
    RenderQuality q;
    q.level = s.quality != Quality::Auto ? s.quality : softwareRenderer ? Quality::Low : Quality::High;
    // RenderQuality's defaults are the High values, so the lower levels set only what differs.
    // Medium keeps soft shadows and the per-pixel sky.
    switch (q.level) {
        case Quality::Low:
            q.renderScale = 0.5f;
            q.shadowMapSize = 1024;
            q.shadowDistance = 50;
            q.softShadows = false;
            q.vertexLighting = true;
            q.vertexSky = true;
            break;
        case Quality::Medium:
            q.renderScale = 0.75f;
            q.shadowMapSize = 1024;
            q.shadowDistance = 60;
            q.vertexLighting = true;
            break;
        case Quality::High:
        case Quality::Auto:
            break;
    }
    // Zero is a real choice here (shadows off), unlike for the scale below.
    if (s.shadowMapSize >= 0) q.shadowMapSize = s.shadowMapSize;
    // Must come before smoothEdges is decided, which looks at the scale in force: Low with its own
    // scale of 1 gets no smoothing pass by default.
    if (s.renderScale > 0) q.renderScale = s.renderScale;
    // Stair-steps show most when the picture is stretched; at full resolution the pass is left to choice.
    q.smoothEdges = s.smoothEdges >= 0 ? s.smoothEdges > 0 : q.renderScale < 1;
    return q;
}

int DeviceQualityLevel(Quality level) {
    switch (level) {
        case Quality::Low:
            return 1;
        case Quality::Medium:
            return 3;
        case Quality::High:
        case Quality::Auto:
            break;
    }
    return 5;
}

FrontendSettings FrontendSettings::Load(const std::filesystem::path& file) {
    FrontendSettings s;
    std::ifstream in(file);
    if (!in) return s;
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warn("Settings: {} is not valid JSON, using defaults", file.string());
        return s;
    }
    Read(j, "windowWidth", s.windowWidth);
    Read(j, "windowHeight", s.windowHeight);
    Read(j, "fullscreen", s.fullscreen);
    Read(j, "vsync", s.vsync);
    Read(j, "frameCap", s.frameCap);
    if (!IsFrameCap(s.frameCap)) {
        Log::Warn("Settings: frameCap {} is not one of 30, 60, 120, 144, 0; using 60", s.frameCap);
        s.frameCap = 60;
    }
    Read(j, "pauseOnFocusLoss", s.pauseOnFocusLoss);
    Read(j, "muted", s.muted);
    Read(j, "showFrameTime", s.showFrameTime);
    // Quality is stored by name. Starting from the present name means that a missing key or a
    // wrong type leaves the setting unchanged.
    std::string quality(QualityName(s.quality));
    Read(j, "quality", quality);
    s.quality = QualityFromName(quality);
    // Files from before the quality setting stored the old fixed default shadow size: let the quality
    // decide instead.
    if (j.contains("quality")) Read(j, "shadowMapSize", s.shadowMapSize);
    Read(j, "renderScale", s.renderScale);
    Read(j, "smoothEdges", s.smoothEdges);
    // A stored size from a bigger monitor or a damaged file must still give a usable window.
    s.windowWidth = std::clamp(s.windowWidth, 320, 16384);
    s.windowHeight = std::clamp(s.windowHeight, 240, 16384);
    s.shadowMapSize = s.shadowMapSize < 0    ? -1
                      : s.shadowMapSize == 0 ? 0
                                             : std::clamp(s.shadowMapSize, 256, 8192);
    // 0.1 becomes 0.25, 3 becomes 1, and 0 or less goes back to following the quality.
    s.renderScale = s.renderScale > 0 ? std::clamp(s.renderScale, 0.25f, 1.f) : -1.f;
    s.smoothEdges = s.smoothEdges < 0 ? -1 : s.smoothEdges > 0 ? 1 : 0;
    return s;
}

bool FrontendSettings::Save(const std::filesystem::path& file) const {
    // The quality key must always be written: Load ignores shadowMapSize in a file without it.
    nlohmann::json j = {{"windowWidth", windowWidth},
                        {"windowHeight", windowHeight},
                        {"fullscreen", fullscreen},
                        {"vsync", vsync},
                        {"frameCap", frameCap},
                        {"pauseOnFocusLoss", pauseOnFocusLoss},
                        {"muted", muted},
                        {"showFrameTime", showFrameTime},
                        {"quality", QualityName(quality)},
                        {"shadowMapSize", shadowMapSize},
                        {"renderScale", renderScale},
                        {"smoothEdges", smoothEdges}};
    std::error_code ec;
    // A failure here shows up when the file is opened below, so ec is not looked at.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    if (!out || !(out << j.dump(2) << '\n')) {
        Log::Warn("Settings: cannot write {}", file.string());
        return false;
    }
    return true;
}

}  // namespace ht::frontend
