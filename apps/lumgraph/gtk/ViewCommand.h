#pragma once

#include <string>

namespace CLI {
class App;
}

namespace lumgraph {

// What `lumgraph view` is given on the command line.
struct WindowOptions {
    std::string graph;   // a file, "@sample" (the default) or "@debian"
    std::string active;  // empty: the source's usual starting object
    int depth = 1;
    std::string layout = "layered";
    bool noAnimation = false;
    std::string size = "900x640";  // the window's first size, WIDTHxHEIGHT
    std::string record;
    std::string replay;
    std::string trace;
    std::string snapshot;
};

// Adds the `view` subcommand, filling options; gives it.
CLI::App* AddViewCommand(CLI::App& app, WindowOptions& options);

// Opens the window and runs until it is closed. Gives the exit status: 0,
// 2 for bad input or when there is no display (after a one-line message),
// 1 for an unexpected failure.
int RunView(const WindowOptions& options);

}  // namespace lumgraph
