// The scenes "SecondMode" and "SecondModeTrial".

#include "game/modes/race/RaceScene.h"
#include "game/modes/race/RaceAutopilot.h"

#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarTemplates.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/Scenes.h"
#include "game/core/Skies.h"
#include "game/core/SoundManager.h"
#include "game/effects/EngineSound.h"
#include "game/effects/ImpactSound.h"
#include "game/hud/ResultScreens.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/common/FollowTarget.h"
#include "game/modes/common/LevelSceneParts.h"
#include "game/modes/common/ModeSceneUi.h"
#include "game/modes/race/RaceCars.h"
#include "game/modes/race/RaceModeIGM.h"
#include "game/modes/race/RaceTrackObjects.h"
#include "game/modes/stunt/StuntScene.h"

#include <fmt/format.h>

namespace game {
namespace {

using ui::Anchor;
namespace pal = ui::palette;

// A small diamond that floats over a computer car, in the car's colour.
void FloatingLabel(ht::World& w, ht::GameObject& car, ht::Transform* camera) {
    auto& label = w.CreateObject(fmt::format("Label {}", car.name));
    auto& follow = label.AddComponent<FollowTarget>();
    follow.target = &car.transform();
    follow.lookat = camera;
    auto mesh = std::make_shared<ht::Mesh>();
    mesh->name = "CarLabel";
    const ht::Vec3 tip(0, 0.45f, 0), bottom(0, -0.45f, 0);
    // The four corners of the diamond's waist, in order round the vertical axis. With the two tips
    // the shape is 0.9 high and 0.6 wide.
    const ht::Vec3 ring[4] = {{0.3f, 0, 0}, {0, 0, 0.3f}, {-0.3f, 0, 0}, {0, 0, -0.3f}};
    for (int i = 0; i < 4; ++i) {
        const ht::Vec3& a = ring[i];
        const ht::Vec3& b = ring[(i + 1) % 4];
        // Each waist edge gives one triangle to the upper tip and one to the lower, eight in all.
        // The two waist corners swap places between the tips so that both triangles wind the same
        // way seen from outside; with one fixed order half of the faces would point inwards.
        for (const ht::Vec3& apex : {tip, bottom}) {
            // Taken before the three corners are appended, so it is the index of the first of
            // them: the third triangle starts at 6 and uses 6, 7 and 8. Corners are not shared
            // between triangles, which lets each face have its own flat normal.
            auto base = static_cast<std::uint32_t>(mesh->positions.size());
            mesh->positions.insert(mesh->positions.end(), {apex, apex == tip ? b : a, apex == tip ? a : b});
            // Every label gets this same light blue, whichever car it belongs to.
            mesh->colors.insert(mesh->colors.end(), 3, ht::Color(0.35f, 0.85f, 1.f));
            mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
        }
    }
    mesh->RecalculateNormals();
    auto& r = label.AddComponent<ht::MeshRenderer>();
    r.mesh = std::move(mesh);
    auto mat = std::make_shared<ht::Material>("Unlit");
    mat->name = "CarLabel";
    mat->SetColor(ht::Color::White());
    r.materials.push_back(std::move(mat));
    r.castShadows = false;
}

ht::Image& Light(ht::World& w, ht::GameObject& panel, int i, const std::shared_ptr<ht::Sprite>& off) {
    // Centres the row of four on the panel: the offsets are -165, -55, 55 and 165, which leaves 20
    // between lights 90 wide.
    auto& img = ui::Image(w, fmt::format("Light {}", i), panel, Anchor::Center(), {(i - 1.5f) * 110.f, 0},
                          {90, 90}, {1, 1, 1, 1}, 45);
    img.sprite = off;
    return img;
}

// Builds either scene; the trial flag is only stored in the controller, and the rest of the
// construction is the same. The controller is created first because the buttons and panels below
// capture a reference to it, and each widget it drives later is handed to it as a pointer once
// built.
void BuildRace(ht::World& w, bool trial) {
    AddGameWideObjects(w);
    AddSunAndFog(w, 220, 900);

    auto& managerObj = w.CreateObject("RaceModeIGM");
    auto& m = managerObj.AddComponent<RaceModeIGM>();
    managerObj.AddComponent<RaceAutopilotRoute>();
    m.Trial = trial;
    m.Skyboxes = MakeSkies();
    AddLevelSounds(w, m.settings, m.listSoundBG);
    m.CountdownBeep = &SceneSound(w, "CountdownBeep", "Sounds/countdown_beep");
    m.CountdownGo = &SceneSound(w, "CountdownGo", "Sounds/countdown_go");
    // The camera has to exist before the computer car templates are made, since they capture its
    // object for the engine sound and the floating label.
    auto& follow = AddDrivingCamera(w, 900);
    auto& camObj = follow.gameObject();
    m.drivingCamera = &follow;
    m.drivingCameraObject = &camObj;

    AddRaceLevelRecords(w, m);
    m.PlayerVehicles = PlayerCarTemplates([](ht::GameObject& car) { car.AddComponent<PlayerRaceScript>(); });
    for (int i = 0; i < ht::kCarCount; ++i) {
        // This only stores a recipe; no car appears until the template is called. The index i is
        // captured by value, so each template keeps its own car, while the camera is captured by
        // reference and must outlive the templates.
        m.OpponentPlayers.push_back(
            [i, &camObj](ht::World& world, const ht::Vec3& pos, const ht::Quat& rot) -> ht::GameObject& {
                ht::World::BuildScope scope(world);
                ht::GameObject& car = ht::SpawnCar(world, i, pos, rot);
                // FinishLine recognises computer cars by this tag. Without it their crossings
                // would be ignored and the player would be ranked as if they had not finished.
                car.tag = "opponent";
                auto& ai = car.AddComponent<ht::AIDriver>();
                ai.loop = false;
                ai.racing = true;
                ai.nextWaypointPassRadius = 4;
                // The speed limit comes from the same template index as the spawned car, so the
                // two must stay in step.
                ai.maxSpeed = ht::GetCarTemplate(i).topSpeed;
                auto& data = car.AddComponent<AiData>();
                // Keeps the body's materials as shared pointers, so when OpponentFollow changes
                // their shader the car itself changes. A car with no "Body" child, or no renderer
                // on it, leaves the list empty and is never turned see-through.
                if (auto* body = car.transform().Find("Body"))
                    if (auto* r = body->gameObject().GetComponent<ht::MeshRenderer>())
                        data.carMaterials = r->materials;
                auto& engine = car.AddComponent<EngineSound>();
                engine.volume = 0.35f;
                engine.listener = &camObj.transform();
                FloatingLabel(world, car, &camObj.transform());
                return car;
            });
    }

    // The see-through volume that rides on the first computer car.
    auto& see = w.CreateObject("OpponentFollow");
    auto& seeBox = see.AddComponent<ht::BoxCollider>();
    // A trigger reports the player's car entering and leaving without pushing it away. There is no
    // computer car to follow yet; the component looks for one after the race scene has started.
    seeBox.isTrigger = true;
    seeBox.size = {5, 3, 9};
    see.AddComponent<OpponentFollow>();

    // ---- HUD
    HudCanvas hc = BuildHudCanvas(w);
    auto& hudCanvas = *hc.canvas;
    auto& hud = *hc.hud;
    auto& canvas = *hc.safeArea;
    ModeUi u{w, "RaceModeIGM", [&m] { m.playButtonSound(); }};
    HudBar bar = BuildHudBar(u, canvas, hud, HudHooksFor(m));
    m.TimeShow = bar.TimeShow;
    m.OptionalItems = bar.items;
    m.controlButtons = bar.controls;
    auto& posBg = ui::Image(w, "PositionBack", *bar.topBar, Anchor::At(0.5f, 0.5f), {215, 0}, {150, 64},
                            pal::Panel, 20);
    m.PositionShow = &ui::Label(w, "PositionShow", posBg.gameObject(), Anchor::Fill(), {0, 0}, {0, 0}, "-/-",
                                38, pal::TextLight);
    m.PositionShow->bold = true;

    // The screen-crack flash of a hard hit on a computer car.
    auto& crack =
        ui::Image(w, "effCrack", hudCanvas, Anchor::Fill(), {0, 0}, {0, 0}, {0.85f, 0.9f, 1.f, 0.22f});
    // The picture covers the whole canvas, so as a raycast target it would catch the touches meant
    // for the buttons.
    crack.raycastTarget = false;
    hud.effCrack = &crack.gameObject();

    auto& skip = u.Action(
        "SkipButton", canvas, Anchor::At(1, 0), {-180, 70}, {300, 76}, "SKIP INTRO", pal::Accent,
        [&m] { m.SkipBtn(); }, u.Op("SkipBtn"), 32);
    m.SkipButton = &skip.gameObject();
    skip.gameObject().SetActive(false);

    // The start lights.
    auto& lights =
        ui::Image(w, "LightsPanel", canvas, Anchor::At(0.5f, 1), {0, -170}, {480, 130}, pal::Panel, 30);
    // The unlit sprite is kept alive by the lights that show it, while the red and green ones are
    // stored in the controller for the countdown to use.
    auto off = ht::Sprite::Solid("LightOff", 8, 8, 45, 45, 50);
    m.RedLight = ht::Sprite::Solid("RedLight", 8, 8, 235, 40, 35);
    m.GreenLight = ht::Sprite::Solid("GreenLight", 8, 8, 40, 220, 70);
    for (int i = 0; i < 4; ++i)
        m.Lights.push_back(&Light(w, lights.gameObject(), i, off));
    m.LightsPanel = &lights.gameObject();
    // Hidden while the scene is built, like the skip button; the lights belong to the countdown.
    lights.gameObject().SetActive(false);

    // ---- pause
    auto& pause = BuildPausePanel(u, canvas, m.settings, PauseHooksFor(m));
    m.PausePanel = &pause;
    // The pause button was built with the bar, but its listener needs the panel and can only be
    // attached now. Capturing pause by reference refers to the panel object itself, so it stays
    // valid after this function returns, for as long as the panel exists.
    bar.pause->AddListener([&m, &pause] { m.PauseButton(&pause); });

    // ---- the win
    CompletePanel done = BuildCompletePanel(u, canvas, hud, "YOU WIN!", {820, 660}, CompleteHooksFor(m));
    WireCompletePanel(m, done);
    // Both counters are used without a null check, so WireCompletePanel has to have run before
    // these two lines.
    m.currentPoints->gameObject().AddComponent<EffectUpScore>();
    m.txtPointsX3->gameObject().AddComponent<EffectUpScore>();
    // Starts empty and is filled by ShowStandings, which writes the same table here and in the
    // fail panel's label.
    m.StandingsText = &ui::Label(w, "StandingsText", *done.box, Anchor::At(0.5f, 1), {0, -335}, {600, 150},
                                 "", 22, pal::TextLight);
    m.BestTimeText = &ui::Label(w, "BestTimeText", *done.box, Anchor::At(0.5f, 1), {0, -225}, {600, 40}, "",
                                26, pal::Gold);

    // ---- the loss, time up, lives
    auto& fail = BuildFailPanel(
        u, canvas, {660, 520}, [&m] { m.RestartLevel(); }, [&m] { m.modeSelectionClick(); });
    m.MissionFailPanel = &fail;
    m.LevelFailInfo = &ui::Label(w, "LevelFailInfo", ModeUi::Box(fail), Anchor::At(0.5f, 1), {0, -110},
                                 {600, 50}, "", 32, pal::ButtonRed);
    m.FailStandingsText = &ui::Label(w, "FailStandingsText", ModeUi::Box(fail), Anchor::At(0.5f, 1),
                                     {0, -220}, {600, 150}, "", 22, pal::TextLight);
    // The button's "+60 SECONDS" is only text. The time is granted through the controller's
    // ExtraTimeBTN, so a change to the amount has to be made in both places.
    m.timeFinishedPanel = &BuildTimeUpPanel(
        u, canvas, {"+60 SECONDS", "ExtraTimeBTN", [&m] { m.ExtraTimeBTN(); }, "LevelFail", GiveUpHook(m)});
    BuildLivesPopups(u, canvas, hud);
    BuildRatePopup(u, canvas, hud);

    // RestartLevel, LoadScene and modeSelectionClick all pass this screen on when they change the
    // scene.
    m.loadingScreen = &BuildLoadingAndShortcuts(u, canvas);
}

}  // namespace

void BuildRaceScene(ht::World& w) {
    BuildRace(w, false);
}

void BuildRaceTrialScene(ht::World& w) {
    BuildRace(w, true);
}

}  // namespace game
