/*
 * Builds the derby scene in which the player's car meets five AI-driven opponents.
 * DerbyModeOnlineManager is the hub: it is created near the start, and the rest of the builder
 * fills its fields with cars, templates, labels and panels. The opponents and the small repeated
 * UI pieces are handed over as factories that the manager can call later. Buttons carry callbacks
 * that mostly forward to the manager by reference, so the manager has to exist before the UI is
 * built and must live as long as the buttons do.
 */
#include "game/modes/online/OnlineScene.h"

#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarTemplates.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/Scenes.h"
#include "game/core/Skies.h"
#include "game/effects/EngineSound.h"
#include "game/hud/ResultScreens.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/common/FollowTarget.h"
#include "game/modes/common/LevelSceneParts.h"
#include "game/modes/common/LevelShortcuts.h"
#include "game/modes/common/ModeSceneUi.h"
#include "game/modes/derby/DerbyArenaObjects.h"
#include "game/modes/derby/DerbyDamage.h"
#include "game/modes/derby/DerbyScene.h"
#include "game/modes/online/DerbyModeOnlineManager.h"
#include "game/modes/online/OnlineAutopilot.h"
#include "game/modes/online/OnlineCombatants.h"
#include "game/modes/online/ProfileCar.h"

#include <fmt/format.h>

namespace game {
namespace {

using ui::Anchor;
namespace pal = ui::palette;

// The opponents' cars, one garage car each, in join order.
constexpr int kOpponentCars[5] = {3, 8, 5, 12, 1};

void AddRocketPoints(ht::World& w, ht::GameObject& car) {
    const std::pair<const char*, ht::Vec3> points[] = {
        {"posRocketLeft", {-1.2f, 1, 0}}, {"posRocketRight", {1.2f, 1, 0}}, {"posRocketUp", {0, 2.5f, 0}}};
    for (const auto& [name, at] : points)
        w.CreateObject(name, &car.transform()).transform().localPosition = at;
}

// The name-and-health tag over an opponent: a screen label, so it reads the same at any distance.
ht::GameObject& BuildTag(ht::World& w) {
    auto& tag = w.CreateObject("PositionPanel");
    auto& rt = tag.AddComponent<ht::RectTransform>();
    rt.sizeDelta = {170, 50};
    auto& follow = tag.AddComponent<FollowTarget>();
    follow.distance = {0, -2.4f, 0};
    follow.nameCar =
        &ui::Label(w, "nameCar", tag, Anchor::At(0.5f, 1), {0, -14}, {220, 28}, "", 20, pal::TextLight);
    follow.nameCar->bold = true;
    auto& back = ui::Image(w, "HealthBack", tag, Anchor::At(0.5f, 0), {0, 10}, {120, 12}, {0, 0, 0, 0.6f}, 4);
    // The bar stretches with its parent and the negative size is an inset: a 120 x 12 back with
    // -4, -4 leaves a bar of 116 x 8 and a 2-unit dark rim.
    auto& bar =
        ui::Image(w, "HealthImage", back.gameObject(), Anchor::Fill(), {0, 0}, {-4, -4}, pal::TextGood, 3);
    // The fill type must be Filled for a fill amount to shorten the bar; a plain image would be
    // drawn at full width whatever the health.
    bar.type = ht::Image::ImageType::Filled;
    bar.fillMethod = ht::Image::FillMethod::Horizontal;
    bar.raycastTarget = false;
    follow.HealthImage = &bar;
    return tag;
}

// Builds a HUD panel with a fixed caption and a number, and returns just the number, since that is
// the part the match rewrites. It reads "0" until the manager sets it.
ht::Text& HudCount(ht::World& w, ht::GameObject& parent, const std::string& name, ht::Vec2 at,
                   const std::string& caption) {
    auto& back = ui::Image(w, name + "Back", parent, Anchor::At(0, 1), at, {200, 56}, pal::HudPanel, 18);
    ui::Label(w, "Caption", back.gameObject(), Anchor::At(0, 0.5f), {62, 0}, {120, 50}, caption, 20,
              pal::TextMuted);
    auto& t = ui::Label(w, name, back.gameObject(), Anchor::At(1, 0.5f), {-32, 0}, {60, 50}, "0", 34,
                        pal::TextLight);
    t.bold = true;
    return t;
}

}  // namespace

// Runs once to lay out the scene and leaves behind objects owned by the world. Callbacks stored
// here run after this function has returned, so they may refer to the manager and to world objects
// but not to plain locals.
void BuildOnlineDerbyScene(ht::World& w) {
    AddGameWideObjects(w);
    AddSunAndFog(w, 180, 700);

    auto& managerObj = w.CreateObject("DerbyModeOnlineManager");
    auto& m = managerObj.AddComponent<DerbyModeOnlineManager>();
    managerObj.AddComponent<OnlineAutopilotRoute>();
    m.Skyboxes = MakeSkies();
    AddLevelSounds(w, m.settings, m.listSoundBG);
    m.WarningSound = &SceneSound(w, "WarningSound", "Sounds/countdown_beep");
    auto& follow = AddDrivingCamera(w, 700);
    m.drivingCamera = &follow;
    // A pointer held in a local, so the opponent factories below can capture it by value; they run
    // when this function's own variables are gone.
    auto* camera = &follow.transform();

    AddDerbyLevelRecords(w, m.LevlesScript);

    // The callback dresses a player car with what the match needs. PlayerDerbyOnlineScript::Start
    // looks up the DerbyCarLook and the rocket points on its own car, so they are added together
    // with the script.
    m.PlayerVehicles = PlayerCarTemplates([&w](ht::GameObject& car) {
        car.AddComponent<PlayerDerbyOnlineScript>();
        DerbyCarLook::AddTo(w, car);
        AddRocketPoints(w, car);
    });
    for (int i = 0; i < 5; ++i) {
        // Copied into a variable of this pass so that the lambda captures its own model: the first
        // factory keeps 3 and the last keeps 1, whenever they are called.
        int model = kOpponentCars[i];
        // Stores a factory and spawns nothing yet. The position in OpponentPlayers follows
        // kOpponentCars, so changing that table changes which car joins in which place.
        m.OpponentPlayers.push_back(
            [model, camera](ht::World& world, const ht::Vec3& pos, const ht::Quat& rot) -> ht::GameObject& {
                ht::World::BuildScope scope(world);
                ht::GameObject& car = ht::SpawnCar(world, model, pos, rot);
                // The player's collision code tests for this tag before it counts a crash as
                // damage; without it, ramming an opponent would cost the player nothing.
                car.tag = "opponent";
                auto& ai = car.AddComponent<ht::AIDriver>();
                ai.loop = true;
                ai.maxSpeed = 70;
                car.AddComponent<AIDerbyOnlineScript>();
                DerbyCarLook::AddTo(world, car);
                auto& engine = car.AddComponent<EngineSound>();
                engine.volume = 0.3f;
                // The engine is heard relative to the driving camera, which is what the player
                // sees from.
                engine.listener = camera;
                return car;
            });
    }
    m.healthobject = DerbyHealthTemplate();
    m.rocketTemplate = DerbyRocketTemplate();

    // ---- HUD
    HudCanvas hc = BuildHudCanvas(w);
    auto& hudCanvas = *hc.canvas;
    auto& hud = *hc.hud;
    auto& canvas = *hc.safeArea;
    // The tags go under everything else of the HUD and over the whole screen.
    m.positionCanvas = &ui::Fill(w, "positionCanvas", hudCanvas);
    m.positionCanvas->transform().SetAsFirstSibling();
    m.position = [](ht::World& world) -> ht::GameObject& { return BuildTag(world); };

    // The UI helper gets the scene name and the click sound, which goes through the manager.
    ModeUi u{w, "DerbyModeOnlineManager", [&m] { m.playButtonSound(); }};
    HudBar bar = BuildHudBar(u, canvas, hud, HudHooksFor(m));
    m.TimeShow = bar.TimeShow;
    // A derby has neither lives nor a reset: those parts of the shared bar go.
    for (const char* unused : {"LivesBack", "ResetButton"})
        if (auto* t = bar.topBar->transform().Find(unused)) t->gameObject().SetActive(false);
    // Hiding the button is not enough. It also has to leave the list, because the list becomes
    // OptionalItems and anything that switches those items back on together would bring the reset
    // button back.
    std::erase_if(bar.items, [](ht::GameObject* o) { return o->name == "ResetButton"; });
    // Copied after the erase above. The rocket button joins later and is therefore pushed onto the
    // manager's list, not onto bar.items.
    m.OptionalItems = bar.items;

    auto& healthBack = ui::Image(w, "PlayerHealthBack", *bar.topBar, Anchor::At(0, 0.5f), {135, 0}, {130, 30},
                                 pal::HudPanel, 10);
    auto& health = ui::Image(w, "PlayerHealthBar", healthBack.gameObject(), Anchor::Fill(), {0, 0}, {-8, -8},
                             pal::TextGood, 8);
    // PlayerDerbyOnlineScript::ShowHealth writes fillAmount between 0 and 1 here, which needs the
    // Filled type. Of the 130 x 30 back, the inset leaves a bar of 122 x 22.
    health.type = ht::Image::ImageType::Filled;
    health.fillMethod = ht::Image::FillMethod::Horizontal;
    m.HealthImage = &health;
    // The car's picture sits on the coins' left, over the slot the lives have in the other modes. The
    // picture is shown at its native size (128x64), so its slot is scaled to fit it beside the health bar.
    auto& picture = ui::Rect(w, "CarPicture", *bar.topBar, Anchor::At(0, 0.5f), {36, 0}, {60, 40});
    // Half scale turns the native 128 x 64 picture into 64 x 32, close to the 60 units of the
    // slot's width.
    picture.transform().localScale = ht::Vec3(0.5f);
    m.imageCarPlayer =
        &ui::Image(w, "imageCarPlayer", picture, Anchor::Center(), {0, 0}, {60, 40}, ht::Color::White());
    m.imageCarPlayer->preserveAspect = true;

    m.CarsLeftText = &HudCount(w, canvas, "CarsLeftText", {110, -130}, "LEFT");
    m.ChancesLeftText = &HudCount(w, canvas, "ChancesLeftText", {110, -192}, "CHANCES");

    // The scoreboard, top right under the bar.
    auto& board = ui::Image(w, "Scoreboard", canvas, Anchor::At(1, 1), {-170, -262}, {316, 330},
                            {0.05f, 0.07f, 0.1f, 0.55f}, 14);
    // The board is for reading, so it lets touches through to whatever lies beneath it.
    board.raycastTarget = false;
    auto& rows =
        ui::Rect(w, "profileCarParentGamePlay", board.gameObject(), Anchor::Fill(), {0, -6}, {-16, -12});
    // ProfileCarBoard places its direct children, so scoreboard entries have to be created under
    // this object and not under the board image.
    rows.AddComponent<ProfileCarBoard>();
    m.profileCarParentGamePlay = &rows;
    // The factory takes its parent as an argument, which leaves the manager to say where a new
    // entry goes; it passes back the entry's object with the ProfileCar on it.
    m.profileCarFrefab = [](ht::World& world, ht::GameObject& parent) -> ht::GameObject& {
        return BuildProfileCarEntry(world, parent);
    };

    // The rocket button with its count.
    auto& rocket = u.Action(
        "ButtonRocket", canvas, Anchor::At(1, 0), {-405, 95}, {150, 96}, "ROCKET", pal::Accent,
        [&m] { m.ClickButtonRocket(); }, u.Op("ClickButtonRocket"), 26);
    m.rocketButton = &rocket.gameObject();
    m.textNumberRocket = &ui::Label(w, "textNumberRocket", rocket.gameObject(), Anchor::At(1, 1), {-8, -8},
                                    {44, 44}, "1", 28, pal::Gold);
    m.textNumberRocket->bold = true;
    // The rocket button is shown and hidden together with the other driving controls.
    m.OptionalItems.push_back(&rocket.gameObject());

    // Starts empty at size 80. ShowRaceText reuses the same label for elimination messages and
    // lowers the size to 34 when it does.
    m.StartRaceText = &ui::Label(w, "StartRaceText", canvas, Anchor::Center(), {0, 120}, {900, 120}, "", 80,
                                 pal::TextLight);
    m.StartRaceText->bold = true;

    // A red tint over the whole canvas, outside the safe area so that it reaches the screen edges.
    // It must not be a raycast target: it lies over the controls, and the player needs them to
    // drive back into the arena.
    auto& warn =
        ui::Image(w, "effectWarning", hudCanvas, Anchor::Fill(), {0, 0}, {0, 0}, {0.9f, 0.05f, 0.05f, 0.22f});
    warn.raycastTarget = false;
    warn.gameObject().SetActive(false);
    m.effectWarning = &warn.gameObject();
    // Built like the warning tint, for hits instead of leaving the arena: a pale full-screen layer
    // that starts hidden and lets touches pass.
    auto& crack =
        ui::Image(w, "CrackPanel", hudCanvas, Anchor::Fill(), {0, 0}, {0, 0}, {0.85f, 0.9f, 1.f, 0.22f});
    crack.raycastTarget = false;
    crack.gameObject().SetActive(false);
    m.CrackPanel = &crack.gameObject();
    // The HUD and the manager share this one object, so a change made through either is seen by
    // both.
    hud.effCrack = m.CrackPanel;

    // ---- the joining cover and the starting offer
    auto& cover =
        ui::Image(w, "loading1", hudCanvas, Anchor::Fill(), {0, 0}, {0, 0}, {0.03f, 0.05f, 0.09f, 0.94f});
    ui::Label(w, "Title", cover.gameObject(), Anchor::At(0.5f, 0.5f), {0, 170}, {900, 80}, "ONLINE DERBY", 60,
              pal::Gold)
        .bold = true;
    ui::Label(w, "Searching", cover.gameObject(), Anchor::At(0.5f, 0.5f), {0, 90}, {900, 50},
              "Waiting for players to join...", 30, pal::TextLight);
    // The text is a starting value: six stands for the player and the five opponents, with the
    // player already counted.
    m.loadingJoined = &ui::Label(w, "loadingJoined", cover.gameObject(), Anchor::At(0.5f, 0.5f), {0, 20},
                                 {600, 50}, "PLAYERS 1/6", 34, pal::TextGood);
    m.loadingJoined->bold = true;
    m.loading1 = &cover.gameObject();
    // Hidden at build time; the manager holds the pointer and decides when the cover appears.
    cover.gameObject().SetActive(false);

    auto& offer = u.Popup("startingPopup", canvas, {640, 420}, "READY?");
    auto& obox = ModeUi::Box(offer);
    ui::Label(w, "Offer", obox, Anchor::At(0.5f, 1), {0, -120}, {560, 50}, "Start with 2 extra rockets", 28,
              pal::TextLight);
    u.Action(
        "WatchAdsGetRocket", obox, Anchor::Center(), {0, -5}, {420, 86}, "+2 ROCKETS (AD)", pal::Accent,
        [&m] { m.WatchAdsGetRocket(); }, u.Op("WatchAdsGetRocket"), 30);
    u.Action(
        "startTheRace", obox, Anchor::At(0.5f, 0), {0, 80}, {280, 72}, "START", pal::ButtonGreen,
        [&m] { m.startTheRace(); }, u.Op("startTheRace"), 30);
    m.startingPopup = &offer;

    auto& more = u.Popup("popRocket", canvas, {600, 360}, "NO ROCKETS");
    auto& mbox = ModeUi::Box(more);
    ui::Label(w, "Info", mbox, Anchor::Center(), {0, 20}, {520, 60}, "Pick up rockets in the arena", 26,
              pal::TextLight);
    // This popup closes itself without going through the manager, as it changes nothing in the
    // match.
    u.Action(
        "ClosePopRocket", mbox, Anchor::At(0.5f, 0), {0, 70}, {220, 64}, "OK", pal::Button,
        [&more] { more.SetActive(false); }, u.Op("DeactivatePanel popRocket"));
    m.popRocket = &more;

    // ---- pause
    // The schemes chosen here are stored for the next match; the running car keeps its steering.
    PauseHooks pauseHooks = PauseHooksFor(m);
    pauseHooks.buttons = [&m] { m.SetButtonControls(); };
    pauseHooks.wheel = [&m] { m.SetSteeringControls(); };
    pauseHooks.tilt = [&m] { m.SettiltControls(); };
    auto& pause = BuildPausePanel(u, canvas, m.settings, pauseHooks);
    m.PausePanel = &pause;
    // The bar was built before the pause panel existed, so its pause button can be connected only
    // now.
    bar.pause->AddListener([&m, &pause] { m.PauseButton(&pause); });

    // ---- the result (reached by every ending, with the rank)
    CompletePanel done = BuildCompletePanel(u, canvas, hud, "MATCH OVER", {820, 660}, CompleteHooksFor(m));
    WireCompletePanel(m, done);
    // Both score labels are dereferenced here, so WireCompletePanel has to run first.
    // CalculatePoints later counts these same two labels up.
    m.currentPoints->gameObject().AddComponent<EffectUpScore>();
    m.txtPointsX3->gameObject().AddComponent<EffectUpScore>();
    ui::Label(w, "RankLabel", *done.box, Anchor::At(0.5f, 1), {-60, -250}, {200, 60}, "RANK", 34,
              pal::TextMuted);
    // The "6" is a starting value that ShowLevelComplete replaces with the player's final rank.
    m.textRankPlayerComplete = &ui::Label(w, "textRankPlayerComplete", *done.box, Anchor::At(0.5f, 1),
                                          {60, -250}, {120, 70}, "6", 56, pal::Gold);
    m.textRankPlayerComplete->bold = true;

    // The manager closes this panel again in both MissionFail and LevelFinished, since a lost
    // match also ends on the complete panel with its rank.
    auto& fail = BuildFailPanel(
        u, canvas, {660, 520}, [&m] { m.RestartLevel(); }, [&m] { m.modeSelectionClick(); });
    m.MissionFailPanel = &fail;
    BuildRatePopup(u, canvas, hud);

    // Handed to the scene-change helpers whenever the match is restarted or left.
    auto& loading = ui::Popup(w, "loadingScreen", canvas, {520, 160}, "LOADING...");
    m.loadingScreen = &loading;

    // The shortcuts refer to panels and buttons by object name, so these strings must match the
    // names given where the popups are built; "startTheRace" is the button inside "startingPopup".
    auto& keys = w.CreateObject("Shortcuts").AddComponent<LevelShortcuts>();
    keys.closeFirst = {{"PausePanel", "ResumeButton"}};
    keys.submit = {{"startingPopup", "startTheRace"}};
}

}  // namespace game
