#pragma once

#include <string>

namespace lumgraph {

// Appends value as printf's "%.5g" writes it (the C locale), which is what
// Graphviz's plain format holds, byte for byte.
void AppendPlainNumber(std::string& out, double value);

}  // namespace lumgraph
