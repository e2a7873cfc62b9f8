#pragma once
// Collision shapes. A collider joins the compound of the nearest Rigidbody on its object or above it; with
// none it is static and follows its object's transform when game code moves it. A trigger (isTrigger) never
// pushes: it reports OnTriggerEnter/Stay/Exit when another collider overlaps it.
//
// Shapes are in the object's local frame and scaled by its world scale. Shape fields may change at run time
// (the change is picked up at the next step): they are small wrappers that read as their values and tell
// the physics world when assigned, so that a step looks only at colliders that changed. A mesh collider's
// mesh may also be edited in place (its version changes).

#include "engine/core/Component.h"
#include "engine/render/Render.h"

#include <memory>

namespace ht {

class Rigidbody;

namespace detail {
struct ColliderRecord;
struct PhysicsImpl;
}  // namespace detail

class Collider;

// A shape field (size, radius, isTrigger ...): reads as its value, and assigning it tells the collider.
template <typename T>
class ShapeValue {
  public:
    using reflected_type = T;
    ShapeValue(Collider& owner, T v) : value_(v), owner_(owner) {}
    ShapeValue(const ShapeValue&) = delete;
    ShapeValue& operator=(const ShapeValue& v) { return *this = v.value_; }
    ShapeValue& operator=(const T& v);
    operator const T&() const { return value_; }
    const T& value() const { return value_; }

  private:
    T value_;
    Collider& owner_;
};

// A vector shape field (size, center): reads as a Vec3 whose components cannot be written one by one.
class ShapeVec3 : public Vec3 {
  public:
    using reflected_type = Vec3;
    ShapeVec3(Collider& owner, const Vec3& v) : Vec3(v), x(Vec3::x), y(Vec3::y), z(Vec3::z), owner_(owner) {}
    ShapeVec3(const ShapeVec3&) = delete;
    ShapeVec3& operator=(const ShapeVec3& v) { return *this = v.value(); }
    ShapeVec3& operator=(const Vec3& v);
    const Vec3& value() const { return *this; }
    float operator[](length_type i) const { return Vec3::operator[](i); }

    const float& x;
    const float& y;
    const float& z;

  private:
    Collider& owner_;
};

class Collider : public Component {
  public:
    ~Collider() override;

    ShapeValue<bool> isTrigger{*this, false};
    ShapeVec3 center{*this, Vec3(0.f)};
    float friction = 0.6f;
    float bounciness = 0;

    // The body this collider belongs to (null when static or not yet simulated).
    Rigidbody* attachedRigidbody() const;
    detail::ColliderRecord* record() const { return record_; }

    enum class Kind { Box, Sphere, Capsule, Mesh };
    virtual Kind kind() const = 0;
    // The shape parameters folded into one number, to notice edits.
    virtual float ShapeSignature() const = 0;
    // A shape field was assigned.
    void ShapeEdited();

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
    ShapeVec3 size{*this, Vec3(1.f)};
    static void Describe(TypeBuilder<BoxCollider>& t);
    Kind kind() const override { return Kind::Box; }
    float ShapeSignature() const override { return size.x * 1.31f + size.y * 1.73f + size.z * 2.17f; }
};

class SphereCollider : public Collider {
    HT_COMPONENT(SphereCollider)
  public:
    ShapeValue<float> radius{*this, 0.5f};
    static void Describe(TypeBuilder<SphereCollider>& t);
    Kind kind() const override { return Kind::Sphere; }
    float ShapeSignature() const override { return radius; }
};

class CapsuleCollider : public Collider {
    HT_COMPONENT(CapsuleCollider)
  public:
    ShapeValue<float> radius{*this, 0.5f};
    ShapeValue<float> height{*this, 2.f};  // end to end, including the caps
    ShapeValue<int> direction{*this, 1};   // axis: 0 x, 1 y, 2 z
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

template <typename T>
ShapeValue<T>& ShapeValue<T>::operator=(const T& v) {
    value_ = v;
    owner_.ShapeEdited();
    return *this;
}

inline ShapeVec3& ShapeVec3::operator=(const Vec3& v) {
    static_cast<Vec3&>(*this) = v;
    owner_.ShapeEdited();
    return *this;
}

}  // namespace ht
