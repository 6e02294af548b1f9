#include "FileText.h"
#include "Sources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace lumgraph {

namespace {

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// DOT opens with a comment or with its (case-free) keywords; our JSON with
// an object. Anything else is neither.
enum class Format { Dot, Json, Unknown };

Format FormatOfText(const std::string& text)
{
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return Format::Unknown;
    if (text[start] == '{' || text[start] == '[')
        return Format::Json;
    const std::string head = Lowered(text.substr(start, 7));
    for (const char* opening : {"strict", "graph", "digraph", "//", "/*", "#"}) {
        if (head.starts_with(opening))
            return Format::Dot;
    }
    return Format::Unknown;
}

}  // namespace

SourceGraph LoadGraphFile(const std::string& path)
{
    const std::string extension = Lowered(std::filesystem::path(path).extension().string());
    const std::string text = ReadFileText(path);
    Format format = Format::Unknown;
    if (extension == ".dot" || extension == ".gv")
        format = Format::Dot;
    else if (extension == ".json")
        format = Format::Json;
    else
        format = FormatOfText(text);
    switch (format) {
    case Format::Dot: return LoadDotText(text, path);
    case Format::Json: return LoadJsonText(text, path);
    case Format::Unknown: break;
    }
    throw SourceError(path, "unknown graph format: expected a DOT file (.dot, .gv) or a JSON graph (.json)");
}

SourceGraph LoadNamedGraph(const std::string& name)
{
    if (name.empty() || name == "@sample")
        return LoadBuiltInSample();
    if (name == "@debian")
        return LoadDebianPackages();
    return LoadGraphFile(name);
}

}  // namespace lumgraph
