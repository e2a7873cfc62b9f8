#pragma once
// The autopilot: a computer driver (AIDriver) put in charge of a car on its level's route, in any mode, for
// scripted runs and benchmarks. It takes the route from the world's AutopilotRouteSource, holds the pace the
// route asks for (never above `cruise`), finds its way again when the car is put back after a fall, and
// gives the car back to the player's controls when released.

#include "engine/core/Component.h"
#include "game/core/AutopilotRoute.h"

#include <optional>
#include <string>

namespace ht {
class AIDriver;
}

namespace game {

class Autopilot : public ht::Component {
    HT_COMPONENT(Autopilot)
  public:
    float cruise = 200;  // km/h
    AutopilotRoute route;

    ht::AIDriver* driver() const { return driver_; }
    static void Describe(ht::TypeBuilder<Autopilot>& t);

    // Hands `car` to the autopilot (or changes its cruise speed when it already drives). False, with the
    // reason in `error`, when the car cannot be driven or the scene has no route.
    static bool Engage(ht::GameObject& car, std::optional<float> cruiseKmh, std::string& error);
    // Gives the car back; nothing happens when the autopilot does not drive it.
    static void Release(ht::GameObject& car);

  protected:
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    int WaypointFrom(const ht::Vec3& position) const;
    ht::AIDriver* driver_ = nullptr;
    bool ownDriver_ = false;  // added by the autopilot, removed on release
    // A driver that was there before (an AI car) gets its own settings back on release.
    struct Saved {
        ht::GameObject* waypoints = nullptr;
        bool loop = true;
        float passRadius = 5, maxSpeed = 120;
        int mode = 0, currentWaypoint = 0;
        bool enabled = true, racing = false;
    } saved_;
    ht::Component* playerControl_ = nullptr;  // switched off while the autopilot drives
    std::optional<ht::Vec3> lastPosition_;
};

// What the game's --autopilot option starts: in every level played, the player's car is handed to the
// autopilot as soon as the level lets it drive. An intro plays for `introSeconds` and is then skipped as its
// button would skip it, so a benchmark or a demo drives each level as a player who watched the start would.
// Lives on an object kept across scene loads; a menu (no car of the player's) is left alone.
class AutopilotAtStart : public ht::Component {
    HT_COMPONENT(AutopilotAtStart)
  public:
    float introSeconds = 1;

    static void Describe(ht::TypeBuilder<AutopilotAtStart>& t);
    // The object, kept across loads, with the component on it.
    static AutopilotAtStart& AddTo(ht::World& world);

  protected:
    void Update() override;

  private:
    long long scene_ = -1;
    bool engaged_ = false;
    float introShown_ = 0;
};

}  // namespace game
