#pragma once
// Draws the log window (engine/ui/DebuggerWindow) with Dear ImGui: dragged by its body, the log scrolls,
// "X" closes it and clears the log.

#include "engine/ui/DebuggerWindow.h"

namespace ht::frontend {

void DrawDebuggerWindow(DebuggerWindow& window);

}  // namespace ht::frontend
