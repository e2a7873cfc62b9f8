/*
 * Implements the object tree, the component lifecycle, the frame loop, scene switching and contact
 * dispatch. Creation puts an object into objects_ and the tree at once, while Destroy only marks
 * and queues it until Flush can run, which outside a frame means no build scope or flush lock is
 * open. Changes to the tree or to what is live bump structureVersion_, and the live list, the
 * phase lists and the Start pass compare versions to know when to rebuild. Scene requests record a
 * name that DoSceneLoad consumes, tearing down the non-persistent roots before it builds the new
 * scene.
 */
#include "engine/core/World.h"

#include "engine/platform/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <map>
#include <unordered_set>

#ifndef HT_CONTENT_DIR
// Must stay a string literal, because the constructor joins it to "/resources" by literal
// concatenation.
#define HT_CONTENT_DIR "content"
#endif

namespace ht {

World::World(WorldServices services) : services_(std::move(services)) {
    // Fills each empty pointer, since prefs(), clock() and resources() dereference without a
    // check.
    if (!services_.prefs) services_.prefs = std::make_shared<MemoryPreferenceStore>();
    if (!services_.clock) services_.clock = std::make_shared<SystemClock>();
    if (!services_.resources) services_.resources = std::make_shared<Resources>(HT_CONTENT_DIR "/resources");
}

World::~World() {
    // Scene objects go first, then those that survived loads; each gets OnDisable and OnDestroy.
    ++flushLock_;
    // Roots() returns a copy, so roots_ may shrink during the loop. The search skips a root that
    // has left the list meanwhile, without following its pointer.
    for (GameObject* root : Roots())
        if (std::find(roots_.begin(), roots_.end(), root) != roots_.end()) DestroyNow(*root);
    // Cleared by hand so that the other members still exist while these destructors run.
    objects_.clear();
    pumps_.clear();
    systems_.clear();
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    // Ids count up and are not reused, which the delayed Destroy relies on to tell apart two
    // objects that had the same address.
    obj->instanceId_ = nextInstanceId_++;
    GameObject& ref = *obj;
    // Moving the unique_ptr leaves the object where it is, so ref stays valid even when objects_
    // reallocates.
    objects_.push_back(std::move(obj));
    if (parent) {
        ref.transform().parent_ = parent;
        parent->children_.push_back(&ref.transform());
    } else {
        roots_.push_back(&ref);
    }
    NoteStructureChanged();
    return ref;
}

void World::Destroy(GameObject& obj) {
    if (obj.destroyed_) return;
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Marks the whole subtree now, so walks skip it at once, although OnDisable and OnDestroy
        // wait for DestroyNow. Only the top object is queued, as DestroyNow collects the children
        // itself.
        o->destroyed_ = true;
        for (Transform* c : o->transform().children())
            stack.push_back(&c->gameObject());
    }
    pendingDestroy_.push_back(&obj);
    NoteStructureChanged();
    // Outside a frame this may free obj before returning, so the caller must not use the reference
    // afterwards.
    FlushIfIdle();
}

void World::FlushIfIdle() {
    // An open build scope still holds the components it queued for Awake: freeing one now would leave the
    // queue pointing at freed memory. The scope flushes when it closes.
    if (!inFrame_ && flushLock_ == 0 && buildDepth_ == 0) Flush();
}

void World::Destroy(GameObject& obj, double delaySeconds) {
    if (delaySeconds <= 0) {
        Destroy(obj);
        return;
    }
    GameObject* target = &obj;
    auto id = obj.instanceId();
    // A world-owned timer; it checks that the very same object is still there when it fires.
    scheduler_.AddTimer(nullptr, "destroy", delaySeconds, 0, TimeKind::Game, [this, target, id] {
        // The saved pointer is only compared until an entry matches. The id then rules out a newer
        // object that was given the same address.
        for (auto& o : objects_)
            if (o.get() == target && o->instanceId() == id) {
                Destroy(*target);
                return;
            }
    });
}

void World::DestroyComponent(Component& c) {
    if (c.destroyed_) return;
    // OnDisable runs right away, while OnDestroy waits for Flush.
    DeactivateComponent(c);
    c.destroyed_ = true;
    pendingComponentDestroy_.push_back(&c);
    NoteStructureChanged();
    FlushIfIdle();
}

void World::DontDestroyOnLoad(GameObject& obj) {
    // The flag goes on the topmost ancestor, because a scene load looks only at roots. Asking for
    // a child therefore keeps its parents and siblings too.
    Transform* t = &obj.transform();
    while (t->parent())
        t = t->parent();
    t->gameObject().persistent_ = true;
    NoteStructureChanged();
}

bool World::IsPersistent(const GameObject& obj) const {
    return obj.persistent();
}

std::vector<GameObject*> World::Roots() const {
    // Two passes keep the order within each group: scene root A, persistent P, scene root B come
    // out as A, B, P. The result is a copy, so callers can destroy roots while looping over it.
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (GameObject* r : roots_)
        if (!r->persistent_) out.push_back(r);
    for (GameObject* r : roots_)
        if (r->persistent_) out.push_back(r);
    return out;
}

void World::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    std::vector<GameObject*> stack;
    auto roots = Roots();
    // Pushed in reverse so that the stack pops them in hierarchy order; the children below are
    // treated the same way.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping here also skips the subtree, as the children are not pushed yet.
        if (o->destroyed_) continue;
        fn(*o);
        // Read after fn, so children that fn adds are visited as well. The stack holds plain
        // pointers, so nothing may be freed during the walk; DeferFlush ensures that outside a
        // frame.
        auto& ch = o->transform().children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
}

namespace {
bool ParentsActive(const GameObject& o) {
    // Starts at the parent, so an object that is itself inactive still passes when everything
    // above it is active.
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}
}  // namespace

GameObject* World::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    // "Panel/Title" splits into "Panel" and "Title". Without a slash, substr takes the whole path
    // and rest stays empty.
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* firstAny = nullptr;
    GameObject* firstActive = nullptr;
    ForEachObject([&](GameObject& o) {
        // ForEachObject cannot be stopped, so once an active hit is known the remaining calls do
        // nothing.
        if (firstActive || o.name != head) return;
        GameObject* hit = &o;
        if (!rest.empty()) {
            // The head may match at any depth, not just at a root. When the rest is not found
            // below it, the search goes on to the next object with that name.
            Transform* t = o.transform().Find(rest);
            hit = t ? &t->gameObject() : nullptr;
        }
        if (!hit) return;
        if (!firstAny) firstAny = hit;
        if (ParentsActive(*hit)) firstActive = hit;
    });
    return firstActive ? firstActive : firstAny;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (!found && o.tag == tag && o.activeInHierarchy()) found = &o;
    });
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& o) {
        if (o.tag == tag && o.activeInHierarchy()) out.push_back(&o);
    });
    return out;
}

Component* World::FindComponentByClass(std::string_view className) const {
    Component* live = nullptr;
    Component* any = nullptr;
    ForEachObject([&](GameObject& o) {
        if (live) return;
        for (auto& c : o.components()) {
            // Destroyed components stay in the list until the flush, so they have to be skipped
            // here.
            if (c->destroyed_ || c->Type().Name() != className) continue;
            if (!any) any = c.get();
            if (c->enabled_ && o.activeInHierarchy()) {
                live = c.get();
                return;
            }
        }
    });
    return live ? live : any;
}

// ---------------------------------------------------------------- lifecycle

World::BuildScope::BuildScope(World& w) : world_(w) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    // Only the outermost scope drains the queue: with two open, closing the inner one leaves a
    // depth of 1 and returns. The depth must be 0 before the loop, or ActivateComponent would
    // queue the components again.
    if (--world_.buildDepth_ > 0) return;
    // Awake (and OnEnable) in the order the components were added; new ones added meanwhile join the queue.
    // Objects destroyed meanwhile stay in memory until the queue is done.
    ++world_.flushLock_;
    // Indexed, with the size read on every pass: an Awake that opens its own scope appends to this
    // vector, and closing that scope drains and clears it, which would invalidate iterators.
    for (std::size_t i = 0; i < world_.pendingAwake_.size(); ++i) {
        Component* c = world_.pendingAwake_[i];
        c->awakeQueued_ = false;
        // The state may have changed since queueing. A component on an inactive object leaves the
        // queue without Awake and gets it when ActivateComponent is next called with the object
        // active.
        if (!c->destroyed_ && !c->owner_->destroyed_ && c->owner_->activeInHierarchy())
            world_.ActivateComponent(*c);
    }
    world_.pendingAwake_.clear();
    --world_.flushLock_;
    world_.FlushIfIdle();
}

void World::QueueAwake(Component* c) {
    if (buildDepth_ > 0) {
        // The flag keeps a component from being queued twice.
        if (!c->awakeQueued_) {
            c->awakeQueued_ = true;
            pendingAwake_.push_back(c);
        }
        return;
    }
    if (c->owner_->activeInHierarchy()) ActivateComponent(*c);
}

void World::ActivateComponent(Component& c) {
    if (c.destroyed_ || !c.owner_->activeInHierarchy()) return;
    // Only a first activation waits for the scope; a component that has had Awake goes straight on
    // to OnEnable.
    if (buildDepth_ > 0 && !c.awoken_) {
        QueueAwake(&c);
        return;
    }
    // The callbacks may destroy this component or its object. The lock keeps both in memory until
    // the last use of c below.
    ++flushLock_;
    if (!c.awoken_) {
        // Set before the call, so that activating the component again from inside Awake does not
        // run Awake twice.
        c.awoken_ = true;
        c.Awake();
    }
    // Everything is checked again because Awake may have destroyed, deactivated or disabled the
    // component. A disabled one gets Awake but no OnEnable.
    if (!c.destroyed_ && !c.owner_->destroyed_ && c.owner_->activeInHierarchy() && c.enabled_ && !c.live_) {
        c.live_ = true;
        NoteStructureChanged();
        c.OnEnable();
    }
    --flushLock_;
    FlushIfIdle();
}

void World::DeactivateComponent(Component& c) {
    // Only a live component gets OnDisable, which pairs it with OnEnable. Clearing live_ first
    // makes a nested call return here.
    if (!c.live_) return;
    c.live_ = false;
    NoteStructureChanged();
    scheduler_.StopAll(&c);
    ++flushLock_;
    c.OnDisable();
    --flushLock_;
    FlushIfIdle();
}

const std::vector<Component*>& World::LiveComponents() {
    // The returned reference is to the cache itself, and a later rebuild overwrites it, so callers
    // copy what they walk while running callbacks.
    if (liveVersion_ != structureVersion_) {
        live_.clear();
        ForEachObject([&](GameObject& o) {
            for (auto& c : o.components_)
                if (c->live_ && !c->destroyed_) live_.push_back(c.get());
        });
        liveVersion_ = structureVersion_;
    }
    return live_;
}

void World::PhaseList(std::uint8_t phase, std::vector<Component*>& out) {
    Phase& p = phase == Component::kNoUpdate        ? update_
               : phase == Component::kNoFixedUpdate ? fixedUpdate_
                                                    : lateUpdate_;
    // Must come before the version check, because this call is what brings liveVersion_ up to
    // date.
    const auto& live = LiveComponents();
    // Filters again when the live list changed or the last pass found components with the phase
    // bit set. If 7 of 10 come back from Update with kNoUpdate set, unused is 7 and the next list
    // holds 3.
    if (p.version != liveVersion_ || p.unused > 0) {
        p.list.clear();
        for (Component* c : live)
            if (!(c->unused_ & phase)) p.list.push_back(c);
        p.version = liveVersion_;
        p.unused = 0;
    }
    // The pass walks a copy, since callbacks can change what is live and cause the list to be
    // rebuilt.
    out.assign(p.list.begin(), p.list.end());
}

void World::RunStarts() {
    // A component goes live only with a structure change: with none since the last pass, all have started.
    if (startsCheckedVersion_ == structureVersion_) return;
    // Taken before any Start runs. If a Start moves the version from 12 to 13, 12 is stored below
    // and the next frame looks again.
    long long version = structureVersion_;
    std::vector<Component*> list = LiveComponents();
    for (Component* c : list) {
        if (c->started_ || !c->live_ || c->destroyed_) continue;
        c->started_ = true;
        c->Start();
    }
    startsCheckedVersion_ = version;
}

void World::SetTimeScale(float scale) {
    // Negative scales become 0, so game time can stop but not run backwards.
    time_.timeScale = std::max(0.f, scale);
}

void World::Frame(float realDt) {
    assert(!inFrame_);
    // While this is set, FlushIfIdle does nothing and LoadScene only records its request.
    inFrame_ = true;
    realDt = std::max(0.f, realDt);
    // Indexed because a pump may add another pump. Pumps run before the suspended check, so one
    // that clears the flag resumes the game in this same frame.
    for (std::size_t i = 0; i < pumps_.size(); ++i)
        pumps_[i](realDt);
    // Queued destroys and a plain scene load still go through while suspended; an async load
    // waits.
    if (suspended) {
        Flush();
        if (!pendingScene_.empty() && !pendingAsync_) DoSceneLoad();
        input_.EndFrame();
        inFrame_ = false;
        return;
    }
    time_.frameCount++;
    time_.unscaledDeltaTime = realDt;
    // The scale is read once here, so a change made by a callback counts from the next frame: 0.02
    // s at scale 0.5 gives 0.01 s.
    time_.deltaTime = realDt * time_.timeScale;
    time_.unscaledTime += realDt;
    time_.time += time_.deltaTime;

    RunStarts();
    {
        std::vector<Component*>& list = update_.pass;
        PhaseList(Component::kNoUpdate, list);
        // An earlier Update may have disabled or destroyed a later entry. The started_ check keeps
        // out components that went live during the Start pass, which get Start next frame.
        for (Component* c : list)
            if (c->live_ && !c->destroyed_ && c->started_) {
                c->Update();
                if (c->unused_ & Component::kNoUpdate) ++update_.unused;
            }
    }
    scheduler_.Tick();
    tweens_.Tick();

    time_.fixedAccumulator += time_.deltaTime;
    int steps = 0;
    const double fixed = time_.fixedDeltaTime;
    // The small tolerance lets a sum that rounding left just under a full step still count. With
    // steps of 0.02 s, 0.05 s runs two and keeps 0.01 s. At the limit of 8 steps, 0.5 s uses 0.16
    // s and the remaining 0.34 s is dropped, while a remainder of up to one step is kept.
    while (time_.fixedAccumulator + 1e-9 >= fixed && steps < time_.maxFixedSteps) {
        if (steps == 0 && physics_) physics_->BeginSteps();
        FixedStep();
        time_.fixedAccumulator -= fixed;
        ++steps;
    }
    // A frame too slow to catch up drops the rest instead of spiralling.
    if (steps == time_.maxFixedSteps && time_.fixedAccumulator > fixed) time_.fixedAccumulator = 0;
    if (physics_) physics_->EndSteps();

    {
        std::vector<Component*>& list = lateUpdate_.pass;
        PhaseList(Component::kNoLateUpdate, list);
        for (Component* c : list)
            if (c->live_ && !c->destroyed_ && c->started_) {
                c->LateUpdate();
                if (c->unused_ & Component::kNoLateUpdate) ++lateUpdate_.unused;
            }
    }
    // Takes real time, so the time scale does not affect it.
    audio_.Tick(realDt);
    // Called directly, because FlushIfIdle refuses while inFrame_ is set.
    Flush();
    if (!pendingScene_.empty()) {
        // LoadSceneAsync sets the delay to 1: the end of the asking frame lowers it to 0 and the
        // end of the next one loads.
        if (pendingAsync_ && asyncDelayFrames_ > 0) {
            --asyncDelayFrames_;
        } else {
            DoSceneLoad();
        }
    }
    input_.EndFrame();
    inFrame_ = false;
}

void World::FixedStep() {
    // deltaTime holds the fixed step until after the physics step, so contact callbacks see it
    // too. The frame's own value is then put back for LateUpdate.
    float frameDt = time_.deltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.inFixedStep = true;
    time_.fixedStepCount++;
    {
        std::vector<Component*>& list = fixedUpdate_.pass;
        PhaseList(Component::kNoFixedUpdate, list);
        for (Component* c : list)
            if (c->live_ && !c->destroyed_ && c->started_) {
                c->FixedUpdate();
                if (c->unused_ & Component::kNoFixedUpdate) ++fixedUpdate_.unused;
            }
    }
    if (physics_) physics_->Step(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    time_.deltaTime = frameDt;
}

void World::Flush() {
    // OnDestroy may lead back here; the loop already running picks up whatever was queued.
    if (flushing_) return;
    flushing_ = true;
    ++flushLock_;
    // Repeats because callbacks can queue more destroys. Components go before objects, since
    // freeing an owner first would leave their pointers dangling.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        // Taken out of the member, so that callbacks append to a fresh queue and not to the one
        // being walked.
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Component* c : comps) {
            // A component that never had Awake gets no OnDestroy.
            if (c->awoken_) c->OnDestroy();
            scheduler_.Forget(c);
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (GameObject* o : objs) {
            // A child destroyed on its own may already have gone with its parent.
            bool alive = std::any_of(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; });
            if (alive) DestroyNow(*o);
        }
    }
    --flushLock_;
    flushing_ = false;
}

// Callers must hold flushLock_: DeactivateComponent ends in FlushIfIdle, and a flush there could
// free objects that order still points to.
void World::DestroyNow(GameObject& root) {
    // Children first (deepest last in the list is destroyed first), then the root.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (Transform* c : o->transform().children())
            stack.push_back(&c->gameObject());
    }
    // The whole tree gets OnDisable before any OnDestroy. For root R with children A and B, order
    // is R, B, A, so OnDisable runs that way and OnDestroy runs A, B, R.
    for (GameObject* o : order) {
        o->destroyed_ = true;
        for (auto& c : o->components_)
            DeactivateComponent(*c);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_) {
            if (!c->destroyed_ && c->awoken_) {
                // Set before the call, so that DestroyComponent from inside OnDestroy returns at
                // once.
                c->destroyed_ = true;
                c->OnDestroy();
            }
            c->destroyed_ = true;
            scheduler_.Forget(c.get());
        }
        tweens_.Cancel(*o);
    }
    // Only the top object needs unlinking, as everything below it goes too.
    if (Transform* p = root.transform().parent()) {
        std::erase(p->children_, &root.transform());
    } else {
        std::erase(roots_, &root);
    }
    std::erase(pendingDestroy_, &root);
    // Reads owner_, so it has to run before the objects are freed.
    std::erase_if(pendingAwake_, [&](Component* c) { return c->owner_->destroyed_; });
    // Components are freed while all the objects of the tree still exist, so their destructors can
    // still reach them.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        (*it)->components_.clear();
    std::unordered_set<GameObject*> gone(order.begin(), order.end());
    std::erase_if(objects_, [&](auto& p) { return gone.count(p.get()) > 0; });
    NoteStructureChanged();
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(SceneDefinition def) {
    // Registering a name again replaces the earlier scene.
    std::erase_if(scenes_, [&](auto& s) { return s.name == def.name; });
    scenes_.push_back(std::move(def));
}

// Tries names first, then a build index if the whole key is a number: "3" can mean index 3, but
// "3a" cannot. The pointer leads into scenes_, so RegisterScene invalidates it.
SceneDefinition* World::FindScene(std::string_view key) {
    for (auto& s : scenes_)
        if (s.name == key) return &s;
    int index = 0;
    auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (ec == std::errc() && p == key.data() + key.size()) {
        for (auto& s : scenes_)
            if (s.buildIndex == index) return &s;
    }
    return nullptr;
}

bool World::LoadScene(std::string_view name) {
    SceneDefinition* def = FindScene(name);
    if (!def) {
        Log::Error("Scene '{}' does not exist", name);
        return false;
    }
    pendingScene_ = def->name;
    // Replaces a waiting async request, whose handle then never reports done.
    pendingAsync_.reset();
    asyncDelayFrames_ = 0;
    // Outside a frame the scene is loaded before this returns.
    if (!inFrame_) DoSceneLoad();
    return true;
}

bool World::LoadScene(int buildIndex) {
    // Goes through the name lookup, so a scene whose name is that number wins over the build
    // index.
    return LoadScene(std::to_string(buildIndex));
}

std::shared_ptr<AsyncSceneLoad> World::LoadSceneAsync(std::string_view name) {
    lastSceneAsked_ = std::string(name);
    SceneDefinition* def = FindScene(name);
    if (!def) {
        Log::Error("Scene '{}' does not exist", name);
        return nullptr;
    }
    pendingScene_ = def->name;
    pendingAsync_ = std::make_shared<AsyncSceneLoad>();
    pendingAsync_->progress = 0.9f;
    // Nothing loads here even outside a frame; the request needs Frame calls to progress.
    asyncDelayFrames_ = 1;
    return pendingAsync_;
}

bool World::LoadSceneNow(std::string_view nameOrIndex) {
    SceneDefinition* def = FindScene(nameOrIndex);
    if (!def) {
        Log::Error("Scene '{}' does not exist", nameOrIndex);
        return false;
    }
    pendingScene_ = def->name;
    pendingAsync_.reset();
    DoSceneLoad();
    return true;
}

void World::DoSceneLoad() {
    // Returns with the request still pending, so Frame tries again each time until activation is
    // allowed.
    if (pendingAsync_ && !pendingAsync_->allowSceneActivation) return;
    SceneDefinition* def = FindScene(pendingScene_);
    // The request is cleared before any callback runs, so a load asked for during the teardown or
    // the build is not wiped by this one.
    pendingScene_.clear();
    auto async = std::move(pendingAsync_);
    pendingAsync_.reset();
    if (!def) return;
    {
        DeferFlush hold(*this);
        // Destroys directly instead of queueing, so these roots are gone before the build starts.
        for (GameObject* root : Roots())
            if (!root->persistent_ && !root->destroyed_) DestroyNow(*root);
    }
    activeScene_ = def->name;
    activeSceneIndex_ = def->buildIndex;
    ++sceneLoads_;
    // Reset before the build, so the new scene starts from defaults and can set its own values.
    renderSettings_ = RenderSettings{};
    {
        // The scope closes before the code below, so Awake and OnEnable have run by the time the
        // handle reports done and onSceneLoaded is called.
        BuildScope scope(*this);
        if (def->build) def->build(*this);
    }
    if (async) {
        async->progress = 1;
        async->isDone = true;
    }
    Log::Info("Scene '{}' loaded", activeScene_);
    if (onSceneLoaded) onSceneLoaded(*this, activeScene_);
}

// ---------------------------------------------------------------- events

namespace {
// Calls fn on each enabled component of the object, as they are when the event starts.
template <typename Fn>
void SendToLive(GameObject& o, Fn&& fn) {
    if (o.destroyed()) return;
    // Collected first because a callback may add components to the object. Each is checked again
    // before its call, as an earlier callback may have disabled it.
    std::vector<Component*> comps;
    for (auto& p : o.components())
        if (p->isActiveAndEnabled()) comps.push_back(p.get());
    for (Component* comp : comps)
        if (comp->isActiveAndEnabled()) fn(*comp);
}
}  // namespace

void World::DispatchCollision(GameObject& a, const Collision& forA, GameObject& b, const Collision& forB,
                              ContactPhase phase) {
    DeferFlush hold(*this);  // a callback may destroy either side
    auto send = [phase](GameObject& o, const Collision& c) {
        SendToLive(o, [&](Component& comp) {
            switch (phase) {
                case ContactPhase::Enter:
                    comp.OnCollisionEnter(c);
                    break;
                case ContactPhase::Stay:
                    comp.OnCollisionStay(c);
                    break;
                case ContactPhase::Exit:
                    comp.OnCollisionExit(c);
                    break;
            }
        });
    };
    // If a callback on a destroys b, b is marked at once and SendToLive gives it nothing.
    send(a, forA);
    send(b, forB);
}

void World::DispatchTrigger(GameObject& volume, GameObject& other, ContactPhase phase) {
    // Keeps both objects in memory until both sides have been called, whatever the callbacks
    // destroy.
    DeferFlush hold(*this);
    auto send = [phase](GameObject& o, GameObject& with) {
        SendToLive(o, [&](Component& comp) {
            switch (phase) {
                case ContactPhase::Enter:
                    comp.OnTriggerEnter(with);
                    break;
                case ContactPhase::Stay:
                    comp.OnTriggerStay(with);
                    break;
                case ContactPhase::Exit:
                    comp.OnTriggerExit(with);
                    break;
            }
        });
    };
    send(volume, other);
    send(other, volume);
}

}  // namespace ht
