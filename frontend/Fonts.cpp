#include "frontend/Fonts.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace ht::frontend {

namespace {

// Latin with its supplements, Greek, Cyrillic, punctuation, currency, arrows, shapes and a few symbols.
const ImWchar kRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2000,
                           0x206F, 0x20A0, 0x20CF, 0x2190, 0x21FF, 0x25A0, 0x25FF,
                           0x2605, 0x2606, 0x2665, 0x2665, 0x2713, 0x2717, 0};
// Base sizes at a UI scale of 1 (text of font size 16, 24, 36, 54, 80).
constexpr float kBaseSizes[Fonts::kSizes] = {18.6f, 28, 42, 63, 93};

std::string FindFont(const char* file) {
    const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                          "/usr/local/share/fonts/"};
    for (const char* d : dirs) {
        std::filesystem::path p = std::filesystem::path(d) / file;
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p.string();
    }
    return {};
}

}  // namespace

bool Fonts::Init(float uiScale) {
    regularPath_ = FindFont("DejaVuSans.ttf");
    boldPath_ = FindFont("DejaVuSans-Bold.ttf");
    if (regularPath_.empty())
        Log::Warn("Fonts: DejaVu Sans not found (install fonts-dejavu-core); using ImGui's font");
    if (boldPath_.empty()) boldPath_ = regularPath_;
    Bake(uiScale);
    return !regularPath_.empty();
}

bool Fonts::NeedsRebuild(float uiScale) const {
    float ratio = uiScale / bakedScale_;
    return ratio > 1.2f || ratio < 0.8f;
}

void Fonts::RebuildForScale(float uiScale) {
    Bake(uiScale);
}

void Fonts::Bake(float uiScale) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    bakedScale_ = std::clamp(uiScale, 0.25f, 4.f);
    ImFontConfig cfg;
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    if (regularPath_.empty()) {
        overlay_ = atlas->AddFontDefault();
        regular_.fill(overlay_);
        bold_.fill(overlay_);
        sizes_.fill(13);
        return;
    }
    ImFontConfig small = cfg;
    small.OversampleH = 2;
    overlay_ = atlas->AddFontFromFileTTF(regularPath_.c_str(), 15, &small, kRanges);
    for (int i = 0; i < kSizes; ++i) {
        auto idx = static_cast<size_t>(i);
        sizes_[idx] = std::round(kBaseSizes[i] * bakedScale_);
        ImFontConfig c = sizes_[idx] < 24 ? small : cfg;
        regular_[idx] = atlas->AddFontFromFileTTF(regularPath_.c_str(), sizes_[idx], &c, kRanges);
        bold_[idx] = atlas->AddFontFromFileTTF(boldPath_.c_str(), sizes_[idx], &c, kRanges);
    }
    if (!atlas->Build()) Log::Warn("Fonts: the font atlas did not build");
}

ImFont* Fonts::Pick(float pixelSize, bool bold) const {
    const auto& set = bold ? bold_ : regular_;
    for (int i = 0; i < kSizes; ++i) {
        auto idx = static_cast<size_t>(i);
        if (sizes_[idx] >= pixelSize * 0.92f) return set[idx];
    }
    return set[kSizes - 1];
}

}  // namespace ht::frontend
