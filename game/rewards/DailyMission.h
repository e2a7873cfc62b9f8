#pragma once
// The daily-missions popup: one row per mission (watch a reward video; win 1, 3 and 5 levels) with its
// progress from the game manager's counters, a collect button once it is complete, and the row gone once
// its coins were collected today.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

#include <memory>
#include <vector>

namespace game {

class DailyMission : public ht::Component {
    HT_COMPONENT(DailyMission)
  public:
    static DailyMission* instance;

    std::shared_ptr<ht::Sprite> btnCollect;  // a collect button that can be pressed
    std::shared_ptr<ht::Sprite> popSuccess;  // the background of a complete row
    std::vector<ht::GameObject*> mission;
    ht::Button* btnCollectAds = nullptr;
    ht::Text* txtCountAds = nullptr;
    ht::Image* imgCollectAds = nullptr;
    ht::Image* popMissAds = nullptr;
    std::vector<ht::Button*> btnCollectWin;
    std::vector<ht::Text*> txtCountWin;
    std::vector<ht::Image*> imgCollectWin;
    std::vector<ht::Image*> popMissWin;
    std::vector<ht::Text*> txtReaward;
    int maxCountAds = 1;
    std::vector<int> maxCountWin{1, 3, 5};
    std::vector<int> reward{200, 200, 300, 400};
    int countNotice = 0;

    void CallStart();
    void SetUpMission(int number);
    void CollectMission(int number);
    void Close();
    // Whether mission `number` is complete by today's counters.
    bool Complete(int number) const;

    static void Describe(ht::TypeBuilder<DailyMission>& t);

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
