// Reading and checking derby arena files, with the level files' shared JSON reader.
//
// The arena array holds record 0 (level_00.json, reachable only by a direct start) and arenas 1 to 8
// (level_01.json ... level_08.json). The online match always plays index 5, level_05.json: that file keeps
// at least six car starts and five opponent routes.

#include "game/Content.h"
#include "game/modes/derby/levels/DerbyLevelData.h"
#include "game/modes/stunt/levels/LevelFileReader.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace game {
namespace {

using levelfile::json;
using levelfile::Reader;

// Fail must not return: v[0] and v[1] are read straight after the shape check, with no return
// between, and the later checks count on it in the same way. The braces evaluate left to right, so
// a bad x is reported before a bad z.
ArenaSpot Spot(const Reader& r, const json& v, const std::string& path) {
    if (!v.is_array() || v.size() != 2) r.Fail(path, "must be a place [x, z]");
    return {r.CheckNumber(v[0], path + "[0]", -kMaxArenaSize, kMaxArenaSize),
            r.CheckNumber(v[1], path + "[1]", -kMaxArenaSize, kMaxArenaSize)};
}

// Both limits are allowed counts: a route with min 3 passes with three places and is refused with
// two. The index goes into the path, so a fault in the second place is reported under [1].
std::vector<ArenaSpot> Spots(const Reader& r, Reader::Object& top, const std::string& key, std::size_t min,
                             std::size_t max) {
    const std::string path = top.Field(key);
    const json& list = r.List(&top.Need(key), path);
    if (list.size() < min || list.size() > max)
        r.Fail(path, fmt::format("must hold {} to {} places, not {}", min, max, list.size()));
    std::vector<ArenaSpot> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(Spot(r, list[i], fmt::format("{}[{}]", path, i)));
    return out;
}

// For a list that may be left out. A missing key gives the static empty array, which outlives the
// call, so the returned reference stays valid and the caller's loop runs zero times without a null
// test.
const json& ListOf(const Reader& r, Reader::Object& top, const std::string& key, std::size_t max) {
    static const json kEmpty = json::array();
    const json* v = top.Get(key);
    if (!v) return kEmpty;
    const json& list = r.List(v, key);
    if (list.size() > max) r.Fail(key, fmt::format("may hold at most {} entries, not {}", max, list.size()));
    return list;
}

// Platforms and obstacles share this and differ in the lowest height allowed and in the hazard
// flag, asked for on obstacles alone. A platform's height counts from the floor, as SurfaceAt adds
// the two: -40 over a floor at 10 puts the top at -30.
ArenaBlock Block(const Reader& r, const json& v, const std::string& path, bool obstacle) {
    Reader::Object o(r, v, path);
    ArenaBlock b;
    b.at = Spot(r, o.Need("at"), o.Field("at"));
    b.width = o.Number("width", std::nullopt, 0.5f, kMaxArenaSize);
    b.length = o.Number("length", std::nullopt, 0.5f, kMaxArenaSize);
    b.height = o.Number("height", std::nullopt, obstacle ? 0.2f : -40.f, 40);
    b.heading = o.Number("heading", 0.f, -360, 360);
    if (obstacle) b.hazard = o.Bool("hazard", false);
    o.Done(obstacle ? "an obstacle" : "a platform");
    return b;
}

// Needs level.floor and level.platforms filled in already, since SurfaceAt looks at these two
// alone; ramps and obstacles do not count as ground.
void NeedSurface(const Reader& r, const DerbyLevelData& level, const ArenaSpot& s, const std::string& path) {
    float h = 0;
    if (!level.SurfaceAt(s.x, s.z, h))
        r.Fail(path, fmt::format("({}, {}) is not on the floor or a platform", levelfile::Num(s.x),
                                 levelfile::Num(s.z)));
}

}  // namespace

// Built on the first call and shared afterwards. ParseDerbyLevel also takes the size of this list
// as the most dressings a level may name, so adding a look raises that limit too.
const std::vector<std::string>& DerbyDressingNames() {
    static const std::vector<std::string> names = {"sand", "asphalt", "concrete", "grass",
                                                   "snow", "rust",    "neon",     "checker"};
    return names;
}

// Finds the highest surface under a point among the floor and the platform tops. Edges count as
// inside, and when the result is false, height keeps the caller's value.
bool DerbyLevelData::SurfaceAt(float x, float z, float& height) const {
    bool found = false;
    if (std::fabs(x) <= floor.width / 2 && std::fabs(z) <= floor.length / 2) {
        height = floor.height;
        found = true;
    }
    for (const ArenaBlock& p : platforms) {
        float a = glm::radians(p.heading);
        float dx = x - p.at.x, dz = z - p.at.z;
        // Turns the offset into the platform's own axes, so the half width and half length can be
        // compared at any heading. With heading 90, width 4 and length 20, a point 5 along x gives
        // lx 0 and lz 5 and is inside; a point 5 along z gives lx -5 and is outside.
        float lx = dx * std::cos(a) - dz * std::sin(a), lz = dx * std::sin(a) + dz * std::cos(a);
        if (std::fabs(lx) > p.width / 2 || std::fabs(lz) > p.length / 2) continue;
        float top = floor.height + p.height;
        // Until something is found, height is still the caller's value and must not be compared. A
        // floor at 0 with platforms of 3 and -2 over the same point gives 3.
        if (!found || top > height) height = top;
        found = true;
    }
    return found;
}

// The reading order matters: floor and platforms come first because NeedSurface tests ramps,
// routes, starts and pickups against them, and opponents come before the starts, whose number
// depends on theirs.
DerbyLevelData ParseDerbyLevel(std::string_view text, const std::string& fileName) {
    Reader r(fileName);
    json root = levelfile::ParseJson(text, r);
    DerbyLevelData level;
    level.file = fileName;
    Reader::Object top(r, root, "");

    level.name = top.String("name", std::nullopt);
    if (level.name.empty()) r.Fail("name", "must not be empty");
    level.timeLimit = top.Number("time_limit", std::nullopt, 30, 3600);
    level.aiSpeed = top.Integer("ai_speed", 60, 20, 200);
    level.passRadius = top.Integer("pass_radius", 5, 1, 30);
    level.healthRespawn = top.Number("health_respawn", 10.f, 0, 600);

    {
        Reader::Object f(r, top.Need("floor"), "floor");
        std::string kind = f.String("kind", std::nullopt);
        if (kind == "bowl") {
            level.floor.kind = FloorKind::Bowl;
        } else if (kind == "platform") {
            level.floor.kind = FloorKind::Platform;
        } else {
            r.Fail("floor.kind", fmt::format("unknown kind \"{}\" (one of: bowl, platform)", kind));
        }
        level.floor.width = f.Number("width", std::nullopt, 30, kMaxArenaSize);
        level.floor.length = f.Number("length", std::nullopt, 30, kMaxArenaSize);
        level.floor.height = f.Number("height", 0.f, -100, 400);
        // The default depends on the kind, which is why the kind is settled first: 3 for a bowl, 0
        // for a platform. A bowl that gives 0.5 passes the range here and is refused by the next
        // check.
        level.floor.wall = f.Number("wall", level.floor.kind == FloorKind::Bowl ? 3.f : 0.f, 0, 20);
        if (level.floor.kind == FloorKind::Bowl && level.floor.wall < 1)
            r.Fail("floor.wall", "a bowl's banks must rise at least 1 m");
        f.Done("the floor");
    }

    const json& platforms = ListOf(r, top, "platforms", kMaxArenaPlatforms);
    for (std::size_t i = 0; i < platforms.size(); ++i)
        level.platforms.push_back(Block(r, platforms[i], fmt::format("platforms[{}]", i), false));
    const json& obstacles = ListOf(r, top, "obstacles", kMaxArenaObstacles);
    for (std::size_t i = 0; i < obstacles.size(); ++i)
        level.obstacles.push_back(Block(r, obstacles[i], fmt::format("obstacles[{}]", i), true));
    const json& ramps = ListOf(r, top, "ramps", kMaxArenaRamps);
    for (std::size_t i = 0; i < ramps.size(); ++i) {
        std::string path = fmt::format("ramps[{}]", i);
        Reader::Object o(r, ramps[i], path);
        ArenaRamp ramp;
        ramp.at = Spot(r, o.Need("at"), o.Field("at"));
        ramp.heading = o.Number("heading", 0.f, -360, 360);
        ramp.length = o.Number("length", std::nullopt, 3, 80);
        ramp.width = o.Number("width", std::nullopt, 2, 60);
        ramp.rise = o.Number("rise", std::nullopt, 0.2f, 12);
        // A second limit beside the range: a ramp 10 long may rise 6 at most, and from a length of
        // 20 on the fixed limit of 12 is the tighter one.
        if (ramp.rise > ramp.length * 0.6f) r.Fail(path + ".rise", "is too steep for its length to drive up");
        o.Done("a ramp");
        NeedSurface(r, level, ramp.at, path + ".at");
        level.ramps.push_back(ramp);
    }

    const json& opponents = r.List(&top.Need("opponents"), "opponents");
    if (opponents.size() < static_cast<std::size_t>(kMinDerbyOpponents) ||
        opponents.size() > static_cast<std::size_t>(kMaxDerbyOpponents))
        r.Fail("opponents", fmt::format("a derby has {} to {} opponents, this one has {}", kMinDerbyOpponents,
                                        kMaxDerbyOpponents, opponents.size()));
    for (std::size_t i = 0; i < opponents.size(); ++i) {
        std::string path = fmt::format("opponents[{}]", i);
        Reader::Object o(r, opponents[i], path);
        DerbyOpponent op;
        op.car = o.Integer("car", std::nullopt, 0, 17);
        op.route = Spots(r, o, "route", 3, kMaxRoutePoints);
        o.Done("an opponent");
        for (std::size_t k = 0; k < op.route.size(); ++k)
            NeedSurface(r, level, op.route[k], fmt::format("{}.route[{}]", path, k));
        level.opponents.push_back(std::move(op));
    }

    const json& starts = r.List(&top.Need("starts"), "starts");
    // Five opponents need at least six starts, one being the player's. Spare starts are allowed,
    // up to what a full field of kMaxDerbyOpponents would need.
    if (starts.size() < opponents.size() + 1 ||
        starts.size() > static_cast<std::size_t>(kMaxDerbyOpponents) + 1)
        r.Fail("starts", fmt::format("needs one start for the player and one per opponent ({} to {}), not {}",
                                     opponents.size() + 1, kMaxDerbyOpponents + 1, starts.size()));
    for (std::size_t i = 0; i < starts.size(); ++i) {
        std::string path = fmt::format("starts[{}]", i);
        Reader::Object o(r, starts[i], path);
        ArenaStart s;
        s.at = Spot(r, o.Need("at"), o.Field("at"));
        s.heading = o.Number("heading", 0.f, -360, 360);
        o.Done("a start");
        NeedSurface(r, level, s.at, path + ".at");
        level.starts.push_back(s);
    }

    level.healthPoints = Spots(r, top, "health_points", 1, kMaxPickupPlaces);
    level.rocketPlaces = Spots(r, top, "rocket_places", 1, kMaxPickupPlaces);
    level.coinPlaces = Spots(r, top, "coin_places", 1, kMaxPickupPlaces);
    // Must follow coin_places, as the default is the smaller of 3 and the number of places: two
    // places give 2 coins, five give 3. The check below can therefore fail only for a number
    // written in the file.
    level.coins =
        top.Integer("coins", std::min(3, static_cast<int>(level.coinPlaces.size())), 0, kMaxPickupPlaces);
    if (level.coins > static_cast<int>(level.coinPlaces.size()))
        r.Fail("coins", fmt::format("{} coins need at least as many coin places, there are {}", level.coins,
                                    level.coinPlaces.size()));
    for (const auto* list : {&level.healthPoints, &level.rocketPlaces, &level.coinPlaces}) {
        const char* key = list == &level.healthPoints   ? "health_points"
                          : list == &level.rocketPlaces ? "rocket_places"
                                                        : "coin_places";
        for (std::size_t i = 0; i < list->size(); ++i)
            NeedSurface(r, level, (*list)[i], fmt::format("{}[{}]", key, i));
    }

    const json& dressings = r.List(&top.Need("dressings"), "dressings");
    if (dressings.empty() || dressings.size() > DerbyDressingNames().size())
        r.Fail("dressings", fmt::format("must name 1 to {} looks", DerbyDressingNames().size()));
    for (std::size_t i = 0; i < dressings.size(); ++i) {
        std::string path = fmt::format("dressings[{}]", i);
        // Tested before get, which on a value of another type would throw the JSON library's own
        // error, without the path of the entry.
        if (!dressings[i].is_string())
            r.Fail(path, fmt::format("must be text, not {}", levelfile::TypeName(dressings[i])));
        std::string name = dressings[i].get<std::string>();
        const auto& known = DerbyDressingNames();
        if (std::find(known.begin(), known.end(), name) == known.end())
            r.Fail(path, fmt::format("unknown look \"{}\" (one of: {})", name, fmt::join(known, ", ")));
        level.dressings.push_back(name);
    }
    top.Done("a derby arena");
    return level;
}

DerbyLevelData LoadDerbyLevel(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LevelFileError(name, "", "cannot be read");
    std::ostringstream text;
    // For an empty file this inserts nothing and sets the stream's fail bit, but str() still
    // returns an empty text, which goes to the parser like any other.
    text << in.rdbuf();
    return ParseDerbyLevel(text.str(), name);
}

std::filesystem::path DerbyLevelFolder() {
    return ContentDir() / "levels" / "derby";
}

}  // namespace game
