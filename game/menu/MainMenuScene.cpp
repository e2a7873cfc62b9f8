#include "game/Scenes.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/core/UiKit.h"
#include "game/menu/LevelListMenu.h"
#include "game/services/ads/AdsManager.h"

#include <fmt/format.h>

namespace game {

void LevelListMenu::Describe(ht::TypeBuilder<LevelListMenu>& t) {
    t.Field("levelButtons", &LevelListMenu::levelButtons)
        .Field("shownCar", &LevelListMenu::shownCar)
        .Op("PlayLevel", &LevelListMenu::PlayLevel)
        .Op("BuyCar", &LevelListMenu::BuyCar)
        .Op("NextCar", &LevelListMenu::NextCar)
        .Op("PreviousCar", &LevelListMenu::PreviousCar);
}

void LevelListMenu::Start() {
    if (GameManager::instance) GameManager::instance->stateScene = StateScene::Menu;
    // The start-up is over: no busy indicator, and no banner over the menu.
    world().device().activityIndicatorShown = false;
    ads::HideBanner();
    auto& p = world().prefs();
    if (p.GetInt(Keys::FirstTime, 0) == 0) {
        p.SetInt(Keys::SoundControl, 1);
        p.SetInt(Keys::TotalPoint, 500);
        p.SetInt(Keys::FirstTime, 1);
    }
    float volume = p.GetInt(Keys::SoundControl, 0) == 1 ? 1.f : 0.f;
    if (music) {
        music->volume = 0.8f * volume;
        music->Play();
    }
    if (click) click->volume = volume;
    shownCar = std::clamp(p.GetInt(Keys::SelectedVehicle, 0), 0, 17);
    if (!Owns(shownCar)) shownCar = 0;
    Refresh();
}

bool LevelListMenu::Owns(int car) const {
    return car == 0 || world().prefs().GetInt(Keys::Car(car), 0) == 1;
}

void LevelListMenu::BuyCar() {
    auto& p = world().prefs();
    if (Owns(shownCar) || shownCar < 0 || shownCar >= static_cast<int>(carPrices.size())) return;
    int price = carPrices[static_cast<std::size_t>(shownCar)];
    int coins = p.GetInt(Keys::TotalPoint, 0);
    if (coins < price) {
        if (message) message->text = fmt::format("You need {} more coins", price - coins);
        return;
    }
    p.SetInt(Keys::TotalPoint, coins - price);
    p.SetInt(Keys::Car(shownCar), 1);
    p.SetInt(Keys::SelectedVehicle, shownCar);
    if (message) message->text = "New car unlocked!";
    Refresh();
}

void LevelListMenu::Refresh() {
    auto& p = world().prefs();
    int unlocked = std::max(1, p.GetInt(Keys::HighLevelStunt, 1));
    for (int i = 0; i < static_cast<int>(levelButtons.size()); ++i) {
        bool open = i + 1 <= unlocked;
        levelButtons[static_cast<std::size_t>(i)]->interactable = open;
        if (auto* img = levelButtons[static_cast<std::size_t>(i)]->gameObject().GetComponent<ht::Image>())
            img->color = open ? ui::palette::Button : ht::Color(0.3f, 0.32f, 0.38f, 1);
    }
    bool owned = Owns(shownCar);
    if (carText) carText->text = fmt::format("CAR {}{}", shownCar + 1, owned ? "" : "  (LOCKED)");
    if (coinsText) coinsText->text = std::to_string(p.GetInt(Keys::TotalPoint, 0));
    if (buyButton) buyButton->gameObject().SetActive(!owned);
    if (buyText && shownCar < static_cast<int>(carPrices.size()))
        buyText->text = fmt::format("BUY {}", carPrices[static_cast<std::size_t>(shownCar)]);
}

void LevelListMenu::StepCar(int dir) {
    shownCar = (shownCar + dir + 18) % 18;
    if (Owns(shownCar)) world().prefs().SetInt(Keys::SelectedVehicle, shownCar);
    if (message) message->text = "";
    Refresh();
}

void LevelListMenu::NextCar() {
    StepCar(1);
}
void LevelListMenu::PreviousCar() {
    StepCar(-1);
}

void LevelListMenu::PlayLevel(int level) {
    auto& p = world().prefs();
    if (level < 1 || level > kStuntLevels || level > std::max(1, p.GetInt(Keys::HighLevelStunt, 1))) return;
    p.SetInt(Keys::CurrentLevel, level);
    if (GameManager::instance) GameManager::instance->currentMode = Mode::Stunts;
    if (loadingPanel) loadingPanel->SetActive(true);
    After(1.0, [this] { world().LoadScene(kStuntScene); });
}

void BuildMainMenuScene(ht::World& w) {
    AddGameWideObjects(w);
    auto& canvas = ui::Canvas(w, "Canvas");
    ui::Image(w, "Background", canvas, ui::Anchor::Fill(), {0, 0}, {0, 0}, {0.06f, 0.1f, 0.2f, 1});
    auto& title = ui::Label(w, "Title", canvas, ui::Anchor::At(0.5f, 1), {0, -70}, {900, 90}, "STUNT LEVELS",
                            56, ui::palette::Gold);
    title.bold = true;
    auto& menu = w.CreateObject("LevelList").AddComponent<LevelListMenu>();
    menu.coinsText = &ui::Label(w, "TotalCoins", canvas, ui::Anchor::At(1, 1), {-110, -50}, {200, 50}, "0",
                                34, ui::palette::Gold);
    auto& grid = ui::Rect(w, "LevelGrid", canvas, ui::Anchor::Center(), {0, 20}, {900, 330});
    for (int i = 0; i < LevelListMenu::kStuntLevels; ++i) {
        int col = i % 5, row = i / 5;
        auto& b = ui::Button(w, fmt::format("Level {}", i + 1), grid, ui::Anchor::At(0.5f, 0.5f),
                             {(col - 2) * 170.f, (1 - row) * 110.f}, {140, 90}, std::to_string(i + 1),
                             ui::palette::Button, 40);
        int level = i + 1;
        b.AddListener([&menu, level] { menu.PlayLevel(level); });
        b.boundOperation = fmt::format("LevelListMenu.PlayLevel {}", level);
        menu.levelButtons.push_back(&b);
    }
    auto& prev = ui::Button(w, "PreviousCar", canvas, ui::Anchor::At(0.5f, 0), {-200, 90}, {90, 70}, "<");
    prev.Bind(menu, "PreviousCar");
    auto& next = ui::Button(w, "NextCar", canvas, ui::Anchor::At(0.5f, 0), {200, 90}, {90, 70}, ">");
    next.Bind(menu, "NextCar");
    menu.carText = &ui::Label(w, "CarName", canvas, ui::Anchor::At(0.5f, 0), {0, 90}, {300, 70}, "CAR 1", 32);
    auto& buy = ui::Button(w, "BuyButton", canvas, ui::Anchor::At(0.5f, 0), {380, 90}, {220, 70}, "BUY",
                           ui::palette::ButtonGreen, 28);
    buy.Bind(menu, "BuyCar");
    menu.buyButton = &buy;
    menu.buyText = buy.transform().Find("Text")->gameObject().GetComponent<ht::Text>();
    menu.message = &ui::Label(w, "Message", canvas, ui::Anchor::At(0.5f, 0), {0, 30}, {700, 40}, "", 26,
                              ui::palette::Gold);
    auto& music = w.CreateObject("MenuMusic").AddComponent<ht::AudioSource>();
    music.clip = w.resources().LoadClip("Sounds/music_menu_0");
    music.loop = true;
    menu.music = &music;
    auto& click = w.CreateObject("ButtonClickSound").AddComponent<ht::AudioSource>();
    click.clip = w.resources().LoadClip("Sounds/button_click");
    menu.click = &click;
    for (auto* b : w.FindObjectsOfType<ht::Button>())
        b->AddListener([&click] { click.Play(); });
    auto& loading = ui::Popup(w, "loadingPanel", canvas, {500, 160}, "LOADING...");
    loading.SetActive(false);
    menu.loadingPanel = &loading;
}

}  // namespace game
