/*
 * Turns a stunt level into something the autopilot can drive: a chain of waypoints and a speed
 * limit for any position. RouteFor finds the record being played, has BuildStuntRoute lay the
 * waypoints once per record, and wraps them with fresh pace notes through MakeStuntAutopilotRoute.
 * While driving, waypointFrom picks the waypoint to head for and Limit gives the speed. Distances
 * are metres along the track; speeds are worked out in m/s inside the notes and leave Limit in
 * km/h.
 */
#include "game/modes/stunt/StuntAutopilot.h"

#include "engine/core/World.h"
#include "game/modes/stunt/IngameManager.h"
#include "game/modes/stunt/LevelDataScript.h"
#include "game/modes/stunt/levels/StuntLevelData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

StuntRoute BuildStuntRoute(ht::World& world, const StuntLevelData& level,
                           const std::vector<ht::Transform*>& respawnPath, ht::Transform* parent) {
    StuntRoute out;
    ht::GameObject& route = world.CreateObject(parent ? "AutopilotRoute" : "Route", parent);
    out.waypoints = &route;
    std::vector<float> marks;  // distances along the track of the respawn points
    // marks and respawnPath run in parallel: entry 0 is the start, entry i + 1 belongs to coin i.
    // The loop below takes them in order, so the coins have to be listed in track order.
    marks.push_back(level.layout.PieceStart(0) + 8);
    for (const LevelCoin& c : level.coins)
        marks.push_back(level.layout.PieceStart(c.piece) +
                        c.at * level.pieces[static_cast<std::size_t>(c.piece)].Run());
    auto add = [&](const ht::Vec3& p) {
        ht::GameObject& wp =
            world.CreateObject(fmt::format("WP{}", route.transform().childCount()), &route.transform());
        wp.transform().SetPosition(p);
        return route.transform().childCount() - 1;
    };
    std::size_t next = 0;
    const float end = level.layout.finishDistance() + 25;
    for (float d = marks[0]; d < end; d += 6) {
        // A respawn point within 3 m ahead replaces the regular step and restarts the spacing from
        // its own place. With marks 8 and 30, centre-line points fall at 14, 20 and 26; at 32 the
        // respawn point is added, d goes back to 30, and the next step is 36.
        while (next < marks.size() && next < respawnPath.size() && marks[next] <= d + 3) {
            out.respawnWaypoint.push_back(add(respawnPath[next]->position()));
            d = marks[next];
            ++next;
        }
        // The start gets no centre-line point on top of its respawn point, unless the respawn path
        // is empty and nothing was added.
        if (d > marks[0] + 1e-3f || next == 0)
            add(level.layout.AtDistance(d).position + ht::Vec3(0, 0.5f, 0));
    }
    add(level.layout.AtDistance(end).position);
    return out;
}

void StuntPaceNotes::Prepare() {
    const StuntLevelData& level = *level_;
    preparedGrip_ = cornerGrip;
    jumps_.clear();
    for (const JumpInfo& j : level.layout.jumps()) {
        // Hold the take-off speed from well before the kicker until the car has landed.
        float target = std::max(j.minSpeed * 1.15f, j.minSpeed + 0.35f * (j.maxSpeed - j.minSpeed)) * 3.6f;
        jumps_.push_back({j.lipDistance - 120, j.landingDistance + 5, target});
    }
    pieces_.clear();
    for (std::size_t i = 0; i < level.pieces.size(); ++i) {
        const TrackPiece& p = level.pieces[i];
        PieceNote n;
        n.start = level.layout.PieceStart(static_cast<int>(i));
        n.stop = n.start + p.Run();
        // Side grip sets the speed, and banking raises it. A flat corner of 50 m radius at grip
        // 0.8 gives the root of 392.4, about 19.8 m/s.
        if (p.radius > 0)
            n.corner = std::sqrt(cornerGrip * 9.81f * p.radius * (1 + std::tan(glm::radians(p.bank))));
        // Over the top of a ramp the road falls away: too fast and the car takes off.
        float bend = 4 * p.height / (p.length * p.length);
        n.rampUp = p.type == PieceType::RampUp;
        n.rampDown = p.type == PieceType::RampDown;
        // Keeps the upward pull of the curve at 0.8 g, leaving some weight on the wheels. A ramp 5
        // m high and 40 m long has bend 0.0125 and allows about 25 m/s.
        if (n.rampUp || n.rampDown) n.crest = std::sqrt(0.8f * 9.81f / bend);
        // An up ramp curves over in its second half, a down ramp in its first, so the limit starts
        // at the middle or at the entry.
        n.crestAt = n.rampUp ? n.stop - p.length / 2 : n.start;
        pieces_.push_back(n);
    }
}

float StuntPaceNotes::Limit(const ht::Vec3& pos) {
    // preparedGrip_ starts at -1, so the first call prepares the notes; a later change of
    // cornerGrip works them out again.
    if (preparedGrip_ != cornerGrip) Prepare();
    const StuntLevelData& level = *level_;
    const auto& s = level.layout.samples();
    // Follow the car along the centre line, looking a little back (a respawn) and ahead.
    std::size_t from = cursor_ > 40 ? cursor_ - 40 : 0, to = std::min(s.size(), cursor_ + 60);
    float best = 1e9f;
    for (std::size_t i = from; i < to; ++i) {
        float d = glm::length(s[i].position - pos);
        if (d < best) {
            best = d;
            cursor_ = i;
        }
    }
    if (best > 30) {  // put back somewhere else: search everything
        for (std::size_t i = 0; i < s.size(); ++i) {
            float d = glm::length(s[i].position - pos);
            if (d < best) {
                best = d;
                cursor_ = i;
            }
        }
    }
    distance_ = s[cursor_].distance;
    float limit = cruise;
    for (const JumpNote& j : jumps_)
        if (distance_ > j.from && distance_ < j.to) limit = std::min(limit, j.speed);
    // Corners and crests ahead: the speed each allows, plus what braking from here to it can take off.
    auto allow = [&](float at, float speed) {
        // Aims to be down to speed 5 m early. For a 20 m/s corner 85 m ahead, room is 80 and
        // braking at 6 gives the root of 400 + 960, about 36.9 m/s or 133 km/h.
        float room = std::max(0.f, at - distance_ - 5);
        limit = std::min(limit, std::sqrt(speed * speed + 2 * braking * room) * 3.6f);
    };
    for (const PieceNote& p : pieces_) {
        // With the default braking, even a full stop 300 m ahead would allow about 214 km/h, more
        // than the default cruise, so farther pieces cannot lower the limit. Higher cruise or
        // weaker braking needs a longer look ahead.
        if (p.stop + 20 < distance_ || p.start > distance_ + 300) continue;
        // Corners: from the entry until the car has straightened out after the exit.
        if (p.corner >= 0) allow(p.start, p.corner);
        if ((p.rampUp || p.rampDown) && distance_ < p.stop) allow(p.crestAt, p.crest);
    }
    // Looking 15 samples on as well as under the car slows it before the bridge begins.
    for (const TrackSample& a : {s[cursor_], s[std::min(s.size() - 1, cursor_ + 15)]}) {
        if (a.piece < static_cast<int>(level.pieces.size()) &&
            level.pieces[static_cast<std::size_t>(a.piece)].type == PieceType::Bridge)
            limit = std::min(limit, 110.f);
    }
    return limit;
}

AutopilotRoute MakeStuntAutopilotRoute(const StuntRoute& route,
                                       const std::vector<ht::Transform*>& respawnPath,
                                       std::shared_ptr<StuntPaceNotes> pace) {
    AutopilotRoute r;
    r.waypoints = route.waypoints;
    r.loop = false;
    r.passRadius = 2.5f;
    // The callbacks outlive this call, so they hold their own copies of the lists; the transforms
    // pointed to must still exist when they run.
    std::vector<int> respawnWaypoint = route.respawnWaypoint;
    std::vector<ht::Transform*> path = respawnPath;
    r.waypointFrom = [path, respawnWaypoint, waypoints = route.waypoints](const ht::Vec3& pos) {
        // Put back at a respawn point: on to that point's waypoint.
        for (std::size_t i = 0; i < path.size() && i < respawnWaypoint.size(); ++i)
            if (glm::length(path[i]->position() - pos) < 0.5f) return respawnWaypoint[i];
        // Away from the respawn points the nearest waypoint is taken, the earlier one on a tie.
        int best = 0;
        float bestDistance = 1e30f;
        const auto& wps = waypoints->transform().children();
        for (std::size_t i = 0; i < wps.size(); ++i) {
            float d = glm::length(wps[i]->position() - pos);
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        return best;
    };
    r.pace = [pace](const ht::Vec3& pos) { return pace->Limit(pos); };
    return r;
}

std::optional<AutopilotRoute> StuntAutopilotRoute::RouteFor(ht::GameObject&) {
    auto* manager = gameObject().GetComponent<IngameManager>();
    if (!manager || manager->currentLevel < 0 ||
        manager->currentLevel >= static_cast<int>(manager->LevlesScript.size()))
        return std::nullopt;
    LevelDataScript* record = manager->LevlesScript[static_cast<std::size_t>(manager->currentLevel)];
    // checkpoints is filled by the record's build function, so there is no route before the record
    // has been built.
    if (!record || !record->data || !record->built() || !record->checkpoints) return std::nullopt;
    const auto& respawns = record->checkpoints->children();
    std::vector<ht::Transform*> path(respawns.begin(), respawns.end());
    // The waypoints hang under the record and are reused for each handover, until another level is
    // played or they are destroyed.
    if (builtFor_ != record || !route_.waypoints || route_.waypoints->destroyed()) {
        route_ = BuildStuntRoute(world(), *record->data, path, &record->transform());
        builtFor_ = record;
    }
    // New notes for each call give every driver its own cursor along the track.
    return MakeStuntAutopilotRoute(route_, path, std::make_shared<StuntPaceNotes>(record->data));
}

}  // namespace game
