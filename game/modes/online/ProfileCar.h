#pragma once
// One line of the online match's scoreboard: a player's name and country flag, and the mark shown once that
// player is out. The board (ProfileCarBoard on the entries' parent) stacks its children in child order, first
// on top, so moving an entry among its siblings moves it on the board.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

#include <memory>
#include <string>

namespace game {

class ProfileCar : public ht::Component {
    HT_COMPONENT(ProfileCar)
  public:
    int idCar = 0;
    ht::Text* textName = nullptr;
    ht::Image* imageFlag = nullptr;
    ht::GameObject* imageDestroy = nullptr;
    std::string nameCar;
    std::shared_ptr<ht::Sprite> spriteCar;

    void CallStart(const std::string& name, std::shared_ptr<ht::Sprite> sprite);
    void CallDestroy();
    bool destroyedMark() const { return imageDestroy && imageDestroy->activeSelf(); }

    static void Describe(ht::TypeBuilder<ProfileCar>& t);
};

class ProfileCarBoard : public ht::Component {
    HT_COMPONENT(ProfileCarBoard)
  public:
    float rowHeight = 44;
    float gap = 4;

    // Puts every child in its row now (the board also does so every frame).
    void Layout();
    static void Describe(ht::TypeBuilder<ProfileCarBoard>& t);

  protected:
    void LateUpdate() override { Layout(); }
};

// The scoreboard line template: a dark row with the flag, the name and the eliminated mark.
ht::GameObject& BuildProfileCarEntry(ht::World& w, ht::GameObject& parent);

}  // namespace game
