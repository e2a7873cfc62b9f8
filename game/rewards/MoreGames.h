#pragma once
// Cross-promotion: the four more-games panels (PopMoreGame), the stand-alone more-games button (MoreGame),
// its wobbling icon (itemMoreGame) and the record of one promoted app (MoreAppObject, never filled).

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

#include <string>

namespace game {

class UiAnimator;

struct MoreAppObject {
    std::string icon, info, id, name, package_name, status, url;
};

class PopMoreGame : public ht::Component {
    HT_COMPONENT(PopMoreGame)
  public:
    static PopMoreGame* instance;

    ht::GameObject* moreGame1 = nullptr;
    ht::GameObject* moreGame2 = nullptr;
    ht::GameObject* moreGame3 = nullptr;
    ht::GameObject* moreGame4 = nullptr;
    ht::Button* btn_mg1 = nullptr;
    ht::Button* btn_mg2 = nullptr;
    ht::Button* btn_mg3 = nullptr;
    ht::Button* btn_mg4 = nullptr;

    void NextSceneMainMenu();
    void NextSceneStart();
    void NextSceneSelectMode();
    void OnClickMoregame(std::string url);
    // Pictures are not fetched from the network by this game: the image keeps what the scene gave it.
    void DisplayMoregame(std::string url, ht::Image* image);

    static void Describe(ht::TypeBuilder<PopMoreGame>& t);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void HideAll();
};

class MoreGame : public ht::Component {
    HT_COMPONENT(MoreGame)
  public:
    ht::Button* btn_mg = nullptr;

    void OnClickMoregame(std::string url);
    void DisplayMoregame(std::string url, ht::Image* image);

    static void Describe(ht::TypeBuilder<MoreGame>& t);

  protected:
    void Start() override;
};

class itemMoreGame : public ht::Component {
    HT_COMPONENT(itemMoreGame)
  public:
    UiAnimator* _ani = nullptr;

  protected:
    void Start() override;
};

}  // namespace game
