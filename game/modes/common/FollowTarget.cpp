#include "game/modes/common/FollowTarget.h"

#include "engine/core/World.h"
#include "engine/render/Render.h"

#include <algorithm>
#include <cmath>

namespace game {

void FollowTarget::Describe(ht::TypeBuilder<FollowTarget>& t) {
    auto object = [](const ht::Transform* tr) {
        return ht::Value(tr ? &tr->gameObject() : static_cast<ht::GameObject*>(nullptr));
    };
    t.Property("target", [object](const FollowTarget& f) { return object(f.target); })
        .Property("lookat", [object](const FollowTarget& f) { return object(f.lookat); })
        .Field("distance", &FollowTarget::distance)
        .Op("DestroyTarget", &FollowTarget::DestroyTarget);
}

void FollowTarget::DestroyTarget() {
    world().Destroy(gameObject());
}

void FollowTarget::Anchor() {
    if (anchor_ && &anchor_->transform() == target) return;
    if (anchor_) anchor_->label = nullptr;
    anchor_ = &target->gameObject().AddComponent<FollowTargetAnchor>();
    anchor_->label = this;
}

void FollowTarget::OnDestroy() {
    if (anchor_) anchor_->label = nullptr;
    anchor_ = nullptr;
}

void FollowTargetAnchor::OnDestroy() {
    if (!label) return;
    label->target = nullptr;
    label->anchor_ = nullptr;
}

void FollowTarget::LateUpdate() {
    if (target && target->gameObject().destroyed()) target = nullptr;
    if (target) Anchor();
    if (!target) {
        // Its car was removed: the label goes too (a label never given a car waits for one).
        if (hadTarget_) DestroyTarget();
        return;
    }
    hadTarget_ = true;
    if (auto* rt = gameObject().GetComponent<ht::RectTransform>()) {
        PlaceOnScreen(*rt);
        return;
    }
    transform().SetPosition(target->position() - distance);
    if (lookat) {
        ht::Vec3 to = lookat->position() - transform().position();
        if (glm::dot(to, to) > 1e-6f)
            transform().SetRotation(glm::quatLookAtLH(glm::normalize(to), ht::Vec3(0, 1, 0)));
    }
}

void FollowTarget::PlaceOnScreen(ht::RectTransform& rt) {
    // Where the point over the car falls on the canvas, seen from the camera `lookat`; a car behind the
    // camera puts its label out of sight.
    constexpr ht::Vec2 kCanvas{1280, 720};
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    const ht::Vec2 away{-10 * kCanvas.x, 0};
    if (!lookat) {
        rt.SetAnchoredPosition(away);
        return;
    }
    float fov = 60;
    if (auto* cam = lookat->gameObject().GetComponent<ht::Camera>()) fov = cam->fieldOfView;
    ht::Vec3 local = glm::inverse(lookat->rotation()) * (target->position() - distance - lookat->position());
    if (local.z < 0.3f) {
        rt.SetAnchoredPosition(away);
        return;
    }
    float halfHeight = std::tan(glm::radians(fov) / 2) * local.z;
    float halfWidth = halfHeight * kCanvas.x / kCanvas.y;
    rt.SetAnchoredPosition({local.x / halfWidth * kCanvas.x / 2, local.y / halfHeight * kCanvas.y / 2});
    // Far cars get a smaller name, never below a size that still reads, so a crowd's labels overlap less.
    if (nameCar) {
        if (baseFontSize_ == 0) baseFontSize_ = nameCar->fontSize;
        float shrink = std::clamp(30.f / local.z, 0.7f, 1.f);
        nameCar->fontSize =
            std::max(14, static_cast<int>(std::lround(static_cast<float>(baseFontSize_) * shrink)));
    }
}

}  // namespace game
