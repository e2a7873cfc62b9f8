#include "script/Setup.h"

#include "script/CarCommands.h"
#include "script/Runner.h"

namespace ht::script {

void RegisterGameCommands(Runner& runner) { RegisterCarCommands(runner); }

}  // namespace ht::script
