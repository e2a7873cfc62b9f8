// Race level objects on top of the course the stunt builder makes.

#include "game/modes/race/levels/RaceTrackBuilder.h"

#include "engine/physics/Colliders.h"
#include "engine/render/Render.h"
#include "game/modes/race/RaceTrackObjects.h"
#include "game/modes/stunt/levels/StuntTrackBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace game {

using ht::GameObject;
using ht::Quat;
using ht::Transform;
using ht::Vec3;

namespace {

constexpr float kWaypointSpacing = 6;    // metres between route points
constexpr float kPastFinish = 40;        // routes run on this far after the line (the run-out is longer)
constexpr float kSmooth = 22;            // metres over which the corners' pull to the inside is spread
constexpr float kFullInsideRadius = 45;  // a corner this tight or tighter pulls fully to the inside
constexpr float kEdgeRoom = 2.4f;        // metres a line keeps from the rails
constexpr float kLaneRelax = 150;        // metres over which a car leaves its grid lane for its line
// Fall zone cells: the race's wide roads and rails keep cars on, so fewer, larger volumes do; the computer
// cars' own, larger still, only put a car back on its route.
constexpr float kRaceFallCell = 128;
constexpr float kAiFallCell = 256;

GameObject& Child(ht::World& world, Transform& parent, const std::string& name, const Vec3& pos,
                  const Quat& rot = Quat(1, 0, 0, 0)) {
    GameObject& o = world.CreateObject(name, &parent);
    o.transform().localPosition = pos;
    o.transform().localRotation = rot;
    return o;
}

// Signed turn per metre at a distance (positive: turning right), from the pieces.
float Curvature(const StuntLevelData& track, float d) {
    for (std::size_t i = 0; i < track.pieces.size(); ++i) {
        const TrackPiece& p = track.pieces[i];
        float from = track.layout.PieceStart(static_cast<int>(i)), to = from + p.Run();
        if (d < from || d >= to) continue;
        if (p.radius <= 0) return 0;
        bool right = p.type == PieceType::CurveRight || p.type == PieceType::BankedRight;
        return (right ? 1.f : -1.f) / p.radius;
    }
    return 0;
}

struct Slot {
    float distance;  // along the course
    float offset;    // right of the centre line
};

// Grid places, front to back: two columns, the right one half a row behind.
std::vector<Slot> GridSlots(const StuntLevelData& track, int cars) {
    int rows = (cars + 1) / 2;
    float front = 8 + static_cast<float>(rows - 1) * kGridRowSpacing + kGridRowSpacing / 2;
    float lane = std::min(track.pieces.front().width / 4, 3.5f);
    std::vector<Slot> slots;
    for (int i = 0; i < cars; ++i) {
        float d = front - static_cast<float>(i / 2) * kGridRowSpacing - (i % 2 ? kGridRowSpacing / 2 : 0.f);
        slots.push_back({d, i % 2 ? lane : -lane});
    }
    return slots;
}

Vec3 OnRoad(const StuntLevelData& track, float distance, float offset, float lift = kRespawnLift) {
    TrackSample s = track.layout.AtDistance(distance);
    return s.position + s.right * offset + s.up * lift;
}

GameObject& Route(ht::World& world, Transform& parent, const std::string& name, const StuntLevelData& track,
                  float from, float line, float lane) {
    GameObject& route = Child(world, parent, name, Vec3(0.f));
    const float end = track.layout.finishDistance() + kPastFinish;
    int n = 0;
    for (float d = from; d <= end; d += kWaypointSpacing) {
        TrackSample s = track.layout.AtDistance(d);
        float off = RaceLineOffset(track, d, line, lane);
        Child(world, route.transform(), fmt::format("WP {}", n++),
              s.position + s.right * off + s.up * kRespawnLift, s.rotation());
    }
    return route;
}

// A field under a course on the ground: its top just under the road's lowest point, reaching well past the
// course on every side, in squares of two shades of the theme's grass.
void Ground(ht::World& world, Transform& root, const StuntLevelData& track) {
    const auto& samples = track.layout.samples();
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& s : samples) {
        lo = glm::min(lo, s.position - Vec3(s.depth));
        hi = glm::max(hi, s.position);
    }
    const float margin = 400, square = 40;
    float top = lo.y + samples.front().depth - 0.05f;
    lo -= Vec3(margin), hi += Vec3(margin);
    auto mesh = std::make_shared<ht::Mesh>();
    mesh->name = "Ground";
    const ht::Color a = track.palette.grass, b(a.r * 0.9f, a.g * 0.93f, a.b * 0.9f, 1);
    int ix = 0;
    for (float x = lo.x; x < hi.x; x += square, ++ix) {
        int iz = 0;
        for (float z = lo.z; z < hi.z; z += square, ++iz) {
            auto base = static_cast<std::uint32_t>(mesh->positions.size());
            for (Vec3 p : {Vec3(x, top, z), Vec3(x, top, z + square), Vec3(x + square, top, z + square),
                           Vec3(x + square, top, z)})
                mesh->positions.push_back(p);
            mesh->colors.insert(mesh->colors.end(), 4, (ix + iz) % 2 ? a : b);
            mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    mesh->RecalculateNormals();
    GameObject& ground = Child(world, root, "Ground", Vec3(0.f));
    auto& r = ground.AddComponent<ht::MeshRenderer>();
    r.mesh = std::move(mesh);
    auto mat = std::make_shared<ht::Material>("Standard");
    mat->name = "Ground";
    mat->SetColor(ht::Color::White());
    r.materials.push_back(std::move(mat));
    r.castShadows = false;
    GameObject& solid = Child(world, ground.transform(), "GroundCollider",
                              Vec3((lo.x + hi.x) / 2, top - 1, (lo.z + hi.z) / 2));
    solid.AddComponent<ht::BoxCollider>().size = Vec3(hi.x - lo.x, 2, hi.z - lo.z);
}

}  // namespace

float RaceLineOffset(const StuntLevelData& track, float distance, float line, float lane) {
    TrackSample s = track.layout.AtDistance(distance);
    float room = std::max(0.f, s.width / 2 - kEdgeRoom);
    // The corners' pull, spread evenly before and after them so the line turns in early and runs out wide.
    float pull = 0, weight = 0;
    for (float k = -2; k <= 2; k += 0.5f) {
        float w = std::exp(-k * k / 2);
        pull += w * Curvature(track, distance + k * kSmooth * 0.5f);
        weight += w;
    }
    pull = std::clamp(pull / weight * kFullInsideRadius, -1.f, 1.f);
    float relax = std::exp(-std::max(0.f, distance) / kLaneRelax);
    float off = line * pull * room + lane * relax;
    return std::clamp(off, -room, room);
}

void BuildRaceLevel(ht::World& world, LevelDataRaceModeScript& record, const RaceLevelData& level) {
    ht::World::BuildScope scope(world);
    const StuntLevelData& track = level.track;
    Transform& root = record.transform();
    BuiltTrack built = BuildTrack(world, root, track, kRaceFallCell);
    if (level.ground) Ground(world, root, track);

    const int opponents = static_cast<int>(level.opponents.size());
    std::vector<Slot> slots = GridSlots(track, opponents + 1);

    // The grid: the opponents in front, the player at the back.
    GameObject& grid = Child(world, root, "Grid", Vec3(0.f));
    record.spawnPoint.clear();
    auto place = [&](int n, const Slot& slot) {
        TrackSample s = track.layout.AtDistance(slot.distance);
        return &Child(world, grid.transform(), fmt::format("SpawnPoint {}", n),
                      OnRoad(track, slot.distance, slot.offset), s.rotation())
                    .transform();
    };
    record.spawnPoint.push_back(place(0, slots.back()));
    for (int k = 0; k < opponents; ++k)
        record.spawnPoint.push_back(place(k + 1, slots[static_cast<std::size_t>(k)]));
    // The player's first respawn point is its own grid place.
    if (built.checkpoints && built.checkpoints->childCount() > 0) {
        Transform& first = *built.checkpoints->GetChild(0);
        first.localPosition = record.spawnPoint[0]->localPosition;
        first.localRotation = record.spawnPoint[0]->localRotation;
    }
    // The stunt builder's single spawn point is replaced by the grid.
    if (built.spawnPoint) world.Destroy(built.spawnPoint->gameObject());

    // Routes.
    record.playerRoute = &Route(world, root, "PlayerRoute", track, slots.back().distance, 0, 0);
    GameObject& routes = Child(world, root, "Routes", Vec3(0.f));
    record.waypoints.clear();
    record.opponentCars.clear();
    record.opponentSkill.clear();
    for (int k = 0; k < opponents; ++k) {
        const RaceOpponent& op = level.opponents[static_cast<std::size_t>(k)];
        const Slot& slot = slots[static_cast<std::size_t>(k)];
        record.waypoints.push_back(&Route(world, routes.transform(), fmt::format("Route {}", k), track,
                                          slot.distance, op.line, slot.offset));
        record.opponentCars.push_back(op.car);
        record.opponentSkill.push_back(op.skill);
    }
    record.totalAICars = opponents;

    // The computer cars' fall zones: their own volumes, larger (they are only put back on their route).
    BuildFallZones(world, root, track, {kAiFallCell, "aicollider", "AiFallZones", "AI Fall Zone"});

    // The finish volume ranks the crossings.
    if (built.finish) {
        built.finish->name = "FinishLine";
        built.finish->AddComponent<FinishLine>();
    }

    // The intro view: behind and above the back of the grid, looking down along it.
    if (built.cameraPosition) {
        const Slot& back = slots.back();
        TrackSample s = track.layout.AtDistance(back.distance);
        Vec3 flat = glm::normalize(Vec3(s.forward.x, 0, s.forward.z));
        Vec3 eye = s.position - flat * 14.f + Vec3(0, 7, 0);
        Vec3 look = track.layout.AtDistance(slots.front().distance).position - eye;
        built.cameraPosition->localPosition = eye;
        built.cameraPosition->localRotation = glm::quatLookAtLH(glm::normalize(look), Vec3(0, 1, 0));
    }

    record.checkpoints = built.checkpoints;
    record.CheckPointsArea.clear();
    if (built.checkPointsArea)
        for (Transform* c : built.checkPointsArea->transform().children())
            record.CheckPointsArea.push_back(&c->gameObject());
    record.CameraPosition = built.cameraPosition;
    record.finishCameraTargetPosition = built.finishCamera;
    record.LevelTimer = track.timeLimit;
}

std::function<void(LevelDataRaceModeScript&)> RaceLevelBuildFunction() {
    return [](LevelDataRaceModeScript& record) {
        if (record.data) BuildRaceLevel(record.world(), record, *record.data);
    };
}

}  // namespace game
