/*
 * Picks the loader for a graph name: a built-in source for an empty name or a known @ name, else a
 * file. A file is read whole before its format is settled, by its extension first and by its
 * opening characters only when the extension is not a known one. The text then goes to the DOT or
 * the JSON loader, with the path as its name.
 */
#include "ClosestNames.h"
#include "FileText.h"
#include "Sources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace lumgraph {

namespace {

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// DOT opens with a comment or with its (case-free) keywords; our JSON with
// an object. Anything else is neither.
enum class Format { Dot, Json, Unknown };

Format FormatOfText(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return Format::Unknown;
    if (text[start] == '{' || text[start] == '[') return Format::Json;
    // Seven characters are enough for the longest opening: "DiGraph G {" is cut and lowered to
    // "digraph", which matches.
    const std::string head = Lowered(text.substr(start, 7));
    for (const char* opening : {"strict", "graph", "digraph", "//", "/*", "#"}) {
        if (head.starts_with(opening)) return Format::Dot;
    }
    return Format::Unknown;
}

}  // namespace

SourceGraph LoadGraphFile(const std::string& path) {
    const std::string extension = Lowered(std::filesystem::path(path).extension().string());
    const std::string text = ReadFileText(path);
    Format format = Format::Unknown;
    // A known extension decides whatever the content: a .json file holding DOT still goes to the
    // JSON loader.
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

SourceGraph LoadNamedGraph(const std::string& name) {
    if (name.empty() || name == "@sample") return LoadBuiltInSample();
    if (name == "@debian") return LoadDebianPackages();
    if (name == "@debian-archive") return LoadDebianArchive();
    // A name with an @ is a source's unless a file has it: "@debiann" is a
    // slip, not a file that is missing.
    std::error_code ignored;
    // This exists() returns false on an error instead of throwing, so an @ name that cannot be
    // checked is reported as an unknown source too.
    if (name.starts_with('@') && !std::filesystem::exists(name, ignored)) {
        const std::vector<std::string> sources{"@sample", "@debian", "@debian-archive"};
        const std::optional<std::string> meant = LikelyMeant(name, sources);
        throw SourceError(name, "unknown source" + (meant ? "; did you mean \"" + *meant + "\"?" : std::string()) +
                                    " (the sources are @sample, @debian and @debian-archive)");
    }
    return LoadGraphFile(name);
}

}  // namespace lumgraph
