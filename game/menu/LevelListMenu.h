#pragma once
// A plain level list in the main menu's place: pick a stunt level (open ones only) and a car, buy a car with
// coins, and go. On the first visit it applies the first-run values (sound on, 500 coins).

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

#include <vector>

namespace game {

class LevelListMenu : public ht::Component {
    HT_COMPONENT(LevelListMenu)
  public:
    static constexpr int kStuntLevels = 15;
    std::vector<ht::Button*> levelButtons;  // index 0 is level 1
    ht::Text* carText = nullptr;
    ht::Text* coinsText = nullptr;
    ht::GameObject* loadingPanel = nullptr;
    ht::Button* buyButton = nullptr;
    ht::Text* buyText = nullptr;
    ht::Text* message = nullptr;
    ht::AudioSource* music = nullptr;
    ht::AudioSource* click = nullptr;
    // Coin price per car (car 0 is owned from the start).
    std::vector<int> carPrices{0,     1000,  2000,  3500,  5000,  6500,  8000,  10000, 12000,
                               14000, 16000, 18000, 20000, 22000, 25000, 28000, 31000, 35000};
    int shownCar = 0;

    void PlayLevel(int level);
    void BuyCar();
    bool Owns(int car) const;
    void NextCar();
    void PreviousCar();
    void Refresh();
    static void Describe(ht::TypeBuilder<LevelListMenu>& t);

  protected:
    void Start() override;

  private:
    void StepCar(int dir);
};

}  // namespace game
