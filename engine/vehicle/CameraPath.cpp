/*
 * Moves the object's transform along a smooth curve through the points, then blends it into a
 * resting pose. Play measures the points and picks the starting phase; LateUpdate then advances
 * one clock, elapsed_, through Flying and Settling to Done. PoseAt turns a fraction of the path
 * into a pose with the help of lengths_, which Play fills, so Play has to run again when the
 * number of points changes. AlongRoute and Orbit only build point lists and touch no camera.
 */
#include "engine/vehicle/CameraPath.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace ht {
namespace {

// The slope is zero at both ends, so motion starts and stops gently: 0.25 gives 0.156, and 1 gives
// exactly 1.
float EaseInOut(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3 - 2 * x);
}

// Gives p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the tangents, which lets neighbouring
// segments join without a kink.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.f * p1) + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}

// A polyline read by arc length, extended straight past both ends.
struct Polyline {
    // Held by reference: the route must outlive the Polyline.
    const std::vector<Vec3>& p;
    std::vector<float> at;  // arc length at each point
    explicit Polyline(const std::vector<Vec3>& points) : p(points) {
        at.resize(p.size());
        for (std::size_t i = 1; i < p.size(); ++i)
            at[i] = at[i - 1] + glm::length(p[i] - p[i - 1]);
    }
    float length() const { return at.empty() ? 0 : at.back(); }
    Vec3 Direction(std::size_t i) const {  // of segment i .. i+1
        Vec3 d = p[i + 1] - p[i];
        float l = glm::length(d);
        return l > 1e-5f ? d / l : Vec3(0, 0, 1);
    }
    Vec3 At(float s) const {
        if (p.size() == 1) return p[0];
        if (s <= 0) return p[0] + Direction(0) * s;
        if (s >= length()) return p.back() + Direction(p.size() - 2) * (s - length());
        // Here 0 < s < length, so a later point exists and i + 1 is in range. With points at 0, 10
        // and 30, s = 15 gives i = 1, a quarter of the way along.
        auto it = std::upper_bound(at.begin(), at.end(), s);
        std::size_t i = static_cast<std::size_t>(it - at.begin()) - 1;
        float span = at[i + 1] - at[i];
        return span > 1e-6f ? glm::mix(p[i], p[i + 1], (s - at[i]) / span) : p[i];
    }
    // The 4 m chord around s rounds off corners in the route; height is dropped so that slopes
    // don't tilt the offsets built on it.
    Vec3 FlatTangent(float s) const {
        Vec3 d = At(s + 2) - At(s - 2);
        d.y = 0;
        float l = glm::length(d);
        return l > 1e-5f ? d / l : Vec3(0, 0, 1);
    }
};

}  // namespace

void CameraPath::Describe(TypeBuilder<CameraPath>& t) {
    t.Field("duration", &CameraPath::duration)
        .Field("settleTime", &CameraPath::settleTime)
        .Field("handOver", &CameraPath::handOver)
        .Property("phase", [](const CameraPath& c) { return Value(static_cast<int>(c.phase())); })
        .Property("progress", [](const CameraPath& c) { return Value(static_cast<double>(c.progress())); })
        .Op("Play", &CameraPath::Play)
        .Op("Stop", &CameraPath::Stop);
}

void CameraPath::Play() {
    lengths_.assign(points.size(), 0.f);
    for (std::size_t i = 1; i < points.size(); ++i)
        lengths_[i] = lengths_[i - 1] + glm::length(points[i].position - points[i - 1].position);
    if (settleOn) settleOn->following = false;
    elapsed_ = 0;
    if (points.size() < 2) {
        phase_ = Phase::Settling;
        // With no points the blend starts from the camera's present pose, with one from that
        // point.
        settleFrom_ = points.empty() ? CameraPose{transform().position(), transform().rotation()} : PoseAt(1);
        return;
    }
    phase_ = Phase::Flying;
    Apply(PoseAt(0));
}

void CameraPath::Stop() {
    phase_ = Phase::Idle;
}

float CameraPath::progress() const {
    switch (phase_) {
        case Phase::Idle:
            return 0;
        case Phase::Flying:
            return duration > 0 ? std::clamp(elapsed_ / duration, 0.f, 1.f) : 1.f;
        default:
            return 1;
    }
}

CameraPose CameraPath::PoseAt(float t) const {
    if (points.empty()) return {transform().position(), transform().rotation()};
    // Without matching lengths there is no curve to read, so the pose switches from the first
    // point to the last at t = 0.5.
    if (points.size() == 1 || lengths_.size() != points.size()) {
        const auto& p = t < 0.5f || points.size() == 1 ? points.front() : points.back();
        return {p.position, LookRotation(p.position, p.lookAt)};
    }
    float s = std::clamp(t, 0.f, 1.f) * lengths_.back();
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), s);
    // At t = 1 the search runs off the end; the cap picks the last segment, where u comes out as
    // 1.
    std::size_t i = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - lengths_.begin(), 1)) - 1,
                             points.size() - 2);
    float span = lengths_[i + 1] - lengths_[i];
    float u = span > 1e-6f ? std::clamp((s - lengths_[i]) / span, 0.f, 1.f) : 0.f;
    const std::size_t last = points.size() - 1;
    auto P = [&](std::size_t k) -> const CameraPathPoint& { return points[std::min(k, last)]; };
    // Past either end the end point stands in for the missing neighbour.
    const CameraPathPoint& a = P(i == 0 ? 0 : i - 1);
    Vec3 pos = CatmullRom(a.position, P(i).position, P(i + 1).position, P(i + 2).position, u);
    Vec3 look = CatmullRom(a.lookAt, P(i).lookAt, P(i + 1).lookAt, P(i + 2).lookAt, u);
    return {pos, LookRotation(pos, look)};
}

CameraPose CameraPath::Resting() const {
    if (settleOn) return settleOn->RestingPose();
    return settleFrom_;
}

void CameraPath::Apply(const CameraPose& p) {
    transform().SetPosition(p.position);
    transform().SetRotation(p.rotation);
}

void CameraPath::LateUpdate() {
    if (!playing()) return;
    elapsed_ += world().time().deltaTime;
    if (phase_ == Phase::Flying) {
        if (elapsed_ < duration) {
            Apply(PoseAt(EaseInOut(elapsed_ / duration)));
            return;
        }
        settleFrom_ = PoseAt(1);
        // Time beyond the flight counts towards settling: 6.02 s of a 6 s flight leaves 0.02 s.
        elapsed_ -= std::max(duration, 0.f);
        phase_ = Phase::Settling;
    }
    if (!settleOn) {
        Apply(settleFrom_);
        phase_ = Phase::Done;
        if (onSettled) onSettled();
        return;
    }
    // Asked for anew each frame, so the blend ends at the current resting place even if that
    // moves.
    CameraPose to = Resting();
    float k = settleTime > 0 ? EaseInOut(elapsed_ / settleTime) : 1.f;
    Apply({glm::mix(settleFrom_.position, to.position, k), glm::slerp(settleFrom_.rotation, to.rotation, k)});
    if (k < 1) return;
    // Set before the callback, so that a Play called from onSettled is not overwritten.
    phase_ = Phase::Done;
    if (handOver) settleOn->following = true;
    if (onSettled) onSettled();
}

std::vector<CameraPathPoint> CameraPath::AlongRoute(const std::vector<Vec3>& route, const RouteOptions& o) {
    std::vector<CameraPathPoint> out;
    if (route.empty()) return out;
    Polyline line(route);
    const float total = line.length();
    // Rounded up to keep gaps within the spacing: 60 m at 25 gives 3 steps, so four points 20 m
    // apart.
    const int steps = std::max(1, static_cast<int>(std::ceil(total / std::max(o.spacing, 1.f))));
    for (int k = 0; k <= steps; ++k) {
        float f = static_cast<float>(k) / static_cast<float>(steps);
        float d = (o.reverse ? 1 - f : f) * total;  // driving arc of the point looked at
        Vec3 look = line.At(d);
        Vec3 dir = line.FlatTangent(d);
        Vec3 right(dir.z, 0, -dir.x);
        // May fall before the route's start, where the line extends straight backwards.
        Vec3 behind = line.At(d - o.back);
        out.push_back({Vec3(behind.x, look.y + o.height, behind.z) + right * o.side, look});
    }
    return out;
}

std::vector<CameraPathPoint> CameraPath::Orbit(Vec3 centre, float radius, float height, Vec3 from,
                                               float turns, int pointsPerTurn) {
    std::vector<CameraPathPoint> out;
    Vec3 d = from - centre;
    // Measured from +Z towards +X, matching the sin and cos below.
    float start = std::atan2(d.x, d.z);
    int n = std::max(2, static_cast<int>(std::ceil(std::max(turns, 0.01f) * std::max(pointsPerTurn, 3))));
    for (int k = 0; k <= n; ++k) {
        float a = start + 6.2831853f * turns * static_cast<float>(k) / static_cast<float>(n);
        out.push_back({centre + Vec3(std::sin(a) * radius, height, std::cos(a) * radius), centre});
    }
    return out;
}

}  // namespace ht
