/*
 * Keeps a camera behind and above its target, looking at it. LateUpdate decides each frame whether
 * to ease or jump, and Place does the move, carrying the smoothed heading and height between
 * frames in yaw_ and currentHeight_. The horizontal distance is not smoothed. RestingPose computes
 * the settled pose without moving anything.
 */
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

Quat LookRotation(Vec3 from, Vec3 to, Vec3 worldUp) {
    Vec3 dir = to - from;
    if (glm::dot(dir, dir) < 1e-12f) return Quat(1, 0, 0, 0);
    dir = glm::normalize(dir);
    Vec3 up = worldUp;
    // Looking almost straight up or down would make the cross product with up vanish, so z takes
    // over as the up direction.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
    Vec3 right = glm::normalize(glm::cross(up, dir));
    Vec3 realUp = glm::cross(dir, right);
    return glm::quat_cast(glm::mat3(right, realUp, dir));
}

CameraPose FollowCamera::RestingPose() const {
    const Transform& cam = transform();
    if (!target || target->destroyed()) return {cam.position(), cam.rotation()};
    const Transform& t = target->transform();
    Vec3 p = t.position();
    Vec3 f = t.forward();
    // A target pointing straight up or down has no heading, so the last one is kept.
    float yaw = std::fabs(f.x) + std::fabs(f.z) >= 1e-4f ? std::atan2(f.x, f.z) : yaw_;
    Vec3 at(p.x - std::sin(yaw) * distance, p.y + height, p.z - std::cos(yaw) * distance);
    return {at, LookRotation(at, p + Vec3(0, lookAtHeight, 0))};
}

void FollowCamera::Snap() {
    if (target) Place(0, true);
}

void FollowCamera::LateUpdate() {
    if (!following || !target || target->destroyed()) {
        // Forgetting the placement makes the next followed frame jump into position instead of
        // gliding from a stale one.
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
        // Takes the shorter way round: from 3.0 to -3.0 rad the difference is about 0.283, not -6.
        // yaw_ may drift past a full turn, which sin and cos do not mind.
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
