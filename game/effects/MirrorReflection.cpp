/*
 * Sets up a planar reflection of the main camera each frame: LateUpdate hands that camera to
 * RenderFor, which keeps one disabled reflection camera per viewing camera, fills in its matrices
 * and target, and passes the texture and a lookup matrix to the mirror's materials. The static
 * helpers supply the plane and matrix arithmetic. OnDisable drops the cameras and the texture
 * name, and the next RenderFor makes them again.
 */
#include "game/effects/MirrorReflection.h"

#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <string>

namespace game {

// Shared by every mirror, so while one is inside RenderFor a nested call on any of them returns at
// once.
bool MirrorReflection::s_InsideRendering = false;

void MirrorReflection::Describe(ht::TypeBuilder<MirrorReflection>& t) {
    t.Field("m_DisablePixelLights", &MirrorReflection::m_DisablePixelLights)
        .Field("m_TextureSize", &MirrorReflection::m_TextureSize)
        .Field("m_ClipPlaneOffset", &MirrorReflection::m_ClipPlaneOffset)
        .Field("m_ReflectLayers", &MirrorReflection::m_ReflectLayers)
        .Field("m_ReflectionTexture", &MirrorReflection::m_ReflectionTexture)
        .Field("m_OldReflectionTextureSize", &MirrorReflection::m_OldReflectionTextureSize)
        .Property("reflectionCameras", [](const MirrorReflection& m) {
            return ht::Value(static_cast<int>(m.m_ReflectionCameras.size()));
        });
}

// The normal must have unit length, or the result scales as well as mirrors. For the plane y = 2,
// given as (0, 1, 0, -2), the y row becomes -y + 4, so a point at y = 5 lands at -1, as far below
// the plane as it was above.
ht::Mat4 MirrorReflection::CalculateReflectionMatrix(const ht::Vec4& p) {
    // Column-major: m[column][row].
    ht::Mat4 m(1.f);
    m[0][0] = 1 - 2 * p.x * p.x;
    m[1][0] = -2 * p.x * p.y;
    m[2][0] = -2 * p.x * p.z;
    m[3][0] = -2 * p.w * p.x;
    m[0][1] = -2 * p.y * p.x;
    m[1][1] = 1 - 2 * p.y * p.y;
    m[2][1] = -2 * p.y * p.z;
    m[3][1] = -2 * p.w * p.y;
    m[0][2] = -2 * p.z * p.x;
    m[1][2] = -2 * p.z * p.y;
    m[2][2] = 1 - 2 * p.z * p.z;
    m[3][2] = -2 * p.w * p.z;
    return m;
}

ht::Vec4 MirrorReflection::CameraSpacePlane(const ht::Mat4& worldToCamera, const ht::Vec3& pos,
                                            const ht::Vec3& normal, float sideSign, float clipOffset) {
    ht::Vec3 offsetPos = pos + normal * clipOffset;
    ht::Vec3 cpos(worldToCamera * ht::Vec4(offsetPos, 1));
    // The w of 0 keeps the camera's translation out of the direction; only positions take it.
    ht::Vec3 cnormal = glm::normalize(ht::Vec3(worldToCamera * ht::Vec4(normal, 0))) * sideSign;
    // This w makes the plane equation zero at cpos, and positive on the side the normal points to.
    return {cnormal, -glm::dot(cpos, cnormal)};
}

// Replaces only the depth row, so points keep their place in the picture and just the near and far
// limits change. It relies on clip depth running from -1 to 1, where the near plane is the sum of
// the third and fourth rows.
ht::Mat4 MirrorReflection::CalculateObliqueMatrix(const ht::Mat4& projection, const ht::Vec4& clipPlane) {
    auto sgn = [](float a) { return a > 0 ? 1.f : (a < 0 ? -1.f : 0.f); };
    // The far corner of the view volume on the clip plane's positive side, taken back to camera
    // space.
    ht::Vec4 q = glm::inverse(projection) * ht::Vec4(sgn(clipPlane.x), sgn(clipPlane.y), 1, 1);
    // Scaling so that c dotted with q is 2 puts the new far plane through that corner, which keeps
    // the depth range tight.
    ht::Vec4 c = clipPlane * (2.f / glm::dot(clipPlane, q));
    ht::Mat4 m = projection;
    // The third row becomes c minus the fourth row (elements 2, 6, 10, 14 of the column-major array).
    for (int col = 0; col < 4; ++col)
        m[col][2] = c[col] - m[col][3];
    return m;
}

ht::Mat4 MirrorReflection::WorldToCamera(const ht::Transform& camera) {
    // Built from position and rotation alone, so a scaled camera object doesn't stretch the view.
    const ht::Mat4 world =
        glm::translate(ht::Mat4(1.f), camera.position()) * glm::mat4_cast(camera.rotation());
    // The engine's cameras look down +z; the matrix looks down -z.
    return glm::scale(ht::Mat4(1.f), ht::Vec3(1, 1, -1)) * glm::inverse(world);
}

ht::Mat4 MirrorReflection::Projection(const ht::Camera& camera, float aspect) {
    // The limits keep the near distance above zero and the far one beyond it, since the
    // perspective matrix divides by their difference.
    const float nearClip = std::max(camera.nearClip, 0.01f);
    const float farClip = std::max(camera.farClip, nearClip + 0.1f);
    return glm::perspective(glm::radians(camera.fieldOfView), aspect > 0 ? aspect : 1.f, nearClip, farClip);
}

ht::Vec4 MirrorReflection::Plane() const {
    ht::Vec3 n = glm::normalize(transform().up());
    ht::Vec3 p = transform().position();
    // For a level mirror at y = 1 with the default offset, w is -1.07: the plane lies at y = 1.07.
    return {n, -glm::dot(n, p) - m_ClipPlaneOffset};
}

void MirrorReflection::LateUpdate() {
    if (ht::Camera* viewing = ht::Camera::Main(world())) RenderFor(*viewing);
}

void MirrorReflection::RenderFor(ht::Camera& viewing) {
    // 1.
    auto* renderer = gameObject().GetComponent<ht::MeshRenderer>();
    if (!enabled() || !renderer || !renderer->material() || !renderer->enabled() || s_InsideRendering) return;
    s_InsideRendering = true;
    auto& w = world();
    // 2. The texture: a name the front end makes a square target of m_TextureSize for.
    if (m_ReflectionTexture.empty() || m_OldReflectionTextureSize != m_TextureSize) {
        // The instance id gives each mirror its own target. A changed size keeps the same name;
        // the new size travels in targetSize below.
        m_ReflectionTexture = "__MirrorReflection" + std::to_string(gameObject().instanceId());
        m_OldReflectionTextureSize = m_TextureSize;
    }
    // 3.
    ht::GameObject*& reflectionObject = m_ReflectionCameras[viewing.gameObject().instanceId()];
    if (!reflectionObject || reflectionObject->destroyed()) {
        // reflectionObject refers to the map's slot, so this assignment also stores the camera for
        // later frames. The slot is null on first use.
        reflectionObject =
            &w.CreateObject("Mirror Refl Camera id" + std::to_string(gameObject().instanceId()) + " for " +
                            std::to_string(viewing.gameObject().instanceId()));
        auto& c = reflectionObject->AddComponent<ht::Camera>();
        c.SetEnabled(false);  // draws only when asked
        reflectionObject->transform().SetPosition(transform().position());
        reflectionObject->transform().SetRotation(transform().rotation());
    }
    ht::Camera& reflection = *reflectionObject->GetComponent<ht::Camera>();
    // 4.
    reflection.backgroundColor = viewing.backgroundColor;
    reflection.farClip = viewing.farClip;
    reflection.nearClip = viewing.nearClip;
    reflection.fieldOfView = viewing.fieldOfView;
    const ht::Vec2 screen = w.input().screenSize;
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.f / 9.f;
    // 5.
    reflection.pixelLights = !m_DisablePixelLights;
    // 6.
    const ht::Vec3 pos = transform().position();
    const ht::Vec3 normal = glm::normalize(transform().up());
    // Mirroring uses the pushed-out plane, the same one CameraSpacePlane arrives at below from pos
    // and the offset, so the reflection and its clipping edge coincide.
    const float d = -glm::dot(normal, pos) - m_ClipPlaneOffset;
    const ht::Mat4 R = CalculateReflectionMatrix({normal, d});
    // 7.
    const ht::Mat4 viewingView = WorldToCamera(viewing.transform());
    const ht::Mat4 viewingProjection = Projection(viewing, aspect);
    reflection.customMatrices = true;
    // R applies first: the world is mirrored, then seen through the viewing camera.
    reflection.worldToCameraMatrix = viewingView * R;
    const ht::Vec4 clipPlane =
        CameraSpacePlane(reflection.worldToCameraMatrix, pos, normal, 1, m_ClipPlaneOffset);
    // The clip plane was computed with the reflected matrix because this projection receives
    // points in that space.
    reflection.projectionMatrix = CalculateObliqueMatrix(viewingProjection, clipPlane);
    // 8. Layer 4 (the mirrors themselves, water) never shows in a reflection. The reflected view is mirrored:
    // the front end turns its face culling round by itself.
    reflection.cullingMask = m_ReflectLayers & ~(1 << 4);
    reflection.targetTexture = m_ReflectionTexture;
    reflection.targetSize = m_TextureSize;
    const ht::Vec3 viewingEuler = viewing.transform().eulerAngles();
    // The eye mirrored through the plane: from y = 3 over a plane at 1.07 it goes to -0.86.
    reflectionObject->transform().SetPosition(ht::Vec3(R * ht::Vec4(viewing.transform().position(), 1)));
    reflectionObject->transform().SetEulerAngles({0, viewingEuler.y, viewingEuler.z});
    reflection.renderFrame = w.time().frameCount;
    // 9. and 10.
    const ht::Mat4 S =
        glm::translate(ht::Mat4(1.f), ht::Vec3(0.5f)) * glm::scale(ht::Mat4(1.f), ht::Vec3(0.5f));
    const ht::Vec3 lossy = transform().lossyScale();
    // Dividing out the scale leaves rotation and translation, so M expects positions that already
    // carry the mirror's scale. No scale axis may be zero.
    const ht::Mat4 M = transform().localToWorld() *
                       glm::scale(ht::Mat4(1.f), ht::Vec3(1 / lossy.x, 1 / lossy.y, 1 / lossy.z));
    for (const auto& material : renderer->materials) {
        if (!material || !material->HasProperty("_ReflectionTex")) continue;
        material->SetTarget("_ReflectionTex", m_ReflectionTexture);
        // Takes a vertex to the world, then to the viewing camera's clip space, and S maps -1..1
        // to 0..1 for the texture lookup after the divide by w. The viewing camera's matrices are
        // used, not the reflected ones, because the lookup follows where the mirror appears on
        // screen.
        material->SetMatrix("_ProjMatrix", S * viewingProjection * viewingView * M);
    }
    // 11.
    s_InsideRendering = false;
}

void MirrorReflection::OnDisable() {
    for (auto& [id, object] : m_ReflectionCameras)
        if (object && !object->destroyed()) world().Destroy(*object);
    m_ReflectionCameras.clear();
    // The texture goes: nothing samples it any more.
    if (auto* renderer = gameObject().GetComponent<ht::MeshRenderer>())
        for (const auto& material : renderer->materials)
            if (material && material->HasProperty("_ReflectionTex"))
                material->SetTarget("_ReflectionTex", "");
    // An empty name makes RenderFor set up the texture again after re-enabling.
    m_ReflectionTexture.clear();
    m_OldReflectionTextureSize = 0;
}

}  // namespace game
