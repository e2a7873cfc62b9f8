// Ghost files: a run written and read back is the same run; a file cut short, damaged, of another version or
// of another level is refused with its reason, ignored by the shelf and moved aside, never deleted; only a
// faster run replaces the kept one, and it does so through a temporary file.

#include "game/Game.h"
#include "game/ghosts/GhostFile.h"
#include "game/ghosts/GhostShelf.h"
#include "script/Runner.h"
#include "script/Setup.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace game {
namespace {

namespace fs = std::filesystem;

// A car going round a banked circle at 30 m/s, its wheels spinning and steering.
GhostRecord Circle(int steps, int level = 3, int mode = 1) {
    GhostRecord r;
    r.mode = mode;
    r.level = level;
    r.car = 12;
    r.painted = true;
    r.paint = {0.2f, 0.6f, 1.0f, 1};
    r.finishStep = steps;
    for (int i = 0; i <= steps; ++i) {
        float a = i * 0.01f;
        GhostFrame f;
        f.position = {120 * std::cos(a), 30 + 2 * std::sin(3 * a), 120 * std::sin(a)};
        // Past half a turn the quaternion's sign flips: the coder must keep it continuous.
        f.rotation = glm::angleAxis(-a * 1.7f, ht::Vec3(0, 1, 0)) * glm::angleAxis(0.1f, ht::Vec3(0, 0, 1));
        for (std::size_t w = 0; w < 4; ++w)
            f.wheels[w] = {0.3f + 0.05f * std::sin(a * 10 + w), w < 2 ? 8.f : 0.f, 85.7f};
        r.frames.push_back(f);
    }
    r.splits = {{0, steps / 4}, {3, steps / 2}, {7, steps - 1}};
    return r;
}

std::vector<std::uint8_t> Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct TempFolder {
    fs::path dir =
        fs::temp_directory_path() / ("ht_ghosts_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempFolder() { fs::remove_all(dir); }
    ~TempFolder() { fs::remove_all(dir); }
};

TEST(GhostFile, ARunReadsBackAsItWasWritten) {
    GhostRecord r = Circle(4500);  // a 90 s run
    auto bytes = EncodeGhost(r);
    // Small beside the raw floats (19 per frame).
    EXPECT_LT(bytes.size(), r.frames.size() * 19 * 4 / 3);
    std::string why;
    auto back = DecodeGhost(bytes, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->mode, 1);
    EXPECT_EQ(back->level, 3);
    EXPECT_EQ(back->car, 12);
    EXPECT_TRUE(back->painted);
    EXPECT_NEAR(back->paint.b, 1.0f, 1e-3f);
    EXPECT_EQ(back->finishStep, 4500);
    EXPECT_NEAR(back->finishSeconds(), 90.0, 1e-4);
    ASSERT_EQ(back->frames.size(), r.frames.size());
    ASSERT_EQ(back->splits.size(), 3u);
    EXPECT_EQ(back->SplitStep(3), 2250);
    EXPECT_FALSE(back->SplitStep(5));
    float worstPos = 0, worstTurn = 0, worstWheel = 0;
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        const auto &a = r.frames[i], &b = back->frames[i];
        worstPos = std::max(worstPos, glm::length(a.position - b.position));
        worstTurn = std::max(worstTurn, 1 - std::fabs(glm::dot(a.rotation, b.rotation)));
        for (std::size_t w = 0; w < 4; ++w)
            worstWheel = std::max({worstWheel, std::fabs(a.wheels[w].suspension - b.wheels[w].suspension),
                                   std::fabs(a.wheels[w].steer - b.wheels[w].steer),
                                   std::fabs(a.wheels[w].spinSpeed - b.wheels[w].spinSpeed)});
    }
    EXPECT_LT(worstPos, 1e-3f);
    EXPECT_LT(worstTurn, 1e-6f);
    EXPECT_LT(worstWheel, 0.01f);
}

TEST(GhostFile, PosesBetweenStepsBlendAndHoldAtTheEnds) {
    GhostRecord r = Circle(10);
    auto mid = GhostPoseAt(r, 2.5);
    EXPECT_LT(glm::length(mid.position - glm::mix(r.frames[2].position, r.frames[3].position, 0.5f)), 1e-4f);
    EXPECT_EQ(GhostPoseAt(r, -3).position, r.frames.front().position);
    EXPECT_EQ(GhostPoseAt(r, 99).position, r.frames.back().position);
    EXPECT_EQ(GhostPoseAt(r, std::nan("")).position, r.frames.front().position);
}

TEST(GhostFile, BrokenFilesAreRefusedWithTheirReason) {
    const auto good = EncodeGhost(Circle(300));
    auto with = [&](auto change) {
        auto b = good;
        change(b);
        return b;
    };
    GhostRecord noFrames = Circle(300);
    noFrames.frames.resize(1);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "not a ghost file"},
        {"some other file", {'P', 'N', 'G', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "not a ghost file"},
        {"cut after the header", with([](auto& b) { b.resize(40); }), "checksum"},
        {"cut in the frames", with([](auto& b) { b.resize(b.size() / 2); }), "checksum"},
        {"last byte lost", with([](auto& b) { b.pop_back(); }), "checksum"},
        {"a frame byte flipped", with([](auto& b) { b[b.size() / 2] ^= 0x10; }), "checksum"},
        {"another version", with([](auto& b) { b[8] = 9; }), "another version"},
        {"frames missing", EncodeGhost(noFrames), "values no run can have"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(DecodeGhost(c.bytes, why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        EXPECT_FALSE(DecodeGhostHeader(c.bytes, why)) << c.what << ", header only";
    }
    std::string why;
    auto header = DecodeGhostHeader(good, why);
    ASSERT_TRUE(header) << why;
    EXPECT_EQ(header->finishStep, 300);
    EXPECT_TRUE(header->frames.empty());
    // Every cut of a sound file is refused, none crashes.
    for (std::size_t n = 0; n < good.size(); n += 7) {
        std::string why;
        EXPECT_FALSE(DecodeGhost(std::vector<std::uint8_t>(good.begin(), good.begin() + n), why)) << n;
    }
}

TEST(GhostShelf, OnlyAFasterRunReplacesTheKeptGhost) {
    TempFolder t;
    auto shelf = GhostShelf::InFolder(t.dir);
    const fs::path file = shelf.PathFor(1, 3);
    EXPECT_EQ(file.filename(), "stunt_03.ghost");
    EXPECT_FALSE(shelf.Load(1, 3));

    EXPECT_TRUE(shelf.Keep(Circle(500)));
    const auto kept = Read(file);
    EXPECT_FALSE(shelf.Keep(Circle(501))) << "a slower run";
    EXPECT_FALSE(shelf.Keep(Circle(500))) << "as fast";
    EXPECT_EQ(Read(file), kept);
    EXPECT_TRUE(shelf.Keep(Circle(499)));
    EXPECT_EQ(shelf.Load(1, 3)->finishStep, 499);
    // Nothing is left of the temporary file the new ghost went through.
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(t.dir))
        ++files;
    EXPECT_EQ(files, 1);
    // Another level or mode has a file of its own.
    EXPECT_TRUE(shelf.Keep(Circle(800, 3, 2)));
    EXPECT_EQ(shelf.Load(1, 3)->finishStep, 499);
    EXPECT_EQ(shelf.Load(2, 3)->finishStep, 800);
}

TEST(GhostShelf, AnUnusableFileIsIgnoredAndKeptAside) {
    TempFolder t;
    auto shelf = GhostShelf::InFolder(t.dir);
    const fs::path file = shelf.PathFor(1, 3);
    auto good = EncodeGhost(Circle(500));
    const std::vector<std::vector<std::uint8_t>> unusable = {
        std::vector<std::uint8_t>(good.begin(), good.begin() + 100),  // cut short by a crash
        EncodeGhost(Circle(400, 4)),                                  // another level's run under this name
    };
    for (std::size_t i = 0; i < unusable.size(); ++i) {
        Write(file, unusable[i]);
        EXPECT_FALSE(shelf.Load(1, 3)) << i;
        EXPECT_FALSE(fs::exists(file)) << i;
    }
    // Both kept, each under a name of its own, as they were.
    EXPECT_EQ(Read(t.dir / "stunt_03.ghost.bad"), unusable[0]);
    EXPECT_EQ(Read(t.dir / "stunt_03.ghost.bad1"), unusable[1]);
    // The next finished run, however slow, is the ghost again.
    EXPECT_TRUE(shelf.Keep(Circle(900)));
    EXPECT_EQ(shelf.Load(1, 3)->finishStep, 900);
    // A crash while a new ghost was being written leaves its temporary file: the kept ghost is whole, and
    // the next write goes through.
    Write(fs::path(file) += ".tmp", std::vector<std::uint8_t>(good.begin(), good.begin() + 300));
    EXPECT_EQ(shelf.Load(1, 3)->finishStep, 900);
    EXPECT_TRUE(shelf.Keep(Circle(800)));
    EXPECT_EQ(shelf.Load(1, 3)->finishStep, 800);
    EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
}

TEST(GhostShelf, AFolderThatCannotBeWrittenLosesNoGhostAndNeverThrows) {
    TempFolder t;
    fs::create_directories(t.dir);
    // A plain file where the folder should be.
    Write(t.dir / "ghosts", {1});
    auto shelf = GhostShelf::InFolder(t.dir / "ghosts");
    EXPECT_FALSE(shelf.Keep(Circle(500)));
    EXPECT_FALSE(shelf.Load(1, 3));
    EXPECT_EQ(Read(t.dir / "ghosts"), std::vector<std::uint8_t>{1});
}

TEST(GhostScript, TheRunnerLoadsAGhostFileAndChecksWhereTheGhostIs) {
    TempFolder t;
    fs::create_directories(t.dir);
    const fs::path good = t.dir / "good.ghost", cut = t.dir / "cut.ghost";
    const GhostRecord r = Circle(500);
    auto bytes = EncodeGhost(r);
    Write(good, bytes);
    bytes.resize(bytes.size() - 9);
    Write(cut, bytes);

    auto clock = std::make_shared<ht::ManualClock>();
    LaunchOptions o;
    o.headless = true;
    o.clock = clock;
    Game game(std::move(o));
    std::ostringstream out, err;
    ht::script::Runner runner(game, *clock, out, err);
    ht::script::RegisterGameCommands(runner);
    auto run = [&](const std::string& text) {
        err.str("");
        return runner.RunText(text, "t");
    };
    EXPECT_EQ(run("expect ghost at 1 near 0 0 0 within 1\n"), 2) << "nothing loaded yet";
    EXPECT_EQ(run("ghost load " + cut.string() + "\n"), 2);
    EXPECT_NE(err.str().find("checksum"), std::string::npos) << err.str();
    ASSERT_EQ(run("ghost load " + good.string() + "\n"), 0) << err.str();
    // 4 s after the start is step 200.
    const ht::Vec3 p = r.frames[200].position;
    const std::string at = fmt::format("{} {} {}", p.x, p.y, p.z);
    EXPECT_EQ(run("expect ghost at 4 near " + at + " within 0.01\n"), 0) << err.str();
    EXPECT_EQ(run("expect ghost at 5 near " + at + " within 0.01\n"), 1);
    EXPECT_EQ(run("print ghost\n"), 0);
    EXPECT_NE(out.str().find("mode 1 level 3 car 12 time 10.00 frames 501 splits 3"), std::string::npos)
        << out.str();
    for (const char* bad : {"ghost load", "ghost fly x", "expect ghost at nan near 0 0 0 within 1",
                            "expect ghost at 1 near 0 0 within 1", "expect ghost at 1 near Nowhere within 1"})
        EXPECT_EQ(run(std::string(bad) + "\n"), 2) << bad;
    EXPECT_EQ(run("ghost save " + (t.dir / "x.ghost").string() + "\n"), 2) << "no level running";
}

}  // namespace
}  // namespace game
