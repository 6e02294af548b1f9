#pragma once

#include "tool/Commands.h"

namespace lumgraph {

// Opens the window and runs until it is closed. Gives the exit status: 0,
// 2 for bad input or when there is no display (after a one-line message),
// 1 for an unexpected failure.
int RunView(const WindowOptions& options);

}  // namespace lumgraph
