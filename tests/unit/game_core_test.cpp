// Game-wide state: the game manager's single instance, names and flags, and the sound and steering settings.

#include "engine/core/World.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/vehicle/SteeringSettings.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace game {
namespace {

namespace fs = std::filesystem;

// Checks the single GameManager, the sound and steering settings kept in the world's preferences,
// and the coin sound's rule against restarting. The fixture writes a small name list to a
// temporary directory, registers two flag sprites and builds a World on them; Make then adds a
// manager and runs one frame. The settings tests use SettingsScene instead, a World holding the
// images, objects and audio sources that the settings point to. Those tests store a preference
// first and then read its effect on the widgets, volumes or steering flags.
class GameManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so two tests of this fixture running at the same
        // time do not overwrite or delete each other's files.
        dir = fs::temp_directory_path() /
              ("ht-gm-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // The two commas in a row make an empty field, which must come out as an entry of its own.
        std::ofstream(dir / "NameCar.txt", std::ios::binary) << "Ann,Bob,,Cy";
        ht::WorldServices s;
        s.resources = std::make_shared<ht::Resources>(dir);
        s.resources->AddSprite("Flags/us_64", ht::Sprite::Solid("Flags/us_64", 2, 2, 0, 0, 255));
        s.resources->AddSprite("Flags/fr_64", ht::Sprite::Solid("Flags/fr_64", 2, 2, 255, 255, 255));
        world = std::make_unique<ht::World>(std::move(s));
    }
    void TearDown() override {
        // The world goes first, so nothing in it can still be using the directory when that is
        // deleted.
        world.reset();
        fs::remove_all(dir);
    }
    GameManager& Make() {
        auto& gm = world->CreateObject("GameManager").AddComponent<GameManager>();
        world->Frame(0.016f);
        return gm;
    }
    fs::path dir;
    std::unique_ptr<ht::World> world;
};

TEST_F(GameManagerTest, OneInstanceSurvivesLoadsAndLaterCopiesGo) {
    world->RegisterScene(
        {1, "A", [](ht::World& w) { w.CreateObject("GameManager").AddComponent<GameManager>(); }});
    world->LoadSceneNow("A");
    GameManager* first = GameManager::instance;
    ASSERT_NE(first, nullptr);
    // A value set by hand, which a manager newly built by the second load would not carry.
    first->currentMode = Mode::Racing;
    // This load builds a second GameManager, which must give way and leave the first as the
    // instance.
    world->LoadSceneNow("A");
    world->Frame(0.016f);
    EXPECT_EQ(GameManager::instance, first);
    EXPECT_EQ(world->FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(GameManager::instance->currentMode, Mode::Racing);
    // TearDown resets the pointer again, which does nothing once it is null.
    world.reset();
    EXPECT_EQ(GameManager::instance, nullptr) << "a stale instance never outlives its world";
}

TEST_F(GameManagerTest, NamesSplitAtEveryCommaAndFlagsFallBackToUs) {
    // Set before Make, because the manager takes its country from the device language while
    // starting.
    world->device().systemLanguage = ht::SystemLanguage::German;  // no "de" picture here
    auto& gm = Make();
    EXPECT_EQ(gm.listNameAICar, (std::vector<std::string>{"Ann", "Bob", "", "Cy"}));
    EXPECT_EQ(gm.YourCountry, "de");
    ASSERT_NE(gm.GetYouSprite(), nullptr);
    EXPECT_EQ(gm.GetYouSprite()->name, "Flags/us_64");
    gm.YourCountry = "fr";
    EXPECT_EQ(gm.GetYouSprite()->name, "Flags/fr_64");
    // The choice is random, so it is drawn 50 times; with two flags registered, each draw must
    // give one of them and never null.
    for (int i = 0; i < 50; ++i) {
        auto s = gm.GetRandomSprite();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->name == "Flags/us_64" || s->name == "Flags/fr_64");
    }
}

TEST(CountryCodes, EveryLanguageHasACodeAndUnknownValuesGiveUs) {
    struct Case {
        int language;
        const char* code;
    };
    // Languages may share a code, as 40 and 41 do. Values outside the known range, such as -1 and
    // 1000, give "us" and not an empty code.
    const Case cases[] = {{0, "za"},  {2, "us"},  {4, "bj"},  {7, "hk"},  {12, "fu"}, {16, "us"},  {31, "sp"},
                          {40, "cn"}, {41, "cn"}, {42, "us"}, {43, "us"}, {-1, "us"}, {1000, "us"}};
    for (auto& c : cases)
        EXPECT_EQ(GameManager::ToCountryCode(c.language), c.code) << c.language;
}

TEST_F(GameManagerTest, BigBonusCountsGameSecondsUpToItsLength) {
    auto& gm = Make();
    gm.maxTimeBigBonus = 3;
    gm.ResetTimeBigBonus();
    world->SetTimeScale(0);
    // Two seconds of real time at time scale zero.
    for (int i = 0; i < 120; ++i)
        world->Frame(1.f / 60);
    EXPECT_EQ(gm.currentTimeBigBonus, 0) << "paused: the countdown waits";
    world->SetTimeScale(1);
    // 300 frames are five seconds, two more than the bonus lasts, so the count must also stop at 3
    // and not run on.
    for (int i = 0; i < 300; ++i)
        world->Frame(1.f / 60);
    EXPECT_EQ(gm.currentTimeBigBonus, 3);
}

// ---------------------------------------------------------------- sound and steering settings

struct SettingsScene {
    ht::World w;
    SoundControlSettings s;
    SettingsScene() {
        s.ButtonsControlIMG = &w.CreateObject("Buttons").AddComponent<ht::Image>();
        s.SteeringControlsIMG = &w.CreateObject("Steering").AddComponent<ht::Image>();
        s.TiltControlsIMG = &w.CreateObject("Tilt").AddComponent<ht::Image>();
        s.ImgSoundOn = &w.CreateObject("On");
        s.ImgSoundOff = &w.CreateObject("Off");
        s.BackGroundMusic = &w.CreateObject("Music").AddComponent<ht::AudioSource>();
        s.ButtonClickSound = &w.CreateObject("Click").AddComponent<ht::AudioSource>();
        s.ButtonBackSound = &w.CreateObject("Back").AddComponent<ht::AudioSource>();
        // 0.42 differs from the volumes the settings write (0, 0.5, 0.8 and 1), so a source that
        // was left alone can be told apart.
        s.BackGroundMusic->volume = s.ButtonClickSound->volume = s.ButtonBackSound->volume = 0.42f;
    }
};

TEST(SoundSettingsRules, SetValuesAndCheckSoundFollowTheStoredValue) {
    struct Case {
        int stored;
        float valuesMusic, checkMusic, buttons;
        bool onShown;
    };
    // Any value other than 0 or 1 leaves the volumes as they were.
    const Case cases[] = {{1, 0.8f, 0.5f, 1.0f, true}, {0, 0, 0, 0, false}, {7, 0.42f, 0.42f, 0.42f, true}};
    for (auto& c : cases) {
        SettingsScene sc;
        sc.w.prefs().SetInt("SoundControl", c.stored);
        // SetValues and CheckSound give the music different volumes for a stored 1, first 0.8 and
        // then 0.5, so the music is checked after each call.
        sc.s.SetValues(sc.w);
        EXPECT_FLOAT_EQ(sc.s.BackGroundMusic->volume, c.valuesMusic) << c.stored;
        EXPECT_FLOAT_EQ(sc.s.ButtonBackSound->volume, c.buttons) << c.stored;
        EXPECT_EQ(sc.s.ImgSoundOn->activeSelf(), c.onShown) << c.stored;
        // A stored 7 hides neither picture: "On" stays active, and so does "Off", since 7 is not
        // 1.
        EXPECT_EQ(sc.s.ImgSoundOff->activeSelf(), c.stored != 1) << c.stored;
        sc.s.CheckSound(sc.w);
        EXPECT_FLOAT_EQ(sc.s.BackGroundMusic->volume, c.checkMusic) << c.stored;
    }
}

TEST(SoundSettingsRules, TogglingTwiceEndsOnWithMusicAtPointEight) {
    SettingsScene sc;
    // Nothing is stored yet, so this starts as false. ToggleSound takes the current state and
    // returns the new one, and the three calls give on, off, on.
    bool on = sc.w.prefs().GetInt("SoundControl", 0) != 0;
    on = sc.s.ToggleSound(sc.w, on);
    EXPECT_EQ(sc.w.prefs().GetInt("SoundControl"), 1);
    on = sc.s.ToggleSound(sc.w, on);
    on = sc.s.ToggleSound(sc.w, on);
    EXPECT_TRUE(on);
    EXPECT_EQ(sc.w.prefs().GetInt("SoundControl"), 1);
    EXPECT_FLOAT_EQ(sc.s.BackGroundMusic->volume, 0.8f);
    EXPECT_TRUE(sc.s.ImgSoundOn->activeSelf());
}

TEST(SteeringSchemeRules, IconsAndTheCarSettingsFollowTheScheme) {
    struct Case {
        int stored;
        bool wheel, tilt;
        int selectedIcon;  // 0 buttons, 1 steering, 2 tilt
    };
    const Case cases[] = {
        {0, false, false, 0}, {1, true, false, 1}, {2, false, true, 2}, {5, false, false, 0}};
    // Each case gets a fresh scene, so flags and icon colours from one scheme cannot carry over to
    // the next. The stored 5 is no known scheme and falls back to the buttons: both flags false,
    // icon 0 selected.
    for (auto& c : cases) {
        SettingsScene sc;
        sc.w.prefs().SetInt("Controls", c.stored);
        // Returns just the wheel flag; the tilt flag has to be read from the world's
        // SteeringSettings.
        EXPECT_EQ(SoundControlSettings::ApplyControls(sc.w), c.wheel);
        auto& steering = ht::SteeringSettings::Of(sc.w);
        EXPECT_EQ(steering.useSteeringWheel, c.wheel) << c.stored;
        EXPECT_EQ(steering.useTilt, c.tilt) << c.stored;
        sc.s.SetValues(sc.w);
        ht::Image* icons[] = {sc.s.ButtonsControlIMG, sc.s.SteeringControlsIMG, sc.s.TiltControlsIMG};
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(icons[i]->color.a, i == c.selectedIcon ? 1.f : 0.3f) << c.stored << " icon " << i;
    }
    SettingsScene sc;
    // Both setters store the scheme at once, and the second must replace the 2 with 0 and light
    // the buttons icon again.
    sc.s.SettiltControls(sc.w);
    EXPECT_EQ(sc.w.prefs().GetInt("Controls"), 2);
    sc.s.SetButtonControls(sc.w);
    EXPECT_EQ(sc.w.prefs().GetInt("Controls"), 0);
    EXPECT_FLOAT_EQ(sc.s.ButtonsControlIMG->color.a, 1.f);
}

TEST(CoinSound, APickupDuringTheSoundDoesNotRestartIt) {
    ht::World w;
    auto& sm = w.CreateObject("SoundManager").AddComponent<SoundManager>();
    auto& src = w.CreateObject("Coin").AddComponent<ht::AudioSource>();
    auto clip = std::make_shared<ht::AudioClip>();
    clip->length = 0.3;
    src.clip = clip;
    sm.sourceCoin = &src;
    sm.CallSourceCoin();
    // The serial changes when the sound is started, so an equal serial proves the second call left
    // it playing.
    long long serial = src.playSerial();
    w.Frame(0.1f);
    sm.CallSourceCoin();
    EXPECT_EQ(src.playSerial(), serial);
    // 0.1 s and 0.25 s make 0.35 s, past the clip's 0.3 s, so the sound has ended and the next
    // call may start it again.
    w.Frame(0.25f);
    EXPECT_FALSE(src.isPlaying());
    sm.CallSourceCoin();
    EXPECT_GT(src.playSerial(), serial);
}

}  // namespace
}  // namespace game
