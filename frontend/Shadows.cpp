#include "frontend/Shadows.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace ht::frontend {

bool ShadowMap::Init(int size) {
    return target_.CreateDepth(size);
}

namespace {

// The light's view: looking along the light from the origin.
Mat4 LightView(const Vec3& toLight) {
    const Vec3 up = std::abs(toLight.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    return glm::lookAt(Vec3(0.f), -toLight, up);
}

}  // namespace

bool ShadowFit::Covers(const ShadowFit& wanted) const {
    if (radius <= 0 || glm::dot(toLight, wanted.toLight) < 0.99999f) return false;
    // Along the map's sides and its depth (in the light's view) rather than as a sphere: a view that moved
    // along two sides at once is still inside the map's square.
    const Vec3 d = glm::mat3(LightView(toLight)) * (wanted.center - center);
    const float most = radius - wanted.radius;
    return std::abs(d.x) <= most && std::abs(d.y) <= most && std::abs(d.z) <= most;
}

ShadowFit ShadowMap::Fit(const CameraSlice& cam, Vec3 toLight, float distance, float casterReach,
                         float margin) const {
    ShadowFit fit;
    // The bounding sphere of the view slice [near, distance]: its size does not change as the camera turns.
    float tanY = std::tan(glm::radians(cam.fovYDegrees) * 0.5f);
    float tanX = tanY * cam.aspect;
    float n = cam.nearClip, f = std::max(distance, cam.nearClip + 1.f);
    // The centre along the view axis that minimises the radius for a symmetric frustum slice.
    float k = tanX * tanX + tanY * tanY;
    float centerDist = std::min(f, 0.5f * (n + f) * (1 + k));
    Vec3 center = cam.position + cam.forward * centerDist;
    Vec3 farCorner = cam.position + cam.forward * f + cam.right * (tanX * f) + cam.up * (tanY * f);
    Vec3 nearCorner = cam.position + cam.forward * n + cam.right * (tanX * n) + cam.up * (tanY * n);
    float radius = std::max(glm::length(farCorner - center), glm::length(nearCorner - center));
    radius = std::ceil(radius + std::max(margin, 0.f));

    Vec3 l = glm::normalize(toLight);
    Mat4 lightView = LightView(l);
    Vec4 c = lightView * Vec4(center, 1.f);
    const int size = std::max(1, target_.width());
    float texel = 2 * radius / static_cast<float>(size);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // View space looks down -z: the light is at larger z.
    Mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                           -c.z - radius - casterReach, -c.z + radius);
    fit.viewProj = proj * lightView;
    Mat4 bias = glm::translate(Mat4(1.f), Vec3(0.5f)) * glm::scale(Mat4(1.f), Vec3(0.5f));
    fit.lookup = bias * fit.viewProj;
    fit.texelWorld = texel;
    // Snapping moved the map's centre by up to a texel, so it holds a little less than its radius.
    fit.center = center;
    fit.radius = radius - 1.5f * texel;
    fit.toLight = l;
    return fit;
}

}  // namespace ht::frontend
