/*
 * Counts a controller's timer down in place and turns it into the text and colour of its label.
 */
#include "game/modes/common/LevelClock.h"

#include <fmt/format.h>

namespace game {

bool TickLevelClock(LevelClockView c, float dt) {
    c.timer -= dt;
    // The fraction is cut off: 14.9 s shows 00:14 and turns red, and 0.5 s shows 00:00 while the
    // clock still runs.
    int whole = static_cast<int>(c.timer);
    c.minutes = whole / 60;
    c.seconds = whole % 60;
    if (c.label) c.label->text = fmt::format("{:02}:{:02}", c.minutes, c.seconds);
    if (c.timer <= 0) return true;
    if (c.minutes == 0 && c.seconds <= 14) {
        if (c.label && c.label->color != ht::Color::Red()) c.label->color = ht::Color::Red();
        return false;
    }
    if (c.timer > 15 && c.label && c.label->color != ht::Color::Green()) c.label->color = ht::Color::Green();
    return false;
}

}  // namespace game
