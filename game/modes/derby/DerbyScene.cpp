// The scenes "DerbyMode" and "DerbyModeTrial".

#include "game/modes/derby/DerbyScene.h"

#include "engine/vehicle/CarTemplates.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/Scenes.h"
#include "game/core/Skies.h"
#include "game/hud/ResultScreens.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/common/LevelSceneParts.h"
#include "game/modes/common/ModeSceneUi.h"
#include "game/modes/derby/DerbyArenaObjects.h"
#include "game/modes/derby/DerbyAutopilot.h"
#include "game/modes/derby/DerbyCars.h"
#include "game/modes/derby/DerbyModeIGM.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace game {
namespace {

using ui::Anchor;
namespace pal = ui::palette;

// A cracked-glass picture: jagged cracks that branch out from a point of impact off to one side, each a light
// line with a dark edge so it reads on a pale floor as on the sky, and a few broken links between them near
// the impact. The middle of the screen, where the cars are, stays mostly clear.
std::shared_ptr<ht::Sprite> CrackSprite() {
    // The picture starts fully transparent and is drawn in two passes: the cracks, which grow a
    // list of branches as they go, then the links between neighbouring rays.
    auto s = std::make_shared<ht::Sprite>();
    s->name = "CrackedScreen";
    s->width = 640;
    s->height = 360;
    s->rgba.assign(static_cast<std::size_t>(s->width * s->height * 4), 0);
    auto plot = [&](int x, int y, std::uint8_t grey, std::uint8_t a) {
        // Cracks can run up to about 320 pixels from an impact only 100 from the right edge, so
        // points outside the picture are dropped here.
        if (x < 0 || y < 0 || x >= s->width || y >= s->height) return;
        std::uint8_t* p = &s->rgba[static_cast<std::size_t>((y * s->width + x) * 4)];
        // The stronger alpha wins, whatever the drawing order. Light pixels have an alpha of at
        // least 110 and dark ones at most 110, so the edge of one crack never covers the light
        // line of another.
        if (a <= p[3]) return;
        p[0] = p[1] = p[2] = grey;
        p[3] = a;
    };
    auto line = [&](float x0, float y0, float x1, float y1, float fade) {
        // At least 1, so that a line with both ends at one point does not divide by zero. The
        // half-pixel steps below leave no gaps.
        float len = std::max(std::hypot(x1 - x0, y1 - y0), 1.f);
        for (float t = 0; t <= len; t += 0.5f) {
            int x = static_cast<int>(x0 + (x1 - x0) * t / len),
                y = static_cast<int>(y0 + (y1 - y0) * t / len);
            plot(x + 1, y + 1, 30, static_cast<std::uint8_t>(110 * fade));
            plot(x, y, 240, static_cast<std::uint8_t>(220 * fade));
        }
    };
    std::uint32_t seed = 7;
    auto rnd = [&seed] {
        // A small generator with a fixed seed, so the picture comes out the same each time.
        // Unsigned overflow wraps by definition, and the 15 bits kept give 0 to 1, both included.
        // Adding or moving a call to rnd changes all that is drawn after it.
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 16) & 0x7fff) / 32767.f;
    };
    const float cx = 540, cy = 95;
    struct Crack {
        float x, y, angle, length;
        int depth;
    };
    std::vector<Crack> cracks;
    constexpr int kRays = 9;
    std::vector<ht::Vec2> near[2];  // each ray's point at two distances, for the links
    // Nine rays 40 degrees apart, each turned by up to 23 degrees more, so they start out in order
    // round the impact; the links rely on that order. Lengths run from 90 to 320.
    for (int ray = 0; ray < kRays; ++ray)
        cracks.push_back({cx, cy, ray * 6.283f / kRays + rnd() * 0.4f, 90 + rnd() * 230, 0});
    for (std::size_t i = 0; i < cracks.size(); ++i) {
        // A copy, because the push_back below can move the vector's storage and would leave a
        // reference dangling. The loop goes by index for the same reason, and so reaches the
        // branches added on the way.
        Crack c = cracks[i];
        float x = c.x, y = c.y, angle = c.angle, done = 0;
        while (done < c.length) {
            float step = 10 + rnd() * 22;
            angle += (rnd() - 0.5f) * 0.6f;
            float nx = x + std::cos(angle) * step, ny = y + std::sin(angle) * step;
            // Fades towards the tip but stays above half strength: 100 along a crack of 200 gives
            // 0.75.
            line(x, y, nx, ny, 1.f - 0.5f * done / c.length);
            x = nx;
            y = ny;
            done += step;
            if (c.depth == 0) {
                // Rays are the first entries in the list, so the size check lets ray i add just
                // one point to each ring, in ray order. The points are taken after 18 and 44
                // pixels of path; as every ray is at least 90 long and a step is under 44, each
                // gives two different points.
                for (int ring = 0; ring < 2; ++ring)
                    if (near[ring].size() == i && done >= 18 + ring * 26) near[ring].push_back({x, y});
            }
            // A branch gets half of what is left: 80 along a ray of 200 gives 60. On the last step
            // done may exceed the length, and the negative result draws nothing. The depth limit,
            // rays at 0 and their branches at 1 and 2, keeps the list from growing without end.
            if (c.depth < 2 && rnd() < 0.18f)
                cracks.push_back(
                    {x, y, angle + (rnd() < 0.5f ? -0.7f : 0.7f), (c.length - done) * 0.5f, c.depth + 1});
        }
    }
    for (auto& ring : near)
        for (std::size_t i = 0; i < ring.size(); ++i)
            if (rnd() < 0.6f) {
                const ht::Vec2& a = ring[i];
                // The modulo joins the last ray back to the first, closing the ring; about four in
                // ten links are left out to keep it broken.
                const ht::Vec2& b = ring[(i + 1) % ring.size()];
                line(a.x, a.y, b.x, b.y, 0.8f);
            }
    return s;
}

ht::Text& Counter(ht::World& w, ht::GameObject& parent, const std::string& name, ht::Vec2 pos,
                  const std::string& caption) {
    // Caption and number are children of the backdrop, so they move with it. Only the number is
    // returned, for the caller to keep and update.
    auto& back = ui::Image(w, name + "Back", parent, Anchor::At(0, 1), pos, {200, 60}, pal::HudPanel, 18);
    ui::Label(w, "Caption", back.gameObject(), Anchor::At(0, 0.5f), {62, 0}, {120, 50}, caption, 20,
              pal::TextMuted);
    auto& t = ui::Label(w, name, back.gameObject(), Anchor::At(1, 0.5f), {-34, 0}, {60, 56}, "0", 34);
    t.bold = true;
    return t;
}

// Builds both scenes, which differ here only in the Trial flag. The match is created early because
// the button callbacks hold it by reference and most of what follows is stored in its fields; it
// has to outlive those buttons.
void BuildDerby(ht::World& w, bool trial) {
    AddGameWideObjects(w);
    AddSunAndFog(w, 260, 1100);

    auto& managerObj = w.CreateObject("DerbyModeIGM");
    auto& m = managerObj.AddComponent<DerbyModeIGM>();
    managerObj.AddComponent<DerbyAutopilotRoute>();
    m.Trial = trial;
    m.Skyboxes = MakeSkies();
    std::vector<std::shared_ptr<ht::AudioClip>> music;
    AddLevelSounds(w, m.settings, music);
    // Either track may be absent, and its field then keeps its default.
    if (!music.empty()) m.SoundBG1 = music.front();
    if (music.size() > 1) m.SoundBG2 = music[1];
    m.CountdownBeep = &SceneSound(w, "CountdownBeep", "Sounds/countdown_beep");
    m.CountdownGo = &SceneSound(w, "CountdownGo", "Sounds/countdown_go");
    auto& follow = AddDrivingCamera(w, 1200);
    auto& camObj = follow.gameObject();
    m.drivingCamera = &follow;
    m.drivingCameraObject = &camObj;

    AddDerbyLevelRecords(w, m);
    m.PlayerVehicles = PlayerCarTemplates([](ht::GameObject& car) { car.AddComponent<PlayerDerbyScript>(); });
    for (int i = 0; i < ht::kCarCount; ++i)
        m.OpponentPlayers.push_back(
            [i, &camObj](ht::World& world, const ht::Vec3& pos, const ht::Quat& rot) -> ht::GameObject& {
                return SpawnDerbyOpponent(world, i, pos, rot, &camObj.transform());
            });
    m.position = DerbyLabelTemplate();
    m.healthobject = DerbyHealthTemplate();
    m.rocketTemplate = DerbyRocketTemplate();
    m.coinTemplate = DerbyCoinTemplate();
    m.rocketPickupTemplate = DerbyRocketPickupTemplate();
    m.positionCanvas = &w.CreateObject("positionCanvas").transform();

    // ---- HUD
    HudCanvas hc = BuildHudCanvas(w);
    auto& hudCanvas = *hc.canvas;
    auto& hud = *hc.hud;
    auto& canvas = *hc.safeArea;
    ModeUi u{w, "DerbyModeIGM", [&m] { m.playButtonSound(); }};
    HudBar bar = BuildHudBar(u, canvas, hud, HudHooksFor(m));
    m.TimeShow = bar.TimeShow;
    m.OptionalItems = bar.items;
    m.controlButtons = bar.controls;
    // A derby has no lives: chances and cars left stand in their place.
    if (auto* lives = bar.topBar->transform().Find("LivesBack")) lives->gameObject().SetActive(false);
    m.CarsLeftText = &Counter(w, canvas, "CarsLeftText", {110, -130}, "CARS");
    // Set 70 below the cars counter; with backdrops 60 high that leaves a gap of 10.
    m.ChancesLeftText = &Counter(w, canvas, "ChancesLeftText", {110, -200}, "CHANCES");
    auto& healthBack =
        ui::Image(w, "HealthBack", canvas, Anchor::At(0.5f, 1), {0, -120}, {420, 34}, pal::HudPanel, 12);
    auto& health = ui::Image(w, "HealthImage", healthBack.gameObject(), Anchor::Fill(), {0, 0}, {-8, -8},
                             {0.25f, 0.85f, 0.3f, 1}, 9);
    // A horizontal fill lets the bar show a share of health without resizing the image.
    health.type = ht::Image::ImageType::Filled;
    health.fillMethod = ht::Image::FillMethod::Horizontal;
    health.raycastTarget = false;
    m.HealthImage = &health;

    auto& rocketBtn = u.Action(
        "btnRocket", canvas, Anchor::At(1, 0), {-170, 300}, {200, 100}, "ROCKET", {0.75f, 0.2f, 0.15f, 0.92f},
        [&m] { m.ClickButtonRocket(); }, u.Op("ClickButtonRocket"), 28);
    m.btnRocket = &rocketBtn;
    // The "1" is only a placeholder until UpdateRocketText writes the real stock.
    m.textNumberRocket = &ui::Label(w, "textNumberRocket", rocketBtn.gameObject(), Anchor::At(1, 1),
                                    {-22, -20}, {50, 40}, "1", 30, pal::Gold);
    m.textNumberRocket->bold = true;

    m.StartRaceText =
        &ui::Label(w, "StartRaceText", canvas, Anchor::Center(), {0, 80}, {900, 140}, "", 96, pal::TextLight);
    m.StartRaceText->bold = true;

    // Hung on the whole canvas rather than the safe area, so the cracks reach the screen's edges.
    // It takes no raycasts, as it would otherwise catch the touches meant for the controls while
    // it shows.
    auto& crack = ui::Image(w, "CrackPanel", hudCanvas, Anchor::Fill(), {0, 0}, {0, 0}, {1, 1, 1, 0.85f});
    crack.sprite = CrackSprite();
    crack.raycastTarget = false;
    crack.gameObject().SetActive(false);
    m.CrackPanel = &crack.gameObject();

    // ---- the start popup and the rocket offer
    auto& start = u.Popup("startingPopup", canvas, {700, 460}, "DEMOLITION DERBY");
    auto& sbox = ModeUi::Box(start);
    ui::Label(w, "Info", sbox, Anchor::At(0.5f, 1), {0, -130}, {620, 90},
              "Wreck every car in the arena.\nFall off too often and you are out.", 26, pal::TextLight);
    u.Action(
        "StartButton", sbox, Anchor::At(0.5f, 0), {-150, 80}, {260, 84}, "START", pal::ButtonGreen,
        [&m, &start] {
            m.DeactivatePanel(&start);
            m.startTheRace();
        },
        u.Op("startTheRace"), 34);
    // Unlike START, this does not close the popup itself: the reward callback does, through
    // m.startingPopup, and then starts the race.
    u.Action(
        "WatchAdsGetRocket", sbox, Anchor::At(0.5f, 0), {150, 80}, {260, 84}, "+2 ROCKETS \xE2\x96\xB6",
        pal::Accent, [&m] { m.WatchAdsGetRocket(); }, u.Op("WatchAdsGetRocket"), 28);
    m.startingPopup = &start;

    auto& pop = u.Popup("popRocket", canvas, {620, 380}, "NO ROCKETS");
    auto& pbox = ModeUi::Box(pop);
    ui::Label(w, "Info", pbox, Anchor::At(0.5f, 1), {0, -125}, {560, 60}, "Watch a video for two more?", 26,
              pal::TextLight);
    u.Action(
        "WatchAdsGetRocketPopup", pbox, Anchor::At(0.5f, 0), {-130, 70}, {230, 80}, "+2 \xE2\x96\xB6",
        pal::Accent, [&m] { m.WatchAdsGetRocketPopup(); }, u.Op("WatchAdsGetRocketPopup"), 30);
    u.Action(
        "CloseButton", pbox, Anchor::At(0.5f, 0), {130, 70}, {230, 80}, "CLOSE", pal::Button,
        [&m, &pop] { m.DeactivatePanel(&pop); }, u.Op("DeactivatePanel popRocket"), 28);
    // ClickButtonRocket opens the popup through this pointer, and the reward callback closes it
    // the same way.
    m.popRocket = &pop;

    // ---- pause
    auto& pause = BuildPausePanel(u, canvas, m.settings, PauseHooksFor(m));
    m.PausePanel = &pause;
    // Wired here because the pause button was built with the bar, before the panel it opens
    // existed.
    bar.pause->AddListener([&m, &pause] { m.PauseButton(&pause); });

    // ---- the win, the loss, time up
    CompletePanel done = BuildCompletePanel(u, canvas, hud, "YOU WIN!", {820, 600}, CompleteHooksFor(m));
    // Has to come before the two lines below, which use the point labels through m; nothing
    // earlier in this function sets them.
    WireCompletePanel(m, done);
    m.currentPoints->gameObject().AddComponent<EffectUpScore>();
    m.txtPointsX3->gameObject().AddComponent<EffectUpScore>();
    auto& fail = BuildFailPanel(
        u, canvas, {660, 460}, [&m] { m.RestartLevel(); }, [&m] { m.modeSelectionClick(); });
    m.MissionFailPanel = &fail;
    m.LevelFailInfo = &ui::Label(w, "LevelFailInfo", ModeUi::Box(fail), Anchor::At(0.5f, 1), {0, -110},
                                 {600, 50}, "Your car is wrecked", 32, pal::ButtonRed);
    m.timeFinishedPanel = &BuildTimeUpPanel(u, canvas,
                                            {"+60 SECONDS", "ExtraTimeBTN",
                                             [&m] {
                                                 m.ExtraTimeBTN();
                                                 m.ExtraTimeSuccess();
                                             },
                                             "LevelFail", GiveUpHook(m)});
    BuildRatePopup(u, canvas, hud);

    // The restart and the other scene changes of the match pass this screen on to the loader.
    m.loadingScreen = &BuildLoadingAndShortcuts(u, canvas);
}

}  // namespace

void BuildDerbyScene(ht::World& w) {
    BuildDerby(w, false);
}

void BuildDerbyTrialScene(ht::World& w) {
    BuildDerby(w, true);
}

}  // namespace game
