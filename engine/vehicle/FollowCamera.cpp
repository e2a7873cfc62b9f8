#include "engine/vehicle/FollowCamera.h"

#include "engine/core/World.h"

#include <cmath>

namespace ht {

void FollowCamera::Describe(TypeBuilder<FollowCamera>& t) {
    t.Field("target", &FollowCamera::target)
        .Field("following", &FollowCamera::following)
        .Field("distance", &FollowCamera::distance)
        .Field("height", &FollowCamera::height)
        .Field("heightDamping", &FollowCamera::heightDamping)
        .Field("rotationDamping", &FollowCamera::rotationDamping)
        .Op("Snap", &FollowCamera::Snap);
}

void FollowCamera::Snap() {
    if (target) Place(0, true);
}

void FollowCamera::LateUpdate() {
    if (!following || !target || target->destroyed()) {
        placed_ = false;
        return;
    }
    Vec3 p = target->transform().position();
    bool snap = !placed_ || glm::length(p - lastTarget_) > snapDistance;
    Place(world().time().deltaTime, snap);
}

void FollowCamera::Place(float dt, bool snap) {
    Transform& t = target->transform();
    Vec3 p = t.position();
    Vec3 f = t.forward();
    float wantedYaw = std::atan2(f.x, f.z);
    float wantedHeight = p.y + height;
    if (snap || std::fabs(f.x) + std::fabs(f.z) < 1e-4f) {
        if (std::fabs(f.x) + std::fabs(f.z) >= 1e-4f) yaw_ = wantedYaw;
        currentHeight_ = wantedHeight;
    } else {
        // Frame-rate independent easing towards the wanted heading and height.
        float kr = 1 - std::exp(-rotationDamping * dt);
        float kh = 1 - std::exp(-heightDamping * dt);
        float diff = std::remainder(wantedYaw - yaw_, 6.2831853f);
        yaw_ += diff * kr;
        currentHeight_ += (wantedHeight - currentHeight_) * kh;
    }
    placed_ = true;
    lastTarget_ = p;
    Vec3 back(-std::sin(yaw_) * distance, 0, -std::cos(yaw_) * distance);
    Transform& cam = transform();
    cam.SetPosition(Vec3(p.x + back.x, currentHeight_, p.z + back.z));
    cam.LookAt(p + Vec3(0, lookAtHeight, 0));
}

}  // namespace ht
