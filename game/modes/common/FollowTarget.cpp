#include "game/modes/common/FollowTarget.h"

#include "engine/core/World.h"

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
    transform().SetPosition(target->position() - distance);
    if (lookat) {
        ht::Vec3 to = lookat->position() - transform().position();
        if (glm::dot(to, to) > 1e-6f)
            transform().SetRotation(glm::quatLookAtLH(glm::normalize(to), ht::Vec3(0, 1, 0)));
    }
}

}  // namespace game
