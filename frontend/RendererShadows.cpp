// The directional light's shadow for a view: drawn whole, or kept for what stands still (ShadowCache) with
// only what moves drawn over a copy of it each frame (the copy made whole once, then put back only where
// the movers were).

#include "frontend/Culling.h"
#include "frontend/Renderer.h"
#include "frontend/RendererItems.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace ht::frontend {

GLuint Renderer::PrepareShadows(const ViewDesc& view) {
    // The maps must not stay bound for sampling while they are drawn into.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    CameraSlice slice{view.position, view.forward, view.up,      view.right,
                      view.fovY,     view.aspect,  view.nearClip};
    const float distance = std::min(shadowDistance_, view.farClip);
    glDepthMask(GL_TRUE);
    // Every way but the last below draws the shadow map otherwise than as the kept map's copy with what
    // moves over it.
    const MovedShadow moved = moved_;
    moved_.valid = false;
    if (!view.keepShadows || !shadowCache_.ready()) {
        shadowFit_ = shadowMap_.Fit(slice, lights_->toLight, distance);
        shadowMap_.target().Bind();
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawShadowPass(Casters::All);
        return shadowMap_.target().texture();
    }
    if (stillCasters_ == 0) {
        // Nothing stands still (yet): all is drawn as it is.
        shadowFit_ = shadowMap_.Fit(slice, lights_->toLight, distance);
        shadowCache_.Invalidate();
        shadowMap_.target().Bind();
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawShadowPass(Casters::All);
        return shadowMap_.target().texture();
    }
    const ShadowFit wanted = shadowMap_.Fit(slice, lights_->toLight, distance);
    // A sixth of the view's sphere more, up to a half for a fast view: at driving speed a new fit every
    // half second or so, for texels a sixth to a quarter larger; in an intro's flight a third larger.
    const float room = shadowCache_.Room(wanted);
    DrawShadowAhead(slice, wanted, distance);
    const bool takeAhead = shadowCache_.AheadServes(wanted, stillSignature_);
    const ShadowFit fit = takeAhead ? shadowCache_.aheadFit()
                          : shadowCache_.Covering(wanted)
                              ? shadowCache_.fit()
                              : shadowMap_.Fit(slice, lights_->toLight, distance, 250, room);
    const Planes planes = FrustumPlanes(fit.viewProj);
    const bool moving = std::any_of(items_.begin(), items_.end(), [&](const DrawItem& it) {
        return it.castShadows && !it.transparent && !it.still && SphereVisible(planes, it.center, it.radius);
    });
    // With nothing moving in view the kept shadow lives in the shadow map itself; the map of its own (made
    // on first need, so a garage never holds it) only where still and moving casters meet.
    RenderTarget* kept = moving ? shadowCache_.OwnTarget() : &shadowMap_.target();
    if (!kept) kept = &shadowMap_.target();
    const bool own = kept != &shadowMap_.target();
    // Without a map of its own (the driver refused it) what moves is drawn with the rest every frame.
    const bool fallback = moving && !own;
    if (takeAhead && !fallback) {
        // The map drawn ahead holds the still casters for its fit: it becomes the kept one.
        kept->Swap(*shadowCache_.AheadTarget());
        shadowCache_.TakeAhead(own);
        if (own) ++keptDrawings_;
        ++stats_.shadowsTakenAhead;
    } else if (fallback || !shadowCache_.Serves(wanted, stillSignature_, own)) {
        kept->Bind();
        glClear(GL_DEPTH_BUFFER_BIT);
        shadowFit_ = fit;
        DrawShadowPass(own ? Casters::Still : Casters::All);
        ++stats_.shadowsDrawnWhole;
        if (own) ++keptDrawings_;
        shadowCache_.DropAhead();
        if (fallback)
            shadowCache_.Invalidate();
        else
            shadowCache_.Kept(fit, stillSignature_, own);
    }
    shadowFit_ = fallback ? fit : shadowCache_.fit();
    if (!own) return shadowMap_.target().texture();
    // The map holds the kept one with last frame's movers over it: only where they were is put back (a
    // car's few texels rather than the whole map, every frame).
    const bool patch =
        moved.valid && moved.keptDrawing == keptDrawings_ && kept->width() == shadowMap_.size();
    CopyIntoShadowMap(*kept, patch ? &moved.rect : nullptr);
    shadowMap_.target().Bind();
    moved_ = {true, DrawShadowPass(Casters::Moving), keptDrawings_};
    return shadowMap_.target().texture();
}

void Renderer::DrawShadowAhead(const CameraSlice& slice, const ShadowFit& wanted, float distance) {
    ShadowCache& cache = shadowCache_;
    cache.CheckAhead(wanted, stillSignature_);
    if (!cache.aheadStarted()) {
        if (!cache.RunningOut(wanted) || !cache.AheadTarget()) return;
        // Round where the view will be once it is drawn, and half the room further on along the way.
        CameraSlice at = slice;
        const Vec3 heading = cache.heading();
        const float speed = glm::length(heading);
        at.position += heading * static_cast<float>(ShadowCache::kAheadShares);
        if (speed > 1e-4f) at.position += heading / speed * (cache.room() * 0.5f);
        cache.StartAhead(shadowMap_.Fit(at, lights_->toLight, distance, 250, cache.room()), stillSignature_);
    }
    if (cache.aheadDrawn() >= ShadowCache::kAheadShares) return;
    // One share of the still casters' triangles a frame; all that is left when the kept fit no longer
    // serves the view and this one does. Depth drawn in any order is the same depth.
    const bool needed = !cache.Covering(wanted) && cache.aheadFit().Covers(wanted);
    cache.AheadTarget()->Bind();
    if (cache.aheadDrawn() == 0) glClear(GL_DEPTH_BUFFER_BIT);
    const Mat4& viewProj = cache.aheadFit().viewProj;
    const Planes planes = FrustumPlanes(viewProj);
    const long long total = DrawStillShadowShare(viewProj, planes, 0, 0);
    do {
        const long long i = cache.aheadDrawn();
        DrawStillShadowShare(viewProj, planes, total * i / ShadowCache::kAheadShares,
                             total * (i + 1) / ShadowCache::kAheadShares);
        cache.AheadDrew();
        ++stats_.shadowSharesAhead;
    } while (needed && cache.aheadDrawn() < ShadowCache::kAheadShares);
}

long long Renderer::DrawStillShadowShare(const Mat4& viewProj, const Planes& planes, long long from,
                                         long long to) {
    const bool draw = from < to;
    if (draw) BeginShadowPass(viewProj);
    long long seen = 0;
    for (const DrawItem& it : items_) {
        if (!it.castShadows || it.transparent || !it.still) continue;
        if (!SphereVisible(planes, it.center, it.radius)) continue;
        if (draw) {
            glUniformMatrix4fv(depth_.Loc("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
            glBindVertexArray(it.mesh->vao);
        }
        if (DrawVisibleShare(*it.mesh, it.model, it.scale, planes, seen, from, to) > 0)
            ++stats_.shadowDrawCalls;
    }
    if (draw) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindVertexArray(0);
    }
    return seen;
}

void Renderer::CopyIntoShadowMap(const RenderTarget& from, const TexelRect* rect) {
    const int size = from.width();
    TexelRect r = rect ? *rect : TexelRect{0, 0, size, size};
    r.x0 = std::clamp(r.x0, 0, size);
    r.y0 = std::clamp(r.y0, 0, size);
    r.x1 = std::clamp(r.x1, 0, size);
    r.y1 = std::clamp(r.y1, 0, size);
    if (r.empty()) return;
    const int w = r.x1 - r.x0, h = r.y1 - r.y0;
    if (copyImage_) {
        glCopyImageSubData(from.texture(), GL_TEXTURE_2D, 0, r.x0, r.y0, 0, shadowMap_.target().texture(),
                           GL_TEXTURE_2D, 0, r.x0, r.y0, 0, w, h, 1);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowMap_.target().framebuffer());
        glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
}

void Renderer::BeginShadowPass(const Mat4& viewProj) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Both faces cast: thin and open low-poly meshes (track ribbons) must still throw a shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    depth_.Use();
    glUniformMatrix4fv(depth_.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
}

Renderer::TexelRect Renderer::DrawShadowPass(Casters which) {
    BeginShadowPass(shadowFit_.viewProj);
    const Planes planes = FrustumPlanes(shadowFit_.viewProj);
    const float size = static_cast<float>(shadowMap_.size());
    Vec2 lo(size), hi(0.f);
    for (const DrawItem& it : items_) {
        if (!it.castShadows || it.transparent) continue;
        if ((which == Casters::Still && !it.still) || (which == Casters::Moving && it.still)) continue;
        if (!SphereVisible(planes, it.center, it.radius)) continue;
        glUniformMatrix4fv(depth_.Loc("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
        glBindVertexArray(it.mesh->vao);
        DrawVisible(*it.mesh, it.model, it.scale, planes);
        ++stats_.shadowDrawCalls;
        // The bounding sphere's box in the light's (orthographic) view: it holds every texel drawn.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 d((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f, (corner & 4) ? 1.f : -1.f);
            const Vec4 clip = shadowFit_.viewProj * Vec4(it.center + d * it.radius, 1.f);
            const Vec2 texel = (Vec2(clip) / clip.w * 0.5f + 0.5f) * size;
            lo = glm::min(lo, texel);
            hi = glm::max(hi, texel);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    if (hi.x < lo.x || hi.y < lo.y) return {};
    // A texel of margin either way for the edges' rounding.
    return {static_cast<int>(std::floor(lo.x)) - 1, static_cast<int>(std::floor(lo.y)) - 1,
            static_cast<int>(std::ceil(hi.x)) + 1, static_cast<int>(std::ceil(hi.y)) + 1};
}

}  // namespace ht::frontend
