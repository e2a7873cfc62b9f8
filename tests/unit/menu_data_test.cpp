// The menu's data: level files counted per mode folder, the garage file (prices and paints) with its errors,
// and a chosen paint carried onto a car wherever it is built.

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/vehicle/CarTemplates.h"
#include "game/core/UiKit.h"
#include "game/menu/CarPaint.h"
#include "game/menu/MenuBuild.h"
#include "game/menu/MenuNavigator.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <limits>

namespace game {
namespace {

namespace fs = std::filesystem;

// Checks menu data and focus by running the real functions on scratch files and small worlds. The
// level and garage tests put their cases on disk through Write, in a folder that TempDir empties
// and recreates; the process id in its name keeps parallel runs apart. Those two tests also read
// the game's own content, so adding a stunt level or changing garage prices can fail them. The
// paint and focus tests need no files of their own: they build a world, act on it and look at the
// resulting meshes or focused object.
fs::path TempDir(const std::string& name) {
    auto dir = fs::temp_directory_path() / ("ht_menu_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

TEST(MenuData, LevelFilesAreCountedFromLevelOne) {
    auto dir = TempDir("levels");
    // Three names count: 01, 02 and 08. The gap after 02 does not end the count, while level 00,
    // the one-digit "level_3.json" and the ".bak" ending are passed over.
    for (const char* name : {"level_00.json", "level_01.json", "level_02.json", "level_08.json", "notes.json",
                             "level_3.json", "level_04.json.bak"})
        Write(dir / name, "{}");
    fs::create_directories(dir / "level_05.json");  // a folder, not a file
    EXPECT_EQ(menu::CountLevelFiles(dir), 3);
    EXPECT_EQ(menu::CountLevelFiles(dir / "missing"), 0);
    EXPECT_EQ(menu::CountLevelFiles(fs::path(HT_CONTENT_DIR) / "levels" / "stunt"), 15);
}

TEST(MenuData, GarageFileGivesPricesAndPaintsOrASafeFallback) {
    auto dir = TempDir("garage");
    Write(dir / "good.json", R"({"prices": [0, 10, 20], "colors": [[1, 0, 0], [0, 2, -1]]})");
    GarageData good = LoadGarageData(dir / "good.json", 3);
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.prices, (std::vector<int>{0, 10, 20}));
    // Stops the test here on a wrong size, since the next lines index colors[1].
    ASSERT_EQ(good.colors.size(), 2u);
    EXPECT_FLOAT_EQ(good.colors[1].g, 1);  // clamped into 0..1
    EXPECT_FLOAT_EQ(good.colors[1].b, 0);

    struct Bad {
        const char* name;
        const char* text;
    };
    // The texts fail in different ways: too few prices for three cars, a negative price, a price
    // that is not a number, JSON cut short, and a colour with two components. In the last one the
    // prices are valid, yet they are dropped too.
    for (const Bad& b : {Bad{"short", R"({"prices": [0, 10]})"}, Bad{"negative", R"({"prices": [0, -5, 3]})"},
                         Bad{"text", R"({"prices": [0, "ten", 3]})"}, Bad{"broken", R"({"prices": [0, 1)"},
                         Bad{"colour", R"({"prices": [0, 1, 2], "colors": [[1, 0]]})"}}) {
        SCOPED_TRACE(b.name);
        Write(dir / (std::string(b.name) + ".json"), b.text);
        GarageData d = LoadGarageData(dir / (std::string(b.name) + ".json"), 3);
        EXPECT_NE(d.error, "");
        // Nothing is given away by a damaged file: car 0 free, the others out of reach.
        EXPECT_EQ(d.prices,
                  (std::vector<int>{0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}));
    }
    EXPECT_NE(LoadGarageData(dir / "absent.json", 3).error, "");

    // The game's own file: one rising price per car.
    GarageData real = LoadGarageData(GarageFile(), ht::kCarCount);
    EXPECT_EQ(real.error, "");
    ASSERT_EQ(real.prices.size(), static_cast<std::size_t>(ht::kCarCount));
    EXPECT_EQ(real.prices[0], 0);
    for (std::size_t i = 1; i < real.prices.size(); ++i)
        EXPECT_GT(real.prices[i], real.prices[i - 1]);
    EXPECT_FALSE(real.colors.empty());
}

TEST(MenuData, StoredPaintRecoloursTheBodyOfThatCarOnly) {
    ht::World world;
    ht::physics::Install(world);
    ht::GameObject& plain = ht::SpawnCar(world, 3, ht::Vec3(0.f));
    // Stored paint numbers count from 1: the 1 kept for car 3 selects colors.at(0) below.
    world.prefs().SetInt("CarColor3", 1);
    ht::GameObject& painted = ht::SpawnCar(world, 3, ht::Vec3(10, 0, 0));
    ApplyStoredPaint(world, painted, 3);
    // Returns the pointer to the mesh, not a copy, so the last check of this test can tell that
    // the very same mesh is still in place.
    auto body = [](ht::GameObject& car) {
        return car.transform().Find("Body")->gameObject().GetComponent<ht::MeshRenderer>()->mesh;
    };
    const ht::Color own = ht::GetCarTemplate(3).color;
    const ht::Color paint = Garage().colors.at(0);
    // Counts the vertices within 0.01 of the colour in all three channels, which absorbs float
    // rounding.
    auto count = [](const ht::Mesh& m, ht::Color c) {
        int n = 0;
        for (auto& v : m.colors)
            n += std::abs(v.r - c.r) < 0.01f && std::abs(v.g - c.g) < 0.01f && std::abs(v.b - c.b) < 0.01f;
        return n;
    };
    EXPECT_GT(count(*body(plain), own), 0);
    EXPECT_EQ(count(*body(plain), paint), 0) << "the template's mesh is shared and stays as it was";
    EXPECT_EQ(count(*body(painted), own), 0);
    // Equal counts mean that the vertices in the body colour took the paint and no others did.
    EXPECT_EQ(count(*body(painted), paint), count(*body(plain), own));
    // A stored number outside the paints offered leaves the car as built.
    world.prefs().SetInt("CarColor4", 99);
    ht::GameObject& other = ht::SpawnCar(world, 4, ht::Vec3(20, 0, 0));
    auto before = body(other);
    ApplyStoredPaint(world, other, 4);
    EXPECT_EQ(body(other), before);
}

TEST(MenuFocus, TheFocusSurvivesItsButtonGoingAndMovesOn) {
    ht::World world;
    auto& canvas = ui::Canvas(world, "Canvas");
    auto& nav = canvas.AddComponent<MenuNavigator>();
    auto& a = ui::Button(world, "A", canvas, ui::Anchor::Center(), {-200, 0}, {100, 60}, "A");
    auto& b = ui::Button(world, "B", canvas, ui::Anchor::Center(), {200, 0}, {100, 60}, "B");
    world.Frame(0.02f);
    world.input().pressed.insert("Right");
    // With nothing focused yet, the first Right lands on A; only the second one moves across to B.
    world.Frame(0.02f);
    ASSERT_EQ(nav.focused, &a.gameObject());
    world.input().pressed.insert("Right");
    world.Frame(0.02f);
    ASSERT_EQ(nav.focused, &b.gameObject());
    ASSERT_TRUE(world.Find("B/FocusFrame"));
    // The focused button goes, and its focus frame with it: the focus moves to what is left.
    world.Destroy(b.gameObject());
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_EQ(nav.focused, &a.gameObject());
    EXPECT_TRUE(world.Find("A/FocusFrame"));
    // A hidden button is not reached.
    a.gameObject().SetActive(false);
    world.Frame(0.02f);
    // B is destroyed and A hidden, so no button is left and the focus must be null, not a stale
    // pointer.
    EXPECT_EQ(nav.focused, nullptr);
}

}  // namespace
}  // namespace game
