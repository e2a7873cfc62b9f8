// The garage half of the main menu's controller: the car on the stand, stepping through the cars, the price,
// the parameter bars, buying with coins, unlocking with reward videos, paint and the car chosen for play.

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/effects/RealtimeCubemap.h"
#include "game/hud/Popups.h"
#include "game/menu/CarPaint.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/OrbitCamera.h"
#include "game/rewards/UIManager.h"
#include "game/services/ads/AdsManager.h"

namespace game {

namespace {
// Accepts null, so a scene that leaves a panel or button unassigned still works.
void Show(ht::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void Show(ht::Button* b, bool on) {
    if (b) b->gameObject().SetActive(on);
}
// The popup is activated before its animation is reset; one without the animation component is
// simply shown.
void PopIn(ht::GameObject* popup) {
    if (!popup) return;
    popup->SetActive(true);
    if (auto* anim = popup->GetComponent<AnimationPopup>()) anim->Reset();
}
// Returns a copy of the entry, or the fallback for an index outside the list, so the per-car lists
// may be shorter than the list of cars.
template <typename T>
T At(const std::vector<T>& v, int i, T fallback) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : fallback;
}
void UpdatePoints() {
    if (UIManager::instance) UIManager::instance->UpdatePoints();
}
}  // namespace

// Car 0 needs no stored key. For the others, exactly 1 means owned.
bool MainMenuManager::Owns(int car) const {
    return car == 0 || world().prefs().GetInt(Keys::Car(car), 0) == 1;
}

// Overwrites Player without destroying the old car, so a caller that replaces a car must remove it
// first, as ShowCar does. The clamp protects the lookup and leaves currentVehicle unchanged.
void MainMenuManager::SpawnStandCar() {
    if (PlayerVehicles.empty() || !SpawnObject) return;
    int car = std::clamp(currentVehicle, 0, carCount() - 1);
    Player = &PlayerVehicles[static_cast<std::size_t>(car)](world(), SpawnObject->position(),
                                                            SpawnObject->rotation());
    if (CameraScript) CameraScript->target = &Player->transform();
    // The paint reflects the garage around it (at the higher quality levels; below, the component turns
    // itself off). A face a frame is enough for a car that turns slowly; the cube camera looks past the
    // car's own wheels.
    if (ht::Transform* body = Player->transform().Find("Body")) {
        auto& cube = body->gameObject().AddComponent<RealtimeCubemap>();
        cube.oneFacePerFrame = true;
        cube.nearClip = 2.4f;
    }
}

// Player is cleared right after the destroy because SpawnStandCar can return early and would
// otherwise leave a dangling pointer. The number must already be in range; the callers see to
// that. Arrows and bars are left to SetupListCar.
void MainMenuManager::ShowCar(int number) {
    if (Player) world().Destroy(*Player);
    Player = nullptr;
    currentVehicle = number;
    SpawnStandCar();
    CheckVehicle();
}

// Wraps at the end: with 18 cars, 17 is followed by 0. An empty list is left alone, since there
// would be no valid number to show.
void MainMenuManager::NextCar() {
    if (carCount() == 0) return;
    ShowCar(currentVehicle >= carCount() - 1 ? 0 : currentVehicle + 1);
    SetupListCar();
}

// The mirror of NextCar: from car 0 it goes to the last one.
void MainMenuManager::PreviousCar() {
    if (carCount() == 0) return;
    ShowCar(currentVehicle <= 0 ? carCount() - 1 : currentVehicle - 1);
    SetupListCar();
}

void MainMenuManager::ChangeCar(int number) {
    if (number < 0 || number >= carCount()) return;
    ShowCar(number);
    SetupListCar();
}

// Moves from the stunt grid to the garage. A number outside the list still opens the garage, with
// the present car kept.
void MainMenuManager::NextCarUnlockLV89(int levelCar) {
    Show(LevelSelectionPanel, false);
    Show(MainMenuCar, true);
    if (levelCar >= 0 && levelCar < carCount()) ShowCar(levelCar);
    SetupListCar();
}

// Play and paint go with an owned car, Buy with one not owned. The price text is rewritten just
// for a car that can be bought.
void MainMenuManager::CheckVehicle() {
    bool owned = Owns(currentVehicle);
    Show(PlayBTN, owned);
    Show(BuyBTN, !owned);
    Show(ColorSelectionPanel, owned);
    if (!owned && vehiclePrice)
        vehiclePrice->text = std::to_string(At(CarUnlockingPoints, currentVehicle, 0));
    if (carName) carName->text = At(carNames, currentVehicle, std::string());
}

// The bar grows by the frame's delta time, one full bar per second, so a target of 0.6 takes about
// 0.6 seconds. It stops on the first frame at or past the target and may overshoot by one step.
// The image must not be null.
ht::Coroutine MainMenuManager::EffectFillParam(float target, ht::Image* img) {
    img->fillAmount = 0;
    while (img->fillAmount < target) {
        co_await ht::NextFrame();
        img->fillAmount = std::min(1.f, img->fillAmount + world().time().deltaTime);
        // Needed for a target above 1: the fill is capped at 1 and the loop condition would stay
        // true forever.
        if (img->fillAmount >= 1.f) break;
    }
}

void MainMenuManager::SetupListCar() {
    for (int i = 0; i < static_cast<int>(arrowCurentCar.size()); ++i)
        Show(arrowCurentCar[static_cast<std::size_t>(i)], i == currentVehicle);
    for (int i = 0; i < static_cast<int>(imgPopCurentCar.size()); ++i)
        Show(imgPopCurentCar[static_cast<std::size_t>(i)], i == currentVehicle);
    CheckBtnWatchAdsUnlockCar();
    // Fills still running for the previous car must stop first, or two coroutines would write to
    // the same image.
    for (auto id : fills_)
        StopCoroutine(id);
    fills_.clear();
    auto fill = [&](ht::Image* img, const std::vector<float>& values) {
        // A car without a value gets target 0, which leaves its bar empty.
        if (img) fills_.push_back(StartCoroutine(EffectFillParam(At(values, currentVehicle, 0.f), img)));
    };
    fill(imageFillSpeed, valueSpeed);
    fill(imageFillAcelerate, valueAcelerate);
    fill(imageFillControl, valueControl);
}

// Goes through all the lock images, so one call after a purchase or unlock is enough.
void MainMenuManager::SetUpUnlockCar() {
    for (int i = 0; i < static_cast<int>(imgLockCar.size()); ++i)
        Show(imgLockCar[static_cast<std::size_t>(i)], i != 0 && !Owns(i));
}

void MainMenuManager::CheckBtnWatchAdsUnlockCar() {
    if (Owns(currentVehicle)) {
        Show(btnWatchAdsUnlockCar, false);
        return;
    }
    Show(btnWatchAdsUnlockCar, true);
    SetupTextWatchAdsUnlockCar();
}

// Progress is kept per car, under a key that ends with the car's index.
void MainMenuManager::SetupTextWatchAdsUnlockCar() {
    int watched = world().prefs().GetInt(Keys::Indexed(Keys::CountAdsUnlockCar, currentVehicle), 0);
    if (txtCurrentCountWatchAds) txtCurrentCountWatchAds->text = std::to_string(watched);
    if (txtMaxCountWatchAds)
        txtMaxCountWatchAds->text = std::to_string(At(maxCountWatchAds, currentVehicle, 0));
}

void MainMenuManager::HideBtnWatchAdsUnlockCar() {
    Show(btnWatchAdsUnlockCar, false);
}

void MainMenuManager::BuyVehicle() {
    auto& p = world().prefs();
    int car = currentVehicle;
    // An owned car is turned away here, so a second press cannot charge for it again.
    if (car < 0 || car >= carCount() || Owns(car)) return;
    int price = At(CarUnlockingPoints, car, 0);
    int coins = p.GetInt(Keys::TotalPoint, 0);
    // Having exactly the price is enough: 1000 coins buy a car at 1000 and leave 0. When short,
    // Buy stays hidden until CheckVehicle next runs, for instance on a change of car.
    if (coins < price) {
        Show(BuyBTN, false);
        PopIn(insufficeintCoinsPanel);
        UpdatePoints();
        return;
    }
    p.SetInt(Keys::Car(car), 1);
    p.SetInt(Keys::TotalPoint, coins - price);
    Show(BuyBTN, false);
    Show(PlayBTN, true);
    UpdatePoints();
    PopIn(buySuccessCoinsPanel);
    SetUpUnlockCar();
    // Owned now: it can be painted, and the ad offer goes.
    CheckVehicle();
    CheckBtnWatchAdsUnlockCar();
}

void MainMenuManager::WatchAdsUnlockCar() {
    // The car is fixed at the press, because another one may be on the stand when the reward
    // arrives.
    int car = currentVehicle;
    ads::ShowReward([this, car] {
        if (car == 0) return;
        auto& p = world().prefs();
        std::string key = Keys::Indexed(Keys::CountAdsUnlockCar, car);
        int watched = p.GetInt(key, 0) + 1;
        p.SetInt(key, watched);
        if (car != currentVehicle) return;  // the player moved on: the count is kept for the next visit
        SetupTextWatchAdsUnlockCar();
        // The count includes the video just watched, so with a limit of 3 the third one unlocks
        // the car.
        if (watched >= At(maxCountWatchAds, car, 0)) UnlockCarByAds();
    });
}

// Works on the car on the stand, which the caller has just confirmed is the one the video was for.
// Ownership is stored first because the refreshes below read it through Owns. Coins are not
// touched.
void MainMenuManager::UnlockCarByAds() {
    world().prefs().SetInt(Keys::Car(currentVehicle), 1);
    Show(BuyBTN, false);
    Show(PlayBTN, true);
    PopIn(buySuccessCoinsPanel);
    SetUpUnlockCar();
    CheckBtnWatchAdsUnlockCar();
    CheckVehicle();
}

// Gives the numbered car without payment and puts it on the stand. The key is set before ShowCar,
// whose CheckVehicle then already sees the car as owned.
void MainMenuManager::UnlockCar(int levelCar) {
    if (levelCar < 0 || levelCar >= carCount()) return;
    world().prefs().SetInt(Keys::Car(levelCar), 1);
    Show(BuyBTN, false);
    Show(PlayBTN, true);
    ShowCar(levelCar);
    SetUpUnlockCar();
}

// SetValues reads this choice back when the menu next starts.
void MainMenuManager::SelectCar() {
    if (!Owns(currentVehicle)) return;  // only an owned car can be driven
    world().prefs().SetInt(Keys::SelectedVehicle, currentVehicle);
}

// colorIndex counts from 0 but is stored plus one, as StoredPaint expects: index 2 is kept as 3,
// and 0 stays free for the car's own colour.
void MainMenuManager::ChangeColor(int colorIndex) {
    if (colorIndex < 0 || colorIndex >= static_cast<int>(Colors.size()) || !Owns(currentVehicle)) return;
    const ht::Color& c = Colors[static_cast<std::size_t>(colorIndex)];
    // A car with no material in the list skips this step; the choice is stored either way.
    if (auto mat = At(CarsMAterial, currentVehicle, std::shared_ptr<ht::Material>()))
        mat->SetColor("_Color", c);
    // Kept with the profile, so every mode builds the car in this colour.
    world().prefs().SetInt(Keys::Indexed(kCarColorKey, currentVehicle), colorIndex + 1);
    if (Player) ApplyPaint(*Player, currentVehicle, c);
}

}  // namespace game
