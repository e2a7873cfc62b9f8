#pragma once
// Collision shapes. A collider joins the compound of the nearest Rigidbody on its object or above it; with
// none it is static and follows its object's transform when game code moves it. A trigger (isTrigger) never
// pushes: it reports OnTriggerEnter/Stay/Exit when another collider overlaps it.
//
// Shapes are in the object's local frame and scaled by its world scale. Shape fields may change at run time
// (the change is picked up at the next step).

#include "engine/core/Component.h"
#include "engine/render/Render.h"

#include <memory>

namespace ht {

class Rigidbody;

namespace detail {
struct ColliderRecord;
struct PhysicsImpl;
}  // namespace detail

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0.f};
    float friction = 0.6f;
    float bounciness = 0;

    // The body this collider belongs to (null when static or not yet simulated).
    Rigidbody* attachedRigidbody() const;
    detail::ColliderRecord* record() const { return record_; }

    enum class Kind { Box, Sphere, Capsule, Mesh };
    virtual Kind kind() const = 0;
    // The shape parameters folded into one number, to notice edits.
    virtual float ShapeSignature() const = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct detail::PhysicsImpl;
    detail::ColliderRecord* record_ = nullptr;
};

class BoxCollider : public Collider {
    HT_COMPONENT(BoxCollider)
  public:
    Vec3 size{1.f};
    static void Describe(TypeBuilder<BoxCollider>& t);
    Kind kind() const override { return Kind::Box; }
    float ShapeSignature() const override { return size.x * 1.31f + size.y * 1.73f + size.z * 2.17f; }
};

class SphereCollider : public Collider {
    HT_COMPONENT(SphereCollider)
  public:
    float radius = 0.5f;
    static void Describe(TypeBuilder<SphereCollider>& t);
    Kind kind() const override { return Kind::Sphere; }
    float ShapeSignature() const override { return radius; }
};

class CapsuleCollider : public Collider {
    HT_COMPONENT(CapsuleCollider)
  public:
    float radius = 0.5f;
    float height = 2;   // end to end, including the caps
    int direction = 1;  // axis: 0 x, 1 y, 2 z
    static void Describe(TypeBuilder<CapsuleCollider>& t);
    Kind kind() const override { return Kind::Capsule; }
    float ShapeSignature() const override { return radius * 1.31f + height * 1.73f + direction * 2.17f; }
};

// A triangle mesh (tracks, arenas). Static or kinematic only; on a dynamic body the convex hull of its
// vertices is used instead.
class MeshCollider : public Collider {
    HT_COMPONENT(MeshCollider)
  public:
    std::shared_ptr<Mesh> mesh;
    bool convex = false;
    static void Describe(TypeBuilder<MeshCollider>& t);
    Kind kind() const override { return Kind::Mesh; }
    float ShapeSignature() const override {
        return mesh ? static_cast<float>(mesh->version) + static_cast<float>(mesh->indices.size()) * 0.5f +
                          (convex ? 0.25f : 0.f)
                    : -1.f;
    }
};

}  // namespace ht
