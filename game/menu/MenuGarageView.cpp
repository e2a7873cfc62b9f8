// The garage screen over the 3D stand: the car's name and bars, stepping through the cars, buy / unlock by
// videos / drive, the paints, and the strip of all the cars along the bottom.

#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarTemplates.h"
#include "game/core/Keys.h"
#include "game/effects/Roate3D.h"
#include "game/effects/Shining.h"
#include "game/menu/CarPaint.h"
#include "game/menu/GarageBars.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuBuild.h"

#include <fmt/format.h>

namespace game::menu {

namespace pal = ui::palette;
using ui::Anchor;

namespace {

// Builds one captioned bar and returns its fill image, whose fillAmount (0 to 1) is the bar's
// length. `y` is the caption's centre below the card's top edge, and the bar sits 30 lower: SPEED
// at -90 puts its bar at -120, clear of the next caption at -145.
ht::Image& Bar(ht::World& w, ht::GameObject& parent, const std::string& name, const std::string& caption,
               float y) {
    ui::Label(w, name + "Label", parent, Anchor::At(0, 1), {130, y}, {220, 30}, caption, 22, pal::TextMuted,
              ht::TextAnchor::MiddleLeft);
    // The track is 380 wide at x 210, so it runs from 20 to 400 on the 420 wide card. The caption,
    // 220 wide at x 130, starts at the same 20.
    auto& back = ui::Image(w, name + "Back", parent, Anchor::At(0, 1), {210, y - 30}, {380, 16},
                           {0.15f, 0.17f, 0.24f, 1}, 8);
    auto& fill = ui::Image(w, name, back.gameObject(), Anchor::Fill(), {0, 0}, {0, 0}, pal::Accent, 8);
    // A filled image is cut at fillAmount instead of being resized, so the fill can stay stretched
    // over its track. It starts empty and waits for a car to be shown.
    fill.type = ht::Image::ImageType::Filled;
    fill.fillMethod = ht::Image::FillMethod::Horizontal;
    fill.fillAmount = 0;
    return fill;
}

}  // namespace

// Fills the manager's per-car lists first, then builds the screen that reads them. The lists are
// appended to, so a second call on the same manager would double the cars and shift the meaning of
// every index after the first set. Pointers to the widgets are stored in the manager, while the
// widgets themselves belong to the scene.
void BuildGarage(ht::World& w, ht::GameObject& canvas, MainMenuManager& m) {
    // The cars of the stand: real cars that stay put (no engine, no physics pushing them about).
    static_assert(kGarageCars == ht::kCarCount);
    // Each pass adds one entry to every per-car list, so index i means the same car in all of
    // them. A new per-car list has to be filled here too, without skipping a car.
    for (int i = 0; i < ht::kCarCount; ++i) {
        // A factory is stored rather than a car, so no car is spawned while the menu is built. It
        // captures i by value because it runs long after the loop has ended.
        m.PlayerVehicles.push_back(
            [i](ht::World& world, const ht::Vec3& pos, const ht::Quat& rot) -> ht::GameObject& {
                ht::World::BuildScope scope(world);
                ht::GameObject& car = ht::SpawnCar(world, i, pos, rot);
                car.tag = "Untagged";
                // A kinematic body ignores gravity and forces, so the car keeps the pose it was
                // spawned with. The controller is switched off separately on the next line, as it
                // is a component of its own.
                if (auto* rb = car.GetComponent<ht::Rigidbody>()) rb->isKinematic = true;
                if (auto* cc = car.GetComponent<ht::CarController>()) cc->SetEnabled(false);
                // Comes after the spawn because the paint is applied to the finished car. Each new
                // copy therefore gets its stored paint again.
                ApplyStoredPaint(world, car, i);
                return car;
            });
        m.carNames.push_back(ht::GetCarTemplate(i).name);
        m.maxCountWatchAds.push_back(kAdsToUnlock[static_cast<std::size_t>(i)]);
        m.valueSpeed.push_back(kSpeedBar[static_cast<std::size_t>(i)]);
        m.valueAcelerate.push_back(kAccelerationBar[static_cast<std::size_t>(i)]);
        m.valueControl.push_back(kControlBar[static_cast<std::size_t>(i)]);
        // One material per car, not a shared one: recolouring car 3 must leave the others as they
        // are. It starts in the template's own colour.
        auto mat = std::make_shared<ht::Material>("Standard");
        mat->name = fmt::format("CarPaint_{}", i);
        mat->SetColor("_Color", ht::GetCarTemplate(i).color);
        m.CarsMAterial.push_back(mat);
    }
    const GarageData& data = Garage();
    // Both lists come from the same garage data. Colors has to be set before the paint panel
    // below, which makes one button per entry.
    m.CarUnlockingPoints = data.prices;
    m.Colors = data.colors;

    auto& garage = ui::Rect(w, "MainMenuCar", canvas, Anchor::Fill(), {0, 0}, {0, 0});
    // Hidden before its children are added; they are built under the inactive screen and appear
    // when it is opened.
    garage.SetActive(false);
    m.MainMenuCar = &garage;
    Action(
        w, m, "GarageBackBTN", garage, Anchor::At(0, 1), {100, -130}, {150, 64}, "< BACK", pal::Panel,
        [&m] { m.Back(); }, "MainMenuManager.Back");

    // The car's card on the left: name, bars.
    auto& card = ui::Image(w, "CarCard", garage, Anchor::At(0, 1), {250, -300}, {420, 250}, pal::Panel, 20)
                     .gameObject();
    m.carName = &ui::Label(w, "CarName", card, Anchor::At(0.5f, 1), {0, -36}, {380, 50}, "", 36, pal::Gold);
    m.carName->bold = true;
    m.imageFillSpeed = &Bar(w, card, "imageFillSpeed", "SPEED", -90);
    m.imageFillAcelerate = &Bar(w, card, "imageFillAcelerate", "ACCELERATION", -145);
    m.imageFillControl = &Bar(w, card, "imageFillControl", "CONTROL", -200);

    Action(
        w, m, "PreviousCarBTN", garage, Anchor::At(0.5f, 0.5f), {-100, -75}, {80, 100}, "<", pal::Button,
        [&m] { m.PreviousCar(); }, "MainMenuManager.PreviousCar", 56);
    Action(
        w, m, "NextCarBTN", garage, Anchor::At(1, 0.5f), {-75, -75}, {80, 100}, ">", pal::Button,
        [&m] { m.NextCar(); }, "MainMenuManager.NextCar", 56);

    // Buy, unlock by videos, or drive.
    auto& actions = ui::Rect(w, "CarActions", garage, Anchor::At(1, 1), {-230, -300}, {400, 260});
    // The caption is empty because the button carries two labels of its own, BUY at the top and
    // the price at the bottom. Only the price is kept in the manager, since it changes with the
    // car.
    auto& buy = Action(
        w, m, "BuyBTN", actions, Anchor::At(0.5f, 1), {0, -50}, {340, 90}, "", pal::ButtonGreen,
        [&m] { m.BuyVehicle(); }, "MainMenuManager.BuyVehicle");
    ui::Label(w, "BuyCaption", buy.gameObject(), Anchor::At(0.5f, 1), {0, -24}, {300, 30}, "BUY", 24).bold =
        true;
    m.vehiclePrice = &ui::Label(w, "vehiclePrice", buy.gameObject(), Anchor::At(0.5f, 0), {0, 28}, {300, 40},
                                "0", 36, pal::Gold);
    m.vehiclePrice->bold = true;
    m.BuyBTN = &buy.gameObject();
    buy.gameObject().AddComponent<Shining>();
    auto& adsBtn = Action(
        w, m, "btnWatchAdsUnlockCar", actions, Anchor::At(0.5f, 1), {0, -160}, {340, 90}, "", pal::Accent,
        [&m] { m.WatchAdsUnlockCar(); }, "MainMenuManager.WatchAdsUnlockCar");
    ui::Label(w, "Caption", adsBtn.gameObject(), Anchor::At(0.5f, 1), {0, -26}, {320, 30},
              "\xE2\x96\xB6 UNLOCK WITH VIDEOS", 22)
        .bold = true;
    // The watched count and the maximum are separate labels, aligned towards the slash between
    // them. Either can change alone, and both stay beside the slash when they grow to two digits.
    m.txtCurrentCountWatchAds =
        &ui::Label(w, "txtCurrentCountWatchAds", adsBtn.gameObject(), Anchor::At(0.5f, 0), {-30, 26},
                   {60, 40}, "0", 32, pal::TextLight, ht::TextAnchor::MiddleRight);
    ui::Label(w, "Slash", adsBtn.gameObject(), Anchor::At(0.5f, 0), {0, 26}, {20, 40}, "/", 32);
    m.txtMaxCountWatchAds =
        &ui::Label(w, "txtMaxCountWatchAds", adsBtn.gameObject(), Anchor::At(0.5f, 0), {30, 26}, {60, 40},
                   "0", 32, pal::TextLight, ht::TextAnchor::MiddleLeft);
    m.btnWatchAdsUnlockCar = &adsBtn.gameObject();
    adsBtn.gameObject().AddComponent<Shining>().shiningTime = 1.2f;
    // Takes the same place and size as the buy button, so only one of the two should be active at
    // a time; otherwise one covers the other.
    m.PlayBTN = &Action(
        w, m, "PlayBTN", actions, Anchor::At(0.5f, 1), {0, -50}, {340, 90}, "DRIVE THIS CAR",
        pal::ButtonGreen,
        [&m] {
            // The choice is made before the screens change, so the mode selection opens with this
            // car already selected. Both panels are read from the manager at the click, so
            // modeSelection may be assigned after this function has run.
            m.SelectCar();
            m.ActivatePanel(m.modeSelection);
            m.DeactivatePanel(m.MainMenuCar);
        },
        "MainMenuManager.SelectCar", 30);

    // Paints, for owned cars only.
    auto& colors = ui::Image(w, "ColorSelectionPanel", garage, Anchor::At(1, 1), {-230, -545}, {400, 130},
                             pal::Panel, 20)
                       .gameObject();
    ui::Label(w, "Title", colors, Anchor::At(0.5f, 1), {0, -22}, {360, 30}, "PAINT", 22, pal::TextMuted);
    // Five paints to a row: paint 7 is column 2, row 1, at x 200, y -110. Two rows fill the 130
    // high panel; an eleventh paint would land at y -158, below its edge.
    for (int i = 0; i < static_cast<int>(m.Colors.size()); ++i) {
        int col = i % 5, row = i / 5;
        auto& b = Action(
            w, m, fmt::format("Color {}", i), colors, Anchor::At(0, 1),
            {60.f + col * 70.f, -62.f - row * 48.f}, {56, 38}, "", m.Colors[static_cast<std::size_t>(i)],
            [&m, i] { m.ChangeColor(i); }, fmt::format("MainMenuManager.ChangeColor {}", i));
        b.gameObject().GetComponent<ht::Image>()->cornerRadius = 10;
    }
    m.ColorSelectionPanel = &colors;

    // Every car along the bottom: pick one, see which are locked and which one is on the stand.
    auto& list = ui::Rect(w, "CarList", garage, Anchor::At(0.5f, 0), {0, 60}, {18 * 57.f, 70});
    // Slots are 52 wide at a pitch of 57, the first centred half a pitch in: slot 0 at 28.5, slot
    // 17 at 997.5. The strip's width is written for 18 slots, so it has to change along with the
    // number of cars.
    for (int i = 0; i < ht::kCarCount; ++i) {
        auto& slot = Action(
            w, m, fmt::format("CarSlot {}", i), list, Anchor::At(0, 0.5f), {28.5f + i * 57.f, 0}, {52, 52},
            std::to_string(i + 1), pal::Panel, [&m, i] { m.ChangeCar(i); },
            fmt::format("MainMenuManager.ChangeCar {}", i), 22);
        auto& pop = ui::Image(w, "imgPopCurentCar", slot.gameObject(), Anchor::At(0.5f, 0), {0, -8}, {46, 5},
                              pal::Gold, 2);
        // The marks lie over the slot's button, so they let clicks through to it.
        pop.raycastTarget = false;
        auto swatch = ht::GetCarTemplate(i).color;
        ui::Image(w, "Swatch", slot.gameObject(), Anchor::At(0.5f, 0), {0, 8}, {34, 6}, swatch, 3)
            .raycastTarget = false;
        auto& lock = ui::Image(w, "imgLockCar", slot.gameObject(), Anchor::Fill(), {0, 0}, {0, 0},
                               {0.02f, 0.03f, 0.06f, 0.55f}, 16);
        lock.raycastTarget = false;
        auto& arrow = ui::Label(w, "arrowCurentCar", slot.gameObject(), Anchor::At(0.5f, 1), {0, 18},
                                {40, 30}, "\xE2\x96\xBC", 24, pal::Gold);
        // Pushed in car order, so each list is indexed by the car's number from 0, although the
        // slot's caption counts from 1.
        m.imgPopCurentCar.push_back(&pop.gameObject());
        m.imgLockCar.push_back(&lock.gameObject());
        m.arrowCurentCar.push_back(&arrow.gameObject());
    }
}

}  // namespace game::menu
