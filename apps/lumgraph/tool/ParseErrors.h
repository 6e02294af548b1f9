#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace lumgraph {

// What to tell the user about a command line app refused, ending with
// where to find help: an unknown command or option with the one most
// likely meant (rendr: render, --depht: --depth), otherwise CLI11's own
// message. Lines end with a newline.
std::string ParseErrorMessage(const CLI::App& app, const CLI::ParseError& error);

}  // namespace lumgraph
