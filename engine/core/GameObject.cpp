/*
 * Implements the transform hierarchy with its lazily cached world pose, and the way an object's
 * active state reaches the components below it. Reads such as position() or WorldMatrix() climb to
 * the parent, compute what is missing and set a bit in current_; writes to a local value end in
 * Invalidate, which clears those bits down the subtree. World-space setters convert to local
 * values and assign them, so they take the same route. Changes of parent or active flag first note
 * the old effective state, then update the links or flag, and finally let PropagateActive compare
 * old and new.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cassert>

namespace ht {

// ---------------------------------------------------------------- Transform

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Walks one name at a time, taking the first child that matches and is not destroyed. For
// "Arm/Hand" the slash is at 3, so "Arm" is looked up and four characters are dropped, leaving
// "Hand". An empty path returns this transform, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (!c->owner_.destroyed() && c->owner_.name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    assert(!newParent || !newParent->IsChildOf(*this));
    // Refuses a parent that is this transform or lies below it, also in builds where assert is
    // compiled out. Such a cycle would make the walks up the parent chain endless.
    if (newParent && newParent->IsChildOf(*this)) return;
    World& world = owner_.world();
    // Active state and world pose have to be read before the links change, since both depend on
    // the old parent.
    bool wasActive = owner_.activeInHierarchy();
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();

    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        std::erase(world.roots_, &owner_);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        // persistent() reads the flag of the root only, so a child does not keep its own; it would
        // otherwise come back into force if the object became a root again.
        owner_.persistent_ = false;
    } else {
        world.roots_.push_back(&owner_);
    }
    // Needed even when the pose is not kept: the local values then stay as they are, but the world
    // values derived from them change with the parent.
    Invalidate();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.f);
        // Divides the old world scale by the new parent's, per axis: 6 under a parent of 2 gives a
        // local 3. An axis on which the parent's scale is 0 takes the world scale unchanged,
        // avoiding a division by zero.
        localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                          ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    world.NoteStructureChanged();
    owner_.PropagateActive(wasActive);
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
    if (parent_) {
        auto it = std::find(list.begin(), list.end(), this);
        return static_cast<int>(it - list.begin());
    }
    auto& roots = owner_.world().roots_;
    auto it = std::find(roots.begin(), roots.end(), &owner_);
    return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the item is taken out, so the index refers to the list without it. With
        // four siblings three remain, and any index of 3 or more puts the item last;
        // SetAsLastSibling relies on this with its huge index.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, item);
    };
    if (parent_) {
        move(parent_->children_, this);
    } else {
        move(owner_.world().roots_, &owner_);
    }
    owner_.world().NoteStructureChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::Invalidate() {
    if (current_ == 0) return;
    current_ = 0;
    ++version_;
    // queued_ keeps a transform from entering the list twice when it is read and changed again
    // before the list is taken.
    if (watched_ && !queued_) {
        queued_ = true;
        owner_.world().movedTransforms_.push_back(this);
    }
    for (Transform* c : children_)
        c->Invalidate();
}

// Each value is worked out exactly as from scratch: local matrix translate * rotate * scale, the parent's
// world matrix times it; positions as the parent's matrix applied to the local position; rotations and
// scales multiplied down the chain.
const Mat4& Transform::WorldMatrix() const {
    if (current_ & kMatrix) return world_;
    Mat4 local = glm::translate(Mat4(1.f), localPosition.value()) * glm::mat4_cast(localRotation.value()) *
                 glm::scale(Mat4(1.f), localScale.value());
    world_ = parent_ ? parent_->WorldMatrix() * local : local;
    current_ |= kMatrix;
    return world_;
}

const Mat4& Transform::InverseMatrix() const {
    if (current_ & kInverse) return inverse_;
    inverse_ = glm::inverse(WorldMatrix());
    current_ |= kInverse;
    return inverse_;
}

const Quat& Transform::WorldRotation() const {
    if (current_ & kRotation) return worldRotation_;
    worldRotation_ = parent_ ? parent_->WorldRotation() * localRotation.value() : localRotation.value();
    current_ |= kRotation;
    return worldRotation_;
}

const Vec3& Transform::WorldScale() const {
    if (current_ & kScale) return worldScale_;
    worldScale_ = parent_ ? parent_->WorldScale() * localScale.value() : localScale.value();
    current_ |= kScale;
    return worldScale_;
}

Mat4 Transform::localToWorld() const {
    return WorldMatrix();
}

Mat4 Transform::worldToLocal() const {
    return InverseMatrix();
}

Vec3 Transform::position() const {
    if (current_ & kPosition) return worldPosition_;
    worldPosition_ =
        parent_ ? Vec3(parent_->WorldMatrix() * Vec4(localPosition.value(), 1.f)) : localPosition.value();
    current_ |= kPosition;
    return worldPosition_;
}

// Assigning localPosition goes through LocalVec3::Set, which invalidates the cache, so no explicit
// call is needed here. The same holds for localRotation in SetRotation.
void Transform::SetPosition(const Vec3& world) {
    localPosition = parent_ ? Vec3(parent_->InverseMatrix() * Vec4(world, 1.f)) : world;
}

Quat Transform::rotation() const {
    return WorldRotation();
}

void Transform::SetRotation(const Quat& world) {
    // Undoes the parent's rotation on the left, because WorldRotation computes parent * local.
    // Normalizing keeps rounding errors from building up over repeated calls.
    localRotation =
        parent_ ? glm::normalize(glm::inverse(parent_->WorldRotation()) * world) : glm::normalize(world);
}

Vec3 Transform::lossyScale() const {
    return WorldScale();
}

Vec3 Transform::eulerAngles() const {
    return ToEulerDegrees(rotation());
}
void Transform::SetEulerAngles(const Vec3& d) {
    SetRotation(EulerDegrees(d.x, d.y, d.z));
}
Vec3 Transform::localEulerAngles() const {
    return ToEulerDegrees(localRotation);
}
void Transform::SetLocalEulerAngles(const Vec3& d) {
    localRotation = EulerDegrees(d.x, d.y, d.z);
}

Vec3 Transform::forward() const {
    return rotation() * Vec3(0, 0, 1);
}
Vec3 Transform::right() const {
    return rotation() * Vec3(1, 0, 0);
}
Vec3 Transform::up() const {
    return rotation() * Vec3(0, 1, 0);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(WorldMatrix() * Vec4(local, 1.f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(InverseMatrix() * Vec4(world, 1.f));
}
Vec3 Transform::TransformDirection(const Vec3& local) const {
    return rotation() * local;
}
Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    // A target at practically the same place gives no direction, and normalizing it would divide
    // by about zero; the rotation is left alone.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    Vec3 up = worldUp;
    // Within about 0.8 degrees of the up axis the cross product below nearly vanishes. With the
    // default up, looking straight up uses +Z instead, giving right (-1, 0, 0) and real up (0, 0,
    // 1).
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
    // +Z looks at the target.
    Vec3 right = glm::normalize(glm::cross(up, dir));
    Vec3 realUp = glm::cross(dir, right);
    glm::mat3 basis(right, realUp, dir);
    SetRotation(glm::quat_cast(basis));
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    // A local delta is only rotated, not scaled: one unit moves the object one world unit whatever
    // its scale.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vec3& e, bool worldSpace) {
    Quat q = EulerDegrees(e.x, e.y, e.z);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes; on the right, as below, about the
        // object's own axes.
        SetRotation(q * rotation());
    } else {
        localRotation = glm::normalize(localRotation * q);
    }
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(world), transform_(*this) {}

GameObject::~GameObject() {
    // The world's list holds raw pointers, so a transform still waiting there must be removed
    // before its memory goes.
    if (transform_.queued_) std::erase(world_.movedTransforms_, &transform_);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().active_) return false;
    return true;
}

bool GameObject::persistent() const {
    const Transform* t = &transform_;
    while (t->parent())
        t = t->parent();
    return t->gameObject().persistent_;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    // Taken before the flag flips. If a parent is inactive, the effective state is false before
    // and after, and PropagateActive does nothing.
    bool was = activeInHierarchy();
    active_ = active;
    world_.NoteStructureChanged();
    PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    // Walk the subtree; children whose own flag is off were inactive before and stay so.
    std::vector<GameObject*> stack{this};
    // The subtree is collected before any component is called, so callbacks that move objects
    // cannot disturb the walk. Children are pushed in reverse, so that they come off the stack in
    // sibling order, each parent ahead of its children.
    std::vector<GameObject*> order;
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The own flag is not tested for the starting object, since it has just been cleared when
        // SetActive(false) leads here.
        if ((o != this && !o->active_) || o->destroyed_) continue;
        order.push_back(o);
        auto& ch = o->transform_.children_;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    World::DeferFlush hold(world_);
    for (GameObject* o : order) {
        // Checked again because a callback earlier in this loop may have destroyed the object.
        if (o->destroyed_) continue;
        // Works on a copy of the pointers: a callback that adds a component to this object grows
        // components_ and would invalidate an iterator over it.
        std::vector<Component*> comps;
        for (auto& c : o->components_)
            comps.push_back(c.get());
        for (Component* c : comps) {
            if (now) {
                world_.ActivateComponent(*c);
            } else {
                world_.DeactivateComponent(*c);
            }
        }
    }
}

Component* GameObject::GetComponentByClass(std::string_view className) const {
    // Compares the exact class name, so a derived class is not found under its base's name, unlike
    // with GetComponent.
    for (auto& c : components_)
        if (!c->destroyed_ && c->Type().Name() == className) return c.get();
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner must be set before QueueAwake, as the component reaches its object, transform and
    // world through it. The raw pointer stays valid because the move hands over ownership without
    // relocating the component.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    world_.NoteStructureChanged();
    world_.QueueAwake(raw);
}

}  // namespace ht
