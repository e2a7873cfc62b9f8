#pragma once
// The autopilot's way through a stunt level: a route along the respawn path with points of the centre line
// between, pace notes that give the speed for each jump, crest and bridge, and the scene's route source.

#include "game/core/AutopilotRoute.h"

#include <memory>
#include <vector>

namespace game {

struct StuntLevelData;

struct StuntRoute {
    ht::GameObject* waypoints = nullptr;
    std::vector<int> respawnWaypoint;  // the route waypoint of each respawn point (Respawn 0 .. N)
};

// Builds the route for a level under `parent` (a root when null): the respawn points (Respawn 0 .. N) in
// order, centre-line points every 6 m between them, and a last point on the run-out past the finish.
StuntRoute BuildStuntRoute(ht::World& world, const StuntLevelData& level,
                           const std::vector<ht::Transform*>& respawnPath, ht::Transform* parent = nullptr);

// The speed to hold at each place of a level: the take-off speed from well before each jump until the car
// has landed, what the corners and crests ahead allow with the braking to them, and a slow crossing of
// bridges. Follows the car along the centre line from step to step.
class StuntPaceNotes {
  public:
    explicit StuntPaceNotes(std::shared_ptr<const StuntLevelData> level) : level_(std::move(level)) {}
    float cruise = 200;       // km/h
    float cornerGrip = 0.8f;  // share of g it dares in a corner
    float braking = 6;        // m/s² it plans to brake with

    // km/h at the car's place.
    float Limit(const ht::Vec3& position);
    float distance() const { return distance_; }  // where the car is along the track
    std::size_t cursor() const { return cursor_; }
    const StuntLevelData& level() const { return *level_; }

  private:
    // What each piece and jump asks, worked out once (for the cornerGrip it was worked out with).
    struct PieceNote {
        float start, stop;
        float corner = -1;  // m/s through a corner; < 0: not a corner
        float crestAt = 0, crest = 0;
        bool rampUp = false, rampDown = false;
    };
    struct JumpNote {
        float from, to, speed;
    };
    void Prepare();
    std::shared_ptr<const StuntLevelData> level_;
    float distance_ = 0;
    std::size_t cursor_ = 0;
    std::vector<PieceNote> pieces_;
    std::vector<JumpNote> jumps_;
    float preparedGrip_ = -1;
};

// The route as the autopilot takes it: from a respawn point the driver heads for that point's waypoint.
AutopilotRoute MakeStuntAutopilotRoute(const StuntRoute& route,
                                       const std::vector<ht::Transform*>& respawnPath,
                                       std::shared_ptr<StuntPaceNotes> pace);

// The stunt scene's route source, next to its IngameManager: the route of the level being played, built
// the first time a car is handed over.
class StuntAutopilotRoute : public AutopilotRouteSource {
    HT_COMPONENT(StuntAutopilotRoute)
  public:
    std::optional<AutopilotRoute> RouteFor(ht::GameObject& car) override;

  private:
    const void* builtFor_ = nullptr;  // the level record the route was built for
    StuntRoute route_;
};

}  // namespace game
