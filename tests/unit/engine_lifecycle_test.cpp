// The frame loop, component lifecycle, timed sequences, delayed calls, tweens and scene loads.

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ht {
namespace {

// Steps a World frame by frame and compares the callbacks, sequences, timers, tweens and scene
// changes it produces with an expected order. Recorder writes "id.Event" lines through Note into
// the vector gLog points at, and the fixture points gLog at its own log for the length of one
// test. Sequencer keeps its marks in the instance, so the tests built on it need no fixture. Timed
// work moves on as frames are stepped, so frame counts are chosen to fall just before or after a
// known moment.
std::vector<std::string>* gLog = nullptr;

// Drops the line when gLog is null. TearDown clears gLog before the fixture's members are
// destroyed, so callbacks run while the World is torn down leave no trace.
void Note(std::string s) {
    if (gLog) gLog->push_back(std::move(s));
}

// Reads id at the moment of each callback, so an id set after Awake has run leaves "r.Awake" in
// the log.
class Recorder : public Component {
    HT_COMPONENT(Recorder)
  public:
    std::string id = "r";
    bool destroySelfInUpdate = false;
    void Ping() { Note(id + ".Ping"); }
    static void Describe(TypeBuilder<Recorder>& t) {
        t.Field("id", &Recorder::id).Op("Ping", &Recorder::Ping);
    }

  protected:
    void Awake() override { Note(id + ".Awake"); }
    void OnEnable() override { Note(id + ".OnEnable"); }
    void Start() override { Note(id + ".Start"); }
    void Update() override {
        Note(id + ".Update");
        // This only asks for the destruction: OnDisable and OnDestroy follow at the end of the
        // frame, after the other objects' LateUpdate.
        if (destroySelfInUpdate) world().Destroy(gameObject());
    }
    void FixedUpdate() override { Note(id + ".FixedUpdate"); }
    void LateUpdate() override { Note(id + ".LateUpdate"); }
    void OnDisable() override { Note(id + ".OnDisable"); }
    void OnDestroy() override { Note(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> log;
    World world;
};

TEST_F(LifecycleTest, FieldsSetInABuildScopeAreSeenByAwakeAndTheFrameRunsInOrder) {
    {
        World::BuildScope scope(world);
        auto& r = world.CreateObject("A").AddComponent<Recorder>();
        r.id = "a";
        EXPECT_TRUE(log.empty()) << "Awake waits for the scope to close";
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    log.clear();
    world.Frame(0.02f);  // exactly one fixed step
    // Start and Update come before FixedUpdate within the frame, so a component has started before
    // its first fixed step.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "a.FixedUpdate", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, AComponentDestroyedInsideABuildScopeIsFreedWhenTheScopeCloses) {
    {
        World::BuildScope scope(world);
        auto& obj = world.CreateObject("A");
        auto& gone = obj.AddComponent<Recorder>();
        gone.id = "gone";
        obj.AddComponent<Recorder>().id = "kept";
        world.DestroyComponent(gone);  // still queued for Awake: must not be freed under the scope
        EXPECT_TRUE(log.empty());
    }
    // The destroyed component never woke, so it gets no OnDisable or OnDestroy either; its
    // neighbour on the same object wakes as usual.
    EXPECT_EQ(log, (std::vector<std::string>{"kept.Awake", "kept.OnEnable"}));
    ASSERT_NE(world.Find("A"), nullptr);
}

TEST_F(LifecycleTest, InactiveParentDelaysAwakeAndTogglesEnableState) {
    auto& parent = world.CreateObject("P");
    parent.SetActive(false);
    auto& child = world.CreateObject("C", &parent.transform());
    child.AddComponent<Recorder>().id = "c";
    EXPECT_TRUE(log.empty());
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    log.clear();
    parent.SetActive(false);
    child.SetActive(false);  // already inactive in the hierarchy: nothing more
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsAppliedAtTheEndOfTheFrame) {
    auto& a = world.CreateObject("A");
    auto& ra = a.AddComponent<Recorder>();
    ra.id = "a";
    ra.destroySelfInUpdate = true;
    world.CreateObject("B").AddComponent<Recorder>().id = "b";
    // Both components woke as they were added, before their ids were set, so the log holds "r."
    // lines that would spoil the comparison.
    log.clear();
    world.Frame(0.01f);  // no fixed step
    // Every Start runs before the first Update. Once destroyed, "a" gets no LateUpdate, and its
    // closing callbacks come after b's LateUpdate.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "b.LateUpdate",
                                             "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(world.Find("A"), nullptr);
    EXPECT_NE(world.Find("B"), nullptr);
}

TEST_F(LifecycleTest, FindPrefersObjectsUnderActiveParentsAndFollowsPaths) {
    auto& hidden = world.CreateObject("Panel");
    hidden.SetActive(false);
    auto& t1 = world.CreateObject("Title", &hidden.transform());
    auto& shown = world.CreateObject("Panel");
    auto& t2 = world.CreateObject("Title", &shown.transform());
    // t1 was created first, but its parent is inactive, so t2 wins.
    EXPECT_EQ(world.Find("Title"), &t2);
    EXPECT_EQ(world.Find("Panel"), &hidden) << "the panel's own flag does not matter, only its parents'";
    // The path is matched as a whole: "Panel" alone gives the hidden panel, yet the title found is
    // the one under the shown panel.
    EXPECT_EQ(world.Find("Panel/Title"), &t2);
    shown.SetActive(false);
    EXPECT_EQ(world.Find("Title"), &t1) << "no candidate under active parents: the first of that name";
    EXPECT_EQ(world.Find("Nope/Title"), nullptr);
}

TEST_F(LifecycleTest, ScenesReplaceTheirObjectsButPersistentOnesSurvive) {
    world.RegisterScene({0, "First", [](World& w) {
                             w.CreateObject("Local");
                             auto& keep = w.CreateObject("Keeper");
                             keep.AddComponent<Recorder>().id = "k";
                             w.DontDestroyOnLoad(keep);
                         }});
    world.RegisterScene({1, "Second", [](World& w) { w.CreateObject("Other"); }});
    ASSERT_TRUE(world.LoadSceneNow("First"));
    world.Frame(0.016f);
    // LoadScene only queues the change and reports whether the scene is known, while LoadSceneNow
    // builds it before returning. Until the next frame ends, the objects of "First" are still
    // there.
    EXPECT_TRUE(world.LoadScene(1));
    world.Frame(0.016f);  // loaded at the end of the frame
    EXPECT_EQ(world.activeSceneName(), "Second");
    EXPECT_EQ(world.Find("Local"), nullptr);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_NE(world.Find("Other"), nullptr);
    auto roots = world.Roots();
    // The roots are "Other" and "Keeper". "Keeper" is the older of the two but is still listed
    // last.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots.back()->name, "Keeper") << "persistent objects come last in hierarchy order";
    EXPECT_FALSE(world.LoadScene("Missing"));
}

// ---------------------------------------------------------------- sequences and delayed calls

class Sequencer : public Component {
    HT_COMPONENT(Sequencer)
  public:
    std::vector<std::string> marks;
    Coroutine GameWait() {
        marks.push_back("start");
        co_await WaitForSeconds(1);
        marks.push_back("game1s");
    }
    Coroutine RealWait() {
        co_await WaitForSecondsRealtime(1);
        marks.push_back("real1s");
    }
    Coroutine Inner() {
        co_await NextFrame();
        marks.push_back("inner");
    }
    // Marks nothing before its first wait, so the marks are still empty right after
    // StartCoroutine.
    Coroutine Outer() {
        co_await Inner();
        marks.push_back("outer");
    }
    void Tick() { marks.push_back("tick"); }
    // The name given here is the string that Invoke, InvokeRepeating, CancelInvoke and IsInvoking
    // are called with.
    static void Describe(TypeBuilder<Sequencer>& t) { t.Op("Tick", &Sequencer::Tick); }
};

void RunFrames(World& w, int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i)
        w.Frame(dt);
}

TEST(Sequences, GameTimeWaitsHoldAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    World world;
    auto& s = world.CreateObject("S").AddComponent<Sequencer>();
    s.StartCoroutine(s.GameWait());
    s.StartCoroutine(s.RealWait());
    EXPECT_EQ(s.marks, (std::vector<std::string>{"start"})) << "runs at once up to its first wait";
    world.SetTimeScale(0);
    // 61 frames carry real time just past one second, while game time does not move at all.
    RunFrames(world, 61);
    EXPECT_EQ(s.marks, (std::vector<std::string>{"start", "real1s"}));
    world.SetTimeScale(1);
    // The paused frames count for nothing, so the wait still needs its whole second: 59 frames
    // give about 0.983 s and must not finish it.
    RunFrames(world, 59);
    EXPECT_EQ(s.marks.size(), 2u);
    RunFrames(world, 1);  // sixty frames of game time make one second
    EXPECT_EQ(s.marks.back(), "game1s");
}

TEST(Sequences, InnerSequenceRunsToItsEndBeforeTheOuterGoesOn) {
    World world;
    auto& s = world.CreateObject("S").AddComponent<Sequencer>();
    s.StartCoroutine(s.Outer());
    EXPECT_TRUE(s.marks.empty());
    // One frame is enough for both: it resumes Inner, and Outer goes on in the same frame as soon
    // as Inner ends.
    RunFrames(world, 1);
    EXPECT_EQ(s.marks, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_EQ(world.scheduler().CoroutineCount(), 0u);
}

TEST(Sequences, DisablingStopsSequencesButNotDelayedCalls) {
    World world;
    auto& s = world.CreateObject("S").AddComponent<Sequencer>();
    s.StartCoroutine(s.GameWait());
    s.Invoke("Tick", 0.5);
    s.SetEnabled(false);
    // 70 frames are about 1.17 s, past both the 1 s wait and the 0.5 s call, so the absence of
    // "game1s" shows the sequence was stopped and not merely late.
    RunFrames(world, 70);
    EXPECT_EQ(s.marks, (std::vector<std::string>{"start", "tick"}));
    s.SetEnabled(true);
    s.Invoke("Tick", 0.5);
    s.CancelInvoke("Tick");
    EXPECT_FALSE(s.IsInvoking("Tick"));
    world.Destroy(s.gameObject());
    RunFrames(world, 70);  // nothing left to run, nothing dangling
    EXPECT_EQ(world.scheduler().TimerCount(), 0u);
}

TEST(Sequences, RepeatingCallsKeepTheirRateAndStopOnCancel) {
    World world;
    auto& s = world.CreateObject("S").AddComponent<Sequencer>();
    s.InvokeRepeating("Tick", 0.1, 0.25);
    RunFrames(world, 60);  // calls at 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(s.marks.size(), 4u);
    // Without a name it cancels all of the component's calls. The next 60 frames would have
    // brought four more, at 1.1, 1.35, 1.6 and 1.85.
    s.CancelInvoke();
    RunFrames(world, 60);
    EXPECT_EQ(s.marks.size(), 4u);
}

TEST(Tweens, MoveAndScaleReachTheirTargetsAndCallBackOnce) {
    World world;
    auto& o = world.CreateObject("O");
    int done = 0;
    world.tweens().MoveLocalX(o, 10, 0.5f).OnComplete([&] { ++done; });
    world.tweens().Scale(o, Vec3(0.5f), 0.5f);
    RunFrames(world, 15);
    // 15 frames are half of the 0.5 s. At an even pace one frame moves x by 10/30, about 0.33, so
    // the tolerance of 0.4 leaves room for one frame of lag.
    EXPECT_NEAR(o.transform().localPosition.x, 5.f, 0.4f);
    // Now 35 frames in, five more than the tween needs, so a callback repeated after the end would
    // raise done above 1.
    RunFrames(world, 20);
    EXPECT_FLOAT_EQ(o.transform().localPosition.x, 10.f);
    EXPECT_FLOAT_EQ(o.transform().localScale.y, 0.5f);
    EXPECT_EQ(done, 1);
    world.tweens().MoveY(o, 3, 1).SetUnscaled();
    world.SetTimeScale(0);
    RunFrames(world, 61);
    EXPECT_FLOAT_EQ(o.transform().position().y, 3.f) << "an unscaled tween runs while paused";
}

TEST(Tweens, DestroyedTargetCancelsItsTweens) {
    World world;
    auto& o = world.CreateObject("O");
    bool called = false;
    world.tweens().Move(o, Vec3(1, 2, 3), 0.2f).OnComplete([&] { called = true; });
    world.Destroy(o);
    // 30 frames are 0.5 s, well past the tween's 0.2 s, so a tween that outlived its target would
    // have called back by now.
    RunFrames(world, 30);
    EXPECT_FALSE(called);
    EXPECT_EQ(world.tweens().Count(), 0u);
}

TEST(Transforms, ReparentingKeepsTheWorldPoseAndSiblingOrderIsEditable) {
    World world;
    auto& a = world.CreateObject("A");
    a.transform().localPosition = {10, 0, 0};
    a.transform().localRotation = EulerDegrees(0, 90, 0);
    auto& b = world.CreateObject("B");
    b.transform().localPosition = {10, 0, 5};
    // A is turned so that its forward is world +x. To stay at world (10, 0, 5), B's local position
    // has to become about (-5, 0, 0).
    b.transform().SetParent(&a.transform());
    EXPECT_NEAR(glm::distance(b.transform().position(), Vec3(10, 0, 5)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(a.transform().forward(), Vec3(1, 0, 0)), 0.f, 1e-5f);
    auto& c = world.CreateObject("C", &a.transform());
    // C was added behind B, so moving it to the front pushes B from index 0 to 1.
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(a.transform().GetChild(0), &c.transform());
    EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
    // The target is a world point: C stands at A's position and must face world +z in spite of its
    // parent's quarter turn.
    c.transform().LookAt(Vec3(10, 0, 20));
    EXPECT_NEAR(glm::distance(c.transform().forward(), Vec3(0, 0, 1)), 0.f, 1e-4f);
}

}  // namespace
}  // namespace ht

namespace ht {
namespace {

// Asks for its own object's destruction from Awake, while the scene build is still waking the
// objects after it.
class SelfDestroyer : public Component {
    HT_COMPONENT(SelfDestroyer)
  protected:
    void Awake() override { world().Destroy(gameObject()); }
};

// Asks for another object's destruction from OnDisable, in the middle of the walk that
// SetActive(false) makes through the children.
class Hider : public Component {
    HT_COMPONENT(Hider)
  public:
    // Not owned; null means nothing is destroyed.
    GameObject* victim = nullptr;

  protected:
    void OnDisable() override {
        if (victim) world().Destroy(*victim);
    }
};

TEST(DestroyOutsideFrames, ObjectsDestroyedByCallbacksGoOnlyAfterTheCallbacksReturn) {
    World world;
    world.RegisterScene({0, "S", [](World& w) {
                             w.CreateObject("Copy").AddComponent<SelfDestroyer>();
                             w.CreateObject("After").AddComponent<Sequencer>();
                         }});
    ASSERT_TRUE(world.LoadSceneNow("S"));
    // No frame has run yet, so the destruction was carried out before LoadSceneNow returned.
    EXPECT_EQ(world.Find("Copy"), nullptr);
    ASSERT_NE(world.Find("After"), nullptr) << "later objects of the same build still wake";

    // Hiding a parent whose child's OnDisable destroys a sibling further down the walk.
    auto& root = world.CreateObject("Root");
    // A must be created before B: the walk then reaches A's OnDisable while B is still ahead, and
    // freeing B on the spot would leave the walk on a dead object.
    auto& a = world.CreateObject("A", &root.transform());
    auto& b = world.CreateObject("B", &root.transform());
    b.AddComponent<Sequencer>();
    a.AddComponent<Hider>().victim = &b;
    root.SetActive(false);
    EXPECT_EQ(world.Find("B"), nullptr);
    EXPECT_NE(world.Find("A"), nullptr);
    world.Frame(0.016f);
}

}  // namespace
}  // namespace ht
