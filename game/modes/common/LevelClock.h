#pragma once
// The level clock of the stunt and racing modes: counts the seconds left down, shows them as "mm:ss", red
// in the last fifteen seconds and green again once there is more than fifteen left. The controller keeps the
// clock's fields (its timer, minutes, seconds and label); this works on them.

#include "engine/ui/Widgets.h"

namespace game {

struct LevelClockView {
    float& timer;
    int& minutes;
    int& seconds;
    ht::Text* label;
};

// Takes `dt` off the clock and shows it; returns true when the time has run out (timer <= 0).
bool TickLevelClock(LevelClockView clock, float dt);

}  // namespace game
