#include "frontend/TextCache.h"

#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace ht::frontend {

namespace {

constexpr double kKeepSeconds = 3;   // an entry unused this long is dropped
constexpr double kSeenSeconds = 1;   // how long a text seen once waits to be seen again
constexpr size_t kMaxEntries = 512;  // beyond this, new texts are drawn directly
constexpr int kMaxSide = 2048;       // larger texts are drawn directly
constexpr float kClipExtent = 1e5f;

double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

ImTextureID Tex(GLuint id) {
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id));
}

// The cached textures hold premultiplied colour.
void PremultipliedBlend(const ImDrawList*, const ImDrawCmd*) {
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

TextCache::TextCache() {
    if (const char* v = std::getenv("HT_TEXT_CACHE"); v && std::strcmp(v, "0") == 0) disabledByEnv_ = true;
    now_ = NowSeconds();
}

TextCache::~TextCache() = default;

void TextCache::StartAtlas(int height) {
    GLint prevFbo = 0, prevTex = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTex);
    if (!atlas_) glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Every place is cleared before its text is rendered into it: no need to clear the whole texture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasWidth, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prevTex));
    atlasW_ = kAtlasWidth;
    atlasH_ = height;
    shelfX_ = shelfY_ = shelfH_ = 0;
    full_ = false;
    ++restarts_;
}

bool TextCache::Place(int w, int h, int& x, int& y) {
    // A texel of space between pictures, so nothing of one is ever sampled for its neighbour.
    const int gw = w + 1, gh = h + 1;
    if (gw > atlasW_ || gh > atlasH_) return false;
    if (shelfX_ + gw > atlasW_) {
        shelfY_ += shelfH_;
        shelfX_ = shelfH_ = 0;
    }
    if (shelfY_ + gh > atlasH_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += gw;
    shelfH_ = std::max(shelfH_, gh);
    return true;
}

void TextCache::Draw(ImDrawList* list, const std::string& key, ImVec2 anchor, const Emit& emit) {
    const ImVec2 origin(0, 0);
    ImVec2 fbScale = ImGui::GetIO().DisplayFramebufferScale;
    if (!enabled_ || fbScale.x != 1 || fbScale.y != 1) {
        emit(list, anchor);
        return;
    }
    if (full_ && frames_ != fullAt_) {
        // Last frame's pictures are drawn: start the atlas again, larger if what is in use filled half.
        long long used = 0;
        for (const auto& [k, e] : entries_)
            used += static_cast<long long>(e.w + 1) * (e.h + 1);
        int height = atlasH_;
        if (used * 2 > static_cast<long long>(atlasW_) * atlasH_)
            height = std::min(height * 2, kMaxAtlasSide);
        entries_.clear();
        toRender_.clear();
        StartAtlas(height);
    }
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        auto seen = seen_.find(key);
        if (seen == seen_.end() || entries_.size() >= kMaxEntries) {
            seen_[key] = now_;
            emit(list, anchor);
            return;
        }
        seen_.erase(seen);
        auto glyphs = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
        glyphs->_ResetForNewFrame();
        glyphs->PushClipRect(ImVec2(-kClipExtent, -kClipExtent), ImVec2(kClipExtent, kClipExtent));
        glyphs->PushTextureID(ImGui::GetIO().Fonts->TexID);
        emit(glyphs.get(), origin);
        if (glyphs->VtxBuffer.Size == 0) {
            emit(list, anchor);
            return;
        }
        ImVec2 lo(FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX);
        for (const ImDrawVert& v : glyphs->VtxBuffer) {
            lo = ImVec2(std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y));
            hi = ImVec2(std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y));
        }
        Entry e;
        e.origin = ImVec2(std::floor(lo.x), std::floor(lo.y));
        e.w = static_cast<int>(std::ceil(hi.x) - e.origin.x);
        e.h = static_cast<int>(std::ceil(hi.y) - e.origin.y);
        if (e.w <= 0 || e.h <= 0 || e.w > kMaxSide || e.h > kMaxSide) {
            emit(list, anchor);
            return;
        }
        if (!atlas_) StartAtlas(kMinAtlasHeight);
        if (full_ || !Place(e.w, e.h, e.x, e.y)) {
            // Drawn directly until the atlas starts again (next frame: this frame's quads point into it).
            if (!full_) fullAt_ = frames_;
            full_ = true;
            emit(list, anchor);
            return;
        }
        e.pending = std::move(glyphs);
        it = entries_.emplace(key, std::move(e)).first;
        toRender_.push_back(&it->second);
    }
    Entry& e = it->second;
    e.lastUsed = now_;
    ImVec2 a(anchor.x + e.origin.x, anchor.y + e.origin.y);
    ImVec2 b(a.x + static_cast<float>(e.w), a.y + static_cast<float>(e.h));
    const auto W = static_cast<float>(atlasW_), H = static_cast<float>(atlasH_);
    // Atlas rows run upwards in GL: the picture's top row is at v = (H - y) / H.
    const ImVec2 uvTop(static_cast<float>(e.x) / W, static_cast<float>(atlasH_ - e.y) / H);
    const ImVec2 uvBottom(static_cast<float>(e.x + e.w) / W, static_cast<float>(atlasH_ - e.y - e.h) / H);
    list->AddCallback(PremultipliedBlend, nullptr);
    list->AddImage(Tex(atlas_), a, b, uvTop, uvBottom, IM_COL32_WHITE);
    list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

void TextCache::Render(Entry& e) {
    glScissor(e.x, atlasH_ - e.y - e.h, e.w, e.h);
    glClear(GL_COLOR_BUFFER_BIT);
    // The glyphs land in the entry's place: the atlas is the display, shifted so the picture's top left
    // is the place's; nothing is drawn outside it.
    const ImVec4 place(e.origin.x, e.origin.y, e.origin.x + static_cast<float>(e.w),
                       e.origin.y + static_cast<float>(e.h));
    for (ImDrawCmd& c : e.pending->CmdBuffer)
        c.ClipRect = ImVec4(std::max(c.ClipRect.x, place.x), std::max(c.ClipRect.y, place.y),
                            std::min(c.ClipRect.z, place.z), std::min(c.ClipRect.w, place.w));
    ImDrawList* lists[1] = {e.pending.get()};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = e.pending->VtxBuffer.Size;
    data.TotalIdxCount = e.pending->IdxBuffer.Size;
    data.DisplayPos = ImVec2(e.origin.x - static_cast<float>(e.x), e.origin.y - static_cast<float>(e.y));
    data.DisplaySize = ImVec2(static_cast<float>(atlasW_), static_cast<float>(atlasH_));
    data.FramebufferScale = ImVec2(1, 1);
    ImGui_ImplOpenGL3_RenderDrawData(&data);
    e.pending.reset();
    ++renders_;
}

void TextCache::Flush() {
    now_ = NowSeconds();
    if (!toRender_.empty() && atlas_) {
        GLint prevFbo = 0, prevTex = 0, prevScissorBox[4] = {0, 0, 0, 0};
        GLfloat prevClear[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTex);
        glGetIntegerv(GL_SCISSOR_BOX, prevScissorBox);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, prevClear);
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        for (Entry* e : toRender_)
            Render(*e);
        toRender_.clear();
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prevTex));
        glClearColor(prevClear[0], prevClear[1], prevClear[2], prevClear[3]);
        glScissor(prevScissorBox[0], prevScissorBox[1], prevScissorBox[2], prevScissorBox[3]);
        if (!scissor) glDisable(GL_SCISSOR_TEST);
    }
    // An entry dropped now frees no space: its place may still be drawn by this frame's draw data, and
    // places are handed out again only when the atlas starts over.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (now_ - it->second.lastUsed > kKeepSeconds) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = seen_.begin(); it != seen_.end();) {
        if (now_ - it->second > kSeenSeconds) {
            it = seen_.erase(it);
        } else {
            ++it;
        }
    }
    ++frames_;
}

void TextCache::Clear() {
    // Called between frames (a font bake): nothing drawn still points into the atlas.
    entries_.clear();
    seen_.clear();
    toRender_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
    full_ = false;
    ++restarts_;
}

void TextCache::Release() {
    Clear();
    if (atlas_) glDeleteTextures(1, &atlas_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    atlas_ = fbo_ = 0;
    atlasW_ = atlasH_ = 0;
}

}  // namespace ht::frontend
