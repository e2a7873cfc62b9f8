#pragma once
// A camera flight: the camera flies a smooth path of points (each with the point it looks at), then settles
// at a FollowCamera's resting place behind its target and hands the camera over to it. Intros of levels
// and arenas use it; it knows nothing of any mode.
//
// Use (on the camera's object, beside its FollowCamera):
//
//   auto& path = camera.AddComponent<ht::CameraPath>();
//   path.points = ht::CameraPath::AlongRoute(route, {});   // or Orbit(centre, ...) for an arena
//   path.settleOn = &follow;                               // optional: end behind follow.target
//   path.onSettled = [] { ... };                           // optional
//   path.Play();                                           // follow.following is turned off now
//   ...
//   path.Stop();   // e.g. the player skipped: the camera stays where it is; nothing is handed over
//
// Timing runs on game time (a paused world holds the camera still). The whole path takes `duration`
// seconds, eased in and out; settling takes `settleTime`. After settling the camera sits exactly where
// the FollowCamera would put it, so turning following on then does not make it jump; with
// `handOver` set the flight does that itself.

#include "engine/core/Component.h"
#include "engine/vehicle/FollowCamera.h"

#include <functional>
#include <vector>

namespace ht {

struct CameraPathPoint {
    Vec3 position{0.f};
    Vec3 lookAt{0, 0, 1};
};

class CameraPath : public Component {
    HT_COMPONENT(CameraPath)
  public:
    enum class Phase { Idle, Flying, Settling, Done };

    std::vector<CameraPathPoint> points;
    float duration = 6;       // seconds for the whole path
    float settleTime = 1.2f;  // seconds from the path's end to the resting place behind the target
    FollowCamera* settleOn = nullptr;
    bool handOver = true;  // turn settleOn's following on once settled
    std::function<void()> onSettled;

    // Starts from the first point (stops settleOn's following). With fewer than two points the flight
    // goes straight to settling.
    void Play();
    // Ends the flight where the camera is; onSettled is not called.
    void Stop();
    Phase phase() const { return phase_; }
    bool playing() const { return phase_ == Phase::Flying || phase_ == Phase::Settling; }
    // 0 .. 1 along the path (1 while settling and after).
    float progress() const;

    // The pose on the path at t in 0..1 (no easing), smooth through the points (Catmull-Rom by arc length).
    CameraPose PoseAt(float t) const;

    struct RouteOptions {
        float height = 14;    // metres above the route
        float back = 18;      // metres behind (in driving order) the route point it looks at
        float side = 8;       // metres to the right of the driving direction
        float spacing = 25;   // metres of route between path points
        bool reverse = true;  // fly from the route's end back to its start, still looking the driving way
    };
    // A path above a route given in driving order (a track's centre line): each point is behind, above and
    // beside the route point it looks at, so the camera always faces the driving direction and a reversed
    // flight ends behind the route's start.
    static std::vector<CameraPathPoint> AlongRoute(const std::vector<Vec3>& route, const RouteOptions& o);
    // A circle around a point (an arena), starting on the side of `from`.
    static std::vector<CameraPathPoint> Orbit(Vec3 centre, float radius, float height, Vec3 from,
                                              float turns = 1, int pointsPerTurn = 12);

    static void Describe(TypeBuilder<CameraPath>& t);

  protected:
    void LateUpdate() override;

  private:
    void Apply(const CameraPose& p);
    CameraPose Resting() const;
    Phase phase_ = Phase::Idle;
    float elapsed_ = 0;
    CameraPose settleFrom_;
    std::vector<float> lengths_;  // cumulative arc length at each point (chords)
};

}  // namespace ht
