// The renderer's views other than the main one: cameras that draw into named render targets (mirrors,
// reflection probes, cube maps), and what a camera's view is.

#include "engine/platform/Log.h"
#include "frontend/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace ht::frontend {

// The map keeps ownership of what is returned. RenderTargetCameras replaces the object when its
// size or kind changes, so look the name up again rather than hold the pointer across that call.
// Validity is not checked here.
RenderTarget* Renderer::NamedTarget(const std::string& name) const {
    auto it = namedTargets_.find(name);
    return it == namedTargets_.end() ? nullptr : it->second.get();
}

// Null also stands for a target of the wrong kind, since a cube map cannot be bound to a 2D
// sampler or the other way round, so callers need a fallback.
const RenderTarget* Renderer::SampledTarget(const std::string& name, RenderTarget::Kind kind) const {
    if (name.empty() || name == drawingTarget_) return nullptr;  // never read what is being drawn
    const RenderTarget* t = NamedTarget(name);
    return t && t->valid() && t->kind() == kind ? t : nullptr;
}

ViewDesc Renderer::CameraView(const Camera& camera, float aspect) {
    ViewDesc v;
    v.fovY = camera.fieldOfView;
    // The projection divides by the aspect, so a zero one must not get through.
    v.aspect = aspect > 0 ? aspect : 1;
    // A perspective projection needs near above zero and far beyond near: 0 and 0 become 0.01 and
    // 0.11.
    v.nearClip = std::max(camera.nearClip, 0.01f);
    v.farClip = std::max(camera.farClip, v.nearClip + 0.1f);
    v.background = camera.backgroundColor;
    v.cullingMask = camera.cullingMask;
    v.shadows = camera.pixelLights;
    if (camera.customMatrices) {
        v.view = camera.worldToCameraMatrix;
        v.projection = camera.projectionMatrix;
        // The inverse view's columns are the camera's axes and position in the world. View space
        // looks along -Z, hence the minus on forward. The clip distances and fovY above still come
        // from the camera's own fields, not from the custom projection.
        const Mat4 toWorld = glm::inverse(v.view);
        v.position = Vec3(toWorld[3]);
        v.right = glm::normalize(Vec3(toWorld[0]));
        v.up = glm::normalize(Vec3(toWorld[1]));
        v.forward = -glm::normalize(Vec3(toWorld[2]));
        return v;
    }
    const Transform& t = camera.transform();
    v.position = t.position();
    Quat rot = t.rotation();
    v.forward = rot * Vec3(0, 0, 1);
    v.up = rot * Vec3(0, 1, 0);
    v.right = rot * Vec3(1, 0, 0);
    Mat4 world = glm::translate(Mat4(1.f), v.position) * glm::mat4_cast(rot);
    // Transforms look along +Z but glm::perspective expects -Z ahead, so z is flipped after the
    // inverse: a point 5 units ahead goes from z 5 to z -5. The flip also mirrors the view, which
    // matters to anything that depends on triangle winding.
    v.view = glm::scale(Mat4(1.f), Vec3(1, 1, -1)) * glm::inverse(world);
    v.projection = glm::perspective(glm::radians(v.fovY), v.aspect, v.nearClip, v.farClip);
    return v;
}

// True means that some camera qualified, even if its target could not be made.
bool Renderer::RenderTargetCameras(World& world) {
    const long long frame = world.time().frameCount;
    bool any = false;
    for (Camera* cam : world.FindObjectsOfType<Camera>()) {
        // A disabled camera still draws in the one frame whose number its renderFrame holds.
        if (cam->targetTexture.empty() || (!cam->enabled() && cam->renderFrame != frame)) continue;
        any = true;
        auto& target = namedTargets_[cam->targetTexture];
        // The clamped size is the one compared below, so a request for 5000 settles at 2048
        // instead of remaking the target each frame.
        const int size = std::clamp(cam->targetSize, 16, 2048);
        const auto kind = cam->targetCube ? RenderTarget::Kind::Cube : RenderTarget::Kind::Texture2D;
        if (!target || target->kind() != kind || target->width() != size) {
            target = std::make_unique<RenderTarget>();
            const bool made =
                cam->targetCube ? target->CreateCube(size) : target->CreateTexture2D(size, size);
            if (!made) Log::Warn("Renderer: cannot make render target '{}'", cam->targetTexture);
        }
        if (!target->valid()) continue;
        // Set only around the draw: SampledTarget then refuses this texture to whatever is drawn
        // into it, and allows it again for later views.
        drawingTarget_ = cam->targetTexture;
        if (cam->targetCube) {
            RenderCube(world, cam->transform().position(), *target, cam->nearClip, cam->farClip,
                       cam->faceMask, cam->cullingMask, cam->backgroundColor);
        } else {
            RenderView(world, CameraView(*cam, 1.f), *target);
        }
        drawingTarget_.clear();
        target->Resolve();
    }
    return any;
}

// Bit f of faceMask selects face f, so 5 draws +X and +Y. The other faces are not touched, which
// lets a caller spread a cube over several frames.
void Renderer::RenderCube(World& world, Vec3 position, RenderTarget& cube, float nearClip, float farClip,
                          int faceMask, int cullingMask, Color background) {
    // GL's cube map faces: +X -X +Y -Y +Z -Z with their conventional up vectors.
    static const Vec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    static const Vec3 ups[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
    for (int f = 0; f < 6; ++f) {
        if (!(faceMask & (1 << f))) continue;
        ViewDesc v;
        v.position = position;
        v.forward = dirs[f];
        v.up = -ups[f];
        v.right = glm::cross(v.forward, v.up);
        v.view = glm::lookAt(position, position + dirs[f], ups[f]);
        // At 90 degrees and aspect 1 the six views meet edge to edge without overlap.
        v.fovY = 90;
        v.aspect = 1;
        v.nearClip = nearClip;
        v.farClip = farClip;
        v.projection = glm::perspective(glm::radians(90.f), 1.f, nearClip, farClip);
        // Blurred into paint, the surroundings need no shadows: a shadow pass per face would cost more than
        // the face.
        v.shadows = false;
        v.cullingMask = cullingMask;
        v.background = background;
        RenderView(world, v, cube, f);
    }
}

}  // namespace ht::frontend
