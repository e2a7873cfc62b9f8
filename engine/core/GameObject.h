#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform in a parent/child hierarchy, and
// components that give the object its behaviour.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ht {

class Component;
class GameObject;
class Transform;
class World;

// A local value of a Transform: its position or scale (LocalVec3) or its rotation (LocalQuat). It reads as
// the glm value it holds (pass it wherever a Vec3 / Quat is taken); assigning it, whole or with a compound
// operator, tells the transform, which keeps its world pose cached. The components (x, y, z, w) read as
// floats but cannot be written one by one, since the transform would not hear of it: assign the whole value.
// Function templates that take any type by value (glm::length, glm::normalize) take value().
class LocalVec3 : public Vec3 {
  public:
    LocalVec3(Transform& owner, const Vec3& v) : Vec3(v), x(Vec3::x), y(Vec3::y), z(Vec3::z), owner_(owner) {}
    LocalVec3(const LocalVec3&) = delete;
    LocalVec3& operator=(const LocalVec3& v) { return Set(v.value()); }
    LocalVec3& operator=(const Vec3& v) { return Set(v); }
    template <typename U>
    LocalVec3& operator+=(const U& v) {
        return Set(value() + v);
    }
    template <typename U>
    LocalVec3& operator-=(const U& v) {
        return Set(value() - v);
    }
    template <typename U>
    LocalVec3& operator*=(const U& v) {
        return Set(value() * v);
    }
    template <typename U>
    LocalVec3& operator/=(const U& v) {
        return Set(value() / v);
    }
    const Vec3& value() const { return *this; }
    float operator[](length_type i) const { return Vec3::operator[](i); }

    const float& x;
    const float& y;
    const float& z;

  private:
    LocalVec3& Set(const Vec3& v);
    Transform& owner_;
};

class LocalQuat : public Quat {
  public:
    LocalQuat(Transform& owner, const Quat& q)
        : Quat(q), x(Quat::x), y(Quat::y), z(Quat::z), w(Quat::w), owner_(owner) {}
    LocalQuat(const LocalQuat&) = delete;
    LocalQuat& operator=(const LocalQuat& q) { return Set(q.value()); }
    LocalQuat& operator=(const Quat& q) { return Set(q); }
    LocalQuat& operator*=(const Quat& q) { return Set(value() * q); }
    const Quat& value() const { return *this; }
    float operator[](length_type i) const { return Quat::operator[](i); }

    const float& x;
    const float& y;
    const float& z;
    const float& w;

  private:
    LocalQuat& Set(const Quat& q);
    Transform& owner_;
};

// Position, rotation and scale relative to the parent; children keep their sibling order (UI draw order).
//
// World values (position(), rotation(), lossyScale(), the matrices) are cached: a change of a local value,
// of the parent or of anything above marks this transform and everything below it out of date, and a read
// works out again only what is out of date, parents first. The results are bit for bit those of working the
// chain out from scratch.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    // Keeps the world pose when worldPositionStays is true, as re-parenting in an editor does.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& ancestor) const;

    LocalVec3 localPosition{*this, Vec3(0.f)};
    LocalQuat localRotation{*this, Quat(1.f, 0.f, 0.f, 0.f)};
    LocalVec3 localScale{*this, Vec3(1.f)};

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    Vec3 forward() const;  // +Z
    Vec3 right() const;    // +X
    Vec3 up() const;       // +Y
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));
    void Translate(const Vec3& delta, bool worldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);

    // Changes whenever the world pose may have changed since it was last read (by anyone): a reader that
    // keeps the number with what it read knows, while the number holds, that its copy is current.
    std::uint64_t worldVersion() const { return version_; }
    // For engine systems that follow transforms (the physics world's static colliders): a watched
    // transform whose world pose goes out of date is queued once on its world, until
    // World::TakeMovedTransforms hands it out. Whoever takes it reads its pose (or scale) to hear of the
    // next change.
    void SetWatched(bool watched) { watched_ = watched; }
    bool watched() const { return watched_; }

  private:
    friend class GameObject;
    friend class World;
    friend class LocalVec3;
    friend class LocalQuat;
    // What of the world pose is worked out and current.
    enum : std::uint8_t { kMatrix = 1, kInverse = 2, kPosition = 4, kRotation = 8, kScale = 16 };
    // This transform and everything below it are out of date. A transform with nothing current has nothing
    // current below it either (a value is worked out from its parent's), which ends the walk early.
    void Invalidate();
    const Mat4& WorldMatrix() const;
    const Mat4& InverseMatrix() const;
    const Quat& WorldRotation() const;
    const Vec3& WorldScale() const;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable std::uint8_t current_ = 0;
    bool watched_ = false;
    bool queued_ = false;
    std::uint64_t version_ = 0;
    mutable Mat4 world_{1.f};
    mutable Mat4 inverse_{1.f};
    mutable Vec3 worldPosition_{0.f};
    mutable Vec3 worldScale_{1.f};
    mutable Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
};

inline LocalVec3& LocalVec3::Set(const Vec3& v) {
    static_cast<Vec3&>(*this) = v;
    owner_.Invalidate();
    return *this;
}

inline LocalQuat& LocalQuat::Set(const Quat& q) {
    static_cast<Quat&>(*this) = q;
    owner_.Invalidate();
    return *this;
}

class GameObject {
  public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return active_; }
    // Active and every parent active.
    bool activeInHierarchy() const;
    // Runs OnEnable/OnDisable on the components whose effective state changes, in this subtree.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool destroyed() const { return destroyed_; }
    bool persistent() const;
    // Unique for the world's lifetime (addresses may be reused after an object is destroyed).
    std::uint64_t instanceId() const { return instanceId_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; includeInactive as in an editor's search.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    Component* GetComponentByClass(std::string_view className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool wasActive);

    World& world_;
    Transform transform_;
    bool active_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;  // survives scene loads (set on a root)
    std::uint64_t instanceId_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* c = GetComponent<T>()) return c;
    for (Transform* child : transform_.children()) {
        if (auto* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* c : GetComponents<T>())
        out.push_back(c);
    for (Transform* child : transform_.children()) {
        auto sub = child->gameObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

}  // namespace ht
