#pragma once
// Adds the game's own commands to a runner (cars, adverts, ...), on top of the built-in ones.

namespace ht::script {
class Runner;
void RegisterGameCommands(Runner& runner);
}  // namespace ht::script
