#pragma once
// The world: every live object, the clock that drives them, the services they use, and the frame loop.
//
// One frame (World::Frame) runs, in this order:
//   1. input           the front end or a script has filled input() before the call
//   2. time            real time advances by the frame's length; game time by that times the time scale
//   3. Start           for components that became live since the last frame
//   4. Update          every live component
//   5. sequences       timed sequences and delayed calls that are due (game time and real time)
//   6. tweens          every running tween advances
//   7. physics         zero or more fixed steps of 1/50 s of game time (at most maxFixedSteps); each step
//   runs
//                      FixedUpdate on every live component, then the physics world, then the contact and
//                      trigger callbacks that step produced. Before the first step the physics world puts
//                      bodies drawn at a blended pose back at their simulated pose (PhysicsHook::BeginSteps);
//                      after the steps, also when there were none, it blends them for drawing
//                      (PhysicsHook::EndSteps)
//   8. LateUpdate      every live component
//   9. flush           objects destroyed during the frame are removed (OnDisable, OnDestroy)
//  10. scene load      if one was asked for: the old scene's objects go (not the ones that survive loads) and
//                      the new scene is built
//  11. render          the front end draws what the world holds (outside this call)
//
// Objects created during a frame are in the tree at once; their components get Start on the next frame.
// Destroying during a frame only marks: the tree is never changed under a walk.

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Tween.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Random.h"
#include "engine/platform/Resources.h"
#include "engine/render/Render.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ht {

struct TimeState {
    double time = 0;          // game time since the world began, seconds
    double unscaledTime = 0;  // real time since the world began
    float deltaTime = 0;      // this frame's game time (in FixedUpdate: the fixed step)
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    long long frameCount = 0;
    long long fixedStepCount = 0;
    int maxFixedSteps = 8;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

// The physics world as the core sees it; engine/physics implements it.
class PhysicsHook {
  public:
    virtual ~PhysicsHook() = default;
    // One fixed step; contact and trigger callbacks are dispatched before it returns.
    virtual void Step(float dt) = 0;
    // Called once per frame before its first fixed step (not in frames without one), before FixedUpdate.
    virtual void BeginSteps() {}
    // Called once per frame after the fixed steps, also when there were none, before LateUpdate;
    // time().fixedAccumulator then holds the game time not yet stepped.
    virtual void EndSteps() {}
};

// A scene: a build index, a name and the function that builds its objects.
struct SceneDefinition {
    int buildIndex = -1;
    std::string name;
    std::function<void(World&)> build;
};

class AsyncSceneLoad {
  public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

struct WorldServices {
    std::shared_ptr<PreferenceStore> prefs;  // default: in memory
    std::shared_ptr<Clock> clock;            // default: the system clock
    std::shared_ptr<Resources> resources;    // default: the content folder given at build time
    Device device;
};

enum class ContactPhase { Enter, Stay, Exit };

class World {
  public:
    explicit World(WorldServices services = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Marks the object and its children destroyed; they are removed at the end of the frame.
    void Destroy(GameObject& obj);
    void Destroy(GameObject& obj, double delaySeconds);
    void DestroyComponent(Component& c);
    void DontDestroyOnLoad(GameObject& obj);
    bool IsPersistent(const GameObject& obj) const;

    // Roots in hierarchy order: the scene's, then those that survive loads.
    std::vector<GameObject*> Roots() const;
    // Depth-first over every object in hierarchy order (destroyed ones skipped).
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;
    // A name, or a path of names ("Panel/Title"). A bare name gives the first object of that name whose
    // parents are all active, else the first of that name.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;  // the first active one
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The first enabled component of that class on an object active in the hierarchy, else the first.
    Component* FindComponentByClass(std::string_view className) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject([&](GameObject& o) {
            if (found || (!includeInactive && !o.activeInHierarchy())) return;
            found = o.GetComponent<T>();
        });
        return found;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (auto* c : o.GetComponents<T>())
                out.push_back(c);
        });
        return out;
    }

    // While a build scope is open, new components wait for Awake until it closes, so that whoever builds an
    // object can fill its fields first (scene builders and spawn functions open one).
    class BuildScope {
      public:
        explicit BuildScope(World& w);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        World& world_;
    };

    // ---- the frame
    void Frame(float realDeltaSeconds);
    // While suspended (a full-screen advert covers the game, as a phone stops an app behind it) a frame runs
    // only the pumps: no game time, no callbacks, no physics.
    bool suspended = false;
    // Called at the very start of every frame, suspended or not, with the frame's real length: device
    // services deliver what their own threads received here, on the main loop.
    void AddFramePump(std::function<void(float)> pump) { pumps_.push_back(std::move(pump)); }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    void SetTimeScale(float scale);

    // ---- scenes
    void RegisterScene(SceneDefinition def);
    const std::vector<SceneDefinition>& scenes() const { return scenes_; }
    // Loaded at the end of the current frame. False when no scene has that name or index.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Loaded at the end of the next frame; progress shows 0.9 until then.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
    // The scene named by the last LoadSceneAsync, found or not (scripts check a hand-off with it).
    const std::string& lastSceneAsked() const { return lastSceneAsked_; }
    // Loads at once (between frames): for start-up, tests and scripts.
    bool LoadSceneNow(std::string_view nameOrIndex);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneIndex() const { return activeSceneIndex_; }
    long long sceneLoadCount() const { return sceneLoads_; }
    // Called after each scene load with the new scene's name.
    std::function<void(World&, const std::string&)> onSceneLoaded;

    // ---- events from physics or scripts
    // Calls the contact callback on a's components with the collision as a sees it and on b's with b's view.
    void DispatchCollision(GameObject& a, const Collision& forA, GameObject& b, const Collision& forB,
                           ContactPhase phase);
    // `other` entered (stayed in, left) the trigger volume: both sides get the callback, each with the other.
    void DispatchTrigger(GameObject& volume, GameObject& other, ContactPhase phase);

    // ---- services
    PreferenceStore& prefs() { return *services_.prefs; }
    const Clock& clock() const { return *services_.clock; }
    Random& random() { return random_; }
    Device& device() { return services_.device; }
    Resources& resources() { return *services_.resources; }
    InputState& input() { return input_; }
    AudioSystem& audio() { return audio_; }
    RenderSettings& renderSettings() { return renderSettings_; }
    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return tweens_; }
    void SetPhysics(PhysicsHook* physics) { physics_ = physics; }
    PhysicsHook* physics() const { return physics_; }
    // Owned helpers that live as long as the world (the physics world, the car settings).
    template <typename T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    struct System {
        virtual ~System() = default;
    };
    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *p;
        systems_.push_back(std::move(p));
        return ref;
    }

    // Holds destroys back (they are applied when the last holder goes) while code walks objects outside a
    // frame.
    class DeferFlush {
      public:
        explicit DeferFlush(World& w) : world_(w) { ++world_.flushLock_; }
        ~DeferFlush() {
            --world_.flushLock_;
            world_.FlushIfIdle();
        }
        DeferFlush(const DeferFlush&) = delete;
        DeferFlush& operator=(const DeferFlush&) = delete;

      private:
        World& world_;
    };

    // Watched transforms (Transform::SetWatched) whose world pose went out of date since the last call, each
    // once, in the order they went; for the physics world.
    std::vector<Transform*> TakeMovedTransforms() {
        std::vector<Transform*> out;
        out.swap(movedTransforms_);
        for (Transform* t : out)
            t->queued_ = false;
        return out;
    }

    // Internal: called by GameObject and Component.
    void NoteStructureChanged() { ++structureVersion_; }
    void QueueAwake(Component* c);
    void ActivateComponent(Component& c);    // Awake if due, OnEnable
    void DeactivateComponent(Component& c);  // OnDisable, stop sequences

  private:
    void RunStarts();
    void FixedStep();
    void Flush();
    void DoSceneLoad();
    void DestroyNow(GameObject& obj);
    const std::vector<Component*>& LiveComponents();
    // The live components whose class has its own `phase` (Component::kNoUpdate ...), copied into `out`:
    // what one pass of that phase calls, in hierarchy order.
    void PhaseList(std::uint8_t phase, std::vector<Component*>& out);
    SceneDefinition* FindScene(std::string_view nameOrIndex);

    WorldServices services_;
    TimeState time_;
    Scheduler scheduler_{time_};
    TweenManager tweens_{time_};
    Random random_;
    InputState input_;
    AudioSystem audio_;
    RenderSettings renderSettings_;
    PhysicsHook* physics_ = nullptr;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<std::function<void(float)>> pumps_;

    std::vector<Transform*> movedTransforms_;
    std::vector<std::unique_ptr<GameObject>>
        objects_;  // owns every object; the hierarchy is in roots_ and the transforms
    std::vector<GameObject*>
        roots_;  // scene roots then persistent roots are both here, in creation/sibling order
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<Component*> pendingAwake_;
    std::vector<Component*> pendingStart_;
    int buildDepth_ = 0;

    std::vector<SceneDefinition> scenes_;
    std::string activeScene_;
    int activeSceneIndex_ = -1;
    std::string pendingScene_;
    std::string lastSceneAsked_;
    std::shared_ptr<AsyncSceneLoad> pendingAsync_;
    int asyncDelayFrames_ = 0;
    long long sceneLoads_ = 0;

    std::uint64_t nextInstanceId_ = 1;
    long long structureVersion_ = 1;
    long long liveVersion_ = 0;
    std::vector<Component*> live_;
    struct Phase {
        std::vector<Component*> list;  // live components that may have their own call for the phase
        long long version = -1;        // of live_ it was filtered from
        std::size_t unused = 0;        // defaults found since: filter again
        std::vector<Component*> pass;  // the copy a pass walks
    };
    Phase update_, fixedUpdate_, lateUpdate_;
    long long startsCheckedVersion_ = -1;  // every live component had Start at this structure version
    bool inFrame_ = false;
    // Above 0 while component code runs outside a frame: destroys wait until it returns (then flush).
    int flushLock_ = 0;
    bool flushing_ = false;
    void FlushIfIdle();

    friend class GameObject;
    friend class Transform;
};

}  // namespace ht
