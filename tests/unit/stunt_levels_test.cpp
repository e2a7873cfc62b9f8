// Stunt levels: the shipped level files, the messages for broken files, what the track builder makes, and an
// autopilot that drives every level with the best car through the real physics and triggers.

#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarTemplates.h"
#include "game/core/Autopilot.h"
#include "game/modes/stunt/CameraAngleChange.h"
#include "game/modes/stunt/LevelDataScript.h"
#include "game/modes/stunt/StuntAutopilot.h"
#include "game/modes/stunt/levels/StuntLevelData.h"
#include "game/modes/stunt/levels/StuntTrackBuilder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace game {
namespace {

using ht::GameObject;
using ht::Vec3;

// Levels are used by their number, 1 to 15. LoadStuntLevels returns 16 entries so that index n is
// level n; entry 0 is counted but not examined here.
constexpr int kLevels = 15;
constexpr int kBestCar = 17;

// Folder of the broken files listed for BrokenLevelFile. HT_TEST_DATA_DIR has to be defined by the
// build.
const std::filesystem::path kBadFiles = std::filesystem::path(HT_TEST_DATA_DIR) / "levels";

// Level n as shipped, read once for the whole run.
std::shared_ptr<const StuntLevelData> Shipped(int n) {
    // The lock is held until the return, so two threads asking for the same level cannot both load
    // it.
    static std::map<int, std::shared_ptr<const StuntLevelData>> cache;
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    // operator[] puts in a null pointer for a new number, so null means "not read yet". If the
    // load throws, the entry stays null and the next call tries again.
    auto& l = cache[n];
    if (!l)
        l = std::make_shared<const StuntLevelData>(
            LoadStuntLevel(StuntLevelFolder() / fmt::format("level_{:02}.json", n), n));
    return l;
}

// ---------------------------------------------------------------- the shipped files

// How long they take to read is measured by bench/bench_level_files.
TEST(StuntLevelFiles, AllSixteenLoadAndHoldTheirPromises) {
    auto levels = LoadStuntLevels(StuntLevelFolder());
    // An assert, not an expect: the loops below index up to 15 without a bounds check.
    ASSERT_EQ(levels.size(), 16u);
    for (int n = 1; n <= kLevels; ++n) {
        const StuntLevelData& l = *levels[static_cast<std::size_t>(n)];
        SCOPED_TRACE(l.file);
        EXPECT_FALSE(l.name.empty());
        EXPECT_GE(l.coins.size(), 5u);
        if (n <= 3) {
            EXPECT_EQ(l.timeLimit, 0) << "levels 1 to 3 are untimed";
        } else {
            // A limit of 0 means no limit, and DriveLevel then allows 180 s. From level 4 on, a
            // limit has to be at least 60 s.
            EXPECT_GE(l.timeLimit, 60);
        }
    }
    // Level 1 is a gentle track; later levels are longer and ask for more.
    auto jumps = [&](int n) { return levels[static_cast<std::size_t>(n)]->layout.jumps().size(); };
    auto length = [&](int n) { return levels[static_cast<std::size_t>(n)]->layout.finishDistance(); };
    EXPECT_EQ(jumps(1), 0u);
    EXPECT_LT(length(1), 900);
    // With a level 1 of 800 m, for example, each of the last three levels would have to be longer
    // than 1600 m.
    for (int n = 13; n <= 15; ++n) {
        EXPECT_GE(jumps(n), 4u) << "level " << n;
        EXPECT_GT(length(n), 2 * length(1)) << "level " << n;
    }
}

TEST(StuntLevelFiles, TheLevelsUseEveryPieceType) {
    // One flag for each PieceType value, 0 to 8. The value is used directly as the index, so this
    // size and the bound of the checking loop have to follow the enum when a type is added.
    std::vector<bool> seen(9, false);
    for (int n = 1; n <= kLevels; ++n)
        for (const TrackPiece& p : Shipped(n)->pieces)
            seen[static_cast<int>(p.type)] = true;
    for (int t = 0; t < 9; ++t)
        EXPECT_TRUE(seen[static_cast<std::size_t>(t)]) << PieceTypeName(static_cast<PieceType>(t));
}

// A jump with a gap of 12 m or more needs two camera zones: one in the 150 m before the lip with a
// distance of at least 8, and one in the 150 m after the landing with at most 7. With the lip at
// 300 m and the landing at 320 m, the first has to lie between 150 and 300 m and the second
// between 320 and 470 m.
TEST(StuntLevelFiles, BigJumpsWidenTheCameraBeforeAndRestoreItAfter) {
    for (int n = 1; n <= kLevels; ++n) {
        const StuntLevelData& l = *Shipped(n);
        for (const JumpInfo& j : l.layout.jumps()) {
            if (l.pieces[static_cast<std::size_t>(j.piece)].gap < 12) continue;
            bool widened = false, restored = false;
            for (const CameraZone& z : l.cameraZones) {
                // A zone's place is a fraction of its piece's run: at 0.5 on a 40 m piece that
                // starts at 200 m, it lies at 220 m.
                float d =
                    l.layout.PieceStart(z.piece) + z.at * l.pieces[static_cast<std::size_t>(z.piece)].Run();
                // A zone without a distance counts for neither side: it reads as 0 here, which is
                // too small to widen, and as 99 below, which is too large to restore.
                if (d < j.lipDistance && d > j.lipDistance - 150 && z.distance.value_or(0) >= 8)
                    widened = true;
                if (d > j.landingDistance && d < j.landingDistance + 150 && z.distance.value_or(99) <= 7)
                    restored = true;
            }
            EXPECT_TRUE(widened && restored) << l.file << ": jump at pieces[" << j.piece << "]";
        }
    }
}

// ---------------------------------------------------------------- broken files

struct BadFile {
    const char* file;
    const char* message;  // how the error must start
};
// GoogleTest finds this by argument lookup and prints the file name for a parameter; without it
// the struct would be shown as raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.file;
}

class BrokenLevelFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BrokenLevelFile, IsRefusedNamingTheFileAndTheField) {
    const BadFile& bad = GetParam();
    try {
        LoadStuntLevel(kBadFiles / bad.file);
        // FAIL returns from the test, so a file that loads without an error ends here. An
        // exception of another type passes the catch below and GoogleTest reports it as a failure.
        FAIL() << bad.file << " was accepted";
    } catch (const LevelFileError& e) {
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        // The expected texts can therefore stop before details such as the computed numbers of a
        // jump.
        EXPECT_EQ(std::string(e.what()).rfind(bad.message, 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BrokenLevelFile,
    ::testing::Values(
        BadFile{"not_json.json", "not_json.json: not valid JSON"},
        BadFile{"top_level_list.json", "top_level_list.json: (top level): must be an object, not a list"},
        BadFile{"missing_name.json", "missing_name.json: name: is missing"},
        BadFile{"unknown_piece.json", "unknown_piece.json: pieces[2].type: unknown piece type \"loop\""},
        BadFile{"tight_radius.json", "tight_radius.json: pieces[1].radius: must be at least 8"},
        BadFile{"negative_length.json", "negative_length.json: pieces[3].length: must be at least 5"},
        BadFile{"missing_length.json", "missing_length.json: pieces[2].length: is missing"},
        BadFile{"angle_as_text.json", "angle_as_text.json: pieces[1].angle: must be a number, not text"},
        BadFile{"misspelt_field.json",
                "misspelt_field.json: pieces[1].radus: is not a field of a curve_left piece"},
        BadFile{"rails_as_number.json", "rails_as_number.json: pieces[0].rails: must be true or false"},
        BadFile{"steep_ramp.json", "steep_ramp.json: pieces[2].height: too steep"},
        BadFile{"starts_with_curve.json",
                "starts_with_curve.json: pieces[0]: the track must start with a straight"},
        BadFile{"coins_misnumbered.json", "coins_misnumbered.json: coins[2].number: must be 3"},
        BadFile{"coins_out_of_order.json",
                "coins_out_of_order.json: coins[3]: must come at least 5 m after coin 3"},
        BadFile{"coin_past_end.json",
                "coin_past_end.json: coins[4].piece: there is no piece 6 (the track has 6 pieces"},
        BadFile{"coin_off_road.json", "coin_off_road.json: coins[1].offset: must be within 3.5 m"},
        BadFile{"coin_on_jump.json", "coin_on_jump.json: coins[1].piece: a coin cannot stand on a jump"},
        BadFile{"too_few_coins.json",
                "too_few_coins.json: coins: a level needs at least 5 coins, this one has 3"},
        BadFile{"impossible_jump.json", "impossible_jump.json: pieces[2].gap: the jump needs"},
        BadFile{"short_landing.json",
                "short_landing.json: pieces[2].landing_length: the landing is too short"},
        BadFile{"short_run_up.json", "short_run_up.json: coins[0]: a car restarting at coins[0] has"},
        BadFile{"crossing_track.json", "crossing_track.json: pieces[5]: the track runs into pieces[0]"},
        BadFile{"camera_zone_empty.json",
                "camera_zone_empty.json: camera_zones[0]: needs a distance, a height"},
        BadFile{"island_on_track.json", "island_on_track.json: decorations[0]: is in the way of the track"},
        BadFile{"level_07.json", "level_07.json: time_limit: only levels 1 to 3 are untimed"}),
    [](const auto& info) {
        // The test name is the file name up to the first dot, so "steep_ramp.json" gives
        // "steep_ramp". GoogleTest wants letters, digits and underscores only, and unique names,
        // so a file can be listed just once.
        std::string n = info.param.file;
        n = n.substr(0, n.find('.'));
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });

// A plain test, registered as BrokenLevelFile, while the cases above run as
// Levels/BrokenLevelFile; a test filter has to cover both.
TEST(BrokenLevelFile, MissingFileIsAnErrorNotACrash) {
    EXPECT_THROW(LoadStuntLevel(kBadFiles / "no_such_level.json"), LevelFileError);
}

// ---------------------------------------------------------------- the builder

// A level record built the way the scene builds it: the data set, the build function, then activated.
struct BuiltLevel {
    ht::World world;
    // Initialised from world, so it has to stay declared after it. Tests use it for ray casts
    // against the finished track.
    ht::PhysicsWorld& physics = ht::physics::Install(world);
    GameObject* root = nullptr;
    LevelDataScript* record = nullptr;

    // The object is switched off before the component is added, so that the record does not come
    // alive without its data and build function. Switching it on at the end is what leads to the
    // build, and one frame then runs before a test looks at the result.
    explicit BuiltLevel(std::shared_ptr<const StuntLevelData> data) {
        root = &world.CreateObject("Level");
        root->SetActive(false);
        record = &root->AddComponent<LevelDataScript>();
        record->data = std::move(data);
        record->build = StuntLevelBuildFunction();
        // Setting the fields alone must not build anything.
        EXPECT_FALSE(record->built());
        root->SetActive(true);
        world.Frame(1.f / 60);
    }
    const StuntLevelData& data() const { return *record->data; }
};

TEST(StuntTrackBuilder, NamesTagsAndRecordFieldsFollowTheGameContract) {
    BuiltLevel b(Shipped(5));
    const StuntLevelData& data = b.data();
    LevelDataScript& r = *b.record;
    ASSERT_TRUE(r.built());
    ASSERT_TRUE(r.spawnPoint && r.checkpoints && r.CheckPointsArea && r.CameraPosition &&
                r.finishCameraTargetPosition);
    EXPECT_EQ(r.spawnPoint->gameObject().name, "SpawnPoint");
    EXPECT_EQ(r.LevelTimer, data.timeLimit);

    // The respawn path: Respawn 0 is the start, then one per coin, in driving order.
    const auto& path = r.checkpoints->children();
    // One more than the coins: five coins give Respawn 0 to Respawn 5. That offset is why coins[i]
    // is compared with path[i + 1] below.
    ASSERT_EQ(path.size(), data.coins.size() + 1);
    EXPECT_LT(glm::length(path[0]->position() - r.spawnPoint->position()), 1e-3f);
    const auto& coins = r.CheckPointsArea->transform().children();
    ASSERT_EQ(coins.size(), data.coins.size());
    for (std::size_t i = 0; i < coins.size(); ++i) {
        GameObject& coin = coins[i]->gameObject();
        const int n = static_cast<int>(i) + 1;
        EXPECT_EQ(path[static_cast<std::size_t>(n)]->gameObject().name, fmt::format("Respawn {}", n));
        EXPECT_EQ(coin.name, fmt::format("Coin {}", n));
        EXPECT_EQ(coin.tag, "Coin");
        ASSERT_TRUE(coin.GetComponent<NumberCoin>());
        // The referee further down uses this number as an index into the respawn path, so it has
        // to agree with the order of the children.
        EXPECT_EQ(coin.GetComponent<NumberCoin>()->number, n);
        auto* sphere = coin.GetComponent<ht::SphereCollider>();
        ASSERT_TRUE(sphere);
        EXPECT_TRUE(sphere->isTrigger);
        EXPECT_FLOAT_EQ(sphere->radius, 1.5f);
        EXPECT_TRUE(coin.GetComponentInChildren<ht::MeshRenderer>());
        EXPECT_TRUE(coin.GetComponentInChildren<CoinSpin>());
        // The coin stands where its respawn point is, and the respawn point faces along the track.
        Vec3 respawn = path[static_cast<std::size_t>(n)]->position();
        EXPECT_LT(glm::length(coin.transform().position() - respawn), 2.f) << coin.name;
        TrackSample s = data.CoinSample(data.coins[i]);
        // A dot product above 0.99 allows about 8 degrees between the respawn point's heading and
        // the track's.
        EXPECT_GT(glm::dot(path[static_cast<std::size_t>(n)]->forward(), s.forward), 0.99f) << coin.name;
        if (i > 0) {
            // Only the starts of the pieces are compared, and equal is allowed because two coins
            // may share a piece.
            float before = data.layout.PieceStart(data.coins[i - 1].piece);
            EXPECT_LE(before, data.layout.PieceStart(data.coins[i].piece));
        }
    }

    GameObject* finish = b.world.Find("Finish");
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->tag, "finish");
    ASSERT_TRUE(finish->GetComponent<ht::BoxCollider>());
    EXPECT_TRUE(finish->GetComponent<ht::BoxCollider>()->isTrigger);
    // Triggers are told apart by tag, so a second object tagged "finish" would end a run at the
    // wrong place.
    EXPECT_EQ(b.world.FindGameObjectsWithTag("finish").size(), 1u);

    // "collider" is the tag of the fall zones, the triggers that send a car back to its respawn
    // point.
    auto falls = b.world.FindGameObjectsWithTag("collider");
    EXPECT_GT(falls.size(), 3u);
    for (GameObject* z : falls) {
        auto* box = z->GetComponent<ht::BoxCollider>();
        ASSERT_TRUE(box) << z->name;
        EXPECT_TRUE(box->isTrigger) << z->name;
    }
    auto zones = b.world.FindObjectsOfType<CameraAngleChange>();
    EXPECT_EQ(zones.size(), data.cameraZones.size());
    for (auto* z : zones)
        EXPECT_TRUE(z->gameObject().GetComponent<ht::BoxCollider>()->isTrigger);
    // Everything is below the record's object.
    for (GameObject* o : {finish, &r.spawnPoint->gameObject(), r.CheckPointsArea})
        EXPECT_TRUE(o->transform().IsChildOf(b.root->transform())) << o->name;
}

TEST(StuntTrackBuilder, CarsStartAndRespawnOnTheRoadFacingAlongIt) {
    for (int n : {1, 6, 12}) {
        BuiltLevel b(Shipped(n));
        for (ht::Transform* p : b.record->checkpoints->children()) {
            // The ray goes 1.5 m straight down, so a point that is beside the road, below its
            // surface or too high above it finds no "Track".
            auto hit = b.physics.Raycast(p->position(), Vec3(0, -1, 0), 1.5f);
            ASSERT_TRUE(hit) << "level " << n << " " << p->gameObject().name;
            EXPECT_EQ(hit->object->name, "Track");
            // Up to about 45 degrees of tilt is accepted, which leaves room for slopes and banked
            // curves.
            EXPECT_GT(p->up().y, 0.7f);
        }
        auto hit = b.physics.Raycast(b.record->spawnPoint->position(), Vec3(0, -1, 0), 1.5f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->name, "Track");
        // The first stretch of road lies ahead of the spawn point.
        Vec3 ahead = b.record->spawnPoint->position() + b.record->spawnPoint->forward() * 10.f;
        // The ray starts 1 m above the spawn height and ends 2 m below it, so the road may rise or
        // drop a little over these 10 m.
        EXPECT_TRUE(b.physics.Raycast(ahead + Vec3(0, 1, 0), Vec3(0, -1, 0), 3));
    }
}

TEST(StuntTrackBuilder, IntroAndFinishCamerasLookAtTheRoad) {
    BuiltLevel b(Shipped(8));
    // The intro camera hangs at the anchor with a local rotation of (35, 0, 0).
    ht::Transform& anchor = *b.record->CameraPosition;
    // The anchor's rotation comes first and the pitch second, which applies the 35 degrees in the
    // anchor's own frame, as for a child object.
    ht::Quat view = anchor.rotation() * ht::EulerDegrees(35, 0, 0);
    Vec3 dir = view * Vec3(0, 0, 1);
    auto hit = b.physics.Raycast(anchor.position(), dir, 80);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "Track");
    EXPECT_LT(glm::length(hit->point - b.record->spawnPoint->position()), 20.f);
    // The height is dropped before comparing headings. With a level anchor the 35 degree pitch
    // alone would bring the dot product down to about 0.82, below the 0.95 asked for.
    EXPECT_GT(glm::dot(glm::normalize(Vec3(dir.x, 0, dir.z)), b.record->spawnPoint->forward()), 0.95f);

    ht::Transform& cam = *b.record->finishCameraTargetPosition;
    Vec3 finish = b.world.Find("Finish")->transform().position();
    float away = glm::length(finish - cam.position());
    EXPECT_GT(away, 8);
    EXPECT_LT(away, 30);
    // The finish has to lie within about 26 degrees of the middle of the camera's view.
    EXPECT_GT(glm::dot(cam.forward(), glm::normalize(finish - cam.position())), 0.9f);
}

TEST(StuntTrackBuilder, RoadFacesUpAndRailsKeepTheCarOn) {
    BuiltLevel b(Shipped(1));
    auto* track = b.world.Find("Track")->GetComponent<ht::MeshRenderer>();
    ASSERT_TRUE(track && track->mesh);
    const ht::Mesh& m = *track->mesh;
    int top = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        // Mesh positions are used below as world positions in the ray cast, which holds only while
        // the Track object has no offset, turn or scale of its own.
        Vec3 a = m.positions[m.indices[i]], bb = m.positions[m.indices[i + 1]],
             c = m.positions[m.indices[i + 2]];
        // The winding gives the facing: corners (0,0,0), (0,0,1), (1,0,0) in that order give
        // (0,1,0), up. Swapping the last two gives a triangle that faces down.
        Vec3 n = glm::cross(bb - a, c - a);
        // A triangle without area has no direction, and normalising its zero vector would give
        // NaN.
        if (glm::length(n) < 1e-6f) continue;
        n = glm::normalize(n);
        Vec3 centre = (a + bb + c) / 3.f;
        // Picks out the driving surface. The ray starts 0.3 m above the centre and has to hit
        // within 1 cm of it, and the triangle may slope by at most 60 degrees, so side walls are
        // passed over.
        auto hit = b.physics.Raycast(centre + Vec3(0, 0.3f, 0), Vec3(0, -1, 0), 0.35f);
        if (!hit || std::fabs(hit->point.y - centre.y) > 0.01f || std::fabs(n.y) < 0.5f) continue;
        ++top;
        ASSERT_GT(n.y, 0) << "a road triangle faces down at " << centre.x << ", " << centre.z;
    }
    // Without this count the test would also pass if the filter above let no triangle through.
    EXPECT_GT(top, 200);
    // A rail stands at each edge where the level asks for one.
    const TrackSample s = b.data().layout.AtPiece(2, 0.5f);
    ASSERT_TRUE(s.rails);
    // Half a metre above the road, so that the sideways ray passes over the surface and meets the
    // rail.
    Vec3 inside = s.position + s.up * 0.5f;
    auto side = b.physics.Raycast(inside, s.right, s.width);
    ASSERT_TRUE(side);
    // The rail's inner face has to stand at the road's edge: on a road 8 m wide, 4 m from the
    // centre, give or take 5 cm.
    EXPECT_NEAR(side->distance, s.width / 2, 0.05f);
}

// For every level: no fall zone reaches the road, the air above it or a jump's flight line, and a car that
// leaves the road at any point meets a zone (or other road) within two seconds of falling.
TEST(StuntTrackBuilder, FallZonesCatchEveryFallAndNeverTouchTheRoad) {
    for (int n = 1; n <= kLevels; ++n) {
        BuiltLevel b(Shipped(n));
        // The zones are upright boxes: compare against their world bounds.
        std::vector<std::pair<Vec3, Vec3>> zones;
        for (GameObject* z : b.world.FindGameObjectsWithTag("collider")) {
            auto* box = z->GetComponent<ht::BoxCollider>();
            ASSERT_LT(std::fabs(z->transform().rotation().w), 1.0001f);
            // A turned box would not fill its world bounds, and the comparisons below would be
            // wrong. An absolute w above 0.9999 allows less than 2 degrees of turn.
            ASSERT_GT(std::fabs(z->transform().rotation().w), 0.9999f) << z->name << " is turned";
            Vec3 c = z->transform().TransformPoint(box->center),
                 half = box->size * z->transform().lossyScale() / 2.f;
            zones.push_back({c - half, c + half});
        }
        auto inZone = [&](const Vec3& p) {
            for (auto& [lo, hi] : zones)
                if (glm::all(glm::greaterThanEqual(p, lo)) && glm::all(glm::lessThanEqual(p, hi)))
                    return true;
            return false;
        };
        int misses = 0;
        // The drop from rest in two seconds: 0.5 * 9.81 * 2² = 19.62 m.
        const float twoSecondFall = 0.5f * 9.81f * 4;
        for (const TrackSample& s : b.data().layout.samples()) {
            // Tests the centre line and both edges, from half a metre under the road to 6 m above
            // it, measured along the world's up axis even where the road is banked.
            for (float lateral : {-0.5f, 0.f, 0.5f})
                for (float up : {-0.5f, 0.f, 2.f, 6.f})
                    ASSERT_FALSE(inZone(s.position + s.right * (lateral * s.width) + Vec3(0, up, 0)))
                        << "level " << n << " at " << s.distance << " m";
            for (float side : {-1.f, 1.f}) {
                // A point 3 m beyond the edge, 7 m from the centre of a road 8 m wide. The
                // sideways direction is flattened first, so on a banked curve the point stays at
                // the height of the centre line.
                Vec3 off =
                    s.position + glm::normalize(Vec3(s.right.x, 0, s.right.z)) * (side * (s.width / 2 + 3));
                // Fall zones are triggers, so the query has to ask for triggers too or it would go
                // through them.
                auto hit = b.physics.Raycast(off, Vec3(0, -1, 0), twoSecondFall, ht::kAllLayers,
                                             ht::QueryTriggers::Collide);
                if (!hit || (hit->object->tag != "collider" && hit->object->name != "Track")) ++misses;
            }
        }
        EXPECT_EQ(misses, 0) << "level " << n;
    }
}

// ---------------------------------------------------------------- the autopilot

// What the game does with the car in a stunt level, cut down to what the autopilot needs: coins set the
// respawn point, a fall zone puts the car back there (the autopilot finds its way on from there), the
// finish ends the run.
class AutopilotReferee : public ht::Component {
    HT_COMPONENT(AutopilotReferee)
  public:
    std::vector<ht::Transform*> path;  // Respawn 0 .. N
    // The same object that the autopilot's route is made with. The referee only reads its cursor,
    // to tell where the car is.
    std::shared_ptr<StuntPaceNotes> pace;
    std::vector<std::string> fallPlaces;
    // Index into path. It stays 0, the start, until the first coin is touched.
    int lastRespawn = 0;
    int falls = 0;
    int coins = 0;
    bool finished = false;
    double finishTime = 0;
    // Starts at -1 so that it matches no real step and the first fall counts.
    long long lastFallStep = -1;

    // The car's place on the track, for the report.
    std::string Where() const {
        const TrackSample& s = pace->level().layout.samples()[pace->cursor()];
        return fmt::format("{:.0f} m (pieces[{}])", s.distance, s.piece);
    }

    // After the finish, fall zones no longer count or move the car, so the result stays as it was
    // at the line.
    void OnTriggerEnter(GameObject& other) override {
        if (other.CompareTag("finish") && !finished) {
            finished = true;
            finishTime = world().time().time;
            return;
        }
        if (other.CompareTag("collider") && !finished) {
            // One fall per step, however many zones the car touched in it.
            if (world().time().fixedStepCount == lastFallStep) return;
            // Remembered before the car is moved, so that a second zone touched in the same step
            // returns early instead of counting another fall.
            lastFallStep = world().time().fixedStepCount;
            ++falls;
            fallPlaces.push_back(Where());
            auto* rb = gameObject().GetComponent<ht::Rigidbody>();
            ht::Transform* to = path[static_cast<std::size_t>(lastRespawn)];
            // Both velocities are cleared, or the car would leave the respawn point with the speed
            // of its fall.
            rb->velocity = Vec3(0.f);
            rb->angularVelocity = Vec3(0.f);
            rb->Teleport(to->position(), to->rotation());
        }
        if (other.CompareTag("Coin")) {
            // Coin 3 makes path[3], "Respawn 3", the place to return to. The coin touched last
            // decides, whatever its number.
            if (auto* c = other.GetComponent<NumberCoin>()) lastRespawn = c->number;
            // Switched off so that a coin counts once, even if the car passes its place again
            // after a fall.
            other.SetActive(false);
            ++coins;
        }
    }

  protected:
    void FixedUpdate() override {
        // HT_AUTOPILOT_TRACE=1 prints the drive twice a second, for tuning a level.
        static const bool trace = std::getenv("HT_AUTOPILOT_TRACE") != nullptr;
        // 25 steps make half a second at a fixed step of 0.02 s; with another step length the
        // interval changes.
        if (!trace || world().time().fixedStepCount % 25 != 0) return;
        const TrackSample& s = pace->level().layout.samples()[pace->cursor()];
        auto* car = gameObject().GetComponent<ht::CarController>();
        auto* ai = gameObject().GetComponent<ht::AIDriver>();
        std::cout << fmt::format(
            "t {:.1f} s  at {:.0f} m (pieces[{}])  {:+.1f} m off centre  {:.0f} of {:.0f} km/h\n",
            world().time().time, s.distance, s.piece, glm::dot(transform().position() - s.position, s.right),
            car->speedKmh(), ai->maxSpeed);
    }
};

// A scene's route source that always lends the same route.
class FixedRoute : public AutopilotRouteSource {
    HT_COMPONENT(FixedRoute)
  public:
    AutopilotRoute route;
    // Hands out a copy and ignores which car asks, so the route has to be set before it is
    // requested.
    std::optional<AutopilotRoute> RouteFor(GameObject&) override { return route; }
};

struct AutopilotRun {
    double time = 0;
    int falls = 0;
    int coins = 0;
    bool finished = false;
    std::vector<std::string> fallPlaces;
};

// Builds the level in a world of its own, puts the car on the spawn point, engages the autopilot
// and runs frames until the referee sees the finish or the time is up. The result is copied out
// because the world and its objects end with this function.
AutopilotRun DriveLevel(int n) {
    auto data = Shipped(n);
    BuiltLevel b(data);
    ht::World& world = b.world;
    LevelDataScript& record = *b.record;

    // The route the game's autopilot drives: the respawn path with the centre line between, and pace notes.
    const auto& children = record.checkpoints->children();
    std::vector<ht::Transform*> path(children.begin(), children.end());
    StuntRoute route = BuildStuntRoute(world, *data, path);
    auto pace = std::make_shared<StuntPaceNotes>(data);

    GameObject& car =
        ht::SpawnCar(world, kBestCar, record.spawnPoint->position(), record.spawnPoint->rotation());
    auto& referee = car.AddComponent<AutopilotReferee>();
    referee.path = path;
    referee.pace = pace;
    auto& source = world.CreateObject("RouteSource").AddComponent<FixedRoute>();
    // Engage is not handed a route, so this source has to stand in the scene with its route filled
    // in before the call.
    source.route = MakeStuntAutopilotRoute(route, path, pace);
    std::string error;
    EXPECT_TRUE(Autopilot::Engage(car, std::nullopt, error)) << error;

    const double limit = data->timeLimit > 0 ? data->timeLimit : 180.0;
    // Not zero: BuiltLevel has already run a frame.
    const double start = world.time().time;
    // The limit is measured in world time, so a slow machine does not change the result, and a car
    // that gets stuck still ends the loop.
    while (!referee.finished && world.time().time - start < limit)
        world.Frame(1.f / 60);
    AutopilotRun run;
    run.finished = referee.finished;
    run.time = referee.finished ? referee.finishTime - start : world.time().time - start;
    run.falls = referee.falls;
    run.coins = referee.coins;
    run.fallPlaces = referee.fallPlaces;
    return run;
}

class AutopilotDrives : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotDrives, FinishesTheLevelInTimeWithTheBestCar) {
    const int n = GetParam();
    const StuntLevelData& data = *Shipped(n);
    AutopilotRun run = DriveLevel(n);
    // The same fallback as in DriveLevel; the two have to change together, or the printed limit
    // and the check would not fit the drive.
    const double limit = data.timeLimit > 0 ? data.timeLimit : 180.0;
    std::string places;
    for (const auto& p : run.fallPlaces)
        places += (places.empty() ? " at " : ", ") + p;
    std::cout << fmt::format(
        "[autopilot] level {:2} \"{}\": {} in {:.1f} s of {:.0f} s, falls {}{}, coins {}/{}\n", n, data.name,
        run.finished ? "finished" : "NOT finished", run.time, limit, run.falls, places, run.coins,
        data.coins.size());
    RecordProperty("seconds", fmt::format("{:.1f}", run.time));
    // Falls are printed and recorded but do not fail the test; only the finish, the time and the
    // coins do.
    RecordProperty("falls", run.falls);
    EXPECT_TRUE(run.finished) << "level " << n << " not finished within " << limit << " s";
    EXPECT_LE(run.time, limit);
    EXPECT_EQ(run.coins, static_cast<int>(data.coins.size())) << "the route runs through every coin";
}

// Range leaves out its end, so this gives 1 to 15, named Level01 to Level15.
INSTANTIATE_TEST_SUITE_P(StuntLevels, AutopilotDrives, ::testing::Range(1, kLevels + 1),
                         [](const auto& info) { return fmt::format("Level{:02}", info.param); });

}  // namespace
}  // namespace game
