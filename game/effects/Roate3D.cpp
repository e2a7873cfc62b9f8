/*
 * Turns a model by dragging the pointer across it. Update projects the model's centre with
 * CanvasPointOf to decide whether a new press takes hold, then turns each pointer move into a
 * rotation until the release. The press edge comes from wasDown_, so a pointer already held when
 * it slides onto the model starts nothing.
 */
#include "game/effects/Roate3D.h"

#include "engine/core/World.h"
#include "engine/render/Render.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace game {

void Roate3D::Describe(ht::TypeBuilder<Roate3D>& t) {
    t.Field("speedRotate", &Roate3D::speedRotate)
        .Field("pickRadius", &Roate3D::pickRadius)
        .Field("dragging", &Roate3D::dragging);
}

void Roate3D::Awake() {
    startPosition_ = transform().position();
    startRotation_ = transform().rotation();
}

void Roate3D::OnEnable() {
    if (auto* cam = ht::Camera::Main(world())) camera_ = &cam->transform();
}

bool Roate3D::CanvasPointOf(const ht::Vec3& p, ht::Vec2& out) const {
    auto* cam = ht::Camera::Main(world());
    if (!cam) return false;
    const ht::Transform& c = cam->transform();
    ht::Vec3 d = p - c.position();
    float z = glm::dot(d, c.forward());
    // At or behind the camera the division by z would blow up or mirror the point.
    if (z <= 0.01f) return false;
    float f = 1 / std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    // The canvas has the window's shape, as the camera's picture does.
    const ht::Vec2 canvas = world().input().pointerCanvas;
    const float aspect = canvas.x / std::max(canvas.y, 1.f);
    // With a 90 degree field of view f is 1; on a square canvas 1000 wide, a point 1 to the right
    // at depth 2 gives x = 0.5 and lands at 750.
    float x = glm::dot(d, c.right()) / z * f / aspect, y = glm::dot(d, c.up()) / z * f;
    out = {(x * 0.5f + 0.5f) * canvas.x, (0.5f - y * 0.5f) * canvas.y};
    return true;
}

void Roate3D::Update() {
    auto& in = world().input();
    if (in.pointerDown && !wasDown_) {
        ht::Vec2 at;
        ht::Vec2 canvas = in.PointerOnCanvas();
        // Only a press on the model itself, not on a button drawn over it.
        if (CanvasPointOf(transform().position(), at) && glm::length(at - in.pointer) < pickRadius &&
            !ht::ui::ButtonAt(world(), canvas)) {
            dragging = true;
            last_ = in.pointer;
        }
    }
    if (!in.pointerDown) dragging = false;
    wasDown_ = in.pointerDown;
    if (!dragging) return;
    ht::Vec2 delta = (in.pointer - last_) * speedRotate;
    // Stored before the upside-down test below, so movement ignored there is not applied in one
    // jump later.
    last_ = in.pointer;
    if (glm::dot(transform().up(), ht::Vec3(0, 1, 0)) < 0) return;
    // The pointer's move (screen y up) against the camera's right.
    ht::Vec3 move(delta.x, -delta.y, 0);
    float along = camera_ ? glm::dot(move, camera_->right()) : delta.x;
    transform().SetRotation(glm::angleAxis(glm::radians(-along), transform().up()) * transform().rotation());
}

}  // namespace game
