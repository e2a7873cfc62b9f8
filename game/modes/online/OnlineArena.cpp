#include "game/modes/online/OnlineArena.h"

#include "engine/core/World.h"
#include "engine/physics/Colliders.h"

#include <fmt/format.h>

#include <cmath>

namespace game {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalf = 45;  // inside of the wall, from the centre
constexpr float kWallHeight = 1.6f;
constexpr int kStarts = 6;
constexpr int kRoutes = 5;
constexpr int kRoutePoints = 12;
constexpr int kHealthPlaces = 6;

ht::GameObject& SolidBox(ht::World& w, const std::string& name, ht::GameObject* parent, ht::Vec3 centre,
                         ht::Vec3 size, ht::Color color) {
    auto& o = w.CreateObject(name);
    if (parent) o.transform().SetParent(&parent->transform(), false);
    o.transform().localPosition = centre;
    o.transform().localScale = size;
    o.AddComponent<ht::BoxCollider>();
    auto& r = o.AddComponent<ht::MeshRenderer>();
    r.mesh = UnitCube(name, color);
    auto mat = std::make_shared<ht::Material>("Standard");
    mat->name = name;
    r.materials.push_back(std::move(mat));
    return o;
}

ht::Transform& Place(ht::World& w, const std::string& name, ht::GameObject& parent, ht::Vec3 at,
                     ht::Vec3 facing) {
    auto& o = w.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    o.transform().localPosition = at;
    ht::Vec3 flat(facing.x, 0, facing.z);
    if (glm::length(flat) > 1e-3f) o.transform().LookAt(at + glm::normalize(flat));
    return o.transform();
}

// Route i: a loop through the middle of the arena, turned a fifth of a circle from the last, so the routes
// cross there and the opponents meet each other as well as the player.
ht::GameObject& Route(ht::World& w, ht::GameObject& parent, int i) {
    auto& route = w.CreateObject(fmt::format("Route {}", i));
    route.transform().SetParent(&parent.transform(), false);
    float turn = 2 * kPi * static_cast<float>(i) / kRoutes;
    for (int k = 0; k < kRoutePoints; ++k) {
        // A stretched figure of eight: long legs through the centre, wide turns near the walls.
        float a = 2 * kPi * static_cast<float>(k) / kRoutePoints;
        float along = 0.72f * kHalf * std::sin(a);
        float across = 0.38f * kHalf * std::sin(2 * a);
        ht::Vec3 p(along * std::cos(turn) - across * std::sin(turn), 0.5f,
                   along * std::sin(turn) + across * std::cos(turn));
        auto& wp = w.CreateObject(fmt::format("Waypoint {}", k));
        wp.transform().SetParent(&route.transform(), false);
        wp.transform().localPosition = p;
    }
    return route;
}

}  // namespace

void OnlineArenaRecord::Describe(ht::TypeBuilder<OnlineArenaRecord>& t) {
    t.Field("totalAICars", &OnlineArenaRecord::totalAICars)
        .Field("LevelTimer", &OnlineArenaRecord::LevelTimer)
        .Field("enviornmentno", &OnlineArenaRecord::enviornmentno)
        .Field("respawningTime", &OnlineArenaRecord::respawningTime)
        .Field("Aispeed", &OnlineArenaRecord::Aispeed)
        .Field("nextwaypoinypassRadius", &OnlineArenaRecord::nextwaypoinypassRadius)
        .Property("starts",
                  [](const OnlineArenaRecord& r) { return ht::Value(static_cast<int>(r.spawnPoint.size())); })
        .Property("routes",
                  [](const OnlineArenaRecord& r) { return ht::Value(static_cast<int>(r.waypoints.size())); });
}

std::string CheckOnlineArena(const OnlineArenaRecord* r, int opponents) {
    if (!r) return "the online arena (derby arena 6) is missing";
    auto need = static_cast<std::size_t>(opponents);
    if (r->spawnPoint.size() < need + 1)
        return fmt::format("the online arena has {} starts; the match needs {}", r->spawnPoint.size(),
                           need + 1);
    for (auto* s : r->spawnPoint)
        if (!s) return "the online arena has an empty start";
    if (r->waypoints.size() < need)
        return fmt::format("the online arena has {} routes; the match needs {}", r->waypoints.size(), need);
    for (std::size_t i = 0; i < need; ++i)
        if (!r->waypoints[i] || r->waypoints[i]->transform().childCount() < 2)
            return fmt::format("the online arena's route {} has fewer than two waypoints", i);
    if (r->totalAICars < 0 || r->totalAICars > opponents)
        return fmt::format("the online arena releases {} opponents; it may release 0 to {}", r->totalAICars,
                           opponents);
    if (!(r->LevelTimer > 0) || !std::isfinite(r->LevelTimer))
        return "the online arena's clock must be a positive number of seconds";
    return {};
}

std::shared_ptr<ht::Mesh> UnitCube(const std::string& name, ht::Color color) {
    auto mesh = std::make_shared<ht::Mesh>();
    mesh->name = name;
    // Each face: its normal axis and the two axes it spans.
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-0.5f, 0.5f}) {
            ht::Vec3 n(0.f), u(0.f), v(0.f);
            n[axis] = side;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            if (side < 0) std::swap(u, v);
            auto base = static_cast<std::uint32_t>(mesh->positions.size());
            for (ht::Vec3 corner : {n - u - v, n + u - v, n + u + v, n - u + v}) {
                mesh->positions.push_back(corner);
                mesh->colors.push_back(color);
            }
            mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    mesh->RecalculateNormals();
    return mesh;
}

ht::GameObject& BuildOnlineArena(ht::World& w, std::vector<OnlineArenaRecord*>& records) {
    auto& root = w.CreateObject("Arena 5");
    auto& record = root.AddComponent<OnlineArenaRecord>();
    record.halfSize = kHalf;
    auto& floor = SolidBox(w, "ArenaFloor", &root, {0, -0.5f, 0}, {2 * kHalf + 8, 1, 2 * kHalf + 8},
                           {0.42f, 0.4f, 0.37f, 1});
    const ht::Color wall{0.75f, 0.55f, 0.2f, 1};
    float span = 2 * kHalf + 2, mid = kHalf + 0.5f;
    SolidBox(w, "ArenaWall N", &root, {0, kWallHeight / 2, mid}, {span, kWallHeight, 1}, wall);
    SolidBox(w, "ArenaWall S", &root, {0, kWallHeight / 2, -mid}, {span, kWallHeight, 1}, wall);
    SolidBox(w, "ArenaWall E", &root, {mid, kWallHeight / 2, 0}, {1, kWallHeight, span}, wall);
    SolidBox(w, "ArenaWall W", &root, {-mid, kWallHeight / 2, 0}, {1, kWallHeight, span}, wall);

    // Anything thrown over the wall falls into this.
    auto& fall = w.CreateObject("ArenaFallVolume");
    fall.tag = "collider";
    fall.transform().SetParent(&root.transform(), false);
    fall.transform().localPosition = {0, -14, 0};
    auto& fallBox = fall.AddComponent<ht::BoxCollider>();
    fallBox.isTrigger = true;
    fallBox.size = ht::Vec3(600, 10, 600);

    // The player at the south, the opponents round the rest of a ring, everyone facing the middle.
    auto& starts = w.CreateObject("SpawnPoints");
    starts.transform().SetParent(&root.transform(), false);
    for (int i = 0; i < kStarts; ++i) {
        float a = -kPi / 2 + 2 * kPi * static_cast<float>(i) / kStarts;
        ht::Vec3 at(0.75f * kHalf * std::cos(a), 0, 0.75f * kHalf * std::sin(a));
        record.spawnPoint.push_back(&Place(w, fmt::format("SpawnPoint {}", i), starts, at, -at));
    }
    auto& routes = w.CreateObject("Routes");
    routes.transform().SetParent(&root.transform(), false);
    for (int i = 0; i < kRoutes; ++i)
        record.waypoints.push_back(&Route(w, routes, i));
    auto& loop = w.CreateObject("PlayerRoute");
    loop.transform().SetParent(&routes.transform(), false);
    for (int k = 0; k < kRoutePoints; ++k) {
        float a = -kPi / 2 + 2 * kPi * static_cast<float>(k) / kRoutePoints;
        auto& wp = w.CreateObject(fmt::format("Waypoint {}", k));
        wp.transform().SetParent(&loop.transform(), false);
        wp.transform().localPosition = {0.5f * kHalf * std::cos(a), 0.5f, 0.5f * kHalf * std::sin(a)};
    }
    record.playerRoute = &loop;
    auto& health = w.CreateObject("HealthSpawnPoints");
    health.transform().SetParent(&root.transform(), false);
    for (int i = 0; i < kHealthPlaces; ++i) {
        float a = 2 * kPi * (static_cast<float>(i) + 0.5f) / kHealthPlaces;
        float r = (i % 2 ? 0.3f : 0.6f) * kHalf;
        record.HealthSpawnPoint.push_back(&Place(w, fmt::format("HealthPoint {}", i), health,
                                                 {r * std::cos(a), 0.8f, r * std::sin(a)}, {0, 0, 1}));
    }
    records.assign(6, nullptr);
    records[5] = &record;
    return floor;
}

}  // namespace game
