#include "game/menu/OrbitCamera.h"

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/effects/Roate3D.h"

#include <cmath>

namespace game {

void OrbitCamera::Describe(ht::TypeBuilder<OrbitCamera>& t) {
    t.Field("EnableTouch", &OrbitCamera::EnableTouch)
        .Field("distance", &OrbitCamera::distance)
        .Field("yaw", &OrbitCamera::yaw)
        .Field("pitch", &OrbitCamera::pitch)
        .Field("dragSpeed", &OrbitCamera::dragSpeed)
        .Field("idleSpeed", &OrbitCamera::idleSpeed)
        .Field("idleDrift", &OrbitCamera::idleDrift);
}

void OrbitCamera::LateUpdate() {
    auto& in = world().input();
    float dt = world().time().unscaledDeltaTime;
    // A drag starts on the 3D view, not on a button.
    if (in.pointerDown && !dragging_ && EnableTouch) {
        ht::Vec2 canvas = in.PointerOnCanvas();
        // A press on the car turns the car itself (Roate3D); elsewhere on the view, the camera.
        auto* model = world().FindObjectOfType<Roate3D>();
        if (!ht::ui::ButtonAt(world(), canvas) && !(model && model->dragging)) {
            dragging_ = true;
            last_ = in.pointer;
        }
    }
    if (!in.pointerDown || !EnableTouch) dragging_ = false;
    // Any other input wakes the drift after its delay, as a drag does.
    if ((in.pointerDown || !in.pressed.empty()) && !dragging_ && sinceDrag_ > idleDelay) sinceDrag_ = 0;
    if (dragging_) {
        yaw += (in.pointer.x - last_.x) * dragSpeed;
        pitch = std::clamp(pitch + (in.pointer.y - last_.y) * dragSpeed * 0.5f, 2.f, 40.f);
        last_ = in.pointer;
        sinceDrag_ = 0;
    } else {
        sinceDrag_ += dt;
        if (sinceDrag_ > idleDelay && sinceDrag_ < idleDelay + idleDrift) yaw += idleSpeed * dt;
    }
    ht::Vec3 center = (target ? target->position() : ht::Vec3(0.f)) + lookOffset;
    float y = glm::radians(yaw), p = glm::radians(pitch);
    ht::Vec3 offset(std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p));
    ht::Vec3 side = glm::normalize(glm::cross(ht::Vec3(0, 1, 0), offset));
    ht::Vec3 shift = side * screenShift;
    transform().SetPosition(center + offset * distance + shift);
    transform().LookAt(center + shift);
}

}  // namespace game
