#include "frontend/Fonts.h"

#include "engine/platform/Log.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ht::frontend {

namespace {

// Latin with its supplements, Greek, Cyrillic, punctuation, currency, arrows, shapes and a few symbols.
const ImWchar kRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2000,
                           0x206F, 0x20A0, 0x20CF, 0x2190, 0x21FF, 0x25A0, 0x25FF,
                           0x2605, 0x2606, 0x2665, 0x2665, 0x2713, 0x2717, 0};
// Base sizes at a UI scale of 1 (text of font size 16, 24, 36, 54, 80).
constexpr float kBaseSizes[Fonts::kSizes] = {18.6f, 28, 42, 63, 93};
// The widest and highest font texture asked of the GPU (every desktop GL 3.3 driver holds 8192).
constexpr int kMaxAtlasSide = 8192;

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

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

bool Fonts::Init(float uiScale) {
    regularPath_ = FindFont("DejaVuSans.ttf");
    boldPath_ = FindFont("DejaVuSans-Bold.ttf");
    if (regularPath_.empty())
        Log::Warn("Fonts: DejaVu Sans not found (install fonts-dejavu-core); using ImGui's font");
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (!regularPath_.empty()) regularData_ = ReadFile(regularPath_);
    if (!boldPath_.empty()) boldData_ = boldPath_ == regularPath_ ? regularData_ : ReadFile(boldPath_);
    if (regularData_.empty() || boldData_.empty()) {
        if (!regularPath_.empty()) Log::Warn("Fonts: cannot read {}; using ImGui's font", regularPath_);
        regularPath_.clear();
    }
    Bake(uiScale);
    return !regularPath_.empty();
}

bool Fonts::NeedsRebuild(float uiScale) const {
    // Against the scale last asked for, not the one baked: a bake held down to fit the texture is final.
    float ratio = uiScale / askedScale_;
    return ratio > 1.2f || ratio < 0.8f;
}

void Fonts::RebuildForScale(float uiScale) {
    Bake(uiScale);
}

void Fonts::Bake(float uiScale) {
    // A big window (4K) asks for glyphs three times the size: the atlas is laid out wide, and the scale
    // comes down until it fits in a texture every GPU can hold, so text never draws as blank boxes.
    float scale = std::clamp(uiScale, 0.25f, 4.f);
    askedScale_ = scale;
    for (int tries = 0; tries < 8; ++tries, scale *= 0.9f) {
        BakeAt(scale);
        ImFontAtlas* built = ImGui::GetIO().Fonts;
        if (built->TexHeight <= kMaxAtlasSide || regularPath_.empty()) return;
    }
    Log::Warn("Fonts: the font atlas is {} pixels high at scale {}", ImGui::GetIO().Fonts->TexHeight, scale);
}

void Fonts::BakeAt(float uiScale) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    // Only the rows in use: the power-of-two height could double the texture.
    atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    atlas->TexDesiredWidth = uiScale > 1.5f ? kMaxAtlasSide : 0;
    bakedScale_ = uiScale;
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;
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
    auto add = [&](std::vector<unsigned char>& data, float size, ImFontConfig& c) {
        return atlas->AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), size, &c, kRanges);
    };
    overlay_ = add(regularData_, 15, small);
    for (int i = 0; i < kSizes; ++i) {
        auto idx = static_cast<size_t>(i);
        sizes_[idx] = std::round(kBaseSizes[i] * bakedScale_);
        ImFontConfig c = sizes_[idx] < 24 ? small : cfg;
        regular_[idx] = add(regularData_, sizes_[idx], c);
        bold_[idx] = add(boldData_, sizes_[idx], c);
    }
    if (!atlas->Build()) Log::Warn("Fonts: the font atlas did not build");
}

void Fonts::StartRenderer() {
    // ImGui's renderer makes its font texture, RGBA from the atlas, with its other objects. Point it at a
    // throwaway atlas (its small default font) while it does, and drop that texture.
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* real = io.Fonts;
    ImFontAtlas scratch;
    io.Fonts = &scratch;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts = real;
    UploadTexture();
}

void Fonts::UploadTexture() {
    ReleaseTexture();
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas->GetTexDataAsAlpha8(&pixels, &w, &h);
    GLint last = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &last);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(last));
    atlas->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture_)));
    Log::Info("Fonts: atlas {}x{}", w, h);
    // Glyph metrics stay in the fonts; the pixels, the font files' copies and the build settings go (the
    // next bake starts over from the files read in Init).
    atlas->ClearTexData();
    atlas->ClearInputData();
}

void Fonts::ReleaseTexture() {
    if (!texture_) return;
    glDeleteTextures(1, &texture_);
    texture_ = 0;
    ImGui::GetIO().Fonts->SetTexID(nullptr);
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
