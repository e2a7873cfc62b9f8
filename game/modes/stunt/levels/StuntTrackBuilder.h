#pragma once
// Builds a stunt level's objects from its data, under the level record's object:
//
//   Track             road surface, kerbs, side rails and the end barrier: one mesh to draw and one static
//                     triangle-mesh collider (road and rails)
//   Supports          pillars under the track
//   Scenery           floating islands, pillars and clouds of boxes (drawn only, no colliders)
//   SpawnPoint        record.spawnPoint: on the road at the start, facing along the track
//   Checkpoints       record.checkpoints: "Respawn 0" (the start) .. "Respawn N", one on the road at each
//   coin CheckPointsArea   record.CheckPointsArea: "Coin 1" .. "Coin N" tagged "Coin", NumberCoin.number = N,
//   a
//                     1.5 m trigger sphere and a spinning gold disc
//   FallZones         trigger boxes tagged "collider" below the track and one under the whole level
//   Finish            tagged "finish": a trigger box across the road at the finish line, with its arch
//   CameraPosition    record.CameraPosition: above and behind the start; with the intro camera's local
//   rotation
//                     of (35, 0, 0) it looks down the track
//   FinishCamera      record.finishCameraTargetPosition: beside the finish line, looking at it
//   CameraZones       trigger boxes across the road with a CameraAngleChange each
//
// Everything is placed before its collider is added, in the record's local space.

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "game/modes/stunt/LevelDataScript.h"
#include "game/modes/stunt/levels/StuntLevelData.h"

#include <functional>
#include <string>

namespace game {

// Turns its object about its own up axis (the coins).
class CoinSpin : public ht::Component {
    HT_COMPONENT(CoinSpin)
  public:
    float degreesPerSecond = 150;
    static void Describe(ht::TypeBuilder<CoinSpin>& t) {
        t.Field("degreesPerSecond", &CoinSpin::degreesPerSecond);
    }

  protected:
    void Update() override;
};

// Height of the respawn and spawn points above the road surface (the car's origin is the ground under it).
constexpr float kRespawnLift = 0.5f;

// What BuildTrack made, for the mode that builds on it.
struct BuiltTrack {
    ht::Transform* spawnPoint = nullptr;
    ht::Transform* checkpoints = nullptr;
    ht::GameObject* checkPointsArea = nullptr;
    ht::Transform* fallZones = nullptr;
    ht::GameObject* finish = nullptr;
    ht::Transform* cameraPosition = nullptr;
    ht::Transform* finishCamera = nullptr;
    std::vector<ht::Vec3> route;  // the centre line from start to finish, world space (the intro's path)
};

// The objects above under `root` (the caller holds the world's build scope). The fall zones are square cells
// of `fallCell` metres on the ground plan: larger cells mean fewer volumes (and fall a little further).
inline constexpr float kStuntFallCell = 32;
BuiltTrack BuildTrack(ht::World& world, ht::Transform& root, const StuntLevelData& level,
                      float fallCell = kStuntFallCell);
void BuildStuntLevel(ht::World& world, LevelDataScript& record, const StuntLevelData& level);

// A set of fall zones (BuildTrack makes the player's): cells of `cell` metres, each a trigger tagged `tag`
// named "<zone> N" under an object named `holder`, and "<zone> Floor" under the whole level.
struct FallZoneKind {
    float cell = kStuntFallCell;
    std::string tag = "collider";
    std::string holder = "FallZones";
    std::string zone = "Fall Zone";
};
ht::GameObject& BuildFallZones(ht::World& world, ht::Transform& parent, const StuntLevelData& level,
                               const FallZoneKind& kind);

// A LevelDataScript::build function that builds from the record's own `data` (nothing when it has none).
std::function<void(LevelDataScript&)> StuntLevelBuildFunction();

}  // namespace game
