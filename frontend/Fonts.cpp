#include "frontend/Fonts.h"

#include "engine/platform/Log.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace ht::frontend {

namespace {

// Letters every atlas holds: printable ASCII and Latin-1, and the symbols the game's own texts use (the
// play triangle, the star, the down triangle, the heart), so that a screen showing them does not bake the
// atlas again for each.
constexpr ImWchar kBaseRanges[][2] = {{0x0020, 0x007E}, {0x00A0, 0x00FF}, {0x25B6, 0x25B6},
                                      {0x25BC, 0x25BC}, {0x2605, 0x2605}, {0x2665, 0x2665}};
// Sizes baked before any text has asked, at a UI scale of 1 (text of font size 16, 24, 36); the larger ones
// cost the most to bake and the first frames need few of them.
constexpr float kStartSizes[] = {18.6f, 28, 42};
// After the window changed size, a baked size no text asked for in this many frames (ten seconds) goes at
// the next bake.
constexpr long long kKeepFrames = 600;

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

int SizeKey(float pixelSize) {
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 6, Fonts::kLargestSize);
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
    for (const auto& r : kBaseRanges)
        for (int c = r[0]; c <= r[1]; ++c)
            letters_.insert(static_cast<ImWchar>(c));
    const float scale = std::clamp(uiScale, 0.25f, 4.f);
    scale_ = uiScale;
    for (float size : kStartSizes) {
        int key = SizeKey(size * scale);
        regular_[key] = nullptr;
        bold_[key] = nullptr;
    }
    Bake();
    return !regularPath_.empty();
}

bool Fonts::BeginFrame(float uiScale) {
    ++frame_;
    scale_ = uiScale;
    if (regularPath_.empty()) return false;
    if (newLetters_) return true;
    // A screen coming in asks for its sizes over a few frames (texts appear one after another): the bake
    // waits while new sizes still arrive, at most kMostBakeWait frames, so they are baked once, not one by
    // one (each bake rasterises the whole atlas again).
    bool steady = false, arriving = false;
    for (int style = 0; style < 2; ++style) {
        const auto& baked = style ? bold_ : regular_;
        if (baked.size() >= kMostSizes) continue;
        for (const auto& [size, want] : wanted_[style]) {
            if (baked.count(size) || want.lastFrame < frame_ - 1) continue;
            if (want.streak >= 2)
                steady = true;
            else
                arriving = true;
        }
    }
    if (!steady) {
        steadySince_ = -1;
        return false;
    }
    if (steadySince_ < 0) steadySince_ = frame_;
    return !arriving || frame_ - steadySince_ >= kMostBakeWait;
}

void Fonts::Rebake() {
    // A size last asked for at this UI scale stays (a panel opened again bakes nothing); one from before the
    // window changed size only while it is still in use.
    auto sameScale = [this](const Want& w) {
        return std::abs(w.scale / std::max(scale_, 1e-3f) - 1) < 0.01f;
    };
    for (int style = 0; style < 2; ++style) {
        auto& baked = style ? bold_ : regular_;
        auto& wanted = wanted_[style];
        std::set<int> sizes;
        for (const auto& entry : baked)
            sizes.insert(entry.first);
        for (const auto& entry : wanted)
            sizes.insert(entry.first);
        // Most recently used first, so the cap keeps what is on screen.
        std::vector<std::pair<long long, int>> keep;
        for (int size : sizes) {
            auto w = wanted.find(size);
            const Want want = w == wanted.end() ? Want{} : w->second;
            bool steady = want.streak >= 2 && want.lastFrame >= frame_ - 1;
            bool kept = baked.count(size) && (sameScale(want) || want.lastFrame >= frame_ - kKeepFrames);
            if (steady || kept) keep.push_back({want.lastFrame, size});
        }
        std::sort(keep.begin(), keep.end(), std::greater<>());
        if (keep.size() > kMostSizes) keep.resize(kMostSizes);
        std::map<int, ImFont*> next;
        for (const auto& k : keep)
            next[k.second] = nullptr;
        // Nothing asked yet (no text on screen): keep what there is.
        if (next.empty())
            for (const auto& b : baked)
                next[b.first] = nullptr;
        baked = std::move(next);
        for (auto it = wanted.begin(); it != wanted.end();)
            it = it->second.lastFrame < frame_ - 10 * kKeepFrames ? wanted.erase(it) : std::next(it);
    }
    newLetters_ = false;
    steadySince_ = -1;
    Bake();
}

void Fonts::Bake() {
    const auto start = std::chrono::steady_clock::now();
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    // Only the rows in use: the power-of-two height could double the texture.
    atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    if (regularPath_.empty()) {
        overlay_ = atlas->AddFontDefault();
        for (auto* set : {&regular_, &bold_}) {
            set->clear();
            (*set)[13] = overlay_;
        }
        return;
    }
    ImFontGlyphRangesBuilder builder;
    for (ImWchar c : letters_)
        builder.AddChar(c);
    ranges_.clear();
    builder.BuildRanges(&ranges_);
    ImFontConfig small = cfg;
    small.OversampleH = 2;
    auto add = [&](std::vector<unsigned char>& data, float size, ImFontConfig& c) {
        return atlas->AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), size, &c,
                                           ranges_.Data);
    };
    overlay_ = add(regularData_, 15, small);
    for (auto& [size, font] : regular_)
        font = add(regularData_, static_cast<float>(size), size < 24 ? small : cfg);
    for (auto& [size, font] : bold_)
        font = add(boldData_, static_cast<float>(size), size < 24 ? small : cfg);
    if (!atlas->Build()) Log::Warn("Fonts: the font atlas did not build");
    // Too tall for the GPU, every letter would draw as a box: widen the atlas first, then bake fewer of the
    // largest sizes until it fits.
    if (atlas->TexHeight > maxTexture_ && atlas->TexWidth < maxTexture_) {
        atlas->TexDesiredWidth = std::min(maxTexture_, 8192);
        atlas->Build();
    }
    if (atlas->TexHeight > maxTexture_) {
        Log::Warn("Fonts: a {}x{} atlas is larger than the GPU's {}: the largest sizes are dropped",
                  atlas->TexWidth, atlas->TexHeight, maxTexture_);
        auto& bigger =
            regular_.empty() || (!bold_.empty() && bold_.rbegin()->first > regular_.rbegin()->first)
                ? bold_
                : regular_;
        if (!bigger.empty()) {
            bigger.erase(std::prev(bigger.end()));
            Bake();
            return;
        }
    }
    atlas->TexDesiredWidth = 0;
    bakeMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Fonts::StartRenderer() {
    // ImGui's renderer makes its font texture, RGBA from the atlas, with its other objects. Point it at a
    // throwaway atlas (its small default font) while it does, and drop that texture.
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* real = io.Fonts;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture_);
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
    Log::Info("Fonts: atlas {}x{}, {} sizes and {} letters, baked in {:.0f} ms", w, h,
              regular_.size() + bold_.size(), letters_.size(), bakeMs_);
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
    const int key = SizeKey(pixelSize);
    Want& want = wanted_[bold ? 1 : 0][key];
    if (want.lastFrame != frame_) {
        want.streak = want.lastFrame == frame_ - 1 ? want.streak + 1 : 1;
        want.lastFrame = frame_;
    }
    want.scale = scale_;
    const auto& set = bold ? bold_ : regular_;
    if (set.empty()) return overlay_;
    auto above = set.lower_bound(key);
    if (above == set.end()) return std::prev(above)->second;
    if (above->first == key || above == set.begin()) return above->second;
    auto below = std::prev(above);
    // A little larger scales down more cleanly than smaller scales up.
    return key - below->first < above->first - key ? below->second : above->second;
}

void Fonts::NoteText(std::string_view s) const {
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (len == 1) {  // a stray continuation byte
            ++i;
            continue;
        }
        if (i + static_cast<size_t>(len) > s.size()) break;  // cut short
        unsigned c = len == 4 ? b & 0x07u : len == 3 ? b & 0x0Fu : b & 0x1Fu;
        for (int k = 1; k < len; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3Fu);
        i += static_cast<size_t>(len);
        // The atlas holds the Basic Multilingual Plane only (ImGui's 16-bit letters).
        if (c > 0xFFFF) continue;
        if (letters_.insert(static_cast<ImWchar>(c)).second) newLetters_ = true;
    }
}

std::vector<int> Fonts::bakedSizes(bool bold) const {
    std::vector<int> out;
    for (const auto& entry : bold ? bold_ : regular_)
        out.push_back(entry.first);
    return out;
}

}  // namespace ht::frontend
