/*
 * Moves the walls' shared texture each frame and, once CallStart has been called, scales the whole
 * box down in a straight line over time. BuildSafeArea makes the trigger box and hangs four thin
 * walls under it as children, so one change of the box's scale moves walls and volume together.
 * Awake records the full size, which Update multiplies by the share of time left. When that share
 * is nearly used up, the object switches itself off.
 */
#include "game/modes/online/SafeAreaWalls.h"

#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/core/Keys.h"
#include "game/modes/online/OnlineArena.h"

#include <algorithm>

namespace game {
namespace {

// Below this share of its size the box is as good as gone (a zero-width volume is no shape at all).
constexpr float kSmallest = 0.002f;

}  // namespace

void SafeAreaWalls::Describe(ht::TypeBuilder<SafeAreaWalls>& t) {
    t.Field("scaleStart", &SafeAreaWalls::scaleStart)
        .Field("currentOffset", &SafeAreaWalls::currentOffset)
        .Property("shrinking", [](const SafeAreaWalls& s) { return ht::Value(s.shrinking()); })
        .Op("CallStart", &SafeAreaWalls::CallStart);
}

void SafeAreaWalls::Awake() {
    // The shrink is measured from this size, which is why BuildSafeArea sets the scale before it
    // adds the component.
    scaleStart = transform().localScale;
}

void SafeAreaWalls::CallStart() {
    // A second call during a shrink must not reset startedAt_, or the box would jump back to full
    // size.
    if (shrinking_) return;
    shrinking_ = true;
    startedAt_ = world().time().time;
}

void SafeAreaWalls::Update() {
    currentOffset += world().time().deltaTime;
    if (currentOffset >= 1) currentOffset = 0;
    if (m_material) m_material->SetTextureOffset("_MainTex", {1.6f, currentOffset});
    if (!shrinking_) return;
    // With a span of 20 seconds, 5 seconds after the start leaves 1 - 5/20 = 0.75 of the width and
    // depth.
    float span = shrinkSeconds > 0 ? shrinkSeconds : Keys::TimeWarning;
    float left = 1.f - static_cast<float>(world().time().time - startedAt_) / span;
    if (left <= kSmallest) {
        shrinking_ = false;
        gameObject().SetActive(false);
        return;
    }
    // Only the ground axes shrink; the height stays as it was.
    transform().localScale = ht::Vec3(scaleStart.x * left, scaleStart.y, scaleStart.z * left);
}

ht::GameObject& BuildSafeArea(ht::World& w, float half, float height) {
    auto& box = w.CreateObject("boxWarning");
    box.tag = "WallDestroy";
    box.transform().localPosition = ht::Vec3(0, height / 2, 0);
    box.transform().localScale = ht::Vec3(2 * half, height, 2 * half);
    auto& volume = box.AddComponent<ht::BoxCollider>();
    volume.isTrigger = true;
    auto mat = std::make_shared<ht::Material>("Standard");
    mat->name = "SafeAreaWall";
    mat->SetColor({1, 0.25f, 0.2f, 0.35f});
    // Four thin walls in the box's unit frame: they shrink with it.
    const float t = 0.004f;
    // Each pair is a local position and scale. With half = 50 the box is 100 wide, so a wall at
    // 0.5 stands 50 from the middle and is 0.004 * 100 = 0.4 thick.
    const ht::Vec3 walls[4][2] = {{{0, 0, 0.5f}, {1, 1, t}},
                                  {{0, 0, -0.5f}, {1, 1, t}},
                                  {{0.5f, 0, 0}, {t, 1, 1}},
                                  {{-0.5f, 0, 0}, {t, 1, 1}}};
    for (const auto& wall : walls) {
        auto& o = w.CreateObject("SafeAreaWall");
        o.transform().SetParent(&box.transform(), false);
        o.transform().localPosition = wall[0];
        o.transform().localScale = wall[1];
        auto& r = o.AddComponent<ht::MeshRenderer>();
        r.mesh = UnitCube("SafeAreaWall", ht::Color::White());
        r.materials.push_back(mat);
        r.castShadows = false;
    }
    auto& walls2 = box.AddComponent<SafeAreaWalls>();
    walls2.m_material = mat;
    box.SetActive(false);
    return box;
}

}  // namespace game
