// The level-grid half of the main menu's controller: building the three grids and refreshing their buttons.

#include "engine/core/World.h"
#include "game/menu/MainMenuManager.h"

namespace game {

// The local struct holds references, so one loop can fill the menu's three member lists. It
// expects them to be empty, since a second run would append another set of buttons.
void MainMenuManager::CreateLevel() {
    struct Grid {
        const LevelButtonTemplate& make;
        ht::GameObject* parent;
        int count;
        std::vector<LevelButton*>& list;
    };
    for (Grid g : {Grid{levelStuntsTemplate, levelStuntsParent, countLevelStunts, ListLevelStunts},
                   Grid{levelRaceTemplate, levelRaceParent, countLevelRace, ListLevelRace},
                   Grid{levelDerbyTemplate, levelDerbyParent, countLevelDerby, ListLevelDerby}}) {
        // A mode without a template or parent gets no grid, and its list stays empty.
        if (!g.make || !g.parent) continue;
        // Levels count from 1 and are pushed in order, so level k sits at index k - 1, which
        // LevelButtonOf relies on.
        for (int k = 1; k <= g.count; ++k) {
            LevelButton& b = g.make(world(), *g.parent);
            b.CallStart(k);
            g.list.push_back(&b);
        }
    }
}

LevelButton* MainMenuManager::LevelButtonOf(ModeLevel mode, int level) const {
    const auto& list = mode == ModeLevel::RaceMode    ? ListLevelRace
                       : mode == ModeLevel::DerbyMode ? ListLevelDerby
                                                      : ListLevelStunts;
    if (level < 1 || level > static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(level - 1)];
}

// Takes the level just opened and refreshes the one after it. After the last level there is no
// such button and nothing happens.
void MainMenuManager::UnlockNextLevel(int mode, int level) {
    if (mode < 0 || mode > 2) return;
    if (LevelButton* next = LevelButtonOf(static_cast<ModeLevel>(mode), level + 1)) next->SetUp();
}

void MainMenuManager::CheckLockLevels() {
    struct Fixed {
        std::vector<ht::Button*>& buttons;
        std::vector<ht::GameObject*>& locks;
        ModeLevel mode;
    };
    for (Fixed f :
         {Fixed{LevelBTNs, Locks, ModeLevel::StuntMode}, Fixed{RaceLevelBTNs, RaceLocks, ModeLevel::RaceMode},
          Fixed{DerbyLevelBTNs, DerbyLocks, ModeLevel::DerbyMode}}) {
        int high = LevelButton::HighLevel(world(), f.mode);
        // Starts at 2 because level 1 is left as the scene has it. With 3 as the highest open
        // level, indexes 1 and 2 become pressable and lose their locks.
        for (int i = 2; i <= high; ++i) {
            auto idx = static_cast<std::size_t>(i - 1);
            if (idx < f.buttons.size() && f.buttons[idx]) f.buttons[idx]->interactable = true;
            if (idx < f.locks.size() && f.locks[idx]) f.locks[idx]->SetActive(false);
        }
        // The test for high >= 1 comes before the index is used, since a stored 0 would wrap to a
        // huge number.
        auto at = static_cast<std::size_t>(high - 1);
        if (high >= 1 && at < f.buttons.size() && f.buttons[at] && currentLevel)
            if (auto* img = f.buttons[at]->gameObject().GetComponent<ht::Image>()) img->sprite = currentLevel;
    }
}

}  // namespace game
