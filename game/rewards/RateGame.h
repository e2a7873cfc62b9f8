#pragma once
// The stand-alone star rating: five stars, the store page on five, and "rated" kept either way.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

#include <memory>
#include <vector>

namespace game {

class RateGame : public ht::Component {
    HT_COMPONENT(RateGame)
  public:
    static RateGame* instance;

    std::vector<ht::Image*> star;
    std::shared_ptr<ht::Sprite> starGold, starFail;
    ht::GameObject* main = nullptr;

    void ButtonStar(int index);
    void OpenPopUp(bool check);

    static void Describe(ht::TypeBuilder<RateGame>& t);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    ht::Coroutine OpenRateGame(int index);
};

// The privacy question: each answer is kept, and one of them also shows the policy page.
class PrivacyPolicy : public ht::Component {
    HT_COMPONENT(PrivacyPolicy)
  public:
    ht::GameObject* privacyPolicyDialogue = nullptr;

    void yesClicked();
    void noClicked();
    void showPrivacyClicked();

    static void Describe(ht::TypeBuilder<PrivacyPolicy>& t);

  private:
    void Answered();
};

}  // namespace game
