#pragma once
// A plain level list in the main menu's place: pick a stunt level (open ones only) and a car you own, and go.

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

    void PlayLevel(int level);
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
