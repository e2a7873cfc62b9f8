// Ghosts through the whole game: levels driven by the autopilot on a profile on disk, the game launched
// again between runs. The best run comes back as a see-through car that nothing touches and that is where
// the run was at the same time after the start; a slower run leaves it alone; the HUD shows the gap at
// each coin or quarter; a damaged file is set aside and the game plays on.

#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/render/Render.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarReplay.h"
#include "game/Game.h"
#include "game/core/Autopilot.h"
#include "game/core/GameManager.h"
#include "game/core/UiKit.h"
#include "game/ghosts/GhostRun.h"
#include "game/ghosts/GhostShelf.h"
#include "game/menu/CarPaint.h"
#include "game/modes/race/RaceModeIGM.h"
#include "game/modes/stunt/IngameManager.h"
#include "game/modes/stunt/PlayerScript.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace game {
namespace {

namespace fs = std::filesystem;

// Where the player's car was when it touched the finish, and at which step.
class FinishProbe : public ht::Component {
    HT_COMPONENT(FinishProbe)
  public:
    std::optional<ht::Vec3> at;
    long long step = -1;
    static void Describe(ht::TypeBuilder<FinishProbe>&) {}
    void OnTriggerEnter(ht::GameObject& other) override {
        if (at || !other.CompareTag("finish")) return;
        at = gameObject().GetComponent<ht::Rigidbody>()->position();
        step = world().time().fixedStepCount;
    }
};

std::vector<std::uint8_t> Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Session {
    fs::path dir =
        fs::temp_directory_path() / ("ht_ghost_run_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Game> game;

    Session() {
        fs::remove_all(dir);
        LaunchOptions o;
        o.headless = true;
        o.adsMode = "off";
        o.prefs = std::shared_ptr<ht::PreferenceStore>(ht::SqlitePreferenceStore::Open(dir).store);
        game = std::make_unique<Game>(std::move(o));
        world().prefs().SetInt("tutoshow", 1);
    }
    ~Session() {
        game.reset();
        fs::remove_all(dir);
    }
    ht::World& world() { return game->world(); }
    fs::path Ghost(const char* name) const { return dir / "ghosts" / name; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world().Frame(1.f / 60);
    }

    // A fresh launch of the game straight into a level.
    void Launch(const char* scene, Mode mode, int level, int car = 17) {
        game->Restart();
        world().prefs().SetInt("CurrentLevel", level);
        world().prefs().SetInt("SelectedVehicle", car);
        ASSERT_TRUE(game->Start(scene));
        GameManager::instance->currentMode = mode;
        Frames(2);
        ASSERT_TRUE(GhostRun::instance);
    }
    // The clock starts and the autopilot drives until the finish.
    bool DriveStunt(std::optional<float> cruise) {
        auto* m = IngameManager::instance;
        m->SkipBtn();
        std::string error;
        EXPECT_TRUE(Autopilot::Engage(*m->Player, cruise, error)) << error;
        auto* player = m->Player->GetComponent<PlayerScript>();
        for (int i = 0; i < 60 * 120 && !player->winGame; ++i)
            Frames(1);
        return player->winGame;
    }
};

bool Touchable(ht::GameObject& car) {
    return !car.GetComponentsInChildren<ht::Collider>(true).empty() ||
           !car.GetComponentsInChildren<ht::Rigidbody>(true).empty() ||
           !car.GetComponentsInChildren<ht::CarController>(true).empty();
}

TEST(GhostRuns, TheBestStuntRunComesBackWhereItWasAtEveryTimeAfterTheStart) {
    Session s;
    s.Launch("Game", Mode::Stunts, 1);
    ht::GameObject* player = IngameManager::instance->Player;
    auto& probe = player->AddComponent<FinishProbe>();
    IngameManager::instance->SkipBtn();
    const long long start = s.world().time().fixedStepCount;
    std::string error;
    ASSERT_TRUE(Autopilot::Engage(*player, std::nullopt, error)) << error;
    // The car as it was drawn, frame after frame from the start.
    std::vector<ht::Vec3> drawn;
    for (int i = 0; i < 60 * 120 && !probe.at; ++i) {
        s.Frames(1);
        drawn.push_back(player->transform().position());
    }
    ASSERT_TRUE(probe.at);
    drawn.pop_back();  // the frame of the finish runs on past it
    const int finishStep = static_cast<int>(probe.step - start);
    const ht::Vec3 finishedAt = *probe.at;
    const int coins = static_cast<int>(GhostRun::instance->recording().splits.size());
    EXPECT_GT(coins, 0) << "a split at each coin";
    ASSERT_TRUE(fs::exists(s.Ghost("stunt_01.ghost")));

    s.Launch("Game", Mode::Stunts, 1);
    GhostRun* run = GhostRun::instance;
    ASSERT_TRUE(run->ghost() && run->ghostCar());
    const GhostRecord& ghost = *run->ghost();
    EXPECT_EQ(ghost.finishStep, finishStep);
    EXPECT_EQ(ghost.car, 17);
    EXPECT_EQ(static_cast<int>(ghost.splits.size()), coins);
    EXPECT_LT(glm::distance(ghost.frames.back().position, finishedAt), 0.002f);
    ht::GameObject& car = *run->ghostCar()->object();
    EXPECT_FALSE(Touchable(car)) << "the ghost must be drawn only";
    EXPECT_FALSE(car.CompareTag("Player"));
    for (auto* r : car.GetComponentsInChildren<ht::MeshRenderer>())
        EXPECT_LT(r->material()->color().a, 1.f) << r->gameObject().name << " is drawn solid";

    // The player waits at the start; the ghost sets off with the clock and is drawn where the best run
    // was drawn in the same frame after the start.
    player = IngameManager::instance->Player;
    IngameManager::instance->SkipBtn();
    const ht::Vec3 waiting = player->transform().position();
    s.Frames(1);
    EXPECT_LT(run->ghostCar()->opacity(), 0.1f) << "on top of the player's car it must all but vanish";
    float worst = 0;
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        const ht::Vec3& then = drawn[i];
        s.Frames(1);
        worst = std::max(worst, glm::distance(car.transform().position(), then));
    }
    EXPECT_LT(worst, 0.01f);
    // Compared up to the frame before the finish (the drawn car is up to a step behind the simulated one).
    EXPECT_GT(run->DrawnSteps(), finishStep - 2.5);
    EXPECT_LT(glm::distance(player->transform().position(), waiting), 1.f)
        << "the ghost pushed or pulled the player's car";
    // It stays at the finish, and the player has not finished: no win for the ghost.
    s.Frames(120);
    EXPECT_LT(glm::distance(car.transform().position(), finishedAt), 0.002f);
    EXPECT_FALSE(player->GetComponent<PlayerScript>()->winGame);
    EXPECT_FLOAT_EQ(run->ghostCar()->opacity(), GhostCar::kOpacity);
    for (auto* r : car.GetComponentsInChildren<ht::MeshRenderer>())
        EXPECT_FLOAT_EQ(r->material()->color().a, GhostCar::kOpacity);
}

TEST(GhostRuns, TheCarsInputsReplayTheSameRunAfterTheGameIsLaunchedAgain) {
    // The same inputs from the same start give the same run, to the step and to the bit, in a game launched
    // afresh. (A level loaded again in the same world, as Retry does, ends some centimetres away: why ghosts
    // keep the car's poses rather than its inputs.)
    Session s;
    s.Launch("Game", Mode::Stunts, 1);
    auto* player = IngameManager::instance->Player;
    auto& replay = player->AddComponent<ht::CarReplay>();
    auto& probe = player->AddComponent<FinishProbe>();
    const long long start = s.world().time().fixedStepCount;
    replay.Record();
    ASSERT_TRUE(s.DriveStunt(std::nullopt));
    std::vector<ht::CarInput> inputs = replay.frames;
    const long long recorded = probe.step - start;
    const ht::Vec3 at = *probe.at;

    s.Launch("Game", Mode::Stunts, 1);
    player = IngameManager::instance->Player;
    auto& again = player->AddComponent<ht::CarReplay>();
    auto& probe2 = player->AddComponent<FinishProbe>();
    again.frames = inputs;
    IngameManager::instance->SkipBtn();
    const long long start2 = s.world().time().fixedStepCount;
    again.Play();
    for (int i = 0; i < 60 * 120 && !probe2.at; ++i)
        s.Frames(1);
    ASSERT_TRUE(probe2.at) << "the replayed run never finished";
    EXPECT_EQ(probe2.step - start2, recorded);
    EXPECT_EQ(*probe2.at, at);
}

TEST(GhostRuns, ASlowerRunLeavesTheGhostAndAFasterOneReplacesIt) {
    Session s;
    s.world().prefs().SetInt("CarColor17", 2);  // the ghost wears the paint of its run
    s.Launch("Game", Mode::Stunts, 1);
    ASSERT_TRUE(s.DriveStunt(70.f));
    const int slow = GhostRun::instance->recording().finishStep;
    const auto slowFile = Read(s.Ghost("stunt_01.ghost"));

    // Faster: green at every coin, and the new run is kept.
    s.Launch("Game", Mode::Stunts, 1);
    GhostRun* run = GhostRun::instance;
    ASSERT_TRUE(run->ghost());
    EXPECT_EQ(run->ghost()->finishStep, slow);
    ASSERT_GE(Garage().colors.size(), 2u);
    EXPECT_TRUE(run->ghost()->painted);
    EXPECT_NEAR(run->ghost()->paint.g, Garage().colors[1].g, 0.01f);
    const auto& mesh = *run->ghostCar()
                            ->object()
                            ->transform()
                            .Find("Body")
                            ->gameObject()
                            .GetComponent<ht::MeshRenderer>()
                            ->mesh;
    EXPECT_TRUE(std::any_of(mesh.colors.begin(), mesh.colors.end(), [](const ht::Color& c) {
        return std::fabs(c.r - Garage().colors[1].r) < 0.01f &&
               std::fabs(c.g - Garage().colors[1].g) < 0.01f && std::fabs(c.b - Garage().colors[1].b) < 0.01f;
    })) << "the ghost's body is not in its paint";
    ASSERT_TRUE(s.DriveStunt(std::nullopt));
    const int fast = run->recording().finishStep;
    ASSERT_LT(fast, slow);
    ASSERT_TRUE(run->gapText);
    EXPECT_EQ(run->lastGap[0], '-') << run->lastGap;
    EXPECT_EQ(run->gapText->text, run->lastGap);
    EXPECT_EQ(run->gapText->color.g, ui::palette::TextGood.g);
    const auto fastFile = Read(s.Ghost("stunt_01.ghost"));
    EXPECT_NE(fastFile, slowFile);

    // Slower again: red, and the file stays as it was.
    s.Launch("Game", Mode::Stunts, 1);
    run = GhostRun::instance;
    EXPECT_EQ(run->ghost()->finishStep, fast);
    ASSERT_TRUE(s.DriveStunt(70.f));
    EXPECT_EQ(run->lastGap[0], '+') << run->lastGap;
    EXPECT_EQ(run->gapText->color.r, ui::palette::TextWarn.r);
    EXPECT_EQ(Read(s.Ghost("stunt_01.ghost")), fastFile);
}

TEST(GhostRuns, ADamagedGhostFileIsSetAsideAndTheLevelPlaysOn) {
    Session s;
    s.Launch("Game", Mode::Stunts, 1);
    ASSERT_TRUE(s.DriveStunt(std::nullopt));
    auto bytes = Read(s.Ghost("stunt_01.ghost"));
    ASSERT_FALSE(bytes.empty());
    bytes.resize(bytes.size() * 2 / 3);  // a half-written file
    std::ofstream(s.Ghost("stunt_01.ghost"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    s.Launch("Game", Mode::Stunts, 1);
    EXPECT_FALSE(GhostRun::instance->ghost());
    EXPECT_FALSE(s.world().Find("GhostCar"));
    EXPECT_EQ(Read(s.Ghost("stunt_01.ghost.bad")), bytes);
    // No gap without a ghost, and the finished run is the new ghost.
    ASSERT_TRUE(s.DriveStunt(70.f));
    EXPECT_TRUE(GhostRun::instance->lastGap.empty());
    EXPECT_TRUE(fs::exists(s.Ghost("stunt_01.ghost")));
    EXPECT_TRUE(fs::exists(s.Ghost("stunt_01.ghost.bad")));
}

TEST(GhostRuns, ARaceWinIsKeptWithItsQuarterMarksAndRacedAgain) {
    Session s;
    s.Launch("SecondMode", Mode::Racing, 1);
    auto* m = RaceModeIGM::instance;
    std::string error;
    ASSERT_TRUE(Autopilot::Engage(*m->Player, std::nullopt, error)) << error;
    for (int i = 0; i < 60 * 120 && !m->GameFinished; ++i)
        s.Frames(1);
    ASSERT_TRUE(m->GameFinished);
    ASSERT_EQ(m->standings.PlayerPosition(), 1);
    const GhostRecord& rec = GhostRun::instance->recording();
    ASSERT_EQ(rec.splits.size(), 3u);
    for (int q = 1; q <= 3; ++q)
        EXPECT_EQ(rec.splits[static_cast<std::size_t>(q - 1)].mark, q);
    EXPECT_LT(rec.splits[0].step, rec.splits[1].step);
    EXPECT_LT(rec.splits[2].step, rec.finishStep);
    // A quarter of the time for a quarter of the way, roughly (the start is slower).
    EXPECT_NEAR(rec.splits[1].step, rec.finishStep / 2, rec.finishStep / 6);
    ASSERT_TRUE(fs::exists(s.Ghost("race_01.ghost")));

    s.Launch("SecondMode", Mode::Racing, 1);
    m = RaceModeIGM::instance;
    GhostRun* run = GhostRun::instance;
    ASSERT_TRUE(run->ghost() && run->ghostCar());
    EXPECT_FALSE(Touchable(*run->ghostCar()->object()));
    ASSERT_TRUE(Autopilot::Engage(*m->Player, 120.f, error)) << error;
    for (int i = 0; i < 60 * 120 && run->recording().splits.empty(); ++i)
        s.Frames(1);
    ASSERT_FALSE(run->recording().splits.empty());
    EXPECT_EQ(run->lastGap[0], '+') << "slower than the best run: " << run->lastGap;
    EXPECT_TRUE(s.world().Find("GhostGap")->activeSelf());
}

TEST(GhostRuns, ARaceLostToAnOpponentIsNotKept) {
    // The slowest car loses the later races, as it does on its best line.
    Session s;
    s.Launch("SecondMode", Mode::Racing, 5, 0);
    auto* m = RaceModeIGM::instance;
    std::string error;
    ASSERT_TRUE(Autopilot::Engage(*m->Player, std::nullopt, error)) << error;
    auto* me = [&] {
        for (int i = 0; i < 60 * 200; ++i) {
            s.Frames(1);
            if (const auto* e = m->standings.PlayerEntry(); e && e->finishTime >= 0) return e;
        }
        return m->standings.PlayerEntry();
    }();
    ASSERT_TRUE(me && me->finishTime >= 0) << "the player never finished";
    ASSERT_GT(m->standings.PlayerPosition(), 1);
    EXPECT_TRUE(GhostRun::instance->finished());
    EXPECT_FALSE(fs::exists(s.Ghost("race_05.ghost")));
}

TEST(GhostRuns, TheSettingHidesTheGhostAndItsGapsAndIsKept) {
    Session s;
    s.Launch("Game", Mode::Stunts, 1);
    ASSERT_TRUE(s.DriveStunt(std::nullopt));
    s.Launch("Game", Mode::Stunts, 1);
    GhostRun* run = GhostRun::instance;
    ASSERT_TRUE(run->ghostCar());
    EXPECT_TRUE(run->ghostCar()->object()->activeSelf());

    // The pause menu's switch.
    ht::GameObject* pause = s.world().Find("PausePanel");
    IngameManager::instance->PauseButton(pause);
    s.Frames(30);  // the popup opens
    auto* button = s.world().Find("GhostButton");
    ASSERT_TRUE(button && button->activeInHierarchy());
    auto* caption = button->transform().Find("Text")->gameObject().GetComponent<ht::Text>();
    EXPECT_EQ(caption->text, "GHOST: ON");
    EXPECT_TRUE(button->GetComponent<ht::Button>()->Click());
    EXPECT_EQ(caption->text, "GHOST: OFF");
    EXPECT_EQ(s.world().prefs().GetInt("GhostCars", 1), 0);
    EXPECT_FALSE(run->ghostCar()->object()->activeSelf());
    IngameManager::instance->ResumeButton(pause);
    ASSERT_TRUE(s.DriveStunt(70.f));
    EXPECT_FALSE(s.world().Find("GhostGap")->activeSelf()) << "a gap shown with ghosts off";

    // Off after a new launch too; the run is still recorded and judged.
    s.Launch("Game", Mode::Stunts, 1);
    run = GhostRun::instance;
    EXPECT_FALSE(run->ghostCar()->object()->activeSelf());
    EXPECT_EQ(
        s.world().Find("GhostButton")->transform().Find("Text")->gameObject().GetComponent<ht::Text>()->text,
        "GHOST: OFF");
}

}  // namespace
}  // namespace game
