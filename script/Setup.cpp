#include "script/Setup.h"

#include "script/Runner.h"

namespace ht::script {

void RegisterGameCommands(Runner&) {}

}  // namespace ht::script
