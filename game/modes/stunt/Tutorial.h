#pragma once
// The one-time stunt tutorial that pauses the game and steps through hint pages, and a greeting that hides
// itself after a few seconds.

#include "engine/core/Component.h"
#include "engine/core/Input.h"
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
    // What the player sees of the tutorial (the dimmed box): hidden until the first page shows, so the
    // wait before it draws nothing.
    ht::GameObject* panel = nullptr;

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

// The tutorial's words for the device in use: the pages that name controls say keys on the keyboard,
// buttons and sticks on a gamepad, the on-screen controls otherwise. Sets the tutorial's page texts and
// its pictures' captions, and the page on screen, whenever the device changes.
class TutorialDeviceTexts : public ht::Component {
    HT_COMPONENT(TutorialDeviceTexts)
  public:
    struct Words {
        std::string pointer, keyboard, gamepad;
        const std::string& For(ht::InputDevice d) const;
    };
    TutorialHandler* tutorial = nullptr;
    std::vector<Words> pages;     // one per page of the tutorial
    std::vector<Words> pictures;  // the caption of each page's picture (a Text on it)

  protected:
    void Start() override { Apply(); }
    void Update() override;

  private:
    void Apply();
    ht::InputDevice shown_ = ht::InputDevice::None;
};

class HintTextHello : public ht::Component {
    HT_COMPONENT(HintTextHello)
  protected:
    void Start() override;

  private:
    ht::Coroutine HideLater();
};

}  // namespace game
