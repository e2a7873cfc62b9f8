#include "game/effects/MirrorReflection.h"

#include "engine/core/World.h"

#include <cmath>
#include <set>

namespace game {

bool MirrorReflection::s_InsideRendering = false;

void MirrorReflection::Describe(ht::TypeBuilder<MirrorReflection>& t) {
    t.Field("m_DisablePixelLights", &MirrorReflection::m_DisablePixelLights)
        .Field("m_TextureSize", &MirrorReflection::m_TextureSize)
        .Field("m_ClipPlaneOffset", &MirrorReflection::m_ClipPlaneOffset)
        .Field("m_ReflectLayers", &MirrorReflection::m_ReflectLayers)
        .Field("reflectRadius", &MirrorReflection::reflectRadius)
        .Field("reflectivity", &MirrorReflection::reflectivity)
        .Property("reflectedCount", [](const MirrorReflection& m) { return ht::Value(m.reflectedCount()); });
}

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
    ht::Vec3 cnormal = glm::normalize(ht::Vec3(worldToCamera * ht::Vec4(normal, 0))) * sideSign;
    return {cnormal, -glm::dot(cpos, cnormal)};
}

ht::Mat4 MirrorReflection::CalculateObliqueMatrix(const ht::Mat4& projection, const ht::Vec4& clipPlane) {
    auto sgn = [](float a) { return a > 0 ? 1.f : (a < 0 ? -1.f : 0.f); };
    ht::Vec4 q = glm::inverse(projection) * ht::Vec4(sgn(clipPlane.x), sgn(clipPlane.y), 1, 1);
    ht::Vec4 c = clipPlane * (2.f / glm::dot(clipPlane, q));
    ht::Mat4 m = projection;
    // The third row becomes c minus the fourth row (elements 2, 6, 10, 14 of the column-major array).
    for (int col = 0; col < 4; ++col)
        m[col][2] = c[col] - m[col][3];
    return m;
}

ht::Vec4 MirrorReflection::Plane() const {
    ht::Vec3 n = glm::normalize(transform().up());
    ht::Vec3 p = transform().position();
    return {n, -glm::dot(n, p) - m_ClipPlaneOffset};
}

void MirrorReflection::LateUpdate() {
    if (s_InsideRendering) return;
    s_InsideRendering = true;
    // The stand-ins are mirrored through the surface itself; the offset plane is the reflected view's clip.
    const ht::Vec3 n = glm::normalize(transform().up());
    const ht::Vec4 plane(n, -glm::dot(n, transform().position()));
    const ht::Mat4 R = CalculateReflectionMatrix(plane);
    const ht::Vec3 center = transform().position();
    std::set<std::uint64_t> seen;
    auto& w = world();
    w.ForEachObject([&](ht::GameObject& o) {
        if (&o == &gameObject() || !o.activeInHierarchy() || o.name.rfind("Mirror Refl", 0) == 0) return;
        // Layer 4 (water, the mirrors themselves) is never reflected.
        if (o.layer == 4 || !(m_ReflectLayers & (1 << o.layer))) return;
        auto* r = o.GetComponent<ht::MeshRenderer>();
        if (!r || !r->enabled() || !r->visible || !r->mesh) return;
        ht::Vec3 pos = o.transform().position();
        if (glm::dot(n, pos) + plane.w < 0 || glm::length(pos - center) > reflectRadius) return;
        seen.insert(o.instanceId());
        Proxy& px = proxies_[o.instanceId()];
        if (!px.object) {
            px.object = &w.CreateObject("Mirror Refl " + o.name);
            auto& pr = px.object->AddComponent<ht::MeshRenderer>();
            pr.castShadows = false;
            pr.receiveShadows = false;
        }
        auto& pr = *px.object->GetComponent<ht::MeshRenderer>();
        pr.mesh = r->mesh;
        if (px.source != r->material() || !px.material) {
            px.source = r->material();
            px.material = std::make_shared<ht::Material>(px.source ? *px.source : ht::Material());
        }
        ht::Color c = px.source ? px.source->color() : ht::Color::White();
        px.material->SetColor({c.r * reflectivity, c.g * reflectivity, c.b * reflectivity, 1});
        // Mirrored geometry turns its faces inside out: draw the other side.
        px.material->SetFloat("_Cull", 1);
        pr.materials = {px.material};
        // The reflected pose: R x the object's world matrix, split into position, rotation and a scale whose
        // y is negative (the mirror's flip).
        ht::Mat4 m = R * o.transform().localToWorld();
        ht::Vec3 c0(m[0]), c1(m[1]), c2(m[2]);
        float sx = glm::length(c0), sy = glm::length(c1), sz = glm::length(c2);
        if (sx < 1e-6f || sy < 1e-6f || sz < 1e-6f) return;
        glm::mat3 rot(c0 / sx, -c1 / sy, c2 / sz);
        auto& t = px.object->transform();
        t.localPosition = ht::Vec3(m[3]);
        t.localRotation = glm::normalize(glm::quat_cast(rot));
        t.localScale = {sx, -sy, sz};
    });
    for (auto it = proxies_.begin(); it != proxies_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second.object) w.Destroy(*it->second.object);
        it = proxies_.erase(it);
    }
    s_InsideRendering = false;
}

void MirrorReflection::OnDisable() {
    for (auto& [id, px] : proxies_)
        if (px.object && !px.object->destroyed()) world().Destroy(*px.object);
    proxies_.clear();
}

}  // namespace game
