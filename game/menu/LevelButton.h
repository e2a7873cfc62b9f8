#pragma once
// One numbered button of a mode's level grid: open (press to play), locked, or the next level, which a reward
// video opens. A press on an open level stores its number and starts the mode's scene through the menu, after
// the checks some levels carry (the rating request before level 4, the stronger car that levels 8 and 9
// want).

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

#include <memory>

namespace game {

enum class ModeLevel { StuntMode = 0, RaceMode = 1, DerbyMode = 2 };
enum class StateLevel { Lock = 0, Unlock = 1, WatchAds = 2 };

class LevelButton : public ht::Component {
    HT_COMPONENT(LevelButton)
  public:
    ModeLevel modeLevel = ModeLevel::StuntMode;
    ht::Text* txtLevel = nullptr;
    ht::GameObject* imgLock = nullptr;
    ht::GameObject* imgWatchAds = nullptr;
    ht::Image* m_Image = nullptr;
    StateLevel stateLevel = StateLevel::Lock;
    int level = 0;

    void CallStart(int level);
    void SetUp();
    void ClickLevel();
    void ShowAdsUnlock();
    void Success();

    // The stored key of the mode's highest open level.
    static const char* HighLevelKey(ModeLevel mode);
    // The highest open level of a mode as the grids read it (default 1).
    static int HighLevel(ht::World& w, ModeLevel mode);

    static void Describe(ht::TypeBuilder<LevelButton>& t);

  private:
    bool RateRequestDue() const;
};

}  // namespace game
