/*
 * Sets up the camera flights that open a level. Both starters reuse or add the CameraPath on the
 * camera's own object, give it points, a duration and the camera to settle on, and call Play last,
 * once those are in place.
 */
#include "game/modes/common/IntroFlight.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Seconds of flight per metre of route, and the limits: long enough to see the track, short enough to wait.
constexpr float kSecondsPerMetre = 1.f / 90.f;
constexpr float kMinSeconds = 4, kMaxSeconds = 7;

ht::CameraPath& PathOf(ht::FollowCamera& camera) {
    auto* path = camera.gameObject().GetComponent<ht::CameraPath>();
    return path ? *path : camera.gameObject().AddComponent<ht::CameraPath>();
}

}  // namespace

ht::CameraPath& StartIntroFlight(ht::FollowCamera& camera, const std::vector<ht::Vec3>& route) {
    ht::CameraPath& path = PathOf(camera);
    path.points = ht::CameraPath::AlongRoute(route, {});
    float length = 0;
    for (std::size_t i = 1; i < route.size(); ++i)
        length += glm::length(route[i] - route[i - 1]);
    // A 450 m route takes 5 s, 90 m is raised from 1 s to 4, and 900 m is cut from 10 s to 7. An
    // empty route has length 0 and gets 4 s.
    path.duration = std::clamp(length * kSecondsPerMetre, kMinSeconds, kMaxSeconds);
    path.settleOn = &camera;
    path.Play();
    return path;
}

ht::CameraPath& StartArenaIntroFlight(ht::FollowCamera& camera, ht::Vec3 centre, float radius) {
    ht::CameraPath& path = PathOf(camera);
    // Without a target the orbit begins on the centre's negative z side, one radius out.
    ht::Vec3 from = camera.target ? camera.target->transform().position() : centre + ht::Vec3(0, 0, -radius);
    path.points = ht::CameraPath::Orbit(centre, radius, radius * 0.4f, from, 1);
    path.duration = kMaxSeconds;
    path.settleOn = &camera;
    path.Play();
    return path;
}

void StopIntroFlight(ht::FollowCamera& camera) {
    if (auto* path = camera.gameObject().GetComponent<ht::CameraPath>()) path->Stop();
}

bool WantsToDrive(const ht::InputState& in) {
    // Steering counts in either direction, throttle only when positive; exactly 0.2 is not yet
    // enough.
    constexpr float kThreshold = 0.2f;
    return in.throttle > kThreshold || std::fabs(in.steer) > kThreshold;
}

}  // namespace game
