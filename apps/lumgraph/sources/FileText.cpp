/*
 * Reads a whole file as raw bytes into a string, turning the failures it checks for into a
 * SourceError carrying the path.
 */
#include "FileText.h"

#include "SourceGraph.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumgraph {

std::string ReadFileText(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw SourceError(path, "cannot read: is a directory");
    std::ifstream stream(path, std::ios::binary);
    if (!stream) throw SourceError(path, std::string("cannot open: ") + std::strerror(errno));
    std::ostringstream text;
    // An empty file sets failbit on text only, and gives an empty string.
    text << stream.rdbuf();
    if (stream.bad()) throw SourceError(path, std::string("cannot read: ") + std::strerror(errno));
    return std::move(text).str();
}

}  // namespace lumgraph
