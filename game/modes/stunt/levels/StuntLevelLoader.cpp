// Reading and checking stunt level files. Every problem names the file and the JSON path of the field.

#include "game/modes/stunt/levels/LevelFileReader.h"
#include "game/modes/stunt/levels/StuntLevelData.h"

#include "game/Content.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <unordered_map>

namespace game {

// The base class is initialised before the members, so the message is built while both strings
// still hold their text; only then are they moved. An empty field drops the middle part of the
// message.
LevelFileError::LevelFileError(std::string file, std::string field, const std::string& problem)
    : std::runtime_error(field.empty() ? fmt::format("{}: {}", file, problem)
                                       : fmt::format("{}: {}: {}", file, field, problem)),
      file_(std::move(file)),
      field_(std::move(field)) {}

// ParseType compares against these same strings, so changing one changes what level files must say
// as well as what the messages show.
const char* PieceTypeName(PieceType type) {
    switch (type) {
        case PieceType::Straight:
            return "straight";
        case PieceType::CurveLeft:
            return "curve_left";
        case PieceType::CurveRight:
            return "curve_right";
        case PieceType::RampUp:
            return "ramp_up";
        case PieceType::RampDown:
            return "ramp_down";
        case PieceType::Jump:
            return "jump";
        case PieceType::Bridge:
            return "bridge";
        case PieceType::BankedLeft:
            return "banked_left";
        case PieceType::BankedRight:
            return "banked_right";
    }
    // Reached only by a value outside the enum; every listed type returns above.
    return "?";
}

namespace {

using levelfile::json;
using levelfile::Num;
using levelfile::Reader;

// Compared in km/h after multiplying m/s by 3.6, so the limit is about 41.7 m/s.
constexpr float kMaxTakeOffKmh = 150;    // a jump may ask for at most this at the lip
constexpr float kMinJumpWindowKmh = 20;  // between the slowest and fastest good take-off
// Used as v²/(2a) to turn a speed into a run-up: reaching 20 m/s takes 400 / 10 = 40 m.
constexpr float kRunUpAcceleration = 5;  // m/s², what a good car manages from a standstill on a straight
constexpr float kMaxLipAngle = 25;       // degrees

// ParseType searches only this list, so a new piece type must be added here as well as to
// PieceTypeName, or files that use it are refused.
const std::initializer_list<PieceType> kAllTypes = {
    PieceType::Straight, PieceType::CurveLeft,  PieceType::CurveRight,
    PieceType::RampUp,   PieceType::RampDown,   PieceType::Jump,
    PieceType::Bridge,   PieceType::BankedLeft, PieceType::BankedRight};

// Fills the colours the themes share first, then lets each theme set the rest and replace shared
// ones where it needs to, as storm does with kerbB. Any unknown name gets the day colours, so
// ParseTrackLevel checks the name before calling this.
LevelPalette ThemePalette(const std::string& theme) {
    using ht::Color;
    LevelPalette p;
    p.roadLine = Color(0.95f, 0.95f, 0.9f);
    p.kerbB = Color(0.96f, 0.96f, 0.96f);
    p.cloud = Color(0.97f, 0.98f, 1.f);
    p.coin = Color(1.f, 0.8f, 0.15f);
    if (theme == "sunset") {
        p.sky = Color(0.98f, 0.62f, 0.42f);
        p.fog = Color(0.95f, 0.7f, 0.55f);
        p.road = Color(0.3f, 0.27f, 0.3f);
        p.kerbA = Color(0.85f, 0.2f, 0.35f);
        p.rail = Color(0.95f, 0.85f, 0.6f);
        p.slab = Color(0.55f, 0.4f, 0.45f);
        p.pillar = Color(0.6f, 0.45f, 0.5f);
        p.grass = Color(0.55f, 0.6f, 0.3f);
        p.rock = Color(0.55f, 0.38f, 0.33f);
        p.cloud = Color(1.f, 0.85f, 0.8f);
    } else if (theme == "night") {
        p.sky = Color(0.08f, 0.1f, 0.22f);
        p.fog = Color(0.12f, 0.14f, 0.28f);
        p.road = Color(0.18f, 0.19f, 0.24f);
        p.kerbA = Color(0.1f, 0.85f, 0.95f);
        p.rail = Color(0.55f, 0.6f, 0.95f);
        p.slab = Color(0.25f, 0.27f, 0.4f);
        p.pillar = Color(0.3f, 0.32f, 0.45f);
        p.grass = Color(0.2f, 0.42f, 0.35f);
        p.rock = Color(0.3f, 0.3f, 0.38f);
        p.cloud = Color(0.5f, 0.55f, 0.7f);
    } else if (theme == "dawn") {
        p.sky = Color(0.75f, 0.78f, 0.95f);
        p.fog = Color(0.85f, 0.8f, 0.9f);
        p.road = Color(0.32f, 0.33f, 0.37f);
        p.kerbA = Color(0.95f, 0.55f, 0.1f);
        p.rail = Color(0.9f, 0.9f, 0.95f);
        p.slab = Color(0.6f, 0.58f, 0.68f);
        p.pillar = Color(0.7f, 0.68f, 0.76f);
        p.grass = Color(0.45f, 0.7f, 0.45f);
        p.rock = Color(0.58f, 0.5f, 0.55f);
    } else if (theme == "storm") {
        p.sky = Color(0.4f, 0.44f, 0.5f);
        p.fog = Color(0.45f, 0.48f, 0.52f);
        p.road = Color(0.22f, 0.22f, 0.24f);
        p.kerbA = Color(0.95f, 0.8f, 0.1f);
        p.kerbB = Color(0.1f, 0.1f, 0.1f);
        p.rail = Color(0.75f, 0.75f, 0.7f);
        p.slab = Color(0.38f, 0.4f, 0.42f);
        p.pillar = Color(0.45f, 0.46f, 0.48f);
        p.grass = Color(0.35f, 0.48f, 0.35f);
        p.rock = Color(0.35f, 0.34f, 0.36f);
        p.cloud = Color(0.62f, 0.64f, 0.68f);
    } else {  // day
        p.sky = Color(0.45f, 0.68f, 0.95f);
        p.fog = Color(0.72f, 0.82f, 0.95f);
        p.road = Color(0.3f, 0.31f, 0.34f);
        p.kerbA = Color(0.9f, 0.12f, 0.12f);
        p.rail = Color(0.85f, 0.87f, 0.9f);
        p.slab = Color(0.62f, 0.64f, 0.7f);
        p.pillar = Color(0.7f, 0.72f, 0.76f);
        p.grass = Color(0.4f, 0.72f, 0.3f);
        p.rock = Color(0.55f, 0.45f, 0.38f);
    }
    return p;
}

// Tries every type's file name in turn. When none matches, the message lists them all; Fail throws
// and never returns, so no value is needed after it.
PieceType ParseType(const Reader& r, const std::string& path, const std::string& name) {
    for (PieceType t : kAllTypes)
        if (name == PieceTypeName(t)) return t;
    std::string all;
    for (PieceType t : kAllTypes)
        all += std::string(all.empty() ? "" : ", ") + PieceTypeName(t);
    r.Fail(path, fmt::format("unknown piece type \"{}\" (one of: {})", name, all));
}

TrackPiece ReadPiece(const Reader& r, const json& j, const std::string& path, const StuntLevelData& level) {
    Reader::Object o(r, j, path);
    TrackPiece p;
    p.type = ParseType(r, o.Field("type"), o.String("type", std::nullopt));
    const bool bridge = p.type == PieceType::Bridge;
    // A bridge is at most 5 m wide unless it says otherwise: a level default of 10 gives 5, a
    // default of 4 stays 4. Defaults skip the range check, but the level's own width has already
    // passed the same one.
    p.width = o.Number("width", bridge ? std::min(5.f, level.defaultWidth) : level.defaultWidth, 3.5f, 30);
    p.rails = o.Bool("rails", bridge ? false : level.defaultRails);
    p.pillars = o.Bool("pillars", true);
    switch (p.type) {
        case PieceType::Straight:
            p.length = o.Number("length", std::nullopt, 5, 600);
            break;
        case PieceType::Bridge:
            p.length = o.Number("length", std::nullopt, 5, 300);
            break;
        case PieceType::CurveLeft:
        case PieceType::CurveRight:
            p.radius = o.Number("radius", std::nullopt, 8, 1000);
            p.angle = o.Number("angle", std::nullopt, 5, 180);
            break;
        case PieceType::BankedLeft:
        case PieceType::BankedRight:
            p.radius = o.Number("radius", std::nullopt, 15, 1000);
            p.angle = o.Number("angle", std::nullopt, 10, 180);
            p.bank = o.Number("bank", 15.f, 3, 40);
            break;
        case PieceType::RampUp:
        case PieceType::RampDown:
            p.length = o.Number("length", std::nullopt, 10, 300);
            p.height = o.Number("height", std::nullopt, 0.5f, 40);
            // The slope limit is 1 in 5, so a ramp 50 m long may climb or drop up to 10 m.
            if (p.height > 0.2f * p.length)
                r.Fail(o.Field("height"),
                       fmt::format("too steep: a ramp of length {} may change height by at most {}",
                                   Num(p.length), Num(0.2f * p.length)));
            break;
        case PieceType::Jump: {
            p.rampLength = o.Number("ramp_length", std::nullopt, 6, 60);
            p.rampHeight = o.Number("ramp_height", std::nullopt, 0.5f, 8);
            p.gap = o.Number("gap", std::nullopt, 2, 60);
            p.gapDrop = o.Number("gap_drop", 0.5f, -3, 15);
            p.landingLength = o.Number("landing_length", 24.f, 8, 100);
            // By default the landing brings the road back to the height where the jump began:
            // ramp_height 3 and gap_drop 0.5 give a drop of 2.5. If the gap already drops more
            // than the kicker rises, the default is 0 rather than negative.
            p.landingDrop = o.Number("landing_drop", std::max(0.f, p.rampHeight - p.gapDrop), 0, 25);
            // A defaulted drop is checked too. With ramp_height 8 and the other defaults the drop
            // is 7.5, more than the 7.2 that a 24 m landing allows, so such a jump must set its
            // landing itself.
            if (p.landingDrop > 0.3f * p.landingLength)
                r.Fail(o.Field("landing_drop"),
                       fmt::format("too steep: a landing of length {} may drop at most {}",
                                   Num(p.landingLength), Num(0.3f * p.landingLength)));
            // The lip angle is taken from 1.25 times the kicker's average slope. Rising 2 m over
            // 10 m gives atan(0.25), about 14 degrees, and passes; 4 m over 10 m gives about 26.6
            // and is refused.
            float lip = std::atan(1.25f * p.rampHeight / p.rampLength) * 180 / 3.14159265f;
            if (lip > kMaxLipAngle)
                r.Fail(o.Field("ramp_height"),
                       fmt::format("the kicker leaves at {} degrees, more than {}: make it "
                                   "lower or longer",
                                   Num(lip), Num(kMaxLipAngle)));
            break;
        }
    }
    // Must come after every read, because each read marks its field as used. A field that belongs
    // to another type, such as a radius on a straight, is refused here.
    o.Done(fmt::format("a {} piece", PieceTypeName(p.type)));
    return p;
}

// The index counts from 0, as the "piece" fields of coins, zones and decorations do.
std::string Piece(int i) {
    return fmt::format("pieces[{}]", i);
}

// Two parts of the track that are far apart along it must not meet in space.
void CheckTrackClear(const Reader& r, const StuntLevelData& level) {
    // Samples go into a grid of 12 m cells seen from above, and each is compared only with earlier
    // samples in nearby cells. This avoids testing every sample against every other.
    const auto& s = level.layout.samples();
    constexpr float kCell = 12;
    std::unordered_map<long long, std::vector<std::size_t>> grid;
    // x fills the upper 32 bits and z the lower. Without the cast to unsigned, a negative z would
    // be sign-extended over the upper half and mix with x.
    auto key = [](int x, int z) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(z); };
    for (std::size_t i = 0; i < s.size(); ++i) {
        // floor keeps cells equal across zero: -0.5 falls in cell -1 and 0.5 in cell 0. A plain
        // cast would put both in cell 0.
        int cx = static_cast<int>(std::floor(s[i].position.x / kCell));
        int cz = static_cast<int>(std::floor(s[i].position.z / kCell));
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dz = -2; dz <= 2; ++dz) {
                auto it = grid.find(key(cx + dx, cz + dz));
                if (it == grid.end()) continue;
                for (std::size_t k : it->second) {
                    const TrackSample& a = s[k];
                    const TrackSample& b = s[i];
                    // Samples less than 30 m apart along the track are close because the road is
                    // continuous, so they are not a collision.
                    if (b.distance - a.distance < 30) continue;
                    ht::Vec3 d = b.position - a.position;
                    float flat = std::hypot(d.x, d.z);
                    // For two roads 10 m wide the flat limit is 5 + 5 + 4 = 14 m. The track may
                    // still cross over itself if the heights differ by at least 8 m.
                    if (flat < (a.width + b.width) / 2 + 4 && std::fabs(d.y) < 8) {
                        // The run-out has no entry in the file's pieces, so it is named in words
                        // instead of by an index.
                        std::string where = b.piece < static_cast<int>(level.pieces.size())
                                                ? Piece(b.piece)
                                                : std::string("the run-out");
                        r.Fail(where,
                               fmt::format("the track runs into {} (only {} m away, {} m above or below)",
                                           Piece(a.piece), Num(flat), Num(std::fabs(d.y))));
                    }
                }
            }
        }
        // Added only after its own search, so a sample never meets itself and each pair is looked
        // at once.
        grid[key(cx, cz)].push_back(i);
    }
}

}  // namespace

namespace levelfile {

// Parses the text while a callback keeps a stack of the objects and arrays that are open. If a
// number overflows, the stack still describes the spot where the parser stopped, and where() turns
// it into a field path.
json ParseJson(std::string_view text, const Reader& r) {
    // Where the parser is, kept from its events, so that a number it cannot hold names its field.
    struct Frame {
        bool array = false;
        int started = 0;  // arrays: elements begun so far
        std::string key;  // objects: the last key read
    };
    std::vector<Frame> stack;
    // Counts a new element in the enclosing array. It must run before a nested object or array
    // pushes its own frame, or the count would go to the wrong level. Inside an object, or at the
    // top, it does nothing.
    auto begin = [&] {
        if (!stack.empty() && stack.back().array) ++stack.back().started;
    };
    json::parser_callback_t track = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                begin();
                stack.push_back({false, 0, {}});
                break;
            case json::parse_event_t::array_start:
                begin();
                stack.push_back({true, 0, {}});
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!stack.empty()) stack.pop_back();
                break;
            case json::parse_event_t::key:
                if (!stack.empty()) stack.back().key = parsed.get<std::string>();
                break;
            case json::parse_event_t::value:
                begin();
                break;
        }
        // Returning false would make the parser drop the value from the result.
        return true;
    };
    auto where = [&] {
        std::string path;
        for (std::size_t i = 0; i < stack.size(); ++i) {
            const Frame& f = stack[i];
            if (f.array) {
                // The number that failed never reached the value event, so in the innermost array
                // it is not yet counted and started is its index. In outer arrays the open element
                // is already counted, hence the minus 1. An oversized radius in the third piece
                // finds started at 3 and gives pieces[2].radius; one in the second place of
                // sky_colour gives sky_colour[1].
                int index = i + 1 == stack.size() ? f.started : f.started - 1;
                path += fmt::format("[{}]", index);
            } else if (!f.key.empty()) {
                path += (path.empty() ? "" : ".") + f.key;
            }
        }
        return path;
    };
    try {
        return json::parse(text.begin(), text.end(), track);
    } catch (const json::out_of_range& e) {
        r.Fail(where(), "is a number too large to hold");
    } catch (const json::parse_error& e) {
        // nlohmann's message ends in the detail after "parse error at ...: "; keep the byte position.
        std::string what = e.what();
        // Cuts off the library's bracketed prefix, whose "parse_error" has an underscore and so
        // does not match. If the phrase is not found, the whole message is kept.
        auto colon = what.find("parse error");
        r.Fail("",
               fmt::format("not valid JSON ({})", colon == std::string::npos ? what : what.substr(colon)));
    }
}

}  // namespace levelfile

StuntLevelData ParseStuntLevel(std::string_view text, const std::string& fileName, int levelNumber) {
    // The empty braces are the default rules: early levels may be untimed, the first straight is
    // at least 20 m, and there are no extra fields.
    return levelfile::ParseTrackLevel(text, fileName, levelNumber, {});
}

StuntLevelData levelfile::ParseTrackLevel(std::string_view text, const std::string& fileName, int levelNumber,
                                          const TrackRules& rules) {
    // The order of the steps below matters: level defaults come before the pieces that use them,
    // all pieces before the layout, and the layout before coins, jumps and decorations, which are
    // placed by it. The first problem throws, so a caller never gets a half-read level.
    Reader r(fileName);
    // level_07.json gives 7. A name of another form leaves the number at -1, which the untimed
    // check below lets through.
    if (levelNumber < 0) {
        static const std::regex kName(R"(level_(\d+)\.json)");
        std::smatch m;
        std::string base = std::filesystem::path(fileName).filename().string();
        if (std::regex_match(base, m, kName)) levelNumber = std::stoi(m[1].str());
    }
    json root = levelfile::ParseJson(text, r);

    StuntLevelData level;
    level.file = fileName;
    Reader::Object top(r, root, "");

    level.name = top.String("name", std::nullopt);
    if (level.name.empty()) r.Fail("name", "must not be empty");

    const json& limit = top.Need("time_limit");
    // When the rules forbid untimed levels, a text value goes to CheckNumber instead and is
    // refused there as not being a number.
    if (limit.is_string() && rules.untimedEarlyLevels) {
        if (limit.get<std::string>() != "unlimited")
            r.Fail("time_limit", "must be a number of seconds or \"unlimited\"");
        if (levelNumber > 3)
            r.Fail("time_limit",
                   fmt::format("only levels 1 to 3 are untimed; level {} needs a number of seconds",
                               levelNumber));
        // 0 cannot be confused with a real limit, since a numeric limit must be at least 20.
        level.timeLimit = 0;
    } else {
        level.timeLimit = r.CheckNumber(limit, "time_limit", 20, 3600);
    }

    level.theme = top.String("theme", std::string("day"));
    static const char* kThemes[] = {"day", "sunset", "night", "dawn", "storm"};
    if (std::find_if(std::begin(kThemes), std::end(kThemes),
                     [&](const char* t) { return level.theme == t; }) == std::end(kThemes))
        r.Fail("theme",
               fmt::format("unknown theme \"{}\" (one of: day, sunset, night, dawn, storm)", level.theme));
    // Set before the two colours below, which replace single entries of the theme's palette.
    level.palette = ThemePalette(level.theme);
    if (const json* sky = top.Get("sky_colour")) level.palette.sky = r.Colour(*sky, "sky_colour");
    if (const json* road = top.Get("road_colour")) level.palette.road = r.Colour(*road, "road_colour");

    if (const json* start = top.Get("start")) {
        Reader::Object s(r, *start, "start");
        level.startHeight = s.Number("height", 60.f, -200, 400);
        level.startHeading = s.Number("heading", 0.f, -360, 360);
        s.Done("start");
    }
    // Read before the pieces, because ReadPiece uses both as defaults.
    level.defaultWidth = top.Number("width", 10.f, 3.5f, 30);
    level.defaultRails = top.Bool("rails", true);

    const json& pieces = r.List(&top.Need("pieces"), "pieces");
    if (pieces.size() < 2) r.Fail("pieces", "a track needs at least 2 pieces");
    if (pieces.size() > static_cast<std::size_t>(kMaxPieces))
        r.Fail("pieces",
               fmt::format("a track may have at most {} pieces, this one has {}", kMaxPieces, pieces.size()));
    // The length is summed and checked piece by piece, so the message names the piece that passes
    // the limit. A total of exactly 12000 m is accepted.
    float run = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        level.pieces.push_back(ReadPiece(r, pieces[i], Piece(static_cast<int>(i)), level));
        run += level.pieces.back().Run();
        if (run > kMaxTrackLength)
            r.Fail(Piece(static_cast<int>(i)),
                   fmt::format("the track is longer than {} m by here", Num(kMaxTrackLength)));
    }
    // front() and back() are valid here because fewer than two pieces was refused above.
    if (level.pieces.front().type != PieceType::Straight || level.pieces.front().length < rules.firstStraight)
        r.Fail("pieces[0]",
               fmt::format("the track must start with a straight of at least {} m (the start area)",
                           Num(rules.firstStraight)));
    if (level.pieces.back().type == PieceType::Jump)
        r.Fail(Piece(static_cast<int>(level.pieces.size()) - 1),
               "the track cannot end with a jump: the finish "
               "needs road under it");
    const int pieceCount = static_cast<int>(level.pieces.size());
    auto checkPiece = [&](Reader::Object& o) {
        // The wide upper bound leaves an index just past the end to the check below, whose message
        // gives the valid range: with 5 pieces, 5 is refused and 0 to 4 pass.
        int piece = o.Integer("piece", std::nullopt, 0, 1 << 20);
        if (piece >= pieceCount)
            r.Fail(o.Field("piece"), fmt::format("there is no piece {} (the track has {} pieces, 0 to {})",
                                                 piece, pieceCount, pieceCount - 1));
        return piece;
    };

    // Needs the complete list of pieces. From here on PieceStart, AtPiece and the list of jumps
    // can be used.
    level.layout = TrackLayout::Compute(level);

    // Coins: numbered 1, 2, 3 ... in the order they are met along the track.
    const json& coins = r.List(&top.Need("coins"), "coins");
    if (coins.size() > static_cast<std::size_t>(kMaxCoins))
        r.Fail("coins",
               fmt::format("a level may have at most {} coins, this one has {}", kMaxCoins, coins.size()));
    for (std::size_t i = 0; i < coins.size(); ++i) {
        std::string path = fmt::format("coins[{}]", i);
        Reader::Object o(r, coins[i], path);
        LevelCoin c;
        c.number = o.Integer("number", std::nullopt, 1, 1000);
        // The number must match the place in the list, so after inserting or moving a coin the
        // ones behind it must be renumbered.
        if (c.number != static_cast<int>(i) + 1)
            r.Fail(o.Field("number"),
                   fmt::format("must be {}: coins are numbered 1, 2, 3 ... in the order listed", i + 1));
        c.piece = checkPiece(o);
        c.at = o.Number("at", 0.5f, 0, 1);
        c.offset = o.Number("offset", 0.f, -15, 15);
        const TrackPiece& p = level.pieces[static_cast<std::size_t>(c.piece)];
        if (p.type == PieceType::Jump)
            r.Fail(o.Field("piece"),
                   "a coin cannot stand on a jump (its respawn point would be on the kicker or "
                   "over the gap)");
        // Keeps a coin 1.5 m inside the road's edge: a 10 m piece allows offsets up to 3.5 m
        // either way, a 3.5 m piece only 0.25 m.
        float room = p.width / 2 - 1.5f;
        if (std::fabs(c.offset) > room)
            r.Fail(o.Field("offset"),
                   fmt::format("must be within {} m of the centre line on this {} m wide piece", Num(room),
                               Num(p.width)));
        o.Done("a coin");
        if (!level.coins.empty()) {
            const LevelCoin& prev = level.coins.back();
            // A distance along the track is the piece's start plus the fraction of its run. A coin
            // halfway along a 40 m piece that starts at 100 m is at 120 m, so the next one must be
            // beyond 125 m; exactly 125 is refused.
            float before = level.layout.PieceStart(prev.piece) + prev.at * level.pieces[prev.piece].Run();
            float here = level.layout.PieceStart(c.piece) + c.at * p.Run();
            if (here <= before + 5)
                r.Fail(path,
                       fmt::format("must come at least 5 m after coin {} along the track (list coins in "
                                   "driving order)",
                                   prev.number));
        }
        level.coins.push_back(c);
    }
    if (level.coins.size() < 5)
        r.Fail("coins", fmt::format("a level needs at least 5 coins, this one has {}", level.coins.size()));

    // Every jump must be makeable: from a standing start at the last respawn point before it, and in the air.
    for (const JumpInfo& j : level.layout.jumps()) {
        std::string gapPath = Piece(j.piece) + ".gap";
        // Speeds are in m/s and multiplied by 3.6 for km/h: 40 m/s is 144 and passes, 42 m/s is
        // 151.2 and does not.
        if (j.minSpeed * 3.6f > kMaxTakeOffKmh)
            r.Fail(gapPath,
                   fmt::format("the jump needs {} km/h at the lip, more than the {} a car can be asked for",
                               Num(j.minSpeed * 3.6f), Num(kMaxTakeOffKmh)));
        // The window between clearing the gap and overshooting the landing must be at least 20
        // km/h, about 5.6 m/s. The message names landing_length, as the landing is what sets the
        // upper speed.
        if ((j.maxSpeed - j.minSpeed) * 3.6f < kMinJumpWindowKmh)
            r.Fail(Piece(j.piece) + ".landing_length",
                   fmt::format(
                       "the landing is too short: a car would have to leave the lip between {} and {} km/h",
                       Num(j.minSpeed * 3.6f), Num(j.maxSpeed * 3.6f)));
        // Coins were checked to be in driving order, so the last match in this loop is the nearest
        // one before the lip. With no coin before it, the run-up is measured from distance 0, the
        // start.
        float respawnAt = 0;
        std::string from = "the start";
        for (const LevelCoin& c : level.coins) {
            float d = level.layout.PieceStart(c.piece) + c.at * level.pieces[c.piece].Run();
            if (d < j.lipDistance) {
                respawnAt = d;
                from = fmt::format("coins[{}]", c.number - 1);
            }
        }
        // Asks for 10% more than the slowest speed that clears the gap. For a minimum of 20 m/s
        // that is 22 m/s, and 22² / 10 = 48.4 m of run-up.
        float needed = 1.1f * j.minSpeed;
        float runUp = needed * needed / (2 * kRunUpAcceleration);
        // The message points at the coin when there is one, since moving it back lengthens the
        // run-up; otherwise it points at the jump.
        if (j.lipDistance - respawnAt < runUp)
            r.Fail(from == "the start" ? Piece(j.piece) : from,
                   fmt::format(
                       "a car restarting at {} has {} m to reach the {} km/h the jump at {} needs; it "
                       "needs {} m",
                       from, Num(j.lipDistance - respawnAt), Num(needed * 3.6f), Piece(j.piece), Num(runUp)));
    }

    if (const json* zones = top.Get("camera_zones")) {
        r.List(zones, "camera_zones");
        if (zones->size() > static_cast<std::size_t>(kMaxCameraZones))
            r.Fail("camera_zones", fmt::format("a level may have at most {} camera zones", kMaxCameraZones));
        for (std::size_t i = 0; i < zones->size(); ++i) {
            Reader::Object o(r, (*zones)[i], fmt::format("camera_zones[{}]", i));
            CameraZone z;
            z.piece = checkPiece(o);
            z.at = o.Number("at", 0.f, 0, 1);
            // Tested with Has first, so a value left out stays an empty optional instead of
            // becoming an error or a 0.
            if (o.Has("distance")) z.distance = o.Number("distance", std::nullopt, 2, 30);
            if (o.Has("height")) z.height = o.Number("height", std::nullopt, 0.5f, 20);
            if (!z.distance && !z.height) r.Fail(o.path(), "needs a distance, a height or both");
            o.Done("a camera zone");
            level.cameraZones.push_back(z);
        }
    }

    if (const json* decorations = top.Get("decorations")) {
        r.List(decorations, "decorations");
        if (decorations->size() > static_cast<std::size_t>(kMaxDecorations))
            r.Fail("decorations", fmt::format("a level may have at most {} decorations", kMaxDecorations));
        for (std::size_t i = 0; i < decorations->size(); ++i) {
            Reader::Object o(r, (*decorations)[i], fmt::format("decorations[{}]", i));
            Decoration d;
            std::string type = o.String("type", std::nullopt);
            if (type == "island") {
                d.type = DecorationType::Island;
            } else if (type == "cloud") {
                d.type = DecorationType::Cloud;
            } else if (type == "pillar") {
                d.type = DecorationType::Pillar;
            } else {
                r.Fail(o.Field("type"),
                       fmt::format("unknown decoration \"{}\" (one of: island, cloud, pillar)", type));
            }
            d.piece = checkPiece(o);
            d.at = o.Number("at", 0.5f, 0, 1);
            // The defaults here are the ones that count for files, not those of the struct: side
            // must be given, and a missing height means 0, level with the road, rather than -20.
            d.side = o.Number("side", std::nullopt, -400, 400);
            d.height = o.Number("height", 0.f, -200, 200);
            d.size = o.Number("size", 12.f, 1, 80);
            o.Done("a decoration");
            // Scenery must stay clear of the road and of the air above it.
            TrackSample at = level.layout.AtPiece(d.piece, d.at);
            // On a banked piece the right vector tilts, so it is flattened and made unit length
            // again. A side of 40 is then 40 m measured level, and height is added straight up.
            ht::Vec3 where = at.position + glm::normalize(ht::Vec3(at.right.x, 0, at.right.z)) * d.side +
                             ht::Vec3(0, d.height, 0);
            for (const TrackSample& s : level.layout.samples()) {
                float flat = std::hypot(s.position.x - where.x, s.position.z - where.z);
                float dy = where.y - s.position.y;
                // Checked against the whole track, not just the decoration's own piece. With size
                // 12 beside a 10 m road it must be at least 12 + 5 + 3 = 20 m away seen from
                // above, or else at least 36 m below or 24 m above the road.
                if (flat < d.size + s.width / 2 + 3 && dy > -2.5f * d.size - 6 && dy < d.size + 12)
                    r.Fail(o.path(), fmt::format("is in the way of the track at {}", Piece(s.piece)));
            }
            level.decorations.push_back(d);
        }
    }

    if (const json* scatter = top.Get("scatter")) {
        Reader::Object o(r, *scatter, "scatter");
        level.scatter.islands = o.Integer("islands", 0, 0, 200);
        level.scatter.clouds = o.Integer("clouds", 0, 0, 200);
        level.scatter.pillars = o.Integer("pillars", 0, 0, 200);
        // The range starts at 0, so the conversion to unsigned cannot change the value.
        level.scatter.seed = static_cast<unsigned>(o.Integer("seed", 1, 0, 1 << 30));
        o.Done("scatter");
    }

    // Runs before Done, so that the fields it takes from top are marked as used and not refused as
    // unknown. It also sees a level whose pieces, layout and coins are already filled in.
    if (rules.extra) rules.extra(r, top, level);
    top.Done(rules.what);
    CheckTrackClear(r, level);
    return level;
}

StuntLevelData LoadStuntLevel(const std::filesystem::path& file, int levelNumber) {
    std::string name = file.filename().string();
    // Binary mode hands the parser the file's bytes unchanged, so positions in its messages fit
    // the file. An empty file gives empty text, which is then refused as not valid JSON.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LevelFileError(name, "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseStuntLevel(text.str(), name, levelNumber);
}

std::filesystem::path StuntLevelFolder() {
    return ContentDir() / "levels" / "stunt";
}

// Loads the files in number order, two digits in the name, so 7 reads level_07.json. The first
// file that fails throws and no list is returned, so a returned list has no holes. The number is
// passed on rather than read again from the name.
std::vector<std::shared_ptr<const StuntLevelData>> LoadStuntLevels(const std::filesystem::path& folder,
                                                                   int count) {
    std::vector<std::shared_ptr<const StuntLevelData>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::make_shared<const StuntLevelData>(
            LoadStuntLevel(folder / fmt::format("level_{:02}.json", i), i)));
    return out;
}

}  // namespace game
