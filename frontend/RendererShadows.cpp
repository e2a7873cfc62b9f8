// The directional light's shadow for a view: drawn whole, or kept for what stands still (ShadowCache) with
// only what moves drawn over a copy of it each frame.

#include "frontend/Culling.h"
#include "frontend/Renderer.h"
#include "frontend/RendererItems.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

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
    // A sixth of the view's sphere more: at driving speed a new fit every half second or so, for texels a
    // sixth larger.
    const ShadowFit fit = shadowCache_.Covering(wanted)
                              ? shadowCache_.fit()
                              : shadowMap_.Fit(slice, lights_->toLight, distance, 250, wanted.radius / 6);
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
    if (fallback || !shadowCache_.Serves(wanted, stillSignature_, own)) {
        kept->Bind();
        glClear(GL_DEPTH_BUFFER_BIT);
        shadowFit_ = fit;
        DrawShadowPass(own ? Casters::Still : Casters::All);
        if (fallback)
            shadowCache_.Invalidate();
        else
            shadowCache_.Kept(fit, stillSignature_, own);
    }
    shadowFit_ = fallback ? fit : shadowCache_.fit();
    if (!own) return shadowMap_.target().texture();
    const int size = kept->width();
    if (copyImage_) {
        glCopyImageSubData(kept->texture(), GL_TEXTURE_2D, 0, 0, 0, 0, shadowMap_.target().texture(),
                           GL_TEXTURE_2D, 0, 0, 0, 0, size, size, 1);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, kept->framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowMap_.target().framebuffer());
        glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    shadowMap_.target().Bind();
    DrawShadowPass(Casters::Moving);
    return shadowMap_.target().texture();
}

void Renderer::DrawShadowPass(Casters which) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Both faces cast: thin and open low-poly meshes (track ribbons) must still throw a shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    depth_.Use();
    glUniformMatrix4fv(depth_.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(shadowFit_.viewProj));
    Planes planes = FrustumPlanes(shadowFit_.viewProj);
    for (const DrawItem& it : items_) {
        if (!it.castShadows || it.transparent) continue;
        if ((which == Casters::Still && !it.still) || (which == Casters::Moving && it.still)) continue;
        if (!SphereVisible(planes, it.center, it.radius)) continue;
        glUniformMatrix4fv(depth_.Loc("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
        glBindVertexArray(it.mesh->vao);
        DrawVisible(*it.mesh, it.model, it.scale, planes);
        ++stats_.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

}  // namespace ht::frontend
