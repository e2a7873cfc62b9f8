#include "frontend/Fonts.h"

#include "engine/platform/Log.h"
#include "frontend/BackgroundWork.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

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

struct Fonts::Bake {
    // From
    std::vector<int> regularSizes, boldSizes;
    std::vector<ImWchar> letters;
    const std::vector<unsigned char>* regularData = nullptr;  // the font files: read only while baking
    const std::vector<unsigned char>* boldData = nullptr;
    int maxTexture = 16384;
    // Made
    std::unique_ptr<ImFontAtlas> atlas;
    ImVector<ImWchar> ranges;  // must outlive the atlas's build
    std::map<int, ImFont*> regular, bold;
    ImFont* overlay = nullptr;
    std::vector<std::string> warnings;  // logged when it comes in, on the thread that started it
    double ms = 0;
};

Fonts::Fonts() = default;

Fonts::~Fonts() {
    Detach();
}

void Fonts::FinishBake() {
    if (running_.valid()) running_.wait();
}

void Fonts::Detach() {
    if (running_.valid()) running_.get();
    bake_.reset();
    if (imguiAtlas_ && ImGui::GetCurrentContext() && ImGui::GetIO().Fonts == atlas_.get())
        ImGui::GetIO().Fonts = imguiAtlas_;
    imguiAtlas_ = nullptr;
}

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
    StartBake(false);
    Install();
    return !regularPath_.empty();
}

bool Fonts::BeginFrame(float uiScale, bool background) {
    ++frame_;
    scale_ = uiScale;
    if (regularPath_.empty()) return false;
    if (running_.valid()) {
        if (running_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        running_.get();
        Install();
        return true;
    }
    if (!Due()) return false;
    StartBake(background);
    if (background) return false;
    Install();
    return true;
}

bool Fonts::Due() {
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

void Fonts::StartBake(bool background) {
    auto bake = std::make_unique<Bake>();
    // A size last asked for at this UI scale stays (a panel opened again bakes nothing); one from before the
    // window changed size only while it is still in use.
    auto sameScale = [this](const Want& w) {
        return std::abs(w.scale / std::max(scale_, 1e-3f) - 1) < 0.01f;
    };
    for (int style = 0; style < 2; ++style) {
        const auto& baked = style ? bold_ : regular_;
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
        std::set<int> next;
        for (const auto& k : keep)
            next.insert(k.second);
        // Nothing asked yet (no text on screen): keep what there is.
        if (next.empty())
            for (const auto& entry : baked)
                next.insert(entry.first);
        (style ? bake->boldSizes : bake->regularSizes).assign(next.begin(), next.end());
        for (auto it = wanted.begin(); it != wanted.end();)
            it = it->second.lastFrame < frame_ - 10 * kKeepFrames ? wanted.erase(it) : std::next(it);
    }
    bake->letters.assign(letters_.begin(), letters_.end());
    if (!regularPath_.empty()) {
        bake->regularData = &regularData_;
        bake->boldData = &boldData_;
    }
    bake->maxTexture = maxTexture_;
    newLetters_ = false;
    steadySince_ = -1;
    bake_ = std::move(bake);
    if (!background) {
        Build(*bake_);
        return;
    }
    // ImGui's allocator is shared with the frames going on meanwhile (its allocation count, a figure for its
    // metrics window, may come out a little off); the atlas, its fonts and the copied inputs are the bake's
    // own.
    running_ = StartBackgroundWork([bake = bake_.get()] { Build(*bake); });
}

void Fonts::Build(Bake& b) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        b.atlas = std::make_unique<ImFontAtlas>();
        ImFontAtlas* atlas = b.atlas.get();
        // Only the rows in use: the power-of-two height could double the texture.
        atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
        b.regular.clear();
        b.bold.clear();
        if (!b.regularData) {
            b.overlay = atlas->AddFontDefault();
            b.regular[13] = b.overlay;
            b.bold[13] = b.overlay;
            break;
        }
        ImFontConfig cfg;
        cfg.FontDataOwnedByAtlas = false;
        cfg.OversampleH = 1;
        cfg.OversampleV = 1;
        cfg.PixelSnapH = true;
        ImFontGlyphRangesBuilder builder;
        for (ImWchar c : b.letters)
            builder.AddChar(c);
        b.ranges.clear();
        builder.BuildRanges(&b.ranges);
        ImFontConfig small = cfg;
        small.OversampleH = 2;
        auto add = [&](const std::vector<unsigned char>& data, int size) {
            ImFontConfig c = size < 24 ? small : cfg;
            // The atlas reads the font data and does not own it.
            return atlas->AddFontFromMemoryTTF(const_cast<unsigned char*>(data.data()),
                                               static_cast<int>(data.size()), static_cast<float>(size), &c,
                                               b.ranges.Data);
        };
        b.overlay = add(*b.regularData, 15);
        for (int size : b.regularSizes)
            b.regular[size] = add(*b.regularData, size);
        for (int size : b.boldSizes)
            b.bold[size] = add(*b.boldData, size);
        if (!atlas->Build()) b.warnings.push_back("Fonts: the font atlas did not build");
        // Too tall for the GPU, every letter would draw as a box: widen the atlas first, then bake fewer of
        // the largest sizes until it fits.
        if (atlas->TexHeight > b.maxTexture && atlas->TexWidth < b.maxTexture) {
            atlas->TexDesiredWidth = std::min(b.maxTexture, 8192);
            atlas->Build();
        }
        if (atlas->TexHeight > b.maxTexture) {
            b.warnings.push_back(
                fmt::format("Fonts: a {}x{} atlas is larger than the GPU's {}: the largest sizes are dropped",
                            atlas->TexWidth, atlas->TexHeight, b.maxTexture));
            auto& bigger =
                b.regularSizes.empty() || (!b.boldSizes.empty() && b.boldSizes.back() > b.regularSizes.back())
                    ? b.boldSizes
                    : b.regularSizes;
            if (!bigger.empty()) {
                bigger.pop_back();
                continue;
            }
        }
        atlas->TexDesiredWidth = 0;
        break;
    }
    b.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Fonts::Install() {
    Bake& b = *bake_;
    for (const std::string& w : b.warnings)
        Log::Warn("{}", w);
    // The old atlas goes at the end, once ImGui points at the new one.
    std::unique_ptr<ImFontAtlas> old = std::move(atlas_);
    atlas_ = std::move(b.atlas);
    if (ImGui::GetCurrentContext()) {
        ImGuiIO& io = ImGui::GetIO();
        if (!imguiAtlas_) imguiAtlas_ = io.Fonts;
        io.Fonts = atlas_.get();
    }
    ranges_.swap(b.ranges);
    regular_ = std::move(b.regular);
    bold_ = std::move(b.bold);
    overlay_ = b.overlay;
    bakeMs_ = b.ms;
    bake_.reset();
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
    ImFontAtlas* atlas = atlas_.get();
    if (!atlas) return;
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
    if (atlas_) atlas_->SetTexID(nullptr);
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
