#pragma once

#include "SourceGraph.h"

#include <string>

namespace lumgraph {

// Every loader gives a complete graph or throws SourceError; none keeps
// state between calls. Call them from one thread at a time: cgraph and apt
// keep their parser and configuration in globals.

// A small process plant (pumps, valves, tanks, sensors, heat exchangers,
// controllers, pipes) along its process flow, with its measurement and
// control links.
SourceGraph LoadBuiltInSample();

// A Graphviz DOT file (digraph or graph; subgraphs flattened). FORMAT.md
// says which attributes become what.
SourceGraph LoadDotFile(const std::string& path);
SourceGraph LoadDotText(const std::string& text, const std::string& name);

// Our own JSON format, described in FORMAT.md.
SourceGraph LoadJsonFile(const std::string& path);
SourceGraph LoadJsonText(const std::string& text, const std::string& name);

// The packages installed on this machine, with their Depends and
// Pre-Depends, read through apt's library. apt comes in with
// lumgraph-debian.so, loaded from the executable's modules folder by the first
// call: a std::runtime_error naming that file and the loader's reason when
// it cannot be loaded.
SourceGraph LoadDebianPackages();
// Every package apt knows from its lists (installed or not), at the version
// it would install, with the same links.
SourceGraph LoadDebianArchive();
// The installed packages from a dpkg status file alone (say, a copy of another machine's
// /var/lib/dpkg/status).
SourceGraph LoadDebianStatusFile(const std::string& path);

// .dot and .gv files as DOT, .json as JSON; any other name by its content.
SourceGraph LoadGraphFile(const std::string& path);

// A graph as the tool's users name it: "@sample" (also the empty name),
// "@debian", "@debian-archive", or a graph file.
SourceGraph LoadNamedGraph(const std::string& name);

}  // namespace lumgraph
