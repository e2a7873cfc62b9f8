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

void TextCache::Draw(ImDrawList* list, const std::string& key, ImVec2 anchor, const Emit& emit) {
    const ImVec2 origin(0, 0);
    ImVec2 fbScale = ImGui::GetIO().DisplayFramebufferScale;
    if (!enabled_ || fbScale.x != 1 || fbScale.y != 1) {
        emit(list, anchor);
        return;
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
        glGenTextures(1, &e.tex);
        e.pending = std::move(glyphs);
        it = entries_.emplace(key, std::move(e)).first;
        toRender_.push_back(&it->second);
    }
    Entry& e = it->second;
    e.lastUsed = now_;
    ImVec2 a(anchor.x + e.origin.x, anchor.y + e.origin.y);
    ImVec2 b(a.x + static_cast<float>(e.w), a.y + static_cast<float>(e.h));
    list->AddCallback(PremultipliedBlend, nullptr);
    // The texture's bottom row is the text's top (GL rows run upwards).
    list->AddImage(Tex(e.tex), a, b, ImVec2(0, 1), ImVec2(1, 0), IM_COL32_WHITE);
    list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

void TextCache::Render(Entry& e) {
    glBindTexture(GL_TEXTURE_2D, e.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.w, e.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.tex, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    ImDrawList* lists[1] = {e.pending.get()};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = e.pending->VtxBuffer.Size;
    data.TotalIdxCount = e.pending->IdxBuffer.Size;
    data.DisplayPos = e.origin;
    data.DisplaySize = ImVec2(static_cast<float>(e.w), static_cast<float>(e.h));
    data.FramebufferScale = ImVec2(1, 1);
    ImGui_ImplOpenGL3_RenderDrawData(&data);
    e.pending.reset();
    ++renders_;
}

void TextCache::Flush() {
    now_ = NowSeconds();
    if (!retired_.empty()) {
        glDeleteTextures(static_cast<GLsizei>(retired_.size()), retired_.data());
        retired_.clear();
    }
    if (!toRender_.empty()) {
        GLint prevFbo = 0, prevTex = 0;
        GLfloat prevClear[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTex);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, prevClear);
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        if (fbo_ == 0) glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        for (Entry* e : toRender_)
            Render(*e);
        toRender_.clear();
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prevTex));
        glClearColor(prevClear[0], prevClear[1], prevClear[2], prevClear[3]);
        if (scissor) glEnable(GL_SCISSOR_TEST);
    }
    // Textures dropped now may still be drawn by this frame's draw data: delete them next frame.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (now_ - it->second.lastUsed > kKeepSeconds) {
            retired_.push_back(it->second.tex);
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
}

void TextCache::Clear() {
    for (auto& [key, e] : entries_)
        retired_.push_back(e.tex);
    entries_.clear();
    seen_.clear();
    toRender_.clear();
}

void TextCache::Release() {
    Clear();
    if (!retired_.empty()) glDeleteTextures(static_cast<GLsizei>(retired_.size()), retired_.data());
    retired_.clear();
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    fbo_ = 0;
    enabled_ = false;
}

}  // namespace ht::frontend
