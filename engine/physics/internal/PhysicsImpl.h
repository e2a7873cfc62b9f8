#pragma once
// Private to engine/physics and engine/vehicle: the records that tie components to the simulation library's
// objects. Nothing outside these two folders includes this header.

#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace ht::detail {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Broadphase groups: which kinds of object may pair at all (layers are checked per pair, every step).
enum Group : int {
    kStatic = 1 << 0,
    kKinematic = 1 << 1,
    kDynamic = 1 << 2,
    kTriggerStatic = 1 << 3,
    kTriggerOnBody = 1 << 4,
};

// What a btCollisionObject's user pointer refers to.
enum class OwnerKind : int { Body = 1, Collider = 2 };

struct PhysicsImpl;
struct BodyRecord;

struct ColliderRecord {
    PhysicsImpl* impl = nullptr;
    Collider* collider = nullptr;  // null once unregistered
    GameObject* object = nullptr;
    std::uint64_t serial = 0;    // registration order
    BodyRecord* body = nullptr;  // the compound it is part of; null when standalone
    int childIndex = -1;
    // Standalone object: static colliders, and every trigger (triggers never join a compound).
    std::unique_ptr<btCollisionObject> standalone;
    std::unique_ptr<btCollisionShape> shape;
    // Triangle data a mesh shape points into.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // What the shape was built from, to notice edits.
    float builtSignature = 0;
    Vec3 builtScale{1.f};
    Vec3 builtCenter{0.f};
    bool builtTrigger = false;
    const Mesh* builtMesh = nullptr;
    Transform* builtParent = nullptr;
    bool builtForDynamic = false;
    // Last pose given to a standalone object.
    Vec3 lastPos{0.f};
    Quat lastRot{1.f, 0.f, 0.f, 0.f};
    bool moved = false;        // in PhysicsImpl::moved
    bool edited = false;       // in PhysicsImpl::edited
    std::uint64_t looked = 0;  // the DetectColliderEdits round that last looked at it

    bool alive() const { return collider != nullptr; }
    bool trigger() const { return builtTrigger; }
    // The object that receives events for this collider: the trigger's own, the body's, or its own when
    // static.
    GameObject* eventObject() const;
};

struct BodyRecord {
    PhysicsImpl* impl = nullptr;
    Rigidbody* rb = nullptr;  // null once unregistered
    GameObject* object = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRecord*> children;  // in compound order
    bool inWorld = false;
    bool shapeDirty = true;
    Vec3 com{0.f};  // centre of mass in the object's frame
    int depth = 0;  // hierarchy depth: parents are written back before children
    // State as last exchanged with the component, to notice game-code edits.
    Vec3 lastVel{0.f}, lastAngVel{0.f};
    Vec3 lastPos{0.f};
    Quat lastRot{1.f, 0.f, 0.f, 0.f};
    float lastMass = -1, lastDrag = -1, lastAngDrag = -1;
    bool lastKinematic = false, lastGravity = true, lastCcd = false, lastNeverSleep = false;
    int lastConstraints = -1;
    Vec3 prePos{0.f};  // position before the step, for frozen axes and drawing between steps
    Quat preRot{1.f, 0.f, 0.f, 0.f};
    Vec3 preVel{0.f};  // velocity before the step, for impact speeds
    // Drawing between steps. `stepped`: the last step wrote the simulated pose (lastPos, lastRot), so
    // prePos/preRot to lastPos/lastRot is a step the body really made. `blended`: the transform shows a
    // blend, whose local values are shownPos/shownRot; the simulated pose is stepPos/stepRot (local values,
    // restored as they were, bit for bit).
    bool stepped = false;
    bool blended = false;
    Vec3 shownPos{0.f}, stepPos{0.f};
    Quat shownRot{1.f, 0.f, 0.f, 0.f}, stepRot{1.f, 0.f, 0.f, 0.f};

    bool alive() const { return rb != nullptr; }
    bool kinematic() const { return lastKinematic; }
    // The transform still shows the blend the world wrote: game code has not moved the object since.
    bool ShowsBlend() const;
    btTransform ComOffset() const { return btTransform(btQuaternion::getIdentity(), ToBt(com)); }
};

class Dispatcher;

// The dynamics world, with bounds updated only for the bodies: standalone colliders (static ones and
// triggers) get theirs when they move (PhysicsImpl::SyncStandalone), not every step.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
    // The library looks for kinematic bodies among every object; they are all among the bodies.
    void saveKinematicState(btScalar timeStep) override;
};

struct ContactKey {
    std::uint64_t a = 0, b = 0;  // instance ids of the two event objects, a < b
    auto operator<=>(const ContactKey&) const = default;
};

struct PairData {
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* colliderA = nullptr;  // first collider object seen on each side
    GameObject* colliderB = nullptr;
    Vec3 velA{0.f}, velB{0.f};
    std::vector<ContactPoint> points;  // normals point towards a
};

struct TriggerData {
    GameObject* volume = nullptr;
    GameObject* other = nullptr;
};

struct PhysicsImpl {
    explicit PhysicsImpl(PhysicsWorld& owner);
    ~PhysicsImpl();

    PhysicsWorld& owner;
    World& world;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<Dispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<DynamicsWorld> dynamics;

    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    // Standalone colliders whose transforms moved (the world queues their watched transforms) and that
    // have not been looked at since, in registration order once sorted.
    std::vector<ColliderRecord*> moved;
    // Colliders with a shape field assigned, or registered, since the last step looked.
    std::vector<ColliderRecord*> edited;
    std::vector<ColliderRecord*> meshColliders;  // their meshes may change in place: looked at every step
    std::uint64_t editRound = 0;
    std::vector<ColliderRecord*> candidates;              // scratch of DetectColliderEdits
    std::vector<const btCollisionObject*> rayCandidates;  // scratch of PhysicsWorld::Raycast
    // During a step, the rays that skip one body (a car's four wheels) share one broadphase query of the
    // space around the first of them: nothing in the broadphase moves until the step is simulated.
    struct RayBatch {
        const btCollisionObject* ignore = nullptr;
        long long step = -1;
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
        std::vector<const btCollisionObject*> objects;
    } rayBatch;
    std::uint64_t nextSerial = 1;
    bool structureDirty = false;
    bool simulating = false;   // inside stepSimulation or the step phases: no structure changes
    bool dispatching = false;  // inside contact callbacks

    std::array<std::uint32_t, kLayerCount> layerMask{};  // bit b of layerMask[a]: a and b collide

    struct Listener {
        StepPhase phase;
        StepListener* listener;
    };
    std::vector<Listener> listeners;

    std::map<ContactKey, PairData> contacts;     // touching after the last step
    std::map<ContactKey, TriggerData> triggers;  // overlapping after the last step
    std::set<std::uint64_t> dropped;             // objects that left the simulation since the last step

    // ---- registration (from the components)
    void RegisterBody(Rigidbody& rb);
    void UnregisterBody(Rigidbody& rb);
    void RegisterCollider(Collider& c);
    void UnregisterCollider(Collider& c);
    void DropPairsOf(const GameObject& obj);

    // ---- the step
    void Step(float dt);
    void FlushStructure();
    void UpdateMembership();
    void BuildColliderShape(ColliderRecord& c, bool forDynamic);
    void RebuildBody(BodyRecord& b);
    void AddBodyToWorld(BodyRecord& b);
    void RemoveBodyFromWorld(BodyRecord& b);
    void AddStandalone(ColliderRecord& c);
    void RemoveStandalone(ColliderRecord& c);
    void CollectMoved();
    void NoteShapeEdit(ColliderRecord& c);
    void DetectColliderEdits();
    void SyncIn();
    // Poses of the standalone colliders that moved; keepMoved leaves them listed for the next step's
    // edit check (a sync between steps).
    void SyncStandalone(bool keepMoved);
    void ApplyBodySettings(BodyRecord& b);
    void ApplyPending();
    void SyncOut();
    // Drawing between steps: blended poses out after the frame's steps, simulated poses back before the next.
    void BlendForDrawing(float alpha);
    void RestoreSimulatedPoses();
    void RestoreSimulatedPose(BodyRecord& b);
    // Live bodies in the world, parents before children (by depth, then registration); rebuilt when
    // bodies come, go, leave or join the world, or are rebuilt.
    const std::vector<BodyRecord*>& Order();
    std::vector<BodyRecord*> order;
    bool orderDirty = true;
    float drawAlpha = 1;  // the blend of the last BlendForDrawing
    bool anyBlended = false;
    void CollectAndDispatch();
    void RunPhase(StepPhase phase, float dt);

    // ---- queries and filters
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    int LayerOf(const btCollisionObject* o) const;
    ColliderRecord* ColliderOf(const btCollisionObject* o, int childIndex) const;
    GameObject* EventObjectOf(const btCollisionObject* o) const;
    BodyRecord* BodyOf(const btCollisionObject* o) const;
};

class Dispatcher final : public btCollisionDispatcher {
  public:
    Dispatcher(btCollisionConfiguration* config, PhysicsImpl& impl)
        : btCollisionDispatcher(config), impl_(impl) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && impl_.PairAllowed(a, b);
    }

  private:
    PhysicsImpl& impl_;
};

// The simulation body behind a component, or null when it is not simulated.
inline btRigidBody* BulletBody(const Rigidbody& rb) {
    return rb.record() && rb.record()->inWorld ? rb.record()->body.get() : nullptr;
}

}  // namespace ht::detail
