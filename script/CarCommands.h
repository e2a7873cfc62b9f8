#pragma once
// drive, autopilot, expect position, expect speed, print speed, print position.

namespace ht::script {
class Runner;
void RegisterCarCommands(Runner& runner);
}  // namespace ht::script
