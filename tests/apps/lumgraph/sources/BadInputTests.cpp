/*
 * Feeds broken DOT and JSON input to the graph loaders and checks that the error thrown starts
 * with the file's path, then the place and the problem. A table holds one row per fault, and a
 * parameterised test runs once for each row, writing the row's content to a temporary file and
 * calling the row's loader on it. Two further tests cover what a row cannot express: a directory
 * in place of a file, and a failed read followed by further reads in the same process.
 */
#include "sources/Sources.h"

#include "TempFiles.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace {

using Loader = lumgraph::SourceGraph (*)(const std::string&);

// One row of the table: what goes into the file, which loader reads it and how the message has to
// go on after the path.
struct BadInput {
    const char* what;
    const char* file;
    std::optional<std::string> content;  // nullopt: the file is not there
    Loader load;
    std::string expected;  // follows the file's path in what()
};

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Places count from 1. In syntax.json the third line has four blanks, then {"id": "a", up to
// column 15, so the stray brace is at 3:16; in short.json the 11 characters end and the error is
// at 1:12. The binary row passes its length because a string made from the bare literal would stop
// at the zero byte.
const BadInput kBadInputs[] = {
    {"missing DOT file", "none.dot", std::nullopt, lumgraph::LoadDotFile, ": cannot open: No such file"},
    {"missing JSON file", "none.json", std::nullopt, lumgraph::LoadJsonFile, ": cannot open: No such file"},
    {"missing graph file", "none.gv", std::nullopt, lumgraph::LoadGraphFile, ": cannot open: No such file"},
    {"empty DOT file", "empty.dot", "", lumgraph::LoadDotFile, ": holds no DOT graph"},
    {"DOT file of blanks and comments", "blank.dot", "\n  /* nothing */\n// here\n", lumgraph::LoadDotFile,
     ": holds no DOT graph"},
    {"DOT syntax error, with its line", "syntax.dot", "digraph {\n  a -> b;\n  c -> -> d;\n}\n", lumgraph::LoadDotFile,
     ":3: syntax error near '->'"},
    {"DOT cut short", "short.dot", "digraph {\n  a -> b;\n  c -> ", lumgraph::LoadDotFile, ":3: syntax error"},
    {"DOT of binary bytes", "binary.dot", std::string("digraph { \x01\xff\xfe } \0 x", 18), lumgraph::LoadDotFile,
     ":1: syntax error"},
    {"DOT string left open", "open.dot", "digraph {\n  a -> b [label=\"x];\n}\n", lumgraph::LoadDotFile,
     ":2: syntax error scanning a quoted string"},
    {"DOT nested too deep", "deep.dot", "digraph { " + Repeated("subgraph { ", 20000), lumgraph::LoadDotFile, ":1: "},
    {"empty JSON file", "empty.json", "", lumgraph::LoadJsonFile,
     ":1:1: JSON syntax error while parsing value - unexpected end of input"},
    {"JSON syntax error, with line and column", "syntax.json", "{\n  \"nodes\": [\n    {\"id\": \"a\",}\n  ]\n}",
     lumgraph::LoadJsonFile, ":3:16: JSON syntax error while parsing object key - unexpected '}'"},
    {"JSON cut short", "short.json", "{\"nodes\": [", lumgraph::LoadJsonFile, ":1:12: JSON syntax error"},
    {"JSON top level not an object", "array.json", "[1, 2]", lumgraph::LoadJsonFile,
     ": (top level): expected an object with \"nodes\" and \"links\", got an array"},
    {"JSON nested too deep", "deep.json", Repeated("[", 100000) + Repeated("]", 100000), lumgraph::LoadJsonFile,
     ": (top level): expected an object"},
    // Found by fuzzing: nlohmann reports such a number as out of range, not
    // as a syntax error, and it escaped the reader and ended the tool.
    {"JSON number too large for a double", "huge-number.json", R"({"nodes": [], "x": 1e999})", lumgraph::LoadJsonFile,
     ": JSON value out of range: "},
    {"JSON without nodes", "nonodes.json", R"({"links": []})", lumgraph::LoadJsonFile, ": nodes: missing"},
    {"JSON nodes not an array", "nodes.json", R"({"nodes": {"id": "a"}})", lumgraph::LoadJsonFile,
     ": nodes: expected an array, got an object"},
    {"JSON node not an object", "node.json", R"({"nodes": ["a"]})", lumgraph::LoadJsonFile,
     ": nodes[0]: expected an object, got a string"},
    {"JSON id of the wrong type", "idtype.json", R"({"nodes": [{"id": 12}]})", lumgraph::LoadJsonFile,
     ": nodes[0].id: expected a string, got a number"},
    {"JSON missing id", "noid.json", R"({"nodes": [{"id": "a"}, {"lines": ["b"]}]})", lumgraph::LoadJsonFile,
     ": nodes[1].id: missing"},
    {"JSON empty id", "emptyid.json", R"({"nodes": [{"id": ""}]})", lumgraph::LoadJsonFile, ": nodes[0].id: empty"},
    {"JSON line of the wrong type", "line.json", R"({"nodes": [{"id": "a", "lines": ["A", null]}]})",
     lumgraph::LoadJsonFile, ": nodes[0].lines[1]: expected a string, got null"},
    {"JSON lines not an array", "lines.json", R"({"nodes": [{"id": "a", "lines": "A"}]})", lumgraph::LoadJsonFile,
     ": nodes[0].lines: expected an array of strings, got a string"},
    {"JSON tooltip of the wrong type", "tip.json", R"({"nodes": [{"id": "a", "tooltip": true}]})",
     lumgraph::LoadJsonFile, ": nodes[0].tooltip: expected a string, got a boolean"},
    {"JSON misspelt key", "key.json", R"({"nodes": [{"id": "a", "tooltp": "x"}]})", lumgraph::LoadJsonFile,
     ": nodes[0]: unknown key \"tooltp\""},
    {"JSON duplicate id", "dup.json", R"({"nodes": [{"id": "a"}, {"id": "a"}]})", lumgraph::LoadJsonFile,
     ": nodes[1].id: duplicate id \"a\""},
    {"JSON unknown link end", "end.json",
     R"({"nodes": [{"id": "a"}], "links": [{"from": "a", "to": "a"}, {"from": "a", "to": "v9"}]})",
     lumgraph::LoadJsonFile, ": links[1].to: unknown node \"v9\""},
    {"JSON link without from", "from.json", R"({"nodes": [{"id": "a"}], "links": [{"to": "a"}]})",
     lumgraph::LoadJsonFile, ": links[0].from: missing"},
    {"JSON links not an array", "links.json", R"({"nodes": [], "links": 3})", lumgraph::LoadJsonFile,
     ": links: expected an array, got a number"},
    {"graph file of no known format", "notes.txt", "hello", lumgraph::LoadGraphFile, ": unknown graph format"},
    {"JSON content under a .dot name", "wrong.dot", R"({"nodes": []})", lumgraph::LoadGraphFile, ":1: syntax error"},
};

// gtest finds this by argument lookup, so it has to stay in the namespace of BadInput. Without it
// a failing row would be printed as raw bytes instead of its description.
void PrintTo(const BadInput& input, std::ostream* out) { *out << input.what; }

class BadInputs : public testing::TestWithParam<BadInput> {};

// The error a load throws, as what() reads; "<loaded>" when there is none.
std::string ErrorOf(const std::function<void()>& load) {
    // Only SourceError is caught. An exception of another type, say one from the JSON library,
    // passes through to gtest and fails the test, so a loader that lets one escape is noticed.
    try {
        load();
    } catch (const lumgraph::SourceError& error) {
        return error.what();
    }
    // Does not start with a file's path, so a load that wrongly succeeds fails the callers'
    // comparison too.
    return "<loaded>";
}

}  // namespace

TEST_P(BadInputs, FailWithTheFileThePlaceAndTheProblem) {
    const BadInput& input = GetParam();
    TempFiles files;
    // Without content only the path is formed and nothing is written; an empty string, in
    // contrast, writes an empty file. The two lead to different errors.
    const std::string path = input.content ? files.Write(input.file, *input.content) : files.PathOf(input.file);
    const std::string message = ErrorOf([&] { input.load(path); });
    // Compares the beginning only, so a row may stop where the wording no longer matters:
    // "short.dot" asks for ":3: syntax error" and accepts whatever follows.
    EXPECT_TRUE(message.starts_with(path + input.expected)) << message;
}

TEST(BadInput, ADirectoryIsNoGraphFile) {
    TempFiles files;
    const std::string path = files.Write("graph.dot", "");
    // The file has to go first, since a directory cannot be created under a name that a file
    // holds. The name keeps its .dot ending.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(ErrorOf([&] { lumgraph::LoadGraphFile(path); }), path + ": cannot read: is a directory");
}

TEST(BadInput, LeavesTheDotReaderReadyForTheNextFile) {
    // cgraph's parser lives in globals; whatever stopped one read must not
    // reach into the next.
    const std::pair<const char*, std::string> failures[] = {
        {"syntax error", "digraph { a -> -> }"},
        {"nesting too deep", "digraph { " + Repeated("subgraph { ", 20000) + "a -> b"},
        {"unterminated string", "digraph { a [label=\"x]; }"},
        {"binary bytes", "digraph { \x01\xff }"},
    };
    // Each failure is followed by a second bad read and then a good one, so both the error state
    // and the parsed result are checked after it.
    for (const auto& [what, text] : failures) {
        EXPECT_NE(ErrorOf([&] { lumgraph::LoadDotText(text, "bad.dot"); }), "<loaded>") << what;
        EXPECT_EQ(ErrorOf([] { lumgraph::LoadDotText("\n\ndigraph { a -> -> }", "next.dot"); }),
                  "next.dot:3: syntax error near '->'")
            << "after " << what;
        EXPECT_EQ(lumgraph::LoadDotText("digraph { a -> b; b -> c }", "good.dot").Links().size(), 2u)
            << "after " << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputs, testing::ValuesIn(kBadInputs),
                         [](const testing::TestParamInfo<BadInput>& row) {
                             // gtest accepts only letters, digits and underscores in these names
                             // and wants them unique: "DOT cut short" becomes DOT_cut_short. Two
                             // descriptions that differ only in punctuation would therefore
                             // collide. The cast is needed because isalnum is undefined for
                             // negative char values.
                             std::string name;
                             for (const char c : std::string(row.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });
