/*
 * Adds a small rotation each frame, speed times frame time, so the rate does not hang on the frame
 * rate.
 */
#include "game/effects/Rotators.h"

#include "engine/core/World.h"

namespace game {

void RoateObject::Describe(ht::TypeBuilder<RoateObject>& t) {
    t.Field("RotationSpeed", &RoateObject::RotationSpeed);
}

void RoateObject::Update() {
    float deg = RotationSpeed * world().time().deltaTime;
    // Multiplied on the left, the step turns about the parent's axis; UIrotate multiplies on the
    // right and turns about its own.
    transform().localRotation =
        glm::angleAxis(glm::radians(deg), ht::Vec3(0, 0, -1)) * transform().localRotation;
}

void UIrotate::Describe(ht::TypeBuilder<UIrotate>& t) {
    t.Field("RotationSpeed", &UIrotate::RotationSpeed).Field("rotate", &UIrotate::rotate);
}

void UIrotate::Update() {
    if (!rotate) return;
    float deg = RotationSpeed * world().time().deltaTime;
    transform().localRotation =
        transform().localRotation * glm::angleAxis(glm::radians(deg), ht::Vec3(0, 0, 1));
}

}  // namespace game
