// The centre line of a stunt track: pieces laid end to end on the ground plan, with their height profiles,
// banking and the open gaps of jumps.

#include "game/modes/stunt/levels/StuntLevelData.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using ht::Vec3;

constexpr float kPi = 3.14159265f;
constexpr float kStep = 2.0f;       // metres between samples
constexpr float kAngleStep = 4.0f;  // degrees between samples on curves
constexpr float kGravity = 9.81f;
constexpr float kSlabDepth = 0.8f;

struct Profile {
    float h, slope;
};

float Smooth(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3 - 2 * x);
}

// A ramp: two parabolic halves, so that the bend over the crest is as gentle as the length allows
// (curvature 4 * height / length²). Height share and slope per unit of height and length at u = 0..1.
Profile RampProfile(float u) {
    u = std::clamp(u, 0.f, 1.f);
    if (u < 0.5f) return {2 * u * u, 4 * u};
    return {1 - 2 * (1 - u) * (1 - u), 4 * (1 - u)};
}

// A kicker: eases in over the first 40 % of its run, then climbs straight to the lip. Height and slope at x.
Profile Kicker(float x, float run, float rise) {
    const float a = 0.4f * run;
    const float k = rise / (run - a / 2);
    if (x < a) return {k * x * x / (2 * a), k * x / a};
    return {k * a / 2 + k * (x - a), k};
}
// A landing ramp: goes down straight from its top, easing out to flat over its last 40 %.
Profile Landing(float x, float run, float drop) {
    if (drop <= 0) return {0, 0};
    const float a = 0.4f * run;
    const float k = drop / (run - a / 2);
    if (x < run - a) return {-k * x, -k};
    float u = x - (run - a);
    return {-k * (run - a) - k * u + k * u * u / (2 * a), -k + k * u / a};
}

// Take-off speed at the lip (angle theta) to pass `dx` metres on with the body no lower than `dy` below the
// lip.
float SpeedToReach(float dx, float dy, float theta) {
    float c = std::cos(theta);
    float denom = 2 * c * c * (dx * std::tan(theta) + dy);
    if (denom <= 1e-4f) return 1e9f;
    return std::sqrt(kGravity * dx * dx / denom);
}

Vec3 Heading(float yaw) {
    return {std::sin(yaw), 0, std::cos(yaw)};
}
Vec3 Side(float yaw) {
    return {std::cos(yaw), 0, -std::sin(yaw)};
}

}  // namespace

float TrackPiece::Run() const {
    switch (type) {
        case PieceType::CurveLeft:
        case PieceType::CurveRight:
        case PieceType::BankedLeft:
        case PieceType::BankedRight:
            return radius * angle * kPi / 180;
        case PieceType::Jump:
            return rampLength + gap + landingLength;
        default:
            return length;
    }
}

ht::Quat TrackSample::rotation() const {
    return glm::quat_cast(glm::mat3(right, up, forward));
}

TrackLayout TrackLayout::Compute(const StuntLevelData& level) {
    TrackLayout out;
    Vec3 pos(0, level.startHeight, 0);
    float yaw = level.startHeading * kPi / 180;
    float distance = 0;

    std::vector<TrackPiece> pieces = level.pieces;
    TrackPiece runOut;
    runOut.type = PieceType::Straight;
    runOut.length = kRunOutLength;
    runOut.width = pieces.empty() ? level.defaultWidth : std::max(pieces.back().width, 8.f);
    runOut.rails = true;
    pieces.push_back(runOut);

    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const TrackPiece& p = pieces[i];
        const int index = static_cast<int>(i);
        const float run = p.Run();
        out.pieceStart_.push_back(distance);
        out.pieceFirst_.push_back(out.samples_.size());

        const bool curve = p.type == PieceType::CurveLeft || p.type == PieceType::CurveRight ||
                           p.type == PieceType::BankedLeft || p.type == PieceType::BankedRight;
        const bool turnsRight = p.type == PieceType::CurveRight || p.type == PieceType::BankedRight;
        const bool banked = p.type == PieceType::BankedLeft || p.type == PieceType::BankedRight;
        const float turn = curve ? p.angle * kPi / 180 : 0.f;

        // Sample positions along the piece: every kStep metres, plus the lip and the landing edge of a jump.
        std::vector<float> xs;
        int steps = std::max(1, static_cast<int>(std::ceil(run / kStep)));
        if (curve) steps = std::max(steps, static_cast<int>(std::ceil(p.angle / kAngleStep)));
        if (p.type == PieceType::Jump) {
            auto add = [&](float from, float to) {
                int n = std::max(1, static_cast<int>(std::ceil((to - from) / kStep)));
                for (int k = 0; k <= n; ++k)
                    xs.push_back(from + (to - from) * static_cast<float>(k) / n);
            };
            add(0, p.rampLength);
            add(p.rampLength, p.rampLength + p.gap);
            add(p.rampLength + p.gap, run);
            xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        } else {
            for (int k = 0; k <= steps; ++k)
                xs.push_back(run * static_cast<float>(k) / steps);
        }

        const Vec3 start = pos;
        const float yaw0 = yaw;
        const Vec3 centre = turnsRight ? start + Side(yaw0) * p.radius : start - Side(yaw0) * p.radius;
        for (float x : xs) {
            TrackSample s;
            s.piece = index;
            s.t = run > 0 ? x / run : 0.f;
            s.distance = distance + x;
            s.width = p.width;
            s.rails = p.rails;
            s.depth = kSlabDepth;

            // Ground plan.
            float a = curve ? x / p.radius : 0.f;
            float y = turnsRight ? yaw0 + a : yaw0 - a;
            Vec3 ground = !curve ? start + Heading(yaw0) * x
                                 : (turnsRight ? centre - Side(y) * p.radius : centre + Side(y) * p.radius);

            // Height profile.
            float h = 0, slope = 0;
            switch (p.type) {
                case PieceType::RampUp:
                case PieceType::RampDown: {
                    float sign = p.type == PieceType::RampUp ? 1.f : -1.f;
                    Profile r = RampProfile(x / run);
                    h = sign * p.height * r.h;
                    slope = sign * p.height * r.slope / run;
                    break;
                }
                case PieceType::Jump: {
                    const float lipX = p.rampLength, landX = p.rampLength + p.gap;
                    if (x <= lipX) {
                        Profile k = Kicker(x, p.rampLength, p.rampHeight);
                        h = k.h;
                        slope = k.slope;
                        s.depth = kSlabDepth + h;
                        s.lip = x == lipX;
                    } else if (x < landX) {
                        float u = (x - lipX) / p.gap;
                        h = p.rampHeight - p.gapDrop * u;
                        slope = -p.gapDrop / p.gap;
                        s.solid = false;
                    } else {
                        Profile l = Landing(x - landX, p.landingLength, p.landingDrop);
                        h = p.rampHeight - p.gapDrop + l.h;
                        slope = l.slope;
                        s.depth = kSlabDepth + (h - (p.rampHeight - p.gapDrop - p.landingDrop));
                    }
                    break;
                }
                default:
                    break;
            }
            s.position = ground + Vec3(0, start.y - ground.y + h, 0);

            // Frame: forward along the slope, right across it, leaning into banked turns.
            Vec3 flat = Heading(y);
            s.forward = glm::normalize(flat + Vec3(0, slope, 0));
            float roll = 0;
            if (banked) {
                float ramp = std::min(35.f, 0.35f * run);
                float in = Smooth(x / ramp), outFade = Smooth((run - x) / ramp);
                roll = p.bank * kPi / 180 * std::min(in, outFade) * (turnsRight ? -1.f : 1.f);
            }
            Vec3 r = Side(y) * std::cos(roll) + Vec3(0, 1, 0) * std::sin(roll);
            r = glm::normalize(r - s.forward * glm::dot(r, s.forward));
            s.right = r;
            s.up = glm::normalize(glm::cross(s.forward, s.right));
            out.samples_.push_back(s);
        }

        if (p.type == PieceType::Jump) {
            JumpInfo j;
            j.piece = index;
            j.lipDistance = distance + p.rampLength;
            j.landingDistance = distance + p.rampLength + p.gap;
            float theta = std::atan(Kicker(p.rampLength, p.rampLength, p.rampHeight).slope);
            j.lipAngle = theta * 180 / kPi;
            // The body has to be well onto the landing ramp (half a car past its edge) ...
            const float past = 2.5f;
            Profile early = Landing(past, p.landingLength, p.landingDrop);
            j.minSpeed = SpeedToReach(p.gap + past, p.gapDrop - early.h, theta);
            // ... and should come down before the ramp flattens out.
            const float late = 0.85f * p.landingLength;
            Profile far = Landing(late, p.landingLength, p.landingDrop);
            j.maxSpeed = SpeedToReach(p.gap + late, p.gapDrop - far.h, theta);
            out.jumps_.push_back(j);
        }

        // The piece's end is where the next one starts.
        const TrackSample& last = out.samples_.back();
        pos = last.position;
        if (curve) yaw = turnsRight ? yaw0 + turn : yaw0 - turn;
        distance += run;
    }
    // pieceStart_ has one entry per designed piece plus the run-out's, which is the finish line.
    return out;
}

std::pair<std::size_t, std::size_t> TrackLayout::PieceSamples(int piece) const {
    auto i = static_cast<std::size_t>(piece);
    std::size_t first = pieceFirst_.at(i);
    std::size_t end = i + 1 < pieceFirst_.size() ? pieceFirst_[i + 1] : samples_.size();
    return {first, end};
}

TrackSample TrackLayout::AtDistance(float d) const {
    if (samples_.empty()) return {};
    if (d <= samples_.front().distance) return samples_.front();
    if (d >= samples_.back().distance) return samples_.back();
    auto it = std::lower_bound(samples_.begin(), samples_.end(), d,
                               [](const TrackSample& s, float v) { return s.distance < v; });
    const TrackSample& b = *it;
    const TrackSample& a = *(it - 1);
    float span = b.distance - a.distance;
    float u = span > 1e-6f ? (d - a.distance) / span : 0.f;
    TrackSample s = u < 0.5f ? a : b;
    s.distance = d;
    s.position = glm::mix(a.position, b.position, u);
    s.forward = glm::normalize(glm::mix(a.forward, b.forward, u));
    s.right = glm::normalize(glm::mix(a.right, b.right, u));
    s.up = glm::normalize(glm::cross(s.forward, s.right));
    s.width = glm::mix(a.width, b.width, u);
    if (a.piece == b.piece) s.t = glm::mix(a.t, b.t, u);
    return s;
}

TrackSample TrackLayout::AtPiece(int piece, float t) const {
    auto [first, end] = PieceSamples(piece);
    float from = samples_[first].distance, to = samples_[end - 1].distance;
    TrackSample s = AtDistance(from + (to - from) * std::clamp(t, 0.f, 1.f));
    // At a boundary the sample of the neighbouring piece may have been taken: keep the asked piece.
    s.piece = piece;
    s.t = t;
    return s;
}

TrackSample StuntLevelData::CoinSample(const LevelCoin& coin) const {
    TrackSample s = layout.AtPiece(coin.piece, coin.at);
    s.position += s.right * coin.offset;
    return s;
}

}  // namespace game
