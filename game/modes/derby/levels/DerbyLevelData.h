#pragma once
// A derby arena as its data file describes it (content/levels/derby/level_NN.json, format in README.md next
// to this file): the floor (a walled bowl or a slab in the sky with edges to fall from), extra platforms,
// ramps and obstacles, the car starts, one route per computer car, the places of the pickups and the
// dressings. Loading checks every field and throws LevelFileError naming the file and the field.

#include "engine/core/Math.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A flat place on the arena's plan: x to the right, z forward; heights come from the surface below.
struct ArenaSpot {
    float x = 0, z = 0;
};

struct ArenaStart {
    ArenaSpot at;
    float heading = 0;  // degrees, 0 = +z, clockwise seen from above
};

// A box standing on the plan (platforms, obstacles): centre on the plan, size, top height.
struct ArenaBlock {
    ArenaSpot at;
    float width = 10, length = 10;  // x and z before the heading turns it
    float height = 1;               // obstacles: how tall; platforms: the top above the floor's level
    float heading = 0;
    bool hazard = false;  // obstacles only: hurts the player ("destructor")
};

struct ArenaRamp {
    ArenaSpot at;
    float heading = 0;  // the way up
    float length = 12, width = 6, rise = 2;
};

enum class FloorKind { Bowl, Platform };

struct ArenaFloor {
    FloorKind kind = FloorKind::Bowl;
    float width = 80, length = 80;  // metres
    float height = 0;               // the floor's top
    float wall = 3;                 // bowls: how high the banks rise round the floor
};

struct DerbyOpponent {
    int car = 0;                   // car template 0..17
    std::vector<ArenaSpot> route;  // the loop it circles
};

struct DerbyLevelData {
    std::string file;
    std::string name;
    float timeLimit = 120;
    int aiSpeed = 60;          // km/h, the computer cars' top speed
    int passRadius = 5;        // metres at which a computer car counts a waypoint as passed
    float healthRespawn = 10;  // seconds from a health pickup being taken to the next one
    ArenaFloor floor;
    std::vector<ArenaBlock> platforms;
    std::vector<ArenaRamp> ramps;
    std::vector<ArenaBlock> obstacles;
    std::vector<ArenaStart> starts;  // 0: the player; i: computer car i-1
    std::vector<DerbyOpponent> opponents;
    std::vector<ArenaSpot> healthPoints;
    std::vector<ArenaSpot> coinPlaces;
    int coins = 0;  // coins lying in the arena at once (at most one per place)
    std::vector<ArenaSpot> rocketPlaces;
    std::vector<std::string> dressings;  // floor looks, one drawn per run

    // The top of the highest surface (floor or platform) under a spot; false when there is none.
    bool SurfaceAt(float x, float z, float& height) const;
};

inline constexpr int kMinDerbyOpponents = 3;
inline constexpr int kMaxDerbyOpponents = 7;
// Limits that keep every arena quick to build.
inline constexpr int kMaxArenaPlatforms = 16;
inline constexpr int kMaxArenaRamps = 40;
inline constexpr int kMaxArenaObstacles = 80;
inline constexpr int kMaxRoutePoints = 64;
inline constexpr int kMaxPickupPlaces = 40;
inline constexpr float kMaxArenaSize = 600;  // metres across the floor

// The looks a dressing may name.
const std::vector<std::string>& DerbyDressingNames();

DerbyLevelData ParseDerbyLevel(std::string_view json, const std::string& fileName);
DerbyLevelData LoadDerbyLevel(const std::filesystem::path& file);
std::filesystem::path DerbyLevelFolder();

}  // namespace game
