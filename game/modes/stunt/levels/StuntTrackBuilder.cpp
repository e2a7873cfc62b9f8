// Stunt level geometry and objects from the level's centre line.

#include "game/modes/stunt/levels/StuntTrackBuilder.h"

#include "engine/physics/Colliders.h"
#include "engine/render/Render.h"
#include "game/modes/stunt/CameraAngleChange.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace game {

using ht::Color;
using ht::GameObject;
using ht::Mesh;
using ht::Quat;
using ht::Transform;
using ht::Vec3;

// Turns the object a little each frame about its own vertical axis. The step is scaled by
// deltaTime, so the speed in degrees per second does not depend on the frame rate, and the turn
// adds to whatever rotation the object already has.
void CoinSpin::Update() {
    transform().localRotation =
        transform().localRotation *
        glm::angleAxis(glm::radians(degreesPerSecond * world().time().deltaTime), Vec3(0, 1, 0));
}

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kKerb = 0.7f;   // kerb stripe width
constexpr float kLine = 0.12f;  // half width of the centre line
constexpr float kRailHeight = 0.9f;
constexpr float kRailWidth = 0.35f;
// Measured along the road, not in a straight line between pillars.
constexpr float kPillarSpacing = 24;
// Pillars simply stop in mid-air this far below the slab; they do not search for ground.
constexpr float kPillarLength = 45;
constexpr float kFallMargin = 50;    // how far beside the track the cells reach
constexpr float kFallClearance = 6;  // metres below the lowest road over a cell
constexpr float kFallThickness = 8;

// Scales brightness and keeps alpha. Nothing is clamped, so a factor above 1, such as the 1.1 used
// on top faces, can push a bright channel past 1.
Color Shade(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// ---- mesh building: quads and solids with their faces turned outwards

void Quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward, const Color& color) {
    // Corners must run around the rim in order. If a, b and c fall on one line or two of them
    // coincide, their cross product vanishes and the second triangle supplies the normal instead.
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) < 1e-12f) n = glm::cross(c - a, d - a);
    // Swapping b and d reverses the winding but keeps the a-c diagonal, so callers need only give
    // a rough outward direction and not worry about corner order. Only the sign of the dot product
    // counts, so outward need not be unit length.
    if (glm::dot(n, outward) < 0) std::swap(b, d);
    // Indices are relative to the whole mesh, so the base is taken before the new corners go in.
    // Corners are not shared between faces, which lets each face keep its own flat colour.
    auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.colors.push_back(color);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The triangle version of Quad: swapping b and c flips the face when it looks away from outward.
void Tri(Mesh& m, Vec3 a, Vec3 b, Vec3 c, const Vec3& outward, const Color& color) {
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0) std::swap(b, c);
    auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const Vec3& p : {a, b, c}) {
        m.positions.push_back(p);
        m.colors.push_back(color);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A box from its centre, half extents and axes.
void Box(Mesh& m, const Vec3& c, const Vec3& half, const Quat& rot, const Color& color,
         const Color* top = nullptr) {
    // The axes already carry the half extents, so corner() takes just -1 or 1 per axis to reach
    // each of the eight corners.
    Vec3 ax = rot * Vec3(half.x, 0, 0), ay = rot * Vec3(0, half.y, 0), az = rot * Vec3(0, 0, half.z);
    auto corner = [&](float x, float y, float z) { return c + ax * x + ay * y + az * z; };
    Quad(m, corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1), ay, top ? *top : color);
    Quad(m, corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1), -ay,
         Shade(color, 0.8f));
    Quad(m, corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), ax, color);
    Quad(m, corner(-1, -1, -1), corner(-1, 1, -1), corner(-1, 1, 1), corner(-1, -1, 1), -ax, color);
    Quad(m, corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), az, color);
    Quad(m, corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1), -az, color);
}

// A vertical prism of `sides` sides between two rings (radius r0 at y0, r1 at y1) around (x, z).
void Column(Mesh& m, const Vec3& base, float y1, float r0, float r1, int sides, const Color& color,
            float turn = 0) {
    // Each step adds one side wall and one slice of the top. The bottom stays open. The last step
    // ends at a full turn, which closes the ring.
    for (int i = 0; i < sides; ++i) {
        float a0 = turn + 2 * kPi * static_cast<float>(i) / sides,
              a1 = turn + 2 * kPi * static_cast<float>(i + 1) / sides;
        Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        Vec3 top(base.x, y1, base.z);
        // The sum of the two corner directions points through the middle of the side, which is
        // enough to tell outside from inside.
        Quad(m, base + d0 * r0, base + d1 * r0, top + d1 * r1, top + d0 * r1, d0 + d1, color);
        Tri(m, top, top + d0 * r1, top + d1 * r1, Vec3(0, 1, 0), Shade(color, 1.1f));
    }
}

// ---- a small deterministic random source (the same scenery on every machine)

class Dice {
  public:
    // Spreads nearby seeds apart, so that levels seeded 1 and 2 do not begin with similar draws.
    explicit Dice(unsigned seed) : s_(seed * 2654435761u + 0x9e3779b9u) {
        // The shifts and xors below turn zero into zero, so a zero state would return lo on every
        // draw.
        if (s_ == 0) s_ = 1;
    }
    // A 32-bit xorshift step, mapped onto 100000 evenly spaced values from lo up to just below hi.
    // Every call advances the state, so adding or removing one draw changes everything drawn after
    // it.
    float Uniform(float lo, float hi) {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return lo + (hi - lo) * static_cast<float>(s_ % 100000u) / 100000.f;
    }
    // Gives 0 to n - 1. The min catches a draw that rounds up to n. n must be at least 1, since 0
    // would yield -1.
    int Pick(int n) { return std::min(n - 1, static_cast<int>(Uniform(0, static_cast<float>(n)))); }

  private:
    std::uint32_t s_;
};

// ---- road

struct RoadMeshes {
    // Everything the player sees of the road, including kerbs, rails, end caps and the barrier.
    Mesh visual;
    // A much simpler surface for physics: road top, inner rail faces, rail tops and the end
    // barrier, with no colours.
    Mesh collider;
    // Kept apart from the road because pillars get their own object and no collider.
    Mesh supports;
};

// A point across the road, negative offsets to the left of right. It follows the sample's right
// vector, so it stays on the surface when the road banks.
Vec3 Edge(const TrackSample& s, float offset) {
    return s.position + s.right * offset;
}

// Writes triangles a-c-b and a-d-c. Unlike Quad, it takes no outward direction, so the order of
// the corners alone decides the winding.
void AddColliderQuad(Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// Builds the stretch between two neighbouring samples. Each end uses its own width, up and depth,
// so a stretch that widens, banks or twists joins the next one without a step.
void RoadSegment(RoadMeshes& out, const TrackSample& a, const TrackSample& b, const LevelPalette& pal) {
    const float wa = a.width / 2, wb = b.width / 2;
    const Vec3 up = a.up + b.up;
    // Stripes follow the distance at the middle of the segment and change every 4 metres. A
    // segment from 8 to 10 has its middle at 9, and 9 / 4 floors to 2, which is even, so it gets
    // kerbA; one centred at 13 floors to 3 and gets kerbB.
    const bool kerbLit = static_cast<int>(std::floor((a.distance + b.distance) / 2 / 4)) % 2 == 0;
    const bool dash = static_cast<int>(std::floor((a.distance + b.distance) / 2 / 3)) % 2 == 0;
    const Color kerb = kerbLit ? pal.kerbA : pal.kerbB;

    // The surface in five bands: kerb, lane, centre line, lane, kerb.
    auto band = [&](float oa0, float oa1, float ob0, float ob1, const Color& c) {
        // The first two offsets belong to sample a and the next two to b. They are passed on in
        // rim order, as Quad needs.
        Quad(out.visual, Edge(a, oa0), Edge(b, ob0), Edge(b, ob1), Edge(a, oa1), up, c);
    };
    band(-wa, -wa + kKerb, -wb, -wb + kKerb, kerb);
    // Roads narrower than 6 metres get no centre line. Its half width then becomes 0 and the two
    // lanes meet in the middle, leaving no hole.
    bool line = a.width >= 6;
    float la = line ? kLine : 0, lb = line ? kLine : 0;
    band(-wa + kKerb, -la, -wb + kKerb, -lb, pal.road);
    if (line) band(-la, la, -lb, lb, dash ? pal.roadLine : pal.road);
    band(la, wa - kKerb, lb, wb - kKerb, pal.road);
    band(wa - kKerb, wa, wb - kKerb, wb, kerb);

    // The slab under it: sides and bottom.
    auto below = [](const TrackSample& s, float off) { return Edge(s, off) - s.up * s.depth; };
    Color side = pal.slab;
    Quad(out.visual, Edge(a, -wa), Edge(b, -wb), below(b, -wb), below(a, -wa), -(a.right + b.right), side);
    Quad(out.visual, Edge(a, wa), Edge(b, wb), below(b, wb), below(a, wa), a.right + b.right, side);
    Quad(out.visual, below(a, -wa), below(b, -wb), below(b, wb), below(a, wa), -up, Shade(side, 0.7f));

    // One quad over the full width, as the colour bands mean nothing to physics. The sides and
    // bottom of the slab get no collider.
    AddColliderQuad(out.collider, Edge(a, -wa), Edge(b, -wb), Edge(b, wb), Edge(a, wa));

    // Both ends must have rails, so a rail starts or stops at a sample and never tapers off within
    // a segment.
    if (a.rails && b.rails) {
        const bool railLit = static_cast<int>(std::floor((a.distance + b.distance) / 2 / 8)) % 2 == 0;
        const Color rail = railLit ? pal.rail : Shade(pal.kerbA, 0.9f);
        for (float sign : {-1.f, 1.f}) {
            float ia = sign * wa, ib = sign * wb;
            float oa = sign * (wa + kRailWidth), ob = sign * (wb + kRailWidth);
            // Raised along each sample's own up, so rails lean with a banked road.
            Vec3 ha = a.up * kRailHeight, hb = b.up * kRailHeight;
            Vec3 outward = (a.right + b.right) * sign;
            Quad(out.visual, Edge(a, ia), Edge(b, ib), Edge(b, ib) + hb, Edge(a, ia) + ha, -outward, rail);
            Quad(out.visual, Edge(a, ia) + ha, Edge(b, ib) + hb, Edge(b, ob) + hb, Edge(a, oa) + ha, up,
                 Shade(rail, 1.1f));
            // The outer face runs from the rail's top down to the bottom of the slab, covering the
            // slab's side, since the rail stands outside the road's width.
            Quad(out.visual, Edge(a, oa) - a.up * a.depth, Edge(b, ob) - b.up * b.depth, Edge(b, ob) + hb,
                 Edge(a, oa) + ha, outward, Shade(rail, 0.85f));
            Quad(out.visual, Edge(a, ia) - a.up * a.depth, Edge(b, ib) - b.up * b.depth,
                 Edge(b, ob) - b.up * b.depth, Edge(a, oa) - a.up * a.depth, -up, Shade(side, 0.7f));
            // Only the inner face and the top of the rail are solid to physics.
            AddColliderQuad(out.collider, Edge(a, ia), Edge(b, ib), Edge(b, ib) + hb, Edge(a, ia) + ha);
            AddColliderQuad(out.collider, Edge(a, ia) + ha, Edge(b, ib) + hb, Edge(b, ob) + hb,
                            Edge(a, oa) + ha);
        }
    }
}

// The end face of the road where it stops (the start, a kicker's lip, a landing's edge).
void RoadCap(Mesh& m, const TrackSample& s, const Vec3& outward, const LevelPalette& pal) {
    // With rails, the cap grows to their outer edges and up to their tops, so the hollow end of
    // the rails is closed along with the slab.
    float w = s.width / 2 + (s.rails ? kRailWidth : 0);
    float top = s.rails ? kRailHeight : 0;
    Quad(m, Edge(s, -w) + s.up * top, Edge(s, w) + s.up * top, Edge(s, w) - s.up * s.depth,
         Edge(s, -w) - s.up * s.depth, outward, Shade(pal.slab, 0.9f));
}

// A barrier across the road at the end of the run-out.
void EndBarrier(RoadMeshes& out, const TrackSample& s, const LevelPalette& pal) {
    float w = s.width / 2 + kRailWidth;
    // The blocks are 1.4 high and 1 deep. Moving the centre up 0.7 and forward 0.5 puts their foot
    // on the road and their near face exactly at the sample, where the collider quad stands.
    Vec3 c = s.position + s.up * 0.7f + s.forward * 0.5f;
    Quat rot = s.rotation();
    for (int i = 0; i < 6; ++i) {
        // Six equal blocks in alternating colours. For a road 10 wide, w is 5.35 and each block is
        // about 1.78 wide.
        float x0 = -w + 2 * w * static_cast<float>(i) / 6, x1 = -w + 2 * w * static_cast<float>(i + 1) / 6;
        Color c1 = i % 2 == 0 ? pal.kerbA : pal.kerbB;
        Box(out.visual, c + s.right * ((x0 + x1) / 2), Vec3((x1 - x0) / 2, 0.7f, 0.5f), rot, c1);
    }
    Vec3 r = s.right * w, u = s.up * 1.4f;
    AddColliderQuad(out.collider, s.position - r, s.position + r, s.position + r + u, s.position - r + u);
}

// True where no road may be drawn between two samples: a is the edge of a jump, or either end lies
// in a gap. BuildTrack uses it to skip segments and then closes the open ends with caps.
bool SegmentOpen(const TrackSample& a, const TrackSample& b) {
    return a.lip || !a.solid || !b.solid;
}

// Is there other road inside the vertical span [y0, y1] around (x, z)?
bool RoadNear(const std::vector<TrackSample>& samples, const Vec3& p, float y0, float y1, float reach,
              float skipFrom, float skipTo) {
    for (const auto& s : samples) {
        // Leaves out the stretch around the caller's own position; otherwise the road a pillar
        // holds up could count as an obstacle to it.
        if (s.distance >= skipFrom && s.distance <= skipTo) continue;
        if (s.position.y < y0 || s.position.y > y1) continue;
        if (std::hypot(s.position.x - p.x, s.position.z - p.z) < s.width / 2 + reach) return true;
    }
    return false;
}

void Supports(RoadMeshes& out, const StuntLevelData& level) {
    const auto& samples = level.layout.samples();
    // The first pillar comes no earlier than 10 metres from the start.
    float next = 10;
    for (const auto& s : samples) {
        if (s.distance < next || !s.solid) continue;
        // Samples can carry a piece number past the end of level.pieces. Those have no pillars
        // flag to read, so they get pillars, and the check also guards the index below.
        bool designed = s.piece < static_cast<int>(level.pieces.size());
        if (designed && !level.pieces[static_cast<std::size_t>(s.piece)].pillars) continue;
        // Moved on before the obstacle test, so a blocked pillar leaves a wider gap and is not
        // retried at the next sample.
        next = s.distance + kPillarSpacing;
        // Flattened so that pillars on a banked road are spaced level. The right vector must not
        // point straight up or down, or there is nothing to normalize.
        Vec3 flatRight = glm::normalize(Vec3(s.right.x, 0, s.right.z));
        std::vector<float> offsets{0.f};
        // Wide roads stand on a pair of pillars, 2.5 metres in from each edge: a width of 12 puts
        // them at -3.5 and 3.5.
        if (s.width >= 12) offsets = {-s.width / 2 + 2.5f, s.width / 2 - 2.5f};
        for (float off : offsets) {
            Vec3 top = s.position + flatRight * off - Vec3(0, s.depth + 0.1f, 0);
            float bottom = top.y - kPillarLength;
            // Skips a pillar that would pass through or close to a lower part of the track. Road
            // within 30 metres along the track is ignored as belonging to the same stretch.
            if (RoadNear(samples, top, bottom - 3, top.y - 1, 2, s.distance - 30, s.distance + 30)) continue;
            // Thickness follows road width within limits: a width of 10 gives 1.2, while 5 is
            // raised to 0.8 and 20 is held at 1.6. The foot is a little over half as thick as the
            // head.
            float r = std::clamp(s.width * 0.12f, 0.8f, 1.6f);
            Column(out.supports, Vec3(top.x, bottom, top.z), top.y, r * 0.55f, r, 6, level.palette.pillar,
                   0.3f);
            // A cap that meets the slab.
            Box(out.supports, top - Vec3(0, 0.3f, 0), Vec3(r * 1.4f, 0.3f, r * 1.4f),
                glm::angleAxis(std::atan2(s.forward.x, s.forward.z), Vec3(0, 1, 0)),
                Shade(level.palette.pillar, 0.9f));
        }
    }
}

// ---- scenery

void Island(Mesh& m, const Vec3& c, float radius, const LevelPalette& pal, Dice& dice) {
    const int sides = 7;
    std::vector<Vec3> rim, mid;
    for (int i = 0; i < sides; ++i) {
        // Rim points lie about 0.9 radians apart, so a shift of up to 0.2 either way can never
        // make two neighbours change places.
        float a = 2 * kPi * static_cast<float>(i) / sides + dice.Uniform(-0.2f, 0.2f);
        float r = radius * dice.Uniform(0.8f, 1.1f);
        rim.push_back(c + Vec3(std::cos(a) * r, dice.Uniform(-0.3f, 0.3f), std::sin(a) * r));
        mid.push_back(
            c + Vec3(std::cos(a) * r * 0.65f, -radius * dice.Uniform(0.35f, 0.5f), std::sin(a) * r * 0.65f));
    }
    Vec3 top = c + Vec3(0, 0.6f, 0);
    Vec3 tip = c + Vec3(dice.Uniform(-0.2f, 0.2f) * radius, -radius * dice.Uniform(1.1f, 1.5f),
                        dice.Uniform(-0.2f, 0.2f) * radius);
    for (int i = 0; i < sides; ++i) {
        int j = (i + 1) % sides;
        Vec3 out = (rim[i] + rim[j]) * 0.5f - c;
        // Flattened to point sideways only, which orients the grass skirt and both rock bands,
        // whatever the height of the rim points.
        out.y = 0;
        Tri(m, top, rim[i], rim[j], Vec3(0, 1, 0), i % 2 ? pal.grass : Shade(pal.grass, 0.92f));
        // Lowers the rim by 1 to form a grass edge between the top and the rock.
        Vec3 ri = rim[i] - Vec3(0, 1, 0), rj = rim[j] - Vec3(0, 1, 0);
        Quad(m, rim[i], rim[j], rj, ri, out, Shade(pal.grass, 0.8f));
        Quad(m, ri, rj, mid[j], mid[i], out, pal.rock);
        Tri(m, mid[i], mid[j], tip, out, Shade(pal.rock, 0.8f));
    }
    // A few trees.
    int trees = static_cast<int>(dice.Uniform(0, 3.99f));
    // The draw up to 3.99 is cut to a whole number, giving 0 to 3 trees.
    for (int t = 0; t < trees; ++t) {
        // Staying within 0.55 of the radius keeps trunks clear of the rim, whose points lie at 0.8
        // of the radius or further out.
        float a = dice.Uniform(0, 2 * kPi), r = dice.Uniform(0, radius * 0.55f);
        Vec3 base = c + Vec3(std::cos(a) * r, 0.3f, std::sin(a) * r);
        float h = dice.Uniform(2.5f, 4.5f);
        Column(m, base, base.y + h * 0.4f, 0.25f, 0.2f, 4, Shade(pal.rock, 0.7f));
        // The crown starts at 0.35 of the height, below the trunk's end at 0.4, so no gap shows
        // between them. Its top radius is nearly zero, which makes a cone.
        Column(m, base + Vec3(0, h * 0.35f, 0), base.y + h, h * 0.35f, 0.05f, 5, Shade(pal.grass, 0.7f), a);
    }
}

void Cloud(Mesh& m, const Vec3& c, float size, const LevelPalette& pal, Dice& dice) {
    // Three to six boxes, all sharing one turn so that they read as a single cloud.
    int puffs = 3 + dice.Pick(4);
    Quat turn = glm::angleAxis(dice.Uniform(0, kPi), Vec3(0, 1, 0));
    for (int i = 0; i < puffs; ++i) {
        Vec3 off(dice.Uniform(-0.5f, 0.5f) * size, dice.Uniform(-0.12f, 0.15f) * size,
                 dice.Uniform(-0.3f, 0.3f) * size);
        Vec3 half(dice.Uniform(0.2f, 0.35f) * size, dice.Uniform(0.1f, 0.18f) * size,
                  dice.Uniform(0.15f, 0.25f) * size);
        Box(m, c + turn * off, half, turn, Shade(pal.cloud, dice.Uniform(0.92f, 1.f)));
    }
}

// A free-standing pillar measured from its top: a shaft reaching twice a normal pillar's length
// below, and a wider slab filling the last metre.
void Spire(Mesh& m, const Vec3& top, float size, const LevelPalette& pal) {
    float r = size / 2;
    Column(m, top - Vec3(0, kPillarLength * 2, 0), top.y - 1, r * 0.6f, r, 6, pal.pillar);
    Column(m, top - Vec3(0, 1, 0), top.y, r * 1.3f, r * 1.2f, 6, Shade(pal.pillar, 1.1f));
}

// Scenery stays clear of the road and of the air above it.
bool SceneryClear(const std::vector<TrackSample>& samples, const Vec3& p, float size) {
    for (const auto& s : samples) {
        float flat = std::hypot(s.position.x - p.x, s.position.z - p.z);
        float dy = p.y - s.position.y;
        // Rejects a spot that is too near both sideways and in height. For size 10 beside a road
        // 10 wide, anything closer than 18 is refused unless it lies at least 31 below or 22 above
        // the road there.
        if (flat < size + s.width / 2 + 3 && dy > -2.5f * size - 6 && dy < size + 12) return false;
    }
    return true;
}

void Scenery(Mesh& m, const StuntLevelData& level) {
    const auto& samples = level.layout.samples();
    // One source serves both the placed decorations and the scattered ones, so changing a
    // decoration that draws from it also moves the scattered scenery.
    Dice dice(level.scatter.seed);
    // Hand-placed decorations go exactly where the level puts them, without the clearance test.
    // The side offset is level and the height is straight up, even where the road banks.
    for (const Decoration& d : level.decorations) {
        TrackSample at = level.layout.AtPiece(d.piece, d.at);
        Vec3 p =
            at.position + glm::normalize(Vec3(at.right.x, 0, at.right.z)) * d.side + Vec3(0, d.height, 0);
        switch (d.type) {
            case DecorationType::Island:
                Island(m, p, d.size, level.palette, dice);
                break;
            case DecorationType::Cloud:
                Cloud(m, p, d.size, level.palette, dice);
                break;
            case DecorationType::Pillar:
                Spire(m, p, d.size, level.palette);
                break;
        }
    }
    auto scatter = [&](int count, float sideMin, float sideMax, float yMin, float yMax, float sizeMin,
                       float sizeMax, auto&& make) {
        // Each item gets up to 20 random spots and is dropped if none is clear, so count is an
        // upper limit. The layout must have at least one sample to pick from.
        for (int k = 0; k < count; ++k) {
            for (int attempt = 0; attempt < 20; ++attempt) {
                const auto& s =
                    samples[static_cast<std::size_t>(dice.Pick(static_cast<int>(samples.size())))];
                // The distance is drawn as a positive number and then sent left or right with
                // equal chance, which keeps the strip nearer than sideMin empty on both sides.
                float side = dice.Uniform(sideMin, sideMax) * (dice.Uniform(0, 1) < 0.5f ? -1.f : 1.f);
                float size = dice.Uniform(sizeMin, sizeMax);
                Vec3 p = s.position + glm::normalize(Vec3(s.right.x, 0, s.right.z)) * side +
                         Vec3(0, dice.Uniform(yMin, yMax), 0);
                if (!SceneryClear(samples, p, size)) continue;
                make(p, size);
                break;
            }
        }
    };
    scatter(level.scatter.islands, 40, 170, -55, 10, 8, 22,
            [&](Vec3 p, float size) { Island(m, p, size, level.palette, dice); });
    scatter(level.scatter.clouds, 30, 220, -70, 45, 10, 30,
            [&](Vec3 p, float size) { Cloud(m, p, size, level.palette, dice); });
    scatter(level.scatter.pillars, 30, 140, -30, 5, 3, 7,
            [&](Vec3 p, float size) { Spire(m, p, size, level.palette); });
}

// ---- objects

std::shared_ptr<ht::Material> VertexColourMaterial(const std::string& name) {
    // A fresh material per call, so Coin can change the gloss of its disc without touching other
    // objects.
    auto mat = std::make_shared<ht::Material>("Standard");
    mat->name = name;
    mat->SetColor(Color::White());
    return mat;
}

GameObject& Child(ht::World& world, Transform& parent, const std::string& name, const Vec3& pos = Vec3(0.f),
                  const Quat& rot = Quat(1, 0, 0, 0)) {
    GameObject& o = world.CreateObject(name, &parent);
    // Set on the local transform after parenting, so positions and rotations passed in are
    // relative to the parent.
    o.transform().localPosition = pos;
    o.transform().localRotation = rot;
    return o;
}

// Takes over the mesh and leaves the caller's copy moved from. The builders fill in only
// positions, colours and indices, so normals must be computed here before the mesh is shown.
void Draw(GameObject& o, Mesh&& mesh, const std::string& material, bool shadows = true) {
    auto m = std::make_shared<Mesh>(std::move(mesh));
    m->name = o.name;
    m->RecalculateNormals();
    auto& r = o.AddComponent<ht::MeshRenderer>();
    r.mesh = std::move(m);
    r.materials.push_back(VertexColourMaterial(material));
    r.castShadows = shadows;
}

// Keeps only the compass heading, so an object on a slope stands upright. Forward along +Z gives
// no turn, and along +X a quarter turn.
Quat YawOnly(const Vec3& forward) {
    return glm::angleAxis(std::atan2(forward.x, forward.z), Vec3(0, 1, 0));
}

void Coin(ht::World& world, Transform& area, const StuntLevelData& level, const LevelCoin& coin) {
    TrackSample s = level.CoinSample(coin);
    // The parent object holds the tag, number and trigger and stays still; only the child disc
    // spins.
    GameObject& o =
        Child(world, area, fmt::format("Coin {}", coin.number), s.position + s.up * 1.2f, YawOnly(s.forward));
    o.tag = "Coin";
    o.AddComponent<NumberCoin>().number = coin.number;
    auto& trigger = o.AddComponent<ht::SphereCollider>();
    trigger.isTrigger = true;
    // Over twice the disc's radius of 0.7, so a car passing close by also touches the trigger.
    trigger.radius = 1.5f;

    GameObject& disc = Child(world, o.transform(), "Disc");
    disc.AddComponent<CoinSpin>();
    Mesh m;
    const int sides = 14;
    // t is half the thickness. The disc stands upright, facing along Z, so the spin about Y shows
    // its faces and its edge in turn.
    const float r = 0.7f, t = 0.09f;
    Color gold = level.palette.coin, rim = Shade(level.palette.coin, 0.8f);
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / sides, a1 = 2 * kPi * static_cast<float>(i + 1) / sides;
        Vec3 p0(std::cos(a0) * r, std::sin(a0) * r, 0), p1(std::cos(a1) * r, std::sin(a1) * r, 0);
        Tri(m, Vec3(0, 0, t), p0 + Vec3(0, 0, t), p1 + Vec3(0, 0, t), Vec3(0, 0, 1), gold);
        Tri(m, Vec3(0, 0, -t), p0 - Vec3(0, 0, t), p1 - Vec3(0, 0, t), Vec3(0, 0, -1), gold);
        Quad(m, p0 + Vec3(0, 0, t), p1 + Vec3(0, 0, t), p1 - Vec3(0, 0, t), p0 - Vec3(0, 0, t), p0 + p1, rim);
    }
    // A raised star-like boss in the middle so the spin reads.
    Box(m, Vec3(0.f), Vec3(0.28f, 0.28f, t * 1.6f), glm::angleAxis(kPi / 4, Vec3(0, 0, 1)),
        Shade(gold, 1.15f));
    Draw(disc, std::move(m), "Coin", false);
    // Must follow Draw, which creates the renderer and material being looked up.
    if (auto* mat = disc.GetComponent<ht::MeshRenderer>()->material()) mat->SetFloat("_Glossiness", 0.9f);
}

void FinishArch(ht::World& world, GameObject& finish, const TrackSample& s, const LevelPalette& pal) {
    // The finish object floats 2.5 above the road, so the arch is lowered by the same amount to
    // stand on it. The arch is only drawn and has no collider.
    GameObject& arch = Child(world, finish.transform(), "FinishArch", Vec3(0, -2.5f, 0));
    Mesh m;
    // Places the posts outside the rails: they are 0.4 in half width, so 0.2 remains free on the
    // inner side.
    const float w = s.width / 2 + kRailWidth + 0.6f, h = 6.5f;
    Quat id(1, 0, 0, 0);
    Box(m, Vec3(-w, h / 2, 0), Vec3(0.4f, h / 2, 0.4f), id, pal.rail);
    Box(m, Vec3(w, h / 2, 0), Vec3(0.4f, h / 2, 0.4f), id, pal.rail);
    // A chequered banner.
    const int squares = std::max(6, static_cast<int>(w * 2 / 1.0f));
    for (int i = 0; i < squares; ++i) {
        for (int row = 0; row < 2; ++row) {
            float x0 = -w + 2 * w * static_cast<float>(i) / squares,
                  x1 = -w + 2 * w * static_cast<float>(i + 1) / squares;
            // The sum of column and row alternates in both directions, giving the chequer pattern.
            Color c = (i + row) % 2 ? Color(0.08f, 0.08f, 0.08f) : Color(0.97f, 0.97f, 0.97f);
            Box(m, Vec3((x0 + x1) / 2, h + 0.35f + 0.7f * static_cast<float>(row), 0),
                Vec3((x1 - x0) / 2, 0.35f, 0.25f), id, c);
        }
    }
    Draw(arch, std::move(m), "FinishArch");
}

// Whole-number cell position on the ground plan; the equality operator lets it serve as a hash map
// key.
struct CellKey {
    int x, z;
    bool operator==(const CellKey&) const = default;
};
struct CellHash {
    std::size_t operator()(const CellKey& k) const {
        // Packs x into the upper and z into the lower 32 bits. The unsigned cast stops a negative
        // z from filling the upper half with ones and disturbing x.
        return std::hash<long long>()((static_cast<long long>(k.x) << 32) ^ static_cast<unsigned>(k.z));
    }
};

// Fall zones: one trigger box per cell of the ground plan near the track, its top a few metres below the
// lowest road (or flight line over a gap) above that cell, so that no zone reaches the road and a car that
// leaves the road meets one after a short fall. Neighbouring cells differ in height so that a car over a cell
// border enters one zone first. One more box under everything catches a car thrown far off.
}  // namespace

GameObject& BuildFallZones(ht::World& world, Transform& parent, const StuntLevelData& level,
                           const FallZoneKind& kind) {
    const float cell = kind.cell;
    const auto& samples = level.layout.samples();
    GameObject& holder = Child(world, parent, kind.holder);
    std::unordered_map<CellKey, float, CellHash> lowest;  // lowest road reaching over the cell
    std::unordered_map<CellKey, float, CellHash> near;    // lowest road within the margin
    // Floor rather than a plain cast, so that -0.5 lands in cell -1 and not in cell 0 together
    // with 0.5.
    auto cellOf = [cell](float v) { return static_cast<int>(std::floor(v / cell)); };
    float minY = 1e9f;
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& s : samples) {
        // Height of the lower road edge. A road 10 wide with right.y of 0.5 dips 2.5 below its
        // centre line.
        float low = s.position.y - std::fabs(s.right.y) * s.width / 2;
        minY = std::min(minY, low);
        lo = glm::min(lo, s.position);
        hi = glm::max(hi, s.position);
        // Counts a road as over a cell from 4 metres outside its edge. All samples take part,
        // including those in gaps, so jumps have zones below them too.
        float reach = s.width / 2 + 4;
        for (int x = cellOf(s.position.x - reach); x <= cellOf(s.position.x + reach); ++x)
            for (int z = cellOf(s.position.z - reach); z <= cellOf(s.position.z + reach); ++z) {
                // Stores the first height seen for a cell, then keeps the lower one whenever
                // another sample reaches it.
                auto [it, fresh] = lowest.try_emplace(CellKey{x, z}, low);
                if (!fresh) it->second = std::min(it->second, low);
            }
        float margin = kFallMargin + s.width / 2;
        for (int x = cellOf(s.position.x - margin); x <= cellOf(s.position.x + margin); ++x)
            for (int z = cellOf(s.position.z - margin); z <= cellOf(s.position.z + margin); ++z) {
                auto [it, fresh] = near.try_emplace(CellKey{x, z}, low);
                if (!fresh) it->second = std::min(it->second, low);
            }
    }
    std::vector<std::pair<CellKey, float>> cells(near.begin(), near.end());
    // The hash map has no dependable order. Sorting by x and then z keeps zone names and creation
    // order the same from run to run.
    std::sort(cells.begin(), cells.end(), [](auto& a, auto& b) {
        return a.first.x != b.first.x ? a.first.x < b.first.x : a.first.z < b.first.z;
    });
    int n = 0;
    for (auto& [key, nearLow] : cells) {
        auto it = lowest.find(key);
        // Road directly over the cell decides its height; the wider margin only serves cells that
        // have none. Every cell in lowest is also in near, because the margin is the larger reach.
        float road = it != lowest.end() ? it->second : nearLow;
        // For a road at 12.3 the top is floor(6.3) = 6, or 5.5 in every other cell, chequer
        // fashion. Comparing with 0 matters because the remainder of a negative odd sum is -1, not
        // 1.
        float top = std::floor(road - kFallClearance) - ((key.x + key.z) % 2 != 0 ? 0.5f : 0.f);
        Vec3 centre((static_cast<float>(key.x) + 0.5f) * cell, top - kFallThickness / 2,
                    (static_cast<float>(key.z) + 0.5f) * cell);
        GameObject& zone = Child(world, holder.transform(), fmt::format("{} {}", kind.zone, ++n), centre);
        zone.tag = kind.tag;
        auto& box = zone.AddComponent<ht::BoxCollider>();
        box.isTrigger = true;
        box.size = Vec3(cell, kFallThickness, cell);
    }
    // Under everything.
    float span = std::max(hi.x - lo.x, hi.z - lo.z) + 800;
    // The box is 30 thick and centred 55 below the lowest road edge, so its top lies 40 below. The
    // lowest cell zone ends no more than 15.5 below, which leaves the two well apart.
    GameObject& floor = Child(world, holder.transform(), kind.zone + " Floor",
                              Vec3((lo.x + hi.x) / 2, minY - 40 - 15, (lo.z + hi.z) / 2));
    floor.tag = kind.tag;
    auto& box = floor.AddComponent<ht::BoxCollider>();
    box.isTrigger = true;
    box.size = Vec3(span, 30, span);
    return holder;
}

// Builds the track beneath the record's own transform, then hands the record the points, areas and
// route it needs, together with the time limit.
void BuildStuntLevel(ht::World& world, LevelDataScript& record, const StuntLevelData& level) {
    ht::World::BuildScope scope(world);
    BuiltTrack t = BuildTrack(world, record.transform(), level);
    record.spawnPoint = t.spawnPoint;
    record.checkpoints = t.checkpoints;
    record.CheckPointsArea = t.checkPointsArea;
    record.CameraPosition = t.cameraPosition;
    record.finishCameraTargetPosition = t.finishCamera;
    record.route = t.route;
    record.LevelTimer = level.timeLimit;
}

// Builds the meshes first, then the objects under root: track, supports, scenery, spawn and
// respawn points, coins, fall zones, finish and cameras. Layout positions are used as local
// positions, so the level moves with root. The layout needs samples and the level at least one
// piece, since the first of each is read without a check.
BuiltTrack BuildTrack(ht::World& world, Transform& root, const StuntLevelData& level, float fallCell) {
    BuiltTrack built;
    const TrackLayout& layout = level.layout;
    const auto& samples = layout.samples();
    const LevelPalette& pal = level.palette;

    // Track.
    RoadMeshes road;
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const auto& a = samples[i];
        const auto& b = samples[i + 1];
        // The last sample of one piece and the first of the next can share a distance; a segment
        // between them would have no length.
        if (b.distance - a.distance < 1e-4f) continue;  // a piece boundary
        if (SegmentOpen(a, b)) continue;
        RoadSegment(road, a, b, pal);
    }
    RoadCap(road.visual, samples.front(), -samples.front().forward, pal);
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        // A lip is closed facing forward and a landing facing back. A landing is either the first
        // solid sample after a gap or the solid one right after a lip.
        if (samples[i].lip) RoadCap(road.visual, samples[i], samples[i].forward, pal);
        if (!samples[i].solid && samples[i + 1].solid)
            RoadCap(road.visual, samples[i + 1], -samples[i + 1].forward, pal);
        if (samples[i].lip && samples[i + 1].solid)
            RoadCap(road.visual, samples[i + 1], -samples[i + 1].forward, pal);
    }
    EndBarrier(road, samples.back(), pal);
    Supports(road, level);

    GameObject& track = Child(world, root, "Track");
    auto colliderMesh = std::make_shared<Mesh>(std::move(road.collider));
    colliderMesh->name = "TrackCollider";
    Draw(track, std::move(road.visual), "Track");
    auto& collider = track.AddComponent<ht::MeshCollider>();
    collider.mesh = colliderMesh;
    collider.friction = 1;

    GameObject& supports = Child(world, root, "Supports");
    Draw(supports, std::move(road.supports), "Supports");

    Mesh scenery;
    Scenery(scenery, level);
    GameObject& sceneryObject = Child(world, root, "Scenery");
    // A level without decorations or scattered items still gets the Scenery object, only without a
    // renderer.
    if (!scenery.indices.empty()) Draw(sceneryObject, std::move(scenery), "Scenery");

    // Start and respawn points.
    const TrackSample start = layout.AtPiece(0, std::min(1.f, 8.f / level.pieces.front().Run()));
    GameObject& spawn =
        Child(world, root, "SpawnPoint", start.position + start.up * kRespawnLift, start.rotation());
    built.spawnPoint = &spawn.transform();

    GameObject& checkpoints = Child(world, root, "Checkpoints");
    built.checkpoints = &checkpoints.transform();
    // Respawn 0 copies the spawn point, so spawn must exist first. The local pose carries over
    // because Checkpoints sits at root without offset or turn. The others take their number from
    // the coin they belong to.
    Child(world, checkpoints.transform(), "Respawn 0", spawn.transform().localPosition,
          spawn.transform().localRotation);
    for (const LevelCoin& c : level.coins) {
        TrackSample s = level.CoinSample(c);
        Child(world, checkpoints.transform(), fmt::format("Respawn {}", c.number),
              s.position + s.up * kRespawnLift, s.rotation());
    }

    GameObject& area = Child(world, root, "CheckPointsArea");
    built.checkPointsArea = &area;
    for (const LevelCoin& c : level.coins)
        Coin(world, area.transform(), level, c);

    built.fallZones = &BuildFallZones(world, root, level, {fallCell}).transform();

    // Finish line.
    const TrackSample line = layout.AtDistance(layout.finishDistance());
    // Raised by half the gate's height of 5, so the trigger stands on the road surface.
    GameObject& finish = Child(world, root, "Finish", line.position + line.up * 2.5f, line.rotation());
    finish.tag = "finish";
    auto& gate = finish.AddComponent<ht::BoxCollider>();
    gate.isTrigger = true;
    gate.size = Vec3(line.width + 1, 5, 3);
    FinishArch(world, finish, line, pal);
    built.finish = &finish;

    // Cameras: the intro anchor above and behind the start, the finish view beside the line.
    Vec3 flatForward = glm::normalize(Vec3(start.forward.x, 0, start.forward.z));
    Child(world, root, "CameraPosition", start.position - flatForward * 16.f + Vec3(0, 11, 0),
          YawOnly(flatForward));
    built.cameraPosition = &root.Find("CameraPosition")->gameObject().transform();
    Vec3 lineForward = glm::normalize(Vec3(line.forward.x, 0, line.forward.z));
    Vec3 lineRight = glm::normalize(Vec3(line.right.x, 0, line.right.z));
    // Beyond the right edge by 9, past the line by 12 and 5 up, so the view looks back at arriving
    // cars.
    Vec3 finishCam = line.position + lineRight * (line.width / 2 + 9) + lineForward * 12.f + Vec3(0, 5, 0);
    GameObject& finishCamera = Child(world, root, "FinishCamera", finishCam);
    // Aims a metre above the line. Both points are in root's space, which fits the local rotation
    // set next.
    Vec3 look = glm::normalize(line.position + Vec3(0, 1, 0) - finishCam);
    finishCamera.transform().localRotation = glm::quatLookAtLH(look, Vec3(0, 1, 0));
    built.finishCamera = &finishCamera.transform();

    GameObject& zones = Child(world, root, "CameraZones");
    int zoneNumber = 0;
    for (const CameraZone& z : level.cameraZones) {
        TrackSample s = layout.AtPiece(z.piece, z.at);
        GameObject& o = Child(world, zones.transform(), fmt::format("Camera Zone {}", ++zoneNumber),
                              s.position + s.up * 3.f, s.rotation());
        auto& box = o.AddComponent<ht::BoxCollider>();
        box.isTrigger = true;
        // Centred 3 above the road and 8 tall, the box reaches from 1 below the surface to 7
        // above, and 3 past each edge.
        box.size = Vec3(s.width + 6, 8, 2.5f);
        auto& change = o.AddComponent<CameraAngleChange>();
        // Distance and height are optional and independent. A missing one clears its flag and
        // leaves the component's own value in place.
        change.changeDistance = z.distance.has_value();
        change.camDistance = z.distance.value_or(change.camDistance);
        change.changeHeight = z.height.has_value();
        change.camAngle = z.height.value_or(change.camAngle);
    }

    // The intro's flight path: the centre line from the start to the finish, in world space.
    constexpr float kRouteStep = 8;
    // The finish itself is left to the line after the loop, so it is never added twice. A finish
    // at 100 gives points at 0, 8 and so on to 96, then 100. Unlike the objects, these points are
    // fixed in world space and do not follow root if it moves later.
    for (float d = 0; d < layout.finishDistance(); d += kRouteStep)
        built.route.push_back(root.TransformPoint(layout.AtDistance(d).position));
    built.route.push_back(root.TransformPoint(line.position));
    return built;
}

std::function<void(LevelDataScript&)> StuntLevelBuildFunction() {
    return [](LevelDataScript& record) {
        // A record without data is left as it is, with nothing built.
        if (record.data) BuildStuntLevel(record.world(), record, *record.data);
    };
}

}  // namespace game
