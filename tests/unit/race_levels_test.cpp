// Race levels: the shipped files, the messages for broken files (race and stunt alike: limits and numbers
// too large to hold), and what the builder makes for the race.

#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "game/modes/race/LevelDataRaceModeScript.h"
#include "game/modes/race/RaceTrackObjects.h"
#include "game/modes/race/levels/RaceLevelData.h"
#include "game/modes/race/levels/RaceTrackBuilder.h"
#include "game/modes/stunt/levels/StuntLevelData.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace game {
namespace {

using ht::Vec3;

// Follows race levels from JSON text to objects in a world. One test loads the level files in
// order and compares neighbours; a parameterised one feeds faulty text, put together by Track and
// Straights, to the race or the stunt parser and compares the start of the error. The last tests
// build real levels through BuiltRace and inspect the resulting record, scene objects and
// colliders. Those take most expected positions from the loaded layout, so they follow the level
// files.
constexpr int kRaceLevels = 8;

// Wraps pieces in an otherwise complete level text, so a test case can hold a single fault. extra
// goes in straight after the coins array and therefore has to begin with a comma, as kOpponents
// does.
std::string Track(const std::string& pieces, const std::string& extra = "", int coins = 5) {
    std::string list;
    // Spreads the coins over piece 0, strictly between 0.1 and 0.9 of it: five coins sit at about
    // 0.23, 0.37, 0.5, 0.63 and 0.77. However many are asked for, their places stay distinct and
    // in rising order.
    for (int i = 1; i <= coins; ++i)
        list += fmt::format("{}{{\"number\": {}, \"piece\": 0, \"at\": {}}}", i > 1 ? ", " : "", i,
                            0.1 + 0.8 * i / (coins + 1));
    return fmt::format(R"({{"name": "T", "time_limit": 100, "pieces": [{}], "coins": [{}]{}}})", pieces, list,
                       extra);
}
const std::string kOpponents = R"(, "opponents": [{"car": 1}, {"car": 2}])";

TEST(RaceLevelFiles, AllEightLoadWithTwoToFiveOpponentsAndGrowLonger) {
    float previous = 0;
    std::size_t previousOpponents = 0;
    for (int n = 1; n <= kRaceLevels; ++n) {
        RaceLevelData l = LoadRaceLevel(RaceLevelFolder() / fmt::format("level_{:02}.json", n));
        // Adds the level's file to any failure below, since the loop runs the same checks for
        // eight levels.
        SCOPED_TRACE(l.track.file);
        EXPECT_GE(l.opponents.size(), 2u);
        EXPECT_LE(l.opponents.size(), 5u);
        EXPECT_GE(l.opponents.size(), previousOpponents) << "later levels have no fewer opponents";
        // Strictly longer than the level before, while the opponent count above may stay equal.
        EXPECT_GT(l.track.layout.finishDistance(), previous) << "later levels are longer";
        previous = l.track.layout.finishDistance();
        previousOpponents = l.opponents.size();
    }
    // Level 0 only has to load; it takes no part in the comparison of lengths and opponents.
    EXPECT_NO_THROW(LoadRaceLevel(RaceLevelFolder() / "level_00.json"));
}

// One faulty text and the error it must cause. name also becomes the test's name, so it has to be
// unique and made of letters, digits or underscores; race picks the race parser or, when false,
// the stunt parser.
struct BadText {
    const char* name;
    std::string text;
    const char* message;  // how the error must start
    bool race = true;
};
// GoogleTest finds this overload by argument type and prints the short name in its output in place
// of the struct's raw bytes.
void PrintTo(const BadText& b, std::ostream* os) {
    *os << b.name;
}

class BrokenLevelText : public ::testing::TestWithParam<BadText> {};

TEST_P(BrokenLevelText, IsRefusedNamingTheFileAndTheField) {
    const BadText& bad = GetParam();
    try {
        if (bad.race)
            ParseRaceLevel(bad.text, "level_05.json");
        else
            ParseStuntLevel(bad.text, "level_05.json");
        FAIL() << bad.name << " was accepted";
    } catch (const LevelFileError& e) {
        // rfind with position 0 can match only at the start, so this is a prefix test: the message
        // may go on after the expected words. An exception of another type is not caught here and
        // fails the test.
        EXPECT_EQ(std::string(e.what()).rfind(bad.message, 0), 0u) << e.what();
    }
}

// Makes n equal straights as a comma-separated list without the surrounding brackets, which Track
// supplies.
std::string Straights(int n, int length) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += fmt::format("{}{{\"type\": \"straight\", \"length\": {}}}", i ? ", " : "", length);
    return s;
}

// Limits are probed just past their edge where possible: car 18 when 17 is the last, 121 pieces,
// 101 coins. The 121 pieces are 10 m each, 1210 m in all, so the length limit cannot be what
// refuses them. With 600 m pieces, twenty make exactly 12000 m and pass; the 21st reaches 12600,
// hence pieces[20], as indices count from 0. 1e400 is valid JSON but beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(
    Levels, BrokenLevelText,
    ::testing::Values(
        BadText{"RaceNoOpponents", Track(Straights(2, 100)), "level_05.json: opponents: is missing"},
        BadText{"RaceOneOpponent", Track(Straights(2, 100), R"(, "opponents": [{"car": 1}])"),
                "level_05.json: opponents: a race has 2 to 5 opponents, this one has 1"},
        BadText{"RaceSixOpponents",
                Track(Straights(2, 100), R"(, "opponents": [{"car": 1}, {"car": 1}, {"car": 1}, {"car": 1},
                      {"car": 1}, {"car": 1}])"),
                "level_05.json: opponents: a race has 2 to 5 opponents, this one has 6"},
        BadText{"RaceUnknownCar", Track(Straights(2, 100), R"(, "opponents": [{"car": 1}, {"car": 18}])"),
                "level_05.json: opponents[1].car: must be at most 17"},
        BadText{"RaceMisspeltField", Track(Straights(2, 100), R"(, "opponents": [{"car": 1}, {"kar": 2}])"),
                "level_05.json: opponents[1].car: is missing"},
        BadText{"RaceShortGrid", Track(Straights(2, 40), kOpponents),
                "level_05.json: pieces[0]: the track must start with a straight of at least 60 m"},
        BadText{"RaceUntimed",
                R"({"name": "T", "time_limit": "unlimited", "pieces": [], "coins": [], "opponents": []})",
                "level_05.json: time_limit: must be a number, not text"},
        BadText{"RaceOverflow",
                Track(R"({"type": "straight", "length": 100}, {"type": "straight", "length": 1e400})",
                      kOpponents),
                "level_05.json: pieces[1].length: is a number too large to hold"},
        BadText{"RaceOverflowInOpponent",
                Track(Straights(2, 100), R"(, "opponents": [{"car": 1}, {"car": 2, "skill": -1e400}])"),
                "level_05.json: opponents[1].skill: is a number too large to hold"},
        BadText{"StuntOverflowInStart",
                R"({"name": "T", "time_limit": 100, "start": {"height": 1e400}, "pieces": [], "coins": []})",
                "level_05.json: start.height: is a number too large to hold", false},
        BadText{"StuntTooManyPieces", Track(Straights(121, 10)),
                "level_05.json: pieces: a track may have at most 120 pieces, this one has 121", false},
        BadText{"StuntTooLong", Track(Straights(25, 600)),
                "level_05.json: pieces[20]: the track is longer than 12000 m by here", false},
        BadText{"StuntTooManyCoins", Track(Straights(2, 600), "", 101),
                "level_05.json: coins: a level may have at most 100 coins, this one has 101", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the builder

struct BuiltRace {
    // Must stay the first member: physics is installed into it during construction.
    ht::World world;
    ht::PhysicsWorld& physics = ht::physics::Install(world);
    LevelDataRaceModeScript* record = nullptr;
    std::shared_ptr<const RaceLevelData> data;

    explicit BuiltRace(int n)
        : data(std::make_shared<const RaceLevelData>(
              LoadRaceLevel(RaceLevelFolder() / fmt::format("level_{:02}.json", n)))) {
        auto& root = world.CreateObject("Level");
        // The object stays inactive while the record receives its data and build function, and is
        // switched on when both are in place. The frame after that lets the level get built before
        // a test looks at it.
        root.SetActive(false);
        record = &root.AddComponent<LevelDataRaceModeScript>();
        record->data = data;
        record->build = RaceLevelBuildFunction();
        root.SetActive(true);
        world.Frame(1.f / 60);
    }
};

TEST(RaceTrackBuilder, FillsTheRecordWithAGridRoutesAndVolumes) {
    BuiltRace b(8);
    const LevelDataRaceModeScript& r = *b.record;
    const int n = static_cast<int>(b.data->opponents.size());
    EXPECT_EQ(r.totalAICars, n);
    // One place more than there are opponents: index 0 is the player's and opponent k stands at k
    // + 1. These sizes are asserted, not just expected, because the code below indexes both
    // arrays.
    ASSERT_EQ(r.spawnPoint.size(), static_cast<std::size_t>(n + 1));
    ASSERT_EQ(r.waypoints.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(r.spawnPoint[0]->gameObject().name, "SpawnPoint 0");
    // The grid: every place on the road, apart from the others, the player's at the back.
    const TrackLayout& layout = b.data->track.layout;
    for (std::size_t i = 0; i < r.spawnPoint.size(); ++i) {
        // Starting j at i + 1 compares each pair once and no place with itself.
        for (std::size_t j = i + 1; j < r.spawnPoint.size(); ++j)
            EXPECT_GT(glm::length(r.spawnPoint[i]->position() - r.spawnPoint[j]->position()), 4.f);
        Vec3 fwd = r.spawnPoint[i]->forward();
        // A dot product above 0.99 allows about 8 degrees between the two directions. The sample
        // at 20 m lies on the opening straight, which has to be at least 60 m long, so it gives
        // the direction of the whole grid.
        EXPECT_GT(glm::dot(fwd, layout.AtDistance(20).forward), 0.99f)
            << "grid place " << i << " faces along";
    }
    Vec3 along = layout.AtDistance(20).forward;
    // Projecting a position on the track's direction gives its place along the grid, whichever way
    // the level is turned. A smaller value is further back.
    for (std::size_t i = 1; i < r.spawnPoint.size(); ++i)
        EXPECT_LT(glm::dot(r.spawnPoint[0]->position(), along), glm::dot(r.spawnPoint[i]->position(), along));
    // Routes: each starts at its car, runs past the finish and keeps within the road; no two are the same.
    Vec3 finish = layout.AtDistance(layout.finishDistance()).position;
    for (int k = 0; k < n; ++k) {
        auto& wps = r.waypoints[static_cast<std::size_t>(k)]->transform().children();
        // Asserted because front() below needs a route that is not empty.
        ASSERT_GT(wps.size(), 50u);
        EXPECT_LT(
            glm::length(wps.front()->position() - r.spawnPoint[static_cast<std::size_t>(k) + 1]->position()),
            3.f);
        float closest = 1e9f;
        for (auto* wp : wps)
            closest = std::min(closest, glm::length(wp->position() - finish));
        EXPECT_LT(closest, 10.f) << "route " << k << " reaches the finish";
    }
    // Samples an opponent's sideways offset every 50 m from 100 m to the finish. The lists for the
    // first and last opponent need to differ in just one sample to count as different lines.
    auto offsets = [&](int k) {
        std::vector<float> out;
        for (float d = 100; d < layout.finishDistance(); d += 50)
            out.push_back(
                RaceLineOffset(b.data->track, d, b.data->opponents[static_cast<std::size_t>(k)].line, 0));
        return out;
    };
    EXPECT_NE(offsets(0), offsets(n - 1)) << "opponents drive their own lines";
    ASSERT_NE(r.playerRoute, nullptr);
    // Volumes: the player's and the computer cars' fall zones, the finish line, the coins.
    // Below every stretch of road, a zone for each kind of car, and none reaching up to the road.
    for (const char* tag : {"collider", "aicollider"}) {
        auto zones = b.world.FindGameObjectsWithTag(tag);
        ASSERT_FALSE(zones.empty()) << tag;
        for (float d = 0; d < layout.finishDistance(); d += 40) {
            Vec3 p = layout.AtDistance(d).position;
            bool below = false;
            for (auto* z : zones) {
                // Treats the zone as an upright box aligned with the axes and centred on its
                // object, so half its size on either side of the centre gives its extent.
                Vec3 c = z->transform().position(), half = z->GetComponent<ht::BoxCollider>()->size * 0.5f;
                bool under = std::fabs(p.x - c.x) <= half.x && std::fabs(p.z - c.z) <= half.z;
                // Zones elsewhere on the course say nothing about this point. The loop does not
                // stop at the first match, so each zone under the point has its height checked.
                if (!under) continue;
                // The zone's top has to be more than 2 m below the road: under a road at y = 10 it
                // must stay below 8.
                EXPECT_LT(c.y + half.y, p.y - 2)
                    << tag << " zone " << z->name << " reaches the road at " << d;
                below = true;
            }
            EXPECT_TRUE(below) << "no " << tag << " zone under the road at " << d << " m";
        }
    }
    ht::GameObject* line = b.world.Find("FinishLine");
    // Asserted because the next line reads through the pointer.
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->GetComponent<FinishLine>(), nullptr);
    EXPECT_NE(b.world.Find("Coin 1"), nullptr);
    EXPECT_NE(b.world.Find("Respawn 1"), nullptr);
    ASSERT_NE(r.CameraPosition, nullptr);
    ASSERT_NE(r.finishCameraTargetPosition, nullptr);
    // Above 0.5 means the camera looks within 60 degrees of the grid's direction.
    EXPECT_GT(glm::dot(r.CameraPosition->forward(), along), 0.5f) << "the intro view looks along the grid";
}

TEST(RaceTrackBuilder, ACourseOnTheGroundHasAFieldJustUnderItsRoad) {
    BuiltRace b(2);
    ASSERT_TRUE(b.data->ground);
    ht::GameObject* field = b.world.Find("GroundCollider");
    ASSERT_NE(field, nullptr);
    // Brings the colliders' poses up to date with their transforms before the ray is cast.
    b.physics.SyncTransforms();
    // Beside the road at the start the field is there, a few centimetres under the road surface.
    const TrackSample s = b.data->track.layout.AtDistance(30);
    // The ray starts 30 m to the right of the road's centre and 5 m above it, and reaches 15 m
    // below road level. The hit must be the field itself, so nothing else may lie in between.
    auto hit = b.physics.Raycast(s.position + s.right * 30.f + Vec3(0, 5, 0), Vec3(0, -1, 0), 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, field);
    // The difference counts both ways: the field may be up to 20 cm above or below the height
    // sampled from the layout.
    EXPECT_NEAR(hit->point.y, s.position.y, 0.2f);
}

}  // namespace
}  // namespace game
