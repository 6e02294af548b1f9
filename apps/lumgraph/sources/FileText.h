#pragma once

#include <string>

namespace lumgraph {

// The whole content of a file; SourceError naming the file and the system's
// reason when it cannot be read.
std::string ReadFileText(const std::string& path);

}  // namespace lumgraph
