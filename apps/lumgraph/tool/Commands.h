#pragma once

#include <string>
#include <vector>

namespace lumgraph {

// What every command that shows a neighbourhood is given.
struct NeighbourhoodOptions {
    std::string graph;   // a file, "@sample" (the default) or "@debian"
    std::string active;  // empty: the source's usual starting object
    int depth = 1;
    std::string layout = "layered";
    // TB, LR, BT or RL in any case; empty: the graph's rankdir, else TB.
    std::string direction;
    int limit = 25;  // neighbours per side of a node before a summary; 0 for all
};

// What the render and replay commands are given on the command line.
struct ViewOptions : NeighbourhoodOptions {
    bool dark = false;
    std::string output = "lumgraph.png";
};

struct RenderOptions : ViewOptions {
    std::vector<std::string> clicks;  // objects clicked in turn before drawing
    std::string record;               // where to save the journal of those clicks
};

struct ReplayOptions : ViewOptions {
    std::string journal;
};

// What `lumgraph view` is given on the command line.
struct WindowOptions : NeighbourhoodOptions {
    bool noAnimation = false;
    std::string size = "900x640";  // the window's first size, WIDTHxHEIGHT
    std::string record;
    std::string replay;
    std::string trace;
    std::string snapshot;
};

// Each gives the process's exit status: 0 done, 2 bad input (after a
// message on standard error), 1 an unexpected failure. No output file is
// left behind unless the command succeeded.
int RunRender(const RenderOptions& options);
// A journal with an entry on an object the graph does not hold is bad input
// (JournalCheck.h), found before anything is played or drawn.
int RunReplay(const ReplayOptions& options);

}  // namespace lumgraph
