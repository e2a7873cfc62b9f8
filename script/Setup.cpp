/*
 * Passes one runner to each of the game's command groups in turn.
 */
#include "script/Setup.h"

#include "script/CarCommands.h"
#include "script/Runner.h"

namespace ht::script {

void RegisterAdCommands(Runner& runner);     // script/AdCommands.cpp
void RegisterGhostCommands(Runner& runner);  // script/GhostCommands.cpp

void RegisterGameCommands(Runner& runner) {
    // AddCommand replaces an existing name, so the later group wins.
    RegisterCarCommands(runner);
    RegisterAdCommands(runner);
    RegisterGhostCommands(runner);
}

}  // namespace ht::script
