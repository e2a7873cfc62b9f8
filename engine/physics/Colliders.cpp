/*
 * Connects colliders to the physics world. Enabling registers a collider with the world's
 * implementation; from then on the record it holds is the way back, used to unregister, report
 * shape edits and look up the body. Code that runs without a record does nothing or returns null.
 * The Describe functions list the fields given to the TypeBuilder.
 */
#include "engine/physics/Colliders.h"

#include "engine/physics/internal/PhysicsImpl.h"

namespace ht {

using namespace detail;

Collider::~Collider() {
    if (record_ && record_->impl) record_->impl->UnregisterCollider(*this);
}

void Collider::OnEnable() {
    if (auto* pw = physics::Get(world())) pw->impl().RegisterCollider(*this);
}

void Collider::OnDisable() {
    if (record_) record_->impl->UnregisterCollider(*this);
}

void Collider::ShapeEdited() {
    // Without a record an assignment just stores its value in the field.
    if (record_ && record_->impl) record_->impl->NoteShapeEdit(*record_);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (record_ && record_->body && record_->body->alive()) return record_->body->rb;
    return nullptr;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    // The field is inherited, so its member pointer names Collider; the cast makes it a pointer to
    // a BoxCollider member, matching the builder's type.
    t.Field("isTrigger", static_cast<ShapeValue<bool> BoxCollider::*>(&Collider::isTrigger))
        .Field("center", static_cast<ShapeVec3 BoxCollider::*>(&Collider::center))
        .Field("size", &BoxCollider::size);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Field("isTrigger", static_cast<ShapeValue<bool> SphereCollider::*>(&Collider::isTrigger))
        .Field("center", static_cast<ShapeVec3 SphereCollider::*>(&Collider::center))
        .Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Field("isTrigger", static_cast<ShapeValue<bool> CapsuleCollider::*>(&Collider::isTrigger))
        .Field("center", static_cast<ShapeVec3 CapsuleCollider::*>(&Collider::center))
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Field("isTrigger", static_cast<ShapeValue<bool> MeshCollider::*>(&Collider::isTrigger))
        .Field("convex", &MeshCollider::convex);
}

}  // namespace ht
