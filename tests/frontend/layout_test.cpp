// Every screen a player meets, laid out in windows from 900x700 to 4K and from 4:3 to 21:9: what can be
// pressed stays inside the window, no two controls a press could reach overlap, nothing pressable is under
// the advert banner, the pieces of a level's top bar keep apart, and text is rasterised at the size it is
// drawn.

#include "GameRun.h"
#include "game/menu/MainMenuManager.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/modes/online/DerbyModeOnlineManager.h"
#include "game/modes/race/RaceModeIGM.h"
#include "game/modes/stunt/IngameManager.h"
#include "game/services/ads/AdCards.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ht::frontend {
namespace {

using test::Click;
using test::GameRun;
using test::Launch;

struct Size {
    int w, h;
};
const Size kSizes[] = {{1280, 720},  {1920, 1080}, {3840, 2160}, {1024, 768},
                       {2560, 1080}, {1280, 1024}, {900, 700}};

std::string Name(Size s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

std::string Describe(const Rect& r) {
    std::ostringstream o;
    o << "(" << r.min.x << "," << r.min.y << ")-(" << r.max.x << "," << r.max.y << ")";
    return o.str();
}

// With HT_LAYOUT_SHOTS=DIR each checked screen is also saved as DIR/<state>_<width>x<height>.png, to look at.
void SaveShot(GameRun& run, const std::string& state) {
    const char* dir = std::getenv("HT_LAYOUT_SHOTS");
    if (!dir || !*dir) return;
    run.fe->RequestCapture();
    run.fe->Frame(1 / 60.f);
    auto shot = run.fe->TakeCapture();
    if (!shot) return;
    std::string file = state;
    for (char& c : file)
        if (c == ' ' || c == '(' || c == ')') c = '_';
    const Vec2 win = run.fe->windowSize();
    SavePng(std::filesystem::path(dir) / (file + "_" + std::to_string(static_cast<int>(win.x)) + "x" +
                                          std::to_string(static_cast<int>(win.y)) + ".png"),
            *shot);
}

// What a player could press right now keeps inside the window, clear of every other such control and of the
// banner's strip (the banner's height, the window's width).
void CheckLaidOut(GameRun& run, const std::string& state, const std::vector<std::string>& mustReach) {
    SCOPED_TRACE(state);
    const Vec2 win = run.fe->windowSize();
    std::vector<test::Control> controls = test::ControlsOnScreen(run);
    std::vector<test::Control> reachable;
    for (const auto& c : controls)
        if (c.reachable) reachable.push_back(c);
    ASSERT_FALSE(reachable.empty()) << "nothing to press";
    for (const auto& name : mustReach)
        EXPECT_TRUE(std::any_of(reachable.begin(), reachable.end(),
                                [&](const test::Control& c) { return c.object->name == name; }))
            << name << " cannot be pressed";
    for (const auto& c : reachable)
        EXPECT_TRUE(c.rect.min.x >= -1 && c.rect.min.y >= -1 && c.rect.max.x <= win.x + 1 &&
                    c.rect.max.y <= win.y + 1)
            << c.object->name << " leaves the window: " << Describe(c.rect);
    for (size_t i = 0; i < reachable.size(); ++i)
        for (size_t j = i + 1; j < reachable.size(); ++j)
            EXPECT_FALSE(test::Overlap(reachable[i].rect, reachable[j].rect))
                << reachable[i].object->name << " " << Describe(reachable[i].rect) << " overlaps "
                << reachable[j].object->name << " " << Describe(reachable[j].rect);
    GameObject* banner = run.Find("AdBanner");
    if (!banner || !banner->activeInHierarchy()) return;
    auto b = run.fe->WindowRectOf(*banner);
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->max.y, win.y, 1.f) << "the banner is not along the bottom";
    const Rect strip{{0, b->min.y}, {win.x, win.y}};
    for (const auto& c : controls)
        EXPECT_FALSE(test::Overlap(c.rect, strip, 0))
            << c.object->name << " is under the banner: " << Describe(c.rect) << ", banner from "
            << strip.min.y;
}

void ExpectLaidOut(GameRun& run, const std::string& state, const std::vector<std::string>& mustReach = {}) {
    CheckLaidOut(run, state, mustReach);
    SaveShot(run, state);
}

// The window area an object and everything shown under it covers.
std::optional<Rect> ExtentOf(GameRun& run, const GameObject& o) {
    std::optional<Rect> out = run.fe->WindowRectOf(o);
    for (const Transform* child : o.transform().children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        auto r = ExtentOf(run, child->gameObject());
        if (!r) continue;
        if (!out) {
            out = r;
            continue;
        }
        out->min = {std::min(out->min.x, r->min.x), std::min(out->min.y, r->min.y)};
        out->max = {std::max(out->max.x, r->max.x), std::max(out->max.y, r->max.y)};
    }
    return out;
}

// The pieces of the HUD's top bar (clock, coins, health, the car's picture, the buttons) keep inside the
// window and apart, each with whatever it shows: a picture drawn wider than its slot runs into its neighbour.
void ExpectTopBarApart(GameRun& run, const std::string& state) {
    SCOPED_TRACE(state);
    GameObject* bar = run.Find("TopBar");
    ASSERT_TRUE(bar && bar->activeInHierarchy());
    const Vec2 win = run.fe->windowSize();
    std::vector<std::pair<const GameObject*, Rect>> pieces;
    for (const Transform* child : bar->transform().children())
        if (child->gameObject().activeInHierarchy())
            if (auto r = ExtentOf(run, child->gameObject())) pieces.push_back({&child->gameObject(), *r});
    ASSERT_GE(pieces.size(), 3u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Rect& r = pieces[i].second;
        EXPECT_TRUE(r.min.x >= -1 && r.min.y >= -1 && r.max.x <= win.x + 1 && r.max.y <= win.y + 1)
            << pieces[i].first->name << " leaves the window: " << Describe(r);
        for (size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_FALSE(test::Overlap(r, pieces[j].second))
                << pieces[i].first->name << " " << Describe(r) << " overlaps " << pieces[j].first->name << " "
                << Describe(pieces[j].second);
    }
}

// The game runs on without drawing (a 4K frame is slow on a software renderer), then two frames are drawn
// so the layout is the one on screen.
void Settle(GameRun& run, int frames) {
    for (int i = 0; i < frames; ++i)
        run.world().Frame(1 / 60.f);
    run.Frames(2);
}

TEST(Layout, MenuScreensAtEveryWindowSize) {
    struct Screen {
        const char* name;
        GameObject* game::MainMenuManager::*panel;
        std::vector<std::string> mustReach;
    };
    using M = game::MainMenuManager;
    const Screen screens[] = {
        {"Main", &M::MainMenuPanel, {"PlayMenuBTN", "GarageBTN", "SettingsBTN", "ExitBTN", "FreeCoinsBTN"}},
        {"Modes", &M::modeSelection, {"StuntModeBTN", "RaceModeBTN", "DerbyModeBTN", "ModeBackBTN"}},
        {"Garage",
         &M::MainMenuCar,
         {"GarageBackBTN", "PreviousCarBTN", "NextCarBTN", "BuyBTN", "CarSlot 0", "CarSlot 17"}},
        {"Stunts", &M::LevelSelectionPanel, {"StuntLevel1", "StuntLevel15", "BackBTN"}},
        {"Race", &M::RaceLevelSelectionPanel, {"RaceLevel1", "RaceLevel8", "BackBTN"}},
        {"Derby", &M::DerbyLevelSelectionPanel, {"BackBTN"}},
    };
    for (Size s : kSizes) {
        SCOPED_TRACE(Name(s));
        GameRun run = test::StartGame("layout_menu", Launch{"MainMenu", -1, 17, s.w, s.h, "instant"});
        ASSERT_TRUE(run.RunUntil([] { return M::instance != nullptr; }));
        Settle(run, 60);
        M* m = M::instance;
        ASSERT_TRUE(m);
        GameObject* open = nullptr;
        // A reminder's toast over the main screen's top bar (it comes when the real clock says, ten seconds
        // after a start): presses go through it, as through a device's own notification.
        game::DeviceOverlay device(run.world());
        for (const Screen& screen : screens) {
            if (open) open->SetActive(false);
            m->OpenScreen(screen.name);
            open = m->*screen.panel;
            if (std::string(screen.name) == "Main")
                device.ShowToast("Comback my Hero!",
                                 "Evening derby! Smash the field and collect your coins.");
            else
                device.HideToast();
            Settle(run, 40);
            ExpectLaidOut(run, std::string("menu ") + screen.name, screen.mustReach);
        }
        open->SetActive(false);
        m->OpenScreen("Main");
        m->Back();  // the exit question
        Settle(run, 40);
        ExpectLaidOut(run, "menu ExitPanel", {"ExitYesBTN", "ExitNoBTN"});
    }
}

// A panel's box, title and all, is inside the window and clear of the banner.
void ExpectBoxOnScreen(GameRun& run, GameObject& panel) {
    Transform* box = panel.transform().Find("Box");
    if (!box) return;
    auto r = run.fe->WindowRectOf(box->gameObject());
    ASSERT_TRUE(r);
    const Vec2 win = run.fe->windowSize();
    float bottom = win.y;
    if (GameObject* banner = run.Find("AdBanner"); banner && banner->activeInHierarchy())
        if (auto b = run.fe->WindowRectOf(*banner)) bottom = b->min.y;
    EXPECT_TRUE(r->min.x >= -1 && r->min.y >= -1 && r->max.x <= win.x + 1 && r->max.y <= bottom + 1)
        << panel.name << "'s box " << Describe(*r) << " does not fit the window above " << bottom;
}

// Shows each of a level's panels in turn, as its controller would, and checks each.
void CheckPanels(GameRun& run, const std::string& mode, const std::vector<std::string>& panels) {
    for (const auto& name : panels) {
        GameObject* p = run.Find(name);
        ASSERT_TRUE(p) << name;
        p->SetActive(true);
        if (name == "MissionCompletePanel") {
            // Both rows of its buttons, one after the other.
            Settle(run, 1);
            ExpectLaidOut(run, mode + " " + name + " (reward)");
            run.Find("buttonBot1")->SetActive(false);
            run.Find("buttonBot2")->SetActive(true);
        }
        Settle(run, 1);
        ExpectLaidOut(run, mode + " " + name);
        ExpectBoxOnScreen(run, *p);
        auto controls = test::ControlsOnScreen(run);
        EXPECT_TRUE(
            std::any_of(controls.begin(), controls.end(),
                        [&](const test::Control& c) { return c.reachable && test::Within(*c.object, *p); }))
            << "none of " << name << "'s buttons can be pressed";
        p->SetActive(false);
    }
}

TEST(Layout, StuntLevelHudAndPanelsAtEveryWindowSize) {
    for (Size s : kSizes) {
        SCOPED_TRACE(Name(s));
        GameRun run = test::StartGame("layout_stunt", Launch{"Game", 1, 17, s.w, s.h, "instant", false});
        ASSERT_TRUE(run.RunUntil([&run] {
            auto* m = game::IngameManager::instance;
            return m && m->Player && run.Shown("SkipButton") && run.Shown("AdBanner");
        }));
        ExpectLaidOut(run, "stunt intro", {"SkipButton"});
        test::PushKey(SDL_SCANCODE_RETURN);
        run.Frames(2);
        Click({static_cast<float>(s.w) / 2, static_cast<float>(s.h) * 0.45f});  // the on-screen controls
        run.Frames(2);
        ExpectLaidOut(run, "stunt driving", {"GasPedal", "BrakePedal", "PauseButton"});
        ExpectTopBarApart(run, "stunt driving");
        Settle(run, 100);  // the tutorial's first page
        ExpectLaidOut(run, "stunt tutorial", {"TutorialNext"});
        run.Find("tutoObjects")->SetActive(false);
        CheckPanels(
            run, "stunt",
            {"PausePanel", "MissionCompletePanel", "MissionFailPanel", "timeFinishedPanel", "popLives",
             "popLiveButton", "popRate", "popNotiUnlockCar", "modeDialogue", "oldCarShowDialogue", "ownAd"});
    }
}

TEST(Layout, RaceLevelHudAndPanelsAtEveryWindowSize) {
    for (Size s : kSizes) {
        SCOPED_TRACE(Name(s));
        GameRun run = test::StartGame("layout_race", Launch{"SecondMode", 1, 17, s.w, s.h});
        ASSERT_TRUE(run.RunUntil([&run] {
            auto* m = game::RaceModeIGM::instance;
            return m && m->Player && run.Shown("SkipButton") && run.Shown("AdBanner");
        }));
        ExpectLaidOut(run, "race intro", {"SkipButton"});
        test::PushKey(SDL_SCANCODE_RETURN);
        run.Frames(2);
        Click({static_cast<float>(s.w) / 2, static_cast<float>(s.h) * 0.45f});
        run.Frames(2);
        ExpectLaidOut(run, "race driving", {"GasPedal", "BrakePedal", "PauseButton"});
        ExpectTopBarApart(run, "race driving");
        CheckPanels(
            run, "race",
            {"PausePanel", "MissionCompletePanel", "MissionFailPanel", "timeFinishedPanel", "popLives"});
    }
}

// The derby and the online match: the start popup with its rocket offer, the fight's HUD with the rocket
// button, and the panels every ending shows.
void CheckMatchScreens(const std::string& scene, int level, const std::string& startButton,
                       const std::function<bool()>& started) {
    for (Size s : kSizes) {
        SCOPED_TRACE(scene + " " + Name(s));
        GameRun run = test::StartGame("layout_derby", Launch{scene, level, 17, s.w, s.h});
        // The online match waits for its players first, not drawn. It shows the banner, the derby none.
        for (int i = 0; i < 1200 && !run.Shown("startingPopup"); ++i)
            run.world().Frame(1 / 60.f);
        ASSERT_TRUE(run.Shown("startingPopup"));
        Settle(run, 30);
        ExpectLaidOut(run, scene + " start", {startButton, "WatchAdsGetRocket"});
        GameObject* start = run.Find(startButton);
        ASSERT_TRUE(start);
        auto at = run.fe->WindowRectOf(*start);
        ASSERT_TRUE(at);
        Click((at->min + at->max) * 0.5f);
        run.Frames(2);
        // The countdown runs without drawing.
        for (int i = 0; i < 600 && !started(); ++i)
            run.world().Frame(1 / 60.f);
        ASSERT_TRUE(started());
        Settle(run, 60);
        ExpectLaidOut(run, scene + " fight", {"PauseButton"});
        ExpectTopBarApart(run, scene + " fight");
        CheckPanels(run, scene, {"PausePanel", "MissionCompletePanel", "popRocket"});
    }
}

TEST(Layout, DerbyHudAndPanelsAtEveryWindowSize) {
    CheckMatchScreens("DerbyMode", 1, "StartButton",
                      [] { return game::DerbyModeIGM::instance && game::DerbyModeIGM::instance->startGame; });
}

TEST(Layout, OnlineMatchHudAndPanelsAtEveryWindowSize) {
    CheckMatchScreens("DerbyModeOnline", -1, "startTheRace", [] {
        return game::DerbyModeOnlineManager::instance && game::DerbyModeOnlineManager::instance->startGame;
    });
}

// Glyph quads of the last frame drawn from the font atlas: how many window pixels each atlas texel
// covers, across and down, and the tallest glyph in pixels.
struct GlyphScale {
    int glyphs = 0;
    float minRatio = 1e9f, maxRatio = 0, tallest = 0;
};

GlyphScale MeasureGlyphs() {
    GlyphScale g;
    const ImDrawData* data = ImGui::GetDrawData();
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (!data || atlas->TexWidth <= 0 || atlas->TexHeight <= 0) return g;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.TextureId != atlas->TexID) continue;
            // Texts only are drawn here: every primitive is a glyph quad of six indices.
            for (unsigned k = 0; k + 5 < cmd.ElemCount; k += 6) {
                const ImDrawVert& a = list->VtxBuffer[list->IdxBuffer[cmd.IdxOffset + k] + cmd.VtxOffset];
                const ImDrawVert& c = list->VtxBuffer[list->IdxBuffer[cmd.IdxOffset + k + 2] + cmd.VtxOffset];
                float du = std::abs(c.uv.x - a.uv.x) * static_cast<float>(atlas->TexWidth);
                float dv = std::abs(c.uv.y - a.uv.y) * static_cast<float>(atlas->TexHeight);
                if (du < 1 || dv < 1) continue;
                // Small sizes are baked twice as wide (horizontal oversampling): two texels to a pixel
                // across is as sharp.
                float across = std::abs(c.pos.x - a.pos.x) / du;
                if (across < 0.75f) across *= 2;
                for (float r : {across, std::abs(c.pos.y - a.pos.y) / dv}) {
                    g.minRatio = std::min(g.minRatio, r);
                    g.maxRatio = std::max(g.maxRatio, r);
                }
                g.tallest = std::max(g.tallest, std::abs(c.pos.y - a.pos.y));
                ++g.glyphs;
            }
        }
    }
    return g;
}

TEST(Layout, TextIsRasterisedAtTheSizeItIsDrawn) {
    ::setenv("HT_TEXT_CACHE", "0", 1);  // glyph by glyph from the atlas, so the frame shows each glyph
    for (Size s : {Size{3840, 2160}, Size{1280, 720}, Size{1024, 768}, Size{2560, 1080}}) {
        SCOPED_TRACE(Name(s));
        World world;
        GameObject& cam = world.CreateObject("Camera");
        cam.AddComponent<Camera>();
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        struct Sample {
            int fontSize;
            bool bold;
            float y;
        };
        for (Sample t : {Sample{20, false, 200}, Sample{36, true, 0}, Sample{64, false, -200}}) {
            GameObject& obj = world.CreateObject("Text", &canvas.transform());
            auto& rt = obj.AddComponent<RectTransform>();
            rt.sizeDelta = {900, 150};
            rt.SetAnchoredPosition({0, t.y});
            auto& text = obj.AddComponent<Text>();
            text.text = "HIGHTRACK 0123 Zenith";
            text.fontSize = t.fontSize;
            text.bold = t.bold;
            text.outline = false;
        }
        FrontendOptions o = test::TestOptions("text_size");
        o.width = s.w;
        o.height = s.h;
        auto fe = Frontend::Create(world, o);
        ASSERT_TRUE(fe);
        for (int i = 0; i < 4; ++i)
            fe->Frame(1 / 60.f);
        GlyphScale g = MeasureGlyphs();
        ASSERT_GT(g.glyphs, 30);
        // One texel to one pixel: neither a small bitmap blown up nor a large one squeezed.
        EXPECT_GT(g.minRatio, 0.97f);
        EXPECT_LT(g.maxRatio, 1.03f);
        // And drawn at the window's size: a capital of font size 64 is about 0.73 em tall.
        const float scale = std::min(s.w / 1280.f, s.h / 720.f);
        EXPECT_NEAR(g.tallest, 0.75f * 64 * scale, 0.75f * 64 * scale * 0.15f);
    }
    ::unsetenv("HT_TEXT_CACHE");
}

}  // namespace
}  // namespace ht::frontend
