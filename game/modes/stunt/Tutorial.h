#pragma once
// The one-time stunt tutorial that pauses the game and steps through hint pages, and a greeting that hides
// itself after a few seconds.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

#include <string>
#include <vector>

namespace game {

class TutorialHandler : public ht::Component {
    HT_COMPONENT(TutorialHandler)
  public:
    std::vector<std::string> textToShow;
    std::vector<ht::GameObject*> objectsToShow;
    ht::Text* textField = nullptr;
    int index = 0;

    void next();
    static void Describe(ht::TypeBuilder<TutorialHandler>& t);

  protected:
    void Start() override;

  private:
    ht::Coroutine ShowFirstPage();
    void HideAll();
    void ShowPage(int page);
    void Close();
};

class HintTextHello : public ht::Component {
    HT_COMPONENT(HintTextHello)
  protected:
    void Start() override;

  private:
    ht::Coroutine HideLater();
};

}  // namespace game
