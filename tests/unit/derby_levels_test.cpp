// Derby arenas: the shipped files, the messages for broken files, and what the builder makes.

#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/effects/TextureMoving.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"
#include "game/modes/derby/levels/DerbyArenaBuilder.h"
#include "game/modes/derby/levels/DerbyLevelData.h"
#include "game/modes/stunt/levels/StuntLevelData.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game {
namespace {

// Reads the shipped arena files, feeds good and broken JSON text to ParseDerbyLevel, and builds
// parsed arenas into a bare world. The parser cases and both builder tests draw on Arena(), which
// supplies one small valid arena to vary. The builder tests work through a
// LevelDataDerbyModeScript record: it gets its data and build function while its object is
// inactive, and activating the object is what must produce the arena. The tests share no state, so
// they can run in any order.
constexpr int kArenas = 8;

TEST(DerbyLevelFiles, AllArenasLoadWithMoreOpponentsLaterAndArenaFiveHoldsTheOnlineMatch) {
    std::size_t previous = 0;
    // Arena 0 is read as well, so nine files must exist, level_00.json to level_08.json.
    for (int n = 0; n <= kArenas; ++n) {
        DerbyLevelData l = LoadDerbyLevel(DerbyLevelFolder() / fmt::format("level_{:02}.json", n));
        SCOPED_TRACE(l.file);
        EXPECT_GE(l.opponents.size(), 3u);
        EXPECT_LE(l.opponents.size(), 7u);
        // Arena 0 keeps the limits of 3 to 7 but stays out of the ordering, so `previous` is still
        // 0 when arena 1 is compared.
        if (n >= 1) {
            EXPECT_GE(l.opponents.size(), previous) << "later arenas have no fewer opponents";
            previous = l.opponents.size();
        }
        // One start more than there are opponents: seven opponents need at least eight starts.
        EXPECT_GE(l.starts.size(), l.opponents.size() + 1);
    }
    // After the loop `previous` holds the count of level_08.json, the last file read.
    EXPECT_EQ(previous, 7u) << "the last arena fields seven opponents";
    DerbyLevelData online = LoadDerbyLevel(DerbyLevelFolder() / "level_05.json");
    EXPECT_GE(online.starts.size(), 6u);
    EXPECT_GE(online.opponents.size(), 5u);
}

// `change` goes in just before the closing brace, after "dressings", so it must begin with a comma
// or be empty. A field already listed here would appear twice, so cases that break such a field
// write out their whole text instead.
std::string Arena(const std::string& change) {
    // A valid arena with `change` added to its top-level fields.
    return R"({"name": "T", "time_limit": 100, "floor": {"kind": "bowl", "width": 60, "length": 60},
        "starts": [{"at": [0, -20]}, {"at": [10, 0]}, {"at": [-10, 0]}, {"at": [0, 10]}],
        "opponents": [{"car": 1, "route": [[10, 10], [-10, 10], [0, -10]]},
                      {"car": 2, "route": [[10, 10], [-10, 10], [0, -10]]},
                      {"car": 3, "route": [[10, 10], [-10, 10], [0, -10]]}],
        "health_points": [[5, 5]], "rocket_places": [[6, 6]], "coin_places": [[1, 1], [2, 2]],
        "dressings": ["sand"])" +
           change + "}";
}

struct BadArena {
    const char* name;
    std::string text;
    const char* message;  // how the error must start
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in BadArena's namespace.
// Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const BadArena& b, std::ostream* os) {
    *os << b.name;
}

class DerbyBadFiles : public ::testing::TestWithParam<BadArena> {};

TEST_P(DerbyBadFiles, NameTheFileAndTheField) {
    try {
        // Any exception other than LevelFileError escapes the handler and fails the test too.
        ParseDerbyLevel(GetParam().text, "level_03.json");
        FAIL() << "accepted";
    } catch (const LevelFileError& e) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. The rest of the message is free to change.
        EXPECT_EQ(std::string(e.what()).rfind(GetParam().message, 0), 0u) << e.what();
    }
}

// Several texts omit later fields, so they also fix the order of checks: TooFewOpponents has no
// "starts", yet the error must be about opponents. The numbers sit just past a limit where that
// matters: 1e400 exceeds a double's range of about 1.8e308, and 3 coins face the two coin places
// in Arena().
INSTANTIATE_TEST_SUITE_P(
    Cases, DerbyBadFiles,
    ::testing::Values(
        BadArena{"NotJson", "{", "level_03.json"},
        BadArena{"UnknownField", Arena(R"(, "lava": 1)"),
                 "level_03.json: lava: is not a field of a derby arena"},
        BadArena{"TooFewOpponents",
                 R"({"name": "T", "time_limit": 100, "floor": {"kind": "bowl", "width": 60, "length": 60},
                     "opponents": [{"car": 1, "route": [[1, 1], [2, 2], [3, 3]]}]})",
                 "level_03.json: opponents: a derby has 3 to 7 opponents, this one has 1"},
        BadArena{"BadFloorKind",
                 R"({"name": "T", "time_limit": 100, "floor": {"kind": "lake", "width": 60, "length": 60}})",
                 "level_03.json: floor.kind: unknown kind"},
        BadArena{"RouteOffTheFloor",
                 R"({"name": "T", "time_limit": 100, "floor": {"kind": "platform", "width": 60, "length": 60},
                     "opponents": [{"car": 1, "route": [[1, 1], [2, 2], [90, 3]]}, {"car": 1, "route": [[1, 1], [2, 2], [3, 3]]},
                                   {"car": 1, "route": [[1, 1], [2, 2], [3, 3]]}]})",
                 "level_03.json: opponents[0].route[2]: (90, 3) is not on the floor or a platform"},
        BadArena{
            "NumberTooLarge",
            R"({"name": "T", "time_limit": 1e400, "floor": {"kind": "bowl", "width": 60, "length": 60}})",
            "level_03.json: time_limit: is a number too large to hold"},
        BadArena{"MoreCoinsThanPlaces", Arena(R"(, "coins": 3)"), "level_03.json: coins: 3 coins need"},
        BadArena{"UnknownDressing",
                 R"({"name": "T", "time_limit": 100, "floor": {"kind": "bowl", "width": 60, "length": 60},
                     "starts": [{"at": [0, -20]}, {"at": [10, 0]}, {"at": [-10, 0]}, {"at": [0, 10]}],
                     "opponents": [{"car": 1, "route": [[10, 10], [-10, 10], [0, -10]]},
                                   {"car": 2, "route": [[10, 10], [-10, 10], [0, -10]]},
                                   {"car": 3, "route": [[10, 10], [-10, 10], [0, -10]]}],
                     "health_points": [[5, 5]], "rocket_places": [[6, 6]], "coin_places": [[1, 1]],
                     "dressings": ["lava"]})",
                 "level_03.json: dressings[0]: unknown look \"lava\""},
        BadArena{"TooManyObstacles",
                 Arena(", \"obstacles\": [" +
                       [] {
                           std::string s;
                           // 81 entries are one over the limit of 80. The comma goes before every
                           // entry but the first, which keeps the list valid JSON, so only its
                           // length is at fault.
                           for (int i = 0; i < 81; ++i)
                               s += fmt::format(
                                   "{}{{\"at\": [0, 0], \"width\": 1, \"length\": 1, \"height\": 1}}",
                                   i ? ", " : "");
                           return s;
                       }() +
                       "]"),
                 "level_03.json: obstacles: may hold at most 80 entries"},
        BadArena{"SteepRamp", Arena(R"(, "ramps": [{"at": [0, 0], "length": 4, "width": 4, "rise": 3}])"),
                 "level_03.json: ramps[0].rise: is too steep"}));

TEST(DerbyArenaBuilder, MakesStartsRoutesPlacesAndAFallVolumeUnderTheFloor) {
    ht::World world;
    DerbyLevelData level = ParseDerbyLevel(Arena(""), "t.json");
    // A raised floor shows whether the builder adds the floor height; at height 0 a forgotten
    // offset would pass unnoticed. The change must come before `level` is copied into the record.
    level.floor.height = 50;
    auto& obj = world.CreateObject("Record");
    // The object stays inactive until both data and build function are set, since activation
    // starts the build. No frame is run before built() is checked.
    obj.SetActive(false);
    auto& rec = obj.AddComponent<LevelDataDerbyModeScript>();
    rec.data = std::make_shared<const DerbyLevelData>(level);
    rec.build = DerbyArenaBuildFunction();
    obj.SetActive(true);
    ASSERT_TRUE(rec.built());
    ASSERT_EQ(rec.spawnPoint.size(), 4u);
    // The start is expected 0.4 above the floor: 50 + 0.4.
    EXPECT_NEAR(rec.spawnPoint[0]->position().y, 50.4f, 0.01f);
    ASSERT_EQ(rec.waypoints.size(), 3u);
    // Each route is one object whose children are its points, three here.
    EXPECT_EQ(rec.waypoints[2]->transform().childCount(), 3u);
    EXPECT_EQ(rec.totalAICars, 3);
    EXPECT_EQ(rec.HealthSpawnPoint.size(), 1u);
    EXPECT_EQ(rec.coinPlaces->childCount(), 2u);
    ASSERT_EQ(rec.dressable.size(), 1u);
    EXPECT_EQ(rec.dressings.size(), 1u);
    ht::GameObject* fall = nullptr;
    world.ForEachObject([&](ht::GameObject& o) {
        if (o.tag == "collider") fall = &o;
    });
    ASSERT_NE(fall, nullptr);
    // The 10 allows for the part of the volume above its centre: a centre at 39 passes, one at 40
    // does not.
    EXPECT_LT(fall->transform().position().y + 10, 50.f) << "the fall volume lies wholly under the floor";
    EXPECT_TRUE(fall->GetComponent<ht::BoxCollider>()->isTrigger);
}

TEST(DerbyArenaBuilder, HazardsWearStripesThatCrawlRoundThemAndCratesDoNot) {
    for (bool hazard : {true, false}) {
        SCOPED_TRACE(hazard ? "hazard" : "crate");
        // A new world for each round, so stripes from the hazard round cannot be found in the
        // crate round.
        ht::World world;
        DerbyLevelData level = ParseDerbyLevel(
            Arena(fmt::format(
                R"(, "obstacles": [{{"at": [5, 5], "width": 2, "length": 3, "height": 1, "hazard": {}}}])",
                hazard)),
            "t.json");
        auto& obj = world.CreateObject("Record");
        obj.SetActive(false);
        auto& rec = obj.AddComponent<LevelDataDerbyModeScript>();
        rec.data = std::make_shared<const DerbyLevelData>(level);
        rec.build = DerbyArenaBuildFunction();
        obj.SetActive(true);
        ASSERT_TRUE(rec.built());
        ht::GameObject* stripes = world.Find("HazardStripes");
        if (!hazard) {
            EXPECT_EQ(stripes, nullptr);
            // The checks below dereference `stripes`, which is null for a crate.
            continue;
        }
        ASSERT_NE(stripes, nullptr);
        ASSERT_NE(stripes->GetComponent<textureMoving>(), nullptr);
        ht::Material* mat = stripes->GetComponent<ht::MeshRenderer>()->material();
        ASSERT_NE(mat, nullptr);
        EXPECT_TRUE(mat->textures.count("_MainTex"));
        EXPECT_FALSE(stripes->GetComponent<ht::MeshRenderer>()->mesh->positions.empty());
        // Copied before any frame runs, to compare with the offset after ten frames of 0.02 s, 0.2
        // s in all.
        const ht::Vec2 before = mat->GetTextureOffset("_MainTex");
        for (int i = 0; i < 10; ++i)
            world.Frame(0.02f);
        const ht::Vec2 after = mat->GetTextureOffset("_MainTex");
        EXPECT_GT(after.x, before.x) << "the stripes crawl along the sides";
        // Exact equality is meant: the crawl may move x only and must leave y untouched.
        EXPECT_EQ(after.y, before.y);
    }
}

}  // namespace
}  // namespace game
