// The scene graph's cached world poses: after any mix of edits every world value is bit for bit what the
// chain of local values gives worked out from scratch, and watchers hear of each move once.

#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <random>
#include <type_traits>

namespace ht {
namespace {

// The world values as the scene graph gave them before it cached anything.
Mat4 FromScratchMatrix(const Transform& t) {
    Mat4 local = glm::translate(Mat4(1.f), t.localPosition.value()) *
                 glm::mat4_cast(t.localRotation.value()) * glm::scale(Mat4(1.f), t.localScale.value());
    return t.parent() ? FromScratchMatrix(*t.parent()) * local : local;
}
Vec3 FromScratchPosition(const Transform& t) {
    if (!t.parent()) return t.localPosition;
    return Vec3(FromScratchMatrix(*t.parent()) * Vec4(t.localPosition.value(), 1.f));
}
Quat FromScratchRotation(const Transform& t) {
    return t.parent() ? FromScratchRotation(*t.parent()) * t.localRotation.value() : t.localRotation.value();
}
Vec3 FromScratchScale(const Transform& t) {
    return t.parent() ? FromScratchScale(*t.parent()) * t.localScale.value() : t.localScale.value();
}

void ExpectMatchesFromScratch(const Transform& t, const std::string& when) {
    SCOPED_TRACE(when + ", " + t.gameObject().name);
    // Bit for bit, not nearly: physics and replays depend on it.
    EXPECT_TRUE(t.position() == FromScratchPosition(t));
    EXPECT_TRUE(t.rotation() == FromScratchRotation(t));
    EXPECT_TRUE(t.lossyScale() == FromScratchScale(t));
    EXPECT_TRUE(t.localToWorld() == FromScratchMatrix(t));
    EXPECT_TRUE(t.worldToLocal() == glm::inverse(FromScratchMatrix(t)));
}

TEST(TransformCache, RandomEditsOfADeepHierarchyMatchTheChainWorkedOutFromScratch) {
    World world;
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto vec = [&](float r) { return Vec3(uniform(-r, r), uniform(-r, r), uniform(-r, r)); };
    auto quat = [&] {
        return glm::normalize(Quat(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)));
    };

    // A chain eight deep with side branches.
    std::vector<Transform*> nodes;
    Transform* parent = nullptr;
    for (int i = 0; i < 40; ++i) {
        if (i % 5 == 0 && !nodes.empty()) parent = nodes[static_cast<std::size_t>(rng() % nodes.size())];
        GameObject& o = world.CreateObject("N" + std::to_string(i), parent);
        o.transform().localPosition = vec(10);
        o.transform().localRotation = quat();
        o.transform().localScale = Vec3(uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2));
        nodes.push_back(&o.transform());
        parent = &o.transform();
    }

    for (int step = 0; step < 400; ++step) {
        Transform& t = *nodes[static_cast<std::size_t>(rng() % nodes.size())];
        Transform& other = *nodes[static_cast<std::size_t>(rng() % nodes.size())];
        std::string what;
        switch (rng() % 10) {
            case 0:
                t.localPosition = vec(10);
                what = "localPosition =";
                break;
            case 1:
                t.localPosition += vec(1);
                what = "localPosition +=";
                break;
            case 2:
                t.localRotation = quat();
                what = "localRotation =";
                break;
            case 3:
                t.localRotation *= quat();
                what = "localRotation *=";
                break;
            case 4:
                t.localScale = Vec3(uniform(0.5f, 2));
                what = "localScale =";
                break;
            case 5:
                t.SetPosition(vec(20));
                what = "SetPosition";
                break;
            case 6:
                t.SetRotation(quat());
                what = "SetRotation";
                break;
            case 7:
                if (!other.IsChildOf(t)) t.SetParent(&other, rng() % 2 == 0);
                what = "SetParent";
                break;
            case 8:
                t.SetParent(nullptr);
                what = "SetParent(null)";
                break;
            default:
                t.Translate(vec(1), rng() % 2 == 0);
                what = "Translate";
                break;
        }
        // Read some values now and then, so that edits meet both current and out-of-date caches.
        if (step % 3 == 0) (void)other.position();
        if (step % 7 == 0) (void)other.rotation();
        if (step % 20 == 0)
            for (Transform* n : nodes)
                ExpectMatchesFromScratch(*n, "after " + what + " at step " + std::to_string(step));
    }
    for (Transform* n : nodes)
        ExpectMatchesFromScratch(*n, "at the end");

    // A destroyed branch leaves the rest as it was.
    Transform& doomed = *nodes[3];
    world.Destroy(doomed.gameObject());
    world.Frame(0.02f);
    world.ForEachObject([](GameObject& o) { ExpectMatchesFromScratch(o.transform(), "after a destroy"); });
}

TEST(TransformCache, ReparentingAndWorldSettersOnChildren) {
    World world;
    auto& a = world.CreateObject("A").transform();
    auto& b = world.CreateObject("B").transform();
    auto& c = world.CreateObject("C", &a).transform();
    a.localPosition = Vec3(10, 0, 0);
    a.localRotation = glm::angleAxis(glm::radians(90.f), Vec3(0, 1, 0));
    a.localScale = Vec3(2);
    b.localPosition = Vec3(0, 5, 0);
    c.localPosition = Vec3(1, 0, 0);
    EXPECT_NEAR(glm::distance(c.position(), Vec3(10, 0, -2)), 0, 1e-5f);
    EXPECT_NEAR(c.lossyScale().x, 2, 1e-6f);

    // Moving the parent moves the child; a world setter on the child sticks through the parent's frame.
    a.localPosition = Vec3(20, 0, 0);
    EXPECT_NEAR(glm::distance(c.position(), Vec3(20, 0, -2)), 0, 1e-5f);
    c.SetPosition(Vec3(3, 4, 5));
    c.SetRotation(glm::angleAxis(glm::radians(30.f), Vec3(1, 0, 0)));
    EXPECT_NEAR(glm::distance(c.position(), Vec3(3, 4, 5)), 0, 1e-5f);
    EXPECT_NEAR(glm::dot(c.rotation(), glm::angleAxis(glm::radians(30.f), Vec3(1, 0, 0))), 1, 1e-5f);

    // Keeping the world pose through a re-parent, then keeping the local one.
    Vec3 before = c.position();
    c.SetParent(&b, true);
    EXPECT_NEAR(glm::distance(c.position(), before), 0, 1e-4f);
    EXPECT_NEAR(c.lossyScale().x, 2, 1e-5f) << "the world scale stays too";
    Vec3 local = c.localPosition;
    c.SetParent(&a, false);
    EXPECT_TRUE(c.localPosition == local);
    EXPECT_NEAR(glm::distance(c.position(), a.TransformPoint(local)), 0, 1e-5f);

    // A parent's scale reaches the child's world scale and points.
    a.localScale = Vec3(3, 1, 1);
    EXPECT_NEAR(c.lossyScale().x, 3 * c.localScale.x, 1e-6f);
    for (auto* t : {&a, &b, &c})
        ExpectMatchesFromScratch(*t, "after the re-parents");
}

TEST(TransformCache, WatchersHearOfEachMoveOnceAndNotOfDestroyedObjects) {
    World world;
    auto& root = world.CreateObject("Root").transform();
    auto& mid = world.CreateObject("Mid", &root).transform();
    auto& leaf = world.CreateObject("Leaf", &mid).transform();
    auto& other = world.CreateObject("Other").transform();
    leaf.SetWatched(true);
    other.SetWatched(true);
    (void)leaf.position();
    (void)other.position();
    EXPECT_TRUE(world.TakeMovedTransforms().empty());

    // Two moves above the leaf before anyone looks: queued once; the version says it changed.
    std::uint64_t version = leaf.worldVersion();
    root.localPosition = Vec3(1, 0, 0);
    mid.localRotation = glm::angleAxis(1.f, Vec3(0, 1, 0));
    EXPECT_NE(leaf.worldVersion(), version);
    auto moved = world.TakeMovedTransforms();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], &leaf);

    // Not read since: a further move is not news to whoever took it, who reads it now.
    (void)leaf.position();
    version = leaf.worldVersion();
    other.localScale = Vec3(2);  // scale counts as a move
    root.SetParent(&other);
    moved = world.TakeMovedTransforms();
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_NE(leaf.worldVersion(), version);
    (void)leaf.position();
    (void)other.lossyScale();

    // An object destroyed while queued leaves the queue.
    other.localPosition = Vec3(5, 0, 0);
    world.Destroy(mid.gameObject());
    world.Frame(0.02f);
    moved = world.TakeMovedTransforms();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], &other);
}

TEST(TransformCache, LocalValuesReadAsGlmValuesButComponentsAreReadOnly) {
    World world;
    Transform& t = world.CreateObject("T").transform();
    t.localPosition = Vec3(1, 2, 3);
    Vec3 sum = t.localPosition + Vec3(1.f);
    EXPECT_EQ(sum, Vec3(2, 3, 4));
    EXPECT_FLOAT_EQ(t.localPosition.y, 2);
    // Functions that take any type (glm::length has a scalar overload) take value().
    EXPECT_FLOAT_EQ(glm::length(t.localPosition.value()), std::sqrt(14.f));
    static_assert(!std::is_assignable_v<decltype((t.localPosition.x)), float>,
                  "one component at a time would slip past the cache");
    static_assert(!std::is_assignable_v<decltype((t.localRotation.w)), float>);
    static_assert(std::is_assignable_v<decltype((t.localPosition)), Vec3>);
}

}  // namespace
}  // namespace ht
