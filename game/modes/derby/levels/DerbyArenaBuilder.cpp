// The arena objects of a derby level, from its data.

#include "game/modes/derby/levels/DerbyArenaBuilder.h"

#include "engine/physics/Colliders.h"
#include "engine/render/Render.h"
#include "game/effects/TextureMoving.h"
#include "game/modes/derby/DerbyMeshes.h"
#include "game/modes/derby/DerbyPickups.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"
#include "game/modes/derby/levels/DerbyLevelData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

using ht::Color;
using ht::GameObject;
using ht::Quat;
using ht::Transform;
using ht::Vec3;

namespace {

constexpr float kBankAngle = 30;  // degrees: how steeply a bowl's banks rise
constexpr float kLipHeight = 4;   // a wall on top of the banks: nothing drives over it
constexpr float kStartLift = 0.4f;
constexpr float kFallDrop = 14;    // metres under the lowest surface where the fall volume starts
constexpr float kFloorSquare = 8;  // metres: the floor's checker

Quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
}

GameObject& Child(ht::World& world, Transform& parent, const std::string& name, const Vec3& pos,
                  const Quat& rot = Quat(1, 0, 0, 0)) {
    GameObject& o = world.CreateObject(name, &parent);
    o.transform().localPosition = pos;
    o.transform().localRotation = rot;
    return o;
}

// A static solid: a box collider on its own object (tagged for hazards), drawn as part of `mesh`.
GameObject& Solid(ht::World& world, Transform& parent, const std::string& name, ht::Mesh& mesh,
                  const Vec3& centre, const Quat& rot, const Vec3& size, Color colour) {
    GameObject& o = Child(world, parent, name, centre, rot);
    o.AddComponent<ht::BoxCollider>().size = size;
    AddBox(mesh, centre, rot, size, colour);
    return o;
}

GameObject& Drawn(ht::World& world, Transform& parent, const std::string& name,
                  std::shared_ptr<ht::Mesh> mesh, std::shared_ptr<ht::Material> mat) {
    mesh->RecalculateNormals();
    GameObject& o = Child(world, parent, name, Vec3(0.f));
    auto& r = o.AddComponent<ht::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.materials.push_back(std::move(mat));
    return o;
}

// Yellow and black stripes for the boundary.
std::shared_ptr<ht::Sprite> Stripes() {
    auto s = std::make_shared<ht::Sprite>();
    s->name = "BoundaryStripes";
    s->width = s->height = 16;
    s->rgba.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool yellow = ((x + y) / 4) % 2 == 0;
            std::uint8_t* p = &s->rgba[static_cast<std::size_t>((y * 16 + x) * 4)];
            p[0] = yellow ? 250 : 25;
            p[1] = yellow ? 200 : 25;
            p[2] = yellow ? 30 : 25;
            p[3] = 255;
        }
    return s;
}

// A band of stripes round each hazard's sides, just off its faces, in one mesh; the stripes run round the
// block so a player sees from afar which obstacles hurt.
std::shared_ptr<ht::Mesh> HazardBands(const DerbyLevelData& level) {
    auto mesh = std::make_shared<ht::Mesh>();
    mesh->name = "HazardStripes";
    constexpr float kOff = 0.03f, kStripesPerMetre = 0.5f;
    for (const ArenaBlock& o : level.obstacles) {
        if (!o.hazard) continue;
        float base = level.floor.height;
        level.SurfaceAt(o.at.x, o.at.z, base);
        const Quat turn = Yaw(o.heading);
        const Vec3 centre(o.at.x, base + o.height / 2, o.at.z);
        const float hw = o.width / 2 + kOff, hl = o.length / 2 + kOff, hh = o.height / 2 + kOff;
        // The four sides in turn, corner to corner, so the stripes wrap round the block.
        const Vec3 corners[] = {{-hw, 0, -hl}, {hw, 0, -hl}, {hw, 0, hl}, {-hw, 0, hl}};
        float u = 0;
        for (int side = 0; side < 4; ++side) {
            const Vec3 a = corners[side], b = corners[(side + 1) % 4];
            const float along = glm::length(b - a) * kStripesPerMetre;
            auto first = static_cast<std::uint32_t>(mesh->positions.size());
            for (auto [p, v] : {std::pair{a, 0.f}, {b, 0.f}, {b, 1.f}, {a, 1.f}}) {
                mesh->positions.push_back(centre + turn * Vec3(p.x, v > 0 ? hh : -hh, p.z));
                mesh->uvs.emplace_back(u + (p == b ? along : 0.f), v * o.height * kStripesPerMetre);
                mesh->colors.emplace_back(1, 1, 1, 1);
            }
            mesh->indices.insert(mesh->indices.end(),
                                 {first, first + 1, first + 2, first, first + 2, first + 3});
            u += along;
        }
    }
    return mesh;
}

Transform& Places(ht::World& world, Transform& root, const std::string& group, const std::string& each,
                  const DerbyLevelData& level, const std::vector<ArenaSpot>& spots, float lift) {
    GameObject& parent = Child(world, root, group, Vec3(0.f));
    for (std::size_t i = 0; i < spots.size(); ++i) {
        float h = level.floor.height;
        level.SurfaceAt(spots[i].x, spots[i].z, h);
        Child(world, parent.transform(), fmt::format("{} {}", each, i),
              Vec3(spots[i].x, h + lift, spots[i].z));
    }
    return parent.transform();
}

// The four banks of a bowl, each a slab tilted up and out from a floor edge, with a lip on top.
void Banks(ht::World& world, Transform& root, ht::Mesh& mesh, const ArenaFloor& f, Color bank, Color lip) {
    const float a = glm::radians(kBankAngle);
    const float slope = f.wall / std::sin(a), run = f.wall / std::tan(a);
    for (int side = 0; side < 4; ++side) {
        float yaw = 90.f * static_cast<float>(side);
        bool alongX = side % 2 == 0;  // the +z and -z banks run along x
        float half = alongX ? f.length / 2 : f.width / 2;
        float span = (alongX ? f.width : f.length) + 2 * run + 2;
        Quat turn = Yaw(yaw);
        Quat tilt = turn * glm::angleAxis(-a, Vec3(1, 0, 0));
        Vec3 normal = tilt * Vec3(0, 1, 0);
        Vec3 mid = turn * Vec3(0, f.height + f.wall / 2, half + run / 2);
        mid.y = f.height + f.wall / 2;
        Solid(world, root, fmt::format("Bank {}", side), mesh, mid - normal * 0.5f, tilt,
              Vec3(span, 1, slope + 0.4f), bank);
        Vec3 lipAt = turn * Vec3(0, 0, half + run + 0.5f);
        lipAt.y = f.height + f.wall + kLipHeight / 2 - 0.2f;
        Solid(world, root, fmt::format("Lip {}", side), mesh, lipAt, turn, Vec3(span + 2, kLipHeight, 1),
              lip);
    }
}

void Ramp(ht::World& world, Transform& root, ht::Mesh& mesh, const DerbyLevelData& level, const ArenaRamp& r,
          int index, Color colour) {
    float base = level.floor.height;
    level.SurfaceAt(r.at.x, r.at.z, base);
    float pitch = std::atan2(r.rise, r.length);
    float slope = std::sqrt(r.rise * r.rise + r.length * r.length);
    Quat rot = Yaw(r.heading) * glm::angleAxis(-pitch, Vec3(1, 0, 0));
    Vec3 normal = rot * Vec3(0, 1, 0);
    Vec3 mid(r.at.x, base + r.rise / 2, r.at.z);
    const float thick = 0.6f;
    Solid(world, root, fmt::format("Ramp {}", index), mesh, mid - normal * (thick / 2), rot,
          Vec3(r.width, thick, slope), colour);
    // A block under the high end, so the ramp is a wedge to drive over rather than a plank to fall through.
    Vec3 forward = Yaw(r.heading) * Vec3(0, 0, 1);
    float back = r.length * 0.25f;
    Vec3 under = Vec3(r.at.x, base, r.at.z) + forward * (r.length / 2 - back / 2);
    under.y = base + r.rise * 0.75f / 2;
    Solid(world, root, fmt::format("RampBlock {}", index), mesh, under, Yaw(r.heading),
          Vec3(r.width - 0.1f, r.rise * 0.75f, back), colour * 0.8f);
}

}  // namespace

std::shared_ptr<ht::Material> DerbyDressing(const std::string& name) {
    struct Look {
        const char* name;
        Color colour;
        float gloss;
    };
    // The sun and sky together light a level top at about 1.35 times its colour, so no channel here may pass
    // about 0.68: brighter dressings clip to white near the camera and lose their checker (the fog, far off,
    // used to hide that).
    static const Look kLooks[] = {
        {"sand", {0.66f, 0.56f, 0.4f, 1}, 0.1f},       {"asphalt", {0.32f, 0.33f, 0.36f, 1}, 0.2f},
        {"concrete", {0.56f, 0.56f, 0.54f, 1}, 0.15f}, {"grass", {0.38f, 0.58f, 0.32f, 1}, 0.1f},
        {"snow", {0.64f, 0.66f, 0.7f, 1}, 0.35f},      {"rust", {0.6f, 0.36f, 0.23f, 1}, 0.25f},
        {"neon", {0.3f, 0.2f, 0.55f, 1}, 0.6f},        {"checker", {0.62f, 0.62f, 0.62f, 1}, 0.3f},
    };
    for (const Look& l : kLooks) {
        if (name != l.name) continue;
        auto m = PlainMaterial("Dressing " + name, l.colour);
        m->SetFloat("_Glossiness", l.gloss);
        // A wide floor is lit per vertex on lower qualities: a strong highlight would smear across its
        // squares.
        m->SetFloat("_Specular", 0.05f);
        return m;
    }
    return PlainMaterial("Dressing " + name, Color(0.5f, 0.5f, 0.5f, 1));
}

void BuildDerbyArena(ht::World& world, LevelDataDerbyModeScript& record, const DerbyLevelData& level) {
    ht::World::BuildScope scope(world);
    Transform& root = record.transform();
    const ArenaFloor& f = level.floor;
    const Color bank(0.55f, 0.57f, 0.62f, 1), lip(0.85f, 0.2f, 0.15f, 1), slab(0.5f, 0.5f, 0.55f, 1),
        crate(0.6f, 0.42f, 0.22f, 1), hazard(0.95f, 0.75f, 0.1f, 1), ramp(0.4f, 0.45f, 0.55f, 1);

    // The floor: the surface a dressing covers, and the platforms beside or above it.
    auto floorMesh = std::make_shared<ht::Mesh>();
    floorMesh->name = "ArenaFloor";
    const float thick = f.kind == FloorKind::Platform ? 3.f : 2.f;
    GameObject& floorSolid = Child(world, root, "Floor", Vec3(0, f.height - thick / 2, 0));
    floorSolid.AddComponent<ht::BoxCollider>().size = Vec3(f.width, thick, f.length);
    // The slab has no top of its own under the checker: far off the two would fight for the depth.
    AddBox(*floorMesh, Vec3(0, f.height - thick / 2, 0), Quat(1, 0, 0, 0), Vec3(f.width, thick, f.length),
           Color(0.7f, 0.7f, 0.7f, 1), false);
    AddCheckeredTop(*floorMesh, Vec3(0, f.height, 0), Quat(1, 0, 0, 0), f.width, f.length, kFloorSquare);
    for (std::size_t i = 0; i < level.platforms.size(); ++i) {
        const ArenaBlock& p = level.platforms[i];
        float top = f.height + p.height;
        Vec3 c(p.at.x, top - thick / 2, p.at.z);
        GameObject& o = Child(world, root, fmt::format("Platform {}", i), c, Yaw(p.heading));
        o.AddComponent<ht::BoxCollider>().size = Vec3(p.width, thick, p.length);
        AddBox(*floorMesh, c, Yaw(p.heading), Vec3(p.width, thick, p.length), Color(0.7f, 0.7f, 0.7f, 1),
               false);
        AddCheckeredTop(*floorMesh, Vec3(p.at.x, top, p.at.z), Yaw(p.heading), p.width, p.length,
                        kFloorSquare);
    }
    record.dressings.clear();
    for (const std::string& d : level.dressings)
        record.dressings.push_back(DerbyDressing(d));
    GameObject& floorDrawn = Drawn(world, root, "FloorSurface", floorMesh, record.dressings.front());
    record.dressable = {floorDrawn.GetComponent<ht::MeshRenderer>()};
    record.enviornmentno = 0;

    // Banks, ramps and obstacles, drawn as one mesh.
    auto mesh = std::make_shared<ht::Mesh>();
    mesh->name = "ArenaParts";
    GameObject& parts = Child(world, root, "ArenaParts", Vec3(0.f));
    if (f.kind == FloorKind::Bowl) Banks(world, parts.transform(), *mesh, f, bank, lip);
    for (std::size_t i = 0; i < level.ramps.size(); ++i)
        Ramp(world, parts.transform(), *mesh, level, level.ramps[i], static_cast<int>(i), ramp);
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        const ArenaBlock& o = level.obstacles[i];
        float base = f.height;
        level.SurfaceAt(o.at.x, o.at.z, base);
        GameObject& solid = Solid(world, parts.transform(), fmt::format("Obstacle {}", i), *mesh,
                                  Vec3(o.at.x, base + o.height / 2, o.at.z), Yaw(o.heading),
                                  Vec3(o.width, o.height, o.length), o.hazard ? hazard : crate);
        if (o.hazard) solid.tag = "destructor";
    }
    // Supports under a platform arena, so it stands on something in the sky.
    if (f.kind == FloorKind::Platform) {
        for (float sx : {-0.3f, 0.3f})
            for (float sz : {-0.3f, 0.3f})
                AddBox(*mesh, Vec3(sx * f.width, f.height - thick - 20, sz * f.length), Quat(1, 0, 0, 0),
                       Vec3(4, 40, 4), slab);
    }
    if (!mesh->positions.empty())
        Drawn(world, root, "ArenaMesh", mesh, PlainMaterial("ArenaParts", Color::White()));
    // The hazards' stripes crawl round them (the boundary's striped material, so no other shader).
    if (auto bands = HazardBands(level); !bands->positions.empty()) {
        auto mat = PlainMaterial("HazardStripes", Color(1, 1, 1, 0.9f), "Unlit/Transparent");
        mat->textures["_MainTex"] = Stripes();
        mat->SetFloat("_Cull", 0);
        GameObject& drawn = Drawn(world, root, "HazardStripes", bands, mat);
        drawn.GetComponent<ht::MeshRenderer>()->castShadows = false;
        auto& moving = drawn.AddComponent<textureMoving>();
        moving.horizontalScrollSpeed = 0.5f;
        moving.verticalScrollSpeed = 0;
    }

    // The fall volume: everything under the lowest surface, far past the edges.
    float lowest = f.height;
    for (const ArenaBlock& p : level.platforms)
        lowest = std::min(lowest, f.height + p.height);
    float span = std::max(f.width, f.length) * 4 + 200;
    GameObject& fall = Child(world, root, "Fall Zone", Vec3(0, lowest - kFallDrop - 10, 0));
    fall.tag = "collider";
    auto& fallBox = fall.AddComponent<ht::BoxCollider>();
    fallBox.isTrigger = true;
    fallBox.size = Vec3(span, 20, span);

    // Starts, facing their headings.
    GameObject& starts = Child(world, root, "Starts", Vec3(0.f));
    record.spawnPoint.clear();
    for (std::size_t i = 0; i < level.starts.size(); ++i) {
        const ArenaStart& s = level.starts[i];
        float h = f.height;
        level.SurfaceAt(s.at.x, s.at.z, h);
        record.spawnPoint.push_back(&Child(world, starts.transform(), fmt::format("SpawnPoint {}", i),
                                           Vec3(s.at.x, h + kStartLift, s.at.z), Yaw(s.heading))
                                         .transform());
    }

    // One route per computer car: the loop it circles.
    GameObject& routes = Child(world, root, "Routes", Vec3(0.f));
    record.waypoints.clear();
    record.opponentCars.clear();
    for (std::size_t k = 0; k < level.opponents.size(); ++k) {
        const DerbyOpponent& op = level.opponents[k];
        GameObject& route = Child(world, routes.transform(), fmt::format("Route {}", k), Vec3(0.f));
        for (std::size_t i = 0; i < op.route.size(); ++i) {
            float h = f.height;
            level.SurfaceAt(op.route[i].x, op.route[i].z, h);
            // Facing the next place: a car put back at a waypoint drives on round its loop.
            const ArenaSpot& next = op.route[(i + 1) % op.route.size()];
            float heading = glm::degrees(std::atan2(next.x - op.route[i].x, next.z - op.route[i].z));
            Child(world, route.transform(), fmt::format("WP {}", i),
                  Vec3(op.route[i].x, h + kStartLift, op.route[i].z), Yaw(heading));
        }
        record.waypoints.push_back(&route);
        record.opponentCars.push_back(op.car);
    }
    record.totalAICars = static_cast<int>(level.opponents.size());

    record.HealthSpawnPoint.clear();
    for (Transform* t :
         Places(world, root, "HealthPoints", "HealthPoint", level, level.healthPoints, 0.6f).children())
        record.HealthSpawnPoint.push_back(t);
    record.coinPlaces = &Places(world, root, "CoinPlaces", "CoinPlace", level, level.coinPlaces, 1.f);
    record.rocketPlaces = &Places(world, root, "RocketPlaces", "RocketPlace", level, level.rocketPlaces, 1.f);
    record.coinCount = level.coins;

    // The striped boundary round the floor: four walls of a unit box scaled to the floor.
    auto wall = std::make_shared<ht::Mesh>();
    wall->name = "BoundaryWalls";
    for (int side = 0; side < 4; ++side) {
        Quat turn = Yaw(90.f * static_cast<float>(side));
        auto base = static_cast<std::uint32_t>(wall->positions.size());
        for (auto [x, y] : {std::pair{-0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 1.f}, {-0.5f, 1.f}}) {
            wall->positions.push_back(turn * Vec3(x, y, 0.5f));
            wall->uvs.emplace_back(x * 8, y);
            wall->colors.emplace_back(1, 1, 1, 1);
        }
        wall->indices.insert(wall->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    auto stripes = PlainMaterial("BoxWarning", Color(1, 1, 1, 0.45f), "Unlit/Transparent");
    stripes->textures["_MainTex"] = Stripes();
    stripes->SetFloat("_Cull", 0);
    GameObject& boundary = Drawn(world, root, "BoxWarning", wall, stripes);
    boundary.transform().localPosition = Vec3(0, f.height, 0);
    boundary.transform().localScale = Vec3(f.width + 1, 2.5f, f.length + 1);
    boundary.GetComponent<ht::MeshRenderer>()->castShadows = false;
    boundary.AddComponent<BoxWarning>();
    record.boundary = &boundary;

    record.centre = Vec3(0, f.height, 0);
    record.radius = std::max(f.width, f.length) * 0.6f;
    record.LevelTimer = level.timeLimit;
    record.respawningTime = level.healthRespawn;
    record.Aispeed = level.aiSpeed;
    record.nextwaypoinypassRadius = level.passRadius;
}

std::function<void(LevelDataDerbyModeScript&)> DerbyArenaBuildFunction() {
    return [](LevelDataDerbyModeScript& record) {
        if (record.data) BuildDerbyArena(record.world(), record, *record.data);
    };
}

}  // namespace game
