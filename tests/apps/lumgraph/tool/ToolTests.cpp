// The lumgraph tool end to end, as a user runs it.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <vector>
#include <string>

#include "TempFiles.h"
#include "sources/Sources.h"

namespace {

// Runs the lumgraph executable through the shell with real argument strings and judges it by what
// a user would see: exit status, printed text and the files left behind. Each run becomes a
// ToolRun, which the tests check first, because later comparisons of files mean little after a
// failed run. Inputs and outputs live in a TempFiles directory made per test, so tests share no
// files. Layout tests parse the plain text output into PlainNode and PlainEdge lists, measured in
// inches, and check geometry on those; picture tests compare whole files byte for byte. Tests with
// parameters take one table row per case.
struct ToolRun {
    // Stays -1 when the command could not be started or did not exit normally, so a test that
    // expects 0, 1 or 2 fails in both cases.
    int status = -1;
    std::string output;  // standard output and standard error together, unless told otherwise
};

// streams: what the run's output is, as redirections of the shell.
ToolRun RunBinary(const std::string& binary, const std::string& arguments, const char* streams = "2>&1") {
    ToolRun run;
    // Only the binary is quoted. The arguments are left for the shell to split, so a name with a
    // space has to arrive already quoted, as in --active 'Pump 12'. The redirections come last and
    // apply to the whole command.
    const std::string command = "'" + binary + "' " + arguments + " " + streams;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    // Reads until the pipe is at its end before closing it; closing earlier could cut off a
    // program that is still writing. Each block is appended with its count, so a zero byte in the
    // output does not end the text.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        run.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not an exit code: exit 2 has to be unpacked by WEXITSTATUS. A
    // run ended by a signal gives -1 here, or 128 plus the signal's number when the shell outlives
    // it and reports it (139 for signal 11); neither is a status the tests accept.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ToolRun Lumgraph(const std::string& arguments) { return RunBinary(LUMGRAPH_BINARY, arguments); }

// The run's standard error alone (its output goes nowhere).
ToolRun LumgraphErrors(const std::string& arguments) {
    // The order of the two redirections matters: standard error is first pointed at the pipe, then
    // standard output alone is sent away. The other way round, both would end in /dev/null and the
    // output would be empty for every run.
    return RunBinary(LUMGRAPH_BINARY, arguments, "2>&1 >/dev/null");
}

// Within single quotes the shell leaves spaces, $ and & as they are, which the database URLs below
// need. A single quote in the text would end the quoting early, so the text must not hold one.
std::string Quote(const std::string& text) { return "'" + text + "'"; }

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string, so two missing files compare equal.
    // That is why callers assert the status of the runs that write the files before they compare
    // them.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The extension does double duty: it is put on the output's name, the only hint of the format that
// the command line gives, and it names the test case. The magic is text to be found near the
// file's start.
struct FormatCase {
    const char* extension;
    const char* magic;
};

class RenderFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RenderFormats, TheSampleRendersToAFileOfThatFormat) {
    TempFiles files;
    const std::string output = files.PathOf(std::string("sample.") + GetParam().extension);
    const ToolRun run = Lumgraph("render -o " + Quote(output));
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("wrote " + output));
    const std::string content = ReadFile(output);
    // Looks through the first 64 bytes rather than at the very start, so that a short prolog may
    // stand before "<svg". The same slice is printed on failure, which keeps a binary picture out
    // of the log.
    EXPECT_NE(std::string::npos, content.substr(0, 64).find(GetParam().magic)) << content.substr(0, 64);
    // Counts the entries of the test's directory. The picture is the one file expected; a
    // temporary file left beside it would make the count 2.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(files.PathOf("")), {}))
        << "only the picture is left behind";
}

// In "\x89PNG" the hex escape ends by itself after 89, since P is not a hex digit. A magic whose
// next letter lies between A and F would need the literal split in two.
INSTANTIATE_TEST_SUITE_P(Formats, RenderFormats,
                         ::testing::Values(FormatCase{"png", "\x89PNG"}, FormatCase{"svg", "<svg"},
                                           FormatCase{"pdf", "%PDF"}),
                         [](const auto& row) { return std::string(row.param.extension); });

TEST(Render, PdfHoldsTheTextOfTheActiveNodeAndItsNeighbours) {
    // The text is read back with an outside program, so the test is skipped where the shell cannot
    // find it, rather than failed.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    TempFiles files;
    const std::string pdf = files.PathOf("pump.pdf");
    ASSERT_EQ(0, Lumgraph("render --active 'Pump 12' -o " + Quote(pdf)).status);
    ASSERT_EQ(0, std::system(("pdftotext " + Quote(pdf) + " " + Quote(files.PathOf("pump.txt"))).c_str()));
    const std::string text = ReadFile(files.PathOf("pump.txt"));
    const lumgraph::SourceGraph sample = lumgraph::LoadBuiltInSample();
    const std::size_t pump = *sample.FindByName("Pump 12");
    EXPECT_NE(std::string::npos, text.find("Pump 12"));
    EXPECT_NE(std::string::npos, text.find("Type B"));
    std::vector<std::size_t> neighbours;
    // Incoming and Outgoing give indices of links, not of objects. Each has to be looked up for
    // its far end: from for a link that arrives at the pump, to for one that leaves it.
    for (const std::size_t link : sample.Incoming(pump)) neighbours.push_back(sample.Link(link).from);
    for (const std::size_t link : sample.Outgoing(pump)) neighbours.push_back(sample.Link(link).to);
    // Without a neighbour the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(neighbours.empty());
    for (const std::size_t neighbour : neighbours) {
        const std::string& name = sample.Object(neighbour).lines.front();
        EXPECT_NE(std::string::npos, text.find(name)) << name;
    }
}

TEST(Replay, GivesTheSamePictureAsTheClicksItRecorded) {
    TempFiles files;
    const std::string journal = files.PathOf("clicks.journal");
    const ToolRun recorded =
        Lumgraph("render --click 'Valve 3' --record " + Quote(journal) + " -o " + Quote(files.PathOf("clicked.png")));
    ASSERT_EQ(0, recorded.status) << recorded.output;
    // The journal names the object clicked, after a tab, rather than a position or an index. That
    // is what lets it be replayed on another layout or another copy of the graph.
    EXPECT_NE(std::string::npos, ReadFile(journal).find("OnClick\tValve 3"));
    const ToolRun replayed = Lumgraph("replay " + Quote(journal) + " -o " + Quote(files.PathOf("replayed.png")));
    ASSERT_EQ(0, replayed.status) << replayed.output;
    // The pictures are compared byte for byte, so this also needs drawing to be repeatable: the
    // same view must give the same file in two separate runs.
    EXPECT_EQ(ReadFile(files.PathOf("clicked.png")), ReadFile(files.PathOf("replayed.png")));
    // And clicking changed the picture: Valve 3 is active now.
    ASSERT_EQ(0, Lumgraph("render -o " + Quote(files.PathOf("unclicked.png"))).status);
    // Guards the comparison above, which would also hold if the click and its replay both did
    // nothing.
    EXPECT_NE(ReadFile(files.PathOf("clicked.png")), ReadFile(files.PathOf("unclicked.png")));
}

// A journal holds the objects clicked, not where: recorded top to bottom,
// it plays back in any direction as the same clicks made there.
TEST(Replay, AJournalPlaysTheSameClicksInEveryDirection) {
    TempFiles files;
    const std::string journal = files.PathOf("clicks.journal");
    const std::string clicks = "--click 'Valve 3'";
    ASSERT_EQ(
        0,
        Lumgraph("render " + clicks + " --record " + Quote(journal) + " -o " + Quote(files.PathOf("tb.png"))).status);
    for (const char* direction : {"LR", "BT", "RL"}) {
        SCOPED_TRACE(direction);
        const std::string clicked = files.PathOf(std::string("clicked-") + direction + ".png");
        const std::string replayed = files.PathOf(std::string("replayed-") + direction + ".png");
        // Starts with a space and ends in "-o ", so it fits between a command and a quoted path:
        // for LR it reads " --direction LR -o ".
        const std::string turned = std::string(" --direction ") + direction + " -o ";
        ASSERT_EQ(0, Lumgraph("render " + clicks + turned + Quote(clicked)).status);
        const ToolRun run = Lumgraph("replay " + Quote(journal) + turned + Quote(replayed));
        ASSERT_EQ(0, run.status) << run.output;
        // Checks that the one entry was really played, so a skipped entry shows up as such and not
        // merely as a differing picture.
        EXPECT_NE(std::string::npos, run.output.find("replayed 1 of 1 entries")) << run.output;
        EXPECT_EQ(ReadFile(clicked), ReadFile(replayed));
        // Equal pictures alone would also come about if both commands ignored --direction;
        // differing from the top to bottom picture rules that out.
        EXPECT_NE(ReadFile(files.PathOf("tb.png")), ReadFile(replayed));
    }
}

// The neighbourhood's bands run the way --direction, else the graph's
// rankdir, says: a chain drawn down is taller than wide, drawn across wider
// than tall; the force layout has no direction and reads no rankdir.
TEST(Render, TheDirectionTurnsTheBandsOfTheNeighbourhood) {
    TempFiles files;
    // Five nodes in a row with c in the middle: at --depth 2 from c, both a and e are just within
    // reach, so the whole chain is drawn and its length dwarfs its breadth.
    const std::string chain = files.Write("chain.dot", "digraph { a -> b -> c -> d -> e }");
    const std::string sideways = files.Write("lr.dot", "digraph { rankdir=lr; a -> b -> c -> d -> e }");
    const std::string upward = files.Write("up.dot", "digraph { rankdir=UP; a -> b -> c -> d -> e }");
    // Each row is the graph and its options, and whether the chain should run across. The rows mix
    // cases (lr, Bt, RL), let rankdir decide alone, and let --direction override it. The last has
    // a rankdir that layered drawing refuses, to show that force does not read it.
    const struct {
        std::string arguments;
        bool across;
    } cases[] = {
        {Quote(chain), false},
        {Quote(chain) + " --direction lr", true},
        {Quote(chain) + " --direction Bt", false},
        {Quote(chain) + " --direction RL", true},
        {Quote(sideways), true},
        {Quote(sideways) + " --direction TB", false},
        {Quote(upward) + " --layout force", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run =
            Lumgraph("render " + c.arguments + " --active c --depth 2 -o " + Quote(files.PathOf("out.svg")));
        ASSERT_EQ(0, run.status) << run.output;
        int width = 0;
        int height = 0;
        // Takes the picture's size from the first bracket in the output. sscanf returns how many
        // numbers it read, so 2 means both were there. With "(90 x 400)", for example, the upright
        // check below compares 400 with 180.
        ASSERT_EQ(2, std::sscanf(run.output.c_str() + run.output.find('('), "(%d x %d)", &width, &height))
            << run.output;
        if (c.across) {
            EXPECT_GT(width, 2 * height);
        } else if (c.arguments.find("force") == std::string::npos) {
            EXPECT_GT(height, 2 * width);
        }
    }
}

// One command line that must be refused. The arguments may hold quotes, since the shell reads
// them. The name becomes part of the test's name, where only letters, digits and underscores are
// allowed.
struct BadInputCase {
    const char* name;
    const char* arguments;  // {dir} stands for the test's directory, here and in message
    const char* message;    // a fragment of what standard error must say
};

class BadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, GivesAClearMessageStatusTwoAndNoOutputFile) {
    TempFiles files;
    files.Write("broken.dot", "digraph {\n  a -> b\n  c -> \n}\n");
    files.Write("broken.json", "{\"nodes\": [\n  {\"id\": \"a\",}\n]}\n");
    files.Write("broken.journal", "QORJournal 1\n0\tOnClick\n");
    files.Write("empty.dot", "");
    files.Write("empty.json", "");
    files.Write("truncated.json", "{\"nodes\": [{\"id\": \"a\", \"lines\": [\"A");
    files.Write("truncated.dot", "digraph { a -> b; b -> ");
    files.Write("upward.dot", "digraph { rankdir=UP; a -> b }");
    files.Write("duplicate.json", "{\"nodes\": [{\"id\": \"a\"}, {\"id\": \"a\"}]}");
    files.Write("nothing.json", "{\"nodes\": []}");
    // Recorded on the sample; other.json has Pump 12 alone.
    files.Write("sample.journal", "QORJournal 1\n0\tOnClick\tPump 12\t\n900\tOnClick\tmore outgoing of Pump 12\t\n"
                                  "2000\tOnClick\tValve 3\t\n3000\tOnClick\tTank 9\t\n");
    files.Write("other.json", "{\"nodes\": [{\"id\": \"p\", \"lines\": [\"Pump 12\"]}]}");
    // DOT text under a database's extension: the layout case expects it to be refused as a store
    // rather than read as the graph it holds.
    files.Write("graph.db", "digraph { a -> b }");
    // 200000 open brackets, none closed. A reader that calls itself for each level without a limit
    // could run out of stack and die by a signal, which would not give the status 2 expected here.
    files.Write("deep.json", std::string(200000, '['));
    std::string nested = "digraph {";
    // The same trial for DOT, with 20000 subgraphs opened inside each other and none closed.
    for (int i = 0; i < 20000; ++i) nested += "subgraph{";
    files.Write("deep.dot", nested);
    std::string binary;
    // 7919 is odd, so i * 7919 runs through all 256 byte values in each 256 steps; 4096 steps give
    // every value 16 times. The sequence starts 0, 239, 222 and is the same in every run, so a
    // failure can be repeated. The largest product is about 32 million, well within an int.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
    files.Write("binary.dot", binary);
    // The leading brace gets the reader past the first character of a JSON object, so that the
    // bytes after it are what it has to refuse.
    files.Write("binary.json", "{" + binary);
    std::string arguments = GetParam().arguments;
    std::string message = GetParam().message;
    for (std::string* text : {&arguments, &message}) {
        // Replaces every {dir}, 5 characters long, searching from the start again each time; this
        // ends because the directory's path does not itself hold {dir}. The message is treated
        // like the arguments, so an expected text can spell out a full path.
        for (std::size_t at; (at = text->find("{dir}")) != std::string::npos;) text->replace(at, 5, files.PathOf(""));
    }
    const ToolRun run = Lumgraph(arguments);
    // Status 2 stands for input or options the user can correct; a missing module gives 1, as the
    // Modules test expects. Lumgraph joins both streams, so the message is looked for in all that
    // was printed.
    EXPECT_EQ(2, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(message)) << run.output;
    EXPECT_FALSE(std::filesystem::exists(files.PathOf("out.png")));
    // A failed run must also clear up its work in progress. The names are searched for the marks
    // of temporary files, because their full names are not known here.
    for (const auto& entry : std::filesystem::directory_iterator(files.PathOf(""))) {
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".tmp")) << entry.path();
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".import-")) << entry.path();
    }
    EXPECT_FALSE(std::filesystem::exists(files.PathOf("out.db")));
}

// The rows keep {dir} as written, since they are made before any test has a directory. A message
// that ends in a newline also pins the end of its line, so nothing may follow the reason. Rows
// with a near miss, such as --depht, expect a suggestion, while "draw" is close to no command and
// expects the list of them. The row with an unreachable database expects its password shown as
// ***.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadInputCase{"missing_file", "render {dir}/none.dot -o {dir}/out.png", "none.dot"},
        BadInputCase{"directory_as_graph", "render {dir} -o {dir}/out.png", "lumgraph: "},
        BadInputCase{"dot_syntax_error_with_its_line", "render {dir}/broken.dot -o {dir}/out.png", "broken.dot:4"},
        BadInputCase{"json_syntax_error_with_line_and_column", "render {dir}/broken.json -o {dir}/out.png",
                     "broken.json:2:"},
        BadInputCase{"unknown_active_name_with_closest", "render --active 'Pmup 12' -o {dir}/out.png",
                     "closest: \"Pump 12\""},
        BadInputCase{"unknown_output_format", "render -o {dir}/out.bmp", ".png, .svg or .pdf"},
        BadInputCase{"unwritable_output", "render -o {dir}/no/such/dir/out.png", "out.png"},
        BadInputCase{"unknown_option", "render --colour red -o {dir}/out.png", "--colour"},
        BadInputCase{"unknown_layout", "render --layout circular -o {dir}/out.png", "circular"},
        BadInputCase{"negative_depth", "render --depth -1 -o {dir}/out.png", "--depth"},
        BadInputCase{"no_command", "", "lumgraph --help"},
        BadInputCase{"journal_missing_with_the_reason", "replay {dir}/none.journal -o {dir}/out.png",
                     "lumgraph: {dir}/none.journal: cannot open it: No such file or directory\n"},
        BadInputCase{"journal_a_directory", "replay {dir} -o {dir}/out.png", "cannot open it: it is a directory"},
        BadInputCase{"journal_broken_with_its_line", "replay {dir}/broken.journal -o {dir}/out.png",
                     "lumgraph: {dir}/broken.journal: line 2: "},
        BadInputCase{"click_on_an_unknown_object", "render --click 'Pump 99' -o {dir}/out.png", "Pump 99"},
        BadInputCase{"layout_of_a_missing_file", "layout {dir}/none.dot -o {dir}/out.png", "none.dot"},
        BadInputCase{"empty_dot_file", "render {dir}/empty.dot -o {dir}/out.png", "empty.dot"},
        BadInputCase{"empty_json_file", "render {dir}/empty.json -o {dir}/out.png", "empty.json"},
        BadInputCase{"truncated_json", "render {dir}/truncated.json -o {dir}/out.png", "truncated.json:1:"},
        BadInputCase{"truncated_dot", "render {dir}/truncated.dot -o {dir}/out.png", "truncated.dot:1"},
        BadInputCase{"duplicate_json_ids", "render {dir}/duplicate.json -o {dir}/out.png", "duplicate"},
        BadInputCase{"deeply_nested_json", "render {dir}/deep.json -o {dir}/out.png", "deep.json"},
        BadInputCase{"deeply_nested_dot", "render {dir}/deep.dot -o {dir}/out.png", "deep.dot"},
        BadInputCase{"binary_as_dot", "render {dir}/binary.dot -o {dir}/out.png", "binary.dot"},
        BadInputCase{"binary_as_json", "render {dir}/binary.json -o {dir}/out.png", "binary.json"},
        BadInputCase{"depth_not_a_number", "render --depth two -o {dir}/out.png", "--depth"},
        BadInputCase{"output_without_a_name", "render -o", "-o"},
        BadInputCase{"replay_without_a_journal", "replay", "journal"},
        BadInputCase{"layout_without_a_graph", "layout", "graph"},
        BadInputCase{"gap_not_a_number", "layout @sample --node-gap wide -o {dir}/out.png", "--node-gap"},
        BadInputCase{"layout_with_an_unknown_algorithm", "layout @sample --algorithm radial -o {dir}/out.png",
                     "radial"},
        BadInputCase{"layout_with_a_negative_gap", "layout @sample --node-gap -5 -o {dir}/out.png", "gaps"},
        BadInputCase{"layout_with_an_unknown_direction", "layout @sample --direction up -o {dir}/out.png",
                     "--direction must be TB, LR, BT or RL, not \"up\""},
        BadInputCase{"graph_with_an_unknown_rankdir", "layout {dir}/upward.dot -o {dir}/out.png",
                     "lumgraph: {dir}/upward.dot: rankdir must be TB, LR, BT or RL, not \"UP\""},
        BadInputCase{"render_with_an_unknown_direction", "render --direction up -o {dir}/out.png",
                     "lumgraph: --direction must be TB, LR, BT or RL, not \"up\""},
        BadInputCase{"replay_with_an_unknown_direction", "replay {dir}/sample.journal --direction X -o {dir}/out.png",
                     "lumgraph: --direction must be TB, LR, BT or RL, not \"X\""},
        BadInputCase{"view_with_an_unknown_direction", "view --direction diagonal",
                     "lumgraph: --direction must be TB, LR, BT or RL, not \"diagonal\""},
        BadInputCase{"render_of_a_graph_with_an_unknown_rankdir", "render {dir}/upward.dot -o {dir}/out.png",
                     "lumgraph: {dir}/upward.dot: rankdir must be TB, LR, BT or RL, not \"UP\""},
        BadInputCase{"unknown_command_with_the_one_meant", "rendr -o {dir}/out.png",
                     "lumgraph: unknown command \"rendr\"; did you mean \"render\"?"},
        BadInputCase{"unknown_command_far_from_any", "draw -o {dir}/out.png",
                     "unknown command \"draw\" (the commands are render, replay, layout, view and import)"},
        BadInputCase{"unknown_option_with_the_one_meant", "render --depht 2 -o {dir}/out.png",
                     "lumgraph: render: unknown option \"--depht\"; did you mean \"--depth\"?"},
        BadInputCase{"unknown_option_with_its_value", "replay {dir}/sample.journal --limt=3 -o {dir}/out.png",
                     "replay: unknown option \"--limt\"; did you mean \"--limit\"?"},
        BadInputCase{"unknown_source_with_the_one_meant", "render @debiann -o {dir}/out.png",
                     "lumgraph: @debiann: unknown source; did you mean \"@debian\"?"},
        BadInputCase{"empty_active", "render --active '' -o {dir}/out.png", "--active: the value is empty; give "},
        BadInputCase{"empty_record", "render --record '' -o {dir}/out.png", "--record: the value is empty; give "},
        BadInputCase{"empty_replay", "view --replay ''", "--replay: the value is empty; give "},
        BadInputCase{"graph_without_objects", "render {dir}/nothing.json -o {dir}/out.png",
                     "lumgraph: {dir}/nothing.json: the graph has no objects to show"},
        BadInputCase{"import_without_a_store", "import @sample", "--output"},
        BadInputCase{"import_of_a_missing_graph", "import {dir}/none.dot -o {dir}/out.db", "{dir}/none.dot"},
        BadInputCase{"import_over_a_file", "import @sample -o {dir}/broken.dot",
                     "lumgraph: {dir}/broken.dot: the file exists; an import replaces a store only when asked to "
                     "(--replace)\n"},
        BadInputCase{"import_replacing_a_file_that_is_not_a_store", "import @sample -o {dir}/broken.dot --replace",
                     "lumgraph: {dir}/broken.dot: not a lumgraph store (not an SQLite database); so it is not "
                     "replaced\n"},
        BadInputCase{"import_into_a_missing_folder", "import @sample -o {dir}/no/such/dir/out.db",
                     "lumgraph: {dir}/no/such/dir/out.db: cannot write a file beside it: No such file or directory"},
        BadInputCase{"import_into_an_unreachable_database",
                     "import @sample -o 'postgresql://me:hidden@/plant?host={dir}/no-server'",
                     "lumgraph: postgresql://me:***@/plant?host={dir}/no-server: cannot connect: "},
        BadInputCase{"layout_of_a_db_file_that_is_not_a_store", "layout {dir}/graph.db",
                     "lumgraph: {dir}/graph.db: not a lumgraph store (not an SQLite database)\n"},
        BadInputCase{"replay_on_a_graph_without_the_journals_objects",
                     "replay {dir}/sample.journal {dir}/other.json -o {dir}/out.png",
                     "lumgraph: {dir}/sample.journal: line 4: \"Valve 3\" is not in the graph {dir}/other.json"}),
    [](const auto& row) { return std::string(row.param.name); });

// Calls read(fields, line) for every line of a plain-format output that
// starts with kind, its fields after that word.
template <typename Read>
void ReadPlainLines(const std::string& plain, const std::string& kind, Read read) {
    // Splits the text into lines and each line into words. An empty line yields no word and is
    // passed over, and the first word has to equal kind exactly. The reader gets the stream
    // standing just after that word, and the whole line for its messages.
    std::istringstream lines(plain);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string word;
        if (fields >> word && word == kind) read(fields, line);
    }
}

// The node lines of a plain-format output: name, centre x, y, width, height (inches).
struct PlainNode {
    std::string name;
    double x, y, width, height;
};

std::vector<PlainNode> PlainNodes(const std::string& plain) {
    std::vector<PlainNode> nodes;
    ReadPlainLines(plain, "node", [&nodes](std::istringstream& fields, const std::string&) {
        PlainNode node;
        // std::quoted reads a bare name such as a as well as a quoted one with spaces such as "x
        // y". The node is kept only if all five fields were read, so its numbers are never used
        // unset. A malformed line is dropped without a word, which is why the tests assert how
        // many nodes they got.
        if (fields >> std::quoted(node.name) >> node.x >> node.y >> node.width >> node.height) nodes.push_back(node);
    });
    return nodes;
}

TEST(Import, WritesAStoreThatLayoutReadsAsItsGraphAndReplacesItOnlyWhenAsked) {
    TempFiles files;
    // The second a -> b is a link of its own, so the import must report 3 objects and 3 links. The
    // rankdir and the label are there to be lost: if the store dropped something the layout
    // depends on, its output would differ from the graph's.
    const std::string graph = files.Write("plant.gv", "digraph { rankdir=LR; a -> b; b -> c [label=x]; a -> b }");
    const std::string store = files.PathOf("plant.db");
    const ToolRun imported = Lumgraph("import " + Quote(graph) + " -o " + Quote(store));
    ASSERT_EQ(0, imported.status) << imported.output;
    EXPECT_EQ(imported.output, "imported 3 objects and 3 links into " + store + "\n");
    const ToolRun fromStore = Lumgraph("layout " + Quote(store));
    ASSERT_EQ(0, fromStore.status) << fromStore.output;
    EXPECT_EQ(fromStore.output, Lumgraph("layout " + Quote(graph)).output);

    // The refusal is checked twice, by the status and by laying the store out again, since a run
    // could report an error after it had already overwritten the file.
    EXPECT_EQ(2, Lumgraph("import @sample -o " + Quote(store)).status);
    EXPECT_EQ(Lumgraph("layout " + Quote(store)).output, fromStore.output) << "the store is left as it was";
    const ToolRun replaced = Lumgraph("import @sample -o " + Quote(store) + " --replace");
    ASSERT_EQ(0, replaced.status) << replaced.output;
    // The count is taken from the sample itself, so the test keeps working when objects are added
    // to it.
    const std::size_t objects = lumgraph::LoadBuiltInSample().Objects().size();
    EXPECT_NE(std::string::npos, replaced.output.find("imported " + std::to_string(objects) + " objects"));
    EXPECT_EQ(Lumgraph("layout " + Quote(store)).output, Lumgraph("layout @sample").output);
}

// A store shows what its source shows: the same picture of the same
// neighbourhood, the same clicks recorded and replayed.
TEST(Import, AStoreIsDrawnAsTheGraphItWasImportedFrom) {
    TempFiles files;
    const std::string store = files.PathOf("sample.db");
    ASSERT_EQ(0, Lumgraph("import @sample -o " + Quote(store)).status);
    // The rows cover a plain view, a deeper one cut by a limit, and a click under the force
    // layout. A store that returned its objects or links in another order could lead to different
    // choices or places in them.
    for (const std::string options : {"--active 'Pump 12'", "--active 'Tank 1' --depth 2 --limit 2",
                                      "--active 'Valve 3' --click 'Pump 12' --layout force"}) {
        SCOPED_TRACE(options);
        const std::string fromStore = files.PathOf("store.svg");
        const std::string fromSource = files.PathOf("source.svg");
        const ToolRun drawn = Lumgraph("render " + Quote(store) + " " + options + " -o " + Quote(fromStore));
        ASSERT_EQ(0, drawn.status) << drawn.output;
        ASSERT_EQ(0, Lumgraph("render @sample " + options + " -o " + Quote(fromSource)).status);
        // Both files are written anew in each round, and the asserted statuses make sure that
        // neither is left over from the round before.
        EXPECT_EQ(ReadFile(fromStore), ReadFile(fromSource));
    }
    const std::string journal = files.PathOf("clicks.journal");
    ASSERT_EQ(0, Lumgraph("render @sample --click 'Valve 3' --record " + Quote(journal) + " -o " +
                          Quote(files.PathOf("recorded.svg")))
                     .status);
    // Recorded on the sample and replayed on the store: the journal's names must find the same
    // objects in both.
    const ToolRun replayed =
        Lumgraph("replay " + Quote(journal) + " " + Quote(store) + " -o " + Quote(files.PathOf("replayed.svg")));
    ASSERT_EQ(0, replayed.status) << replayed.output;
    EXPECT_EQ(ReadFile(files.PathOf("replayed.svg")), ReadFile(files.PathOf("recorded.svg")));
    const ToolRun unknown =
        Lumgraph("render " + Quote(store) + " --active 'Pump 99' -o " + Quote(files.PathOf("x.svg")));
    EXPECT_EQ(2, unknown.status);
    EXPECT_NE(std::string::npos, unknown.output.find("\"Pump 99\" is not in the graph; closest: \"Pump 11\""))
        << unknown.output;
}

// However libpq is given the password, no message shows it.
TEST(Import, NeverShowsAPassword) {
    TempFiles files;
    // libpq takes a host that starts with a slash as the folder of a Unix socket. Nothing listens
    // in this one, so connecting fails without any use of a network.
    const std::string socket = files.PathOf("no-server");
    // The password stands before the @, then in the query. The last two URLs hold %zz, which is no
    // valid percent escape, once in an unrelated parameter and once in the password itself. There
    // the text can be refused before any connection is tried, by a message that might quote it.
    const std::string urls[] = {
        "postgresql://me:Secret1@/plant?host=" + socket,
        "postgres:///plant?host=" + socket + "&password=Secret1",
        "postgresql://me:Secret1@/plant?host=" + socket + "&bad%zz=1",
        "postgresql://me:Sec%zzret1@/plant?host=" + socket,
    };
    for (const std::string& url : urls) {
        const ToolRun run = Lumgraph("import @sample -o " + Quote(url));
        EXPECT_EQ(2, run.status) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("Secret1")) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("Sec%zzret1")) << run.output;
    }
}

TEST(Layout, WritesEveryNodeInGraphvizPlainFormatWithTheGivenBoxes) {
    TempFiles files;
    // The nodes are expected in the order in which the file first names them: a, b, c and then "x
    // y", which appears only in the last link. The indices 0 and 3 below rely on that. Sizes are
    // in inches and pos is in points.
    const std::string graph = files.Write("g.dot", "digraph { a [width=2, height=1]; b; c [pos=\"300,400\"];"
                                                   " a -> b; b -> c; a -> c; \"x y\" -> a }");
    for (const char* algorithm : {"layered", "force"}) {
        SCOPED_TRACE(algorithm);
        const std::string output = files.PathOf(std::string(algorithm) + ".plain");
        const ToolRun run = Lumgraph("layout " + Quote(graph) + " --algorithm " + algorithm + " -o " + Quote(output));
        ASSERT_EQ(0, run.status) << run.output;
        const std::string plain = ReadFile(output);
        // rfind with position 0 can only match at the very start, so this asks whether the text
        // begins with the header, without searching the rest.
        EXPECT_EQ(0u, plain.rfind("graph 1 ", 0));
        EXPECT_NE(std::string::npos, plain.find("\nstop\n"));
        EXPECT_NE(std::string::npos, plain.find("edge a b "));
        const std::vector<PlainNode> nodes = PlainNodes(plain);
        ASSERT_EQ(4u, nodes.size());
        EXPECT_EQ("x y", nodes[3].name);  // written quoted
        EXPECT_DOUBLE_EQ(2.0, nodes[0].width);
        EXPECT_DOUBLE_EQ(1.0, nodes[0].height);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            for (std::size_t j = i + 1; j < nodes.size(); ++j) {
                const PlainNode& p = nodes[i];
                const PlainNode& q = nodes[j];
                // Two boxes are apart if they clear each other along one axis. Doubling the
                // distance of the centres saves halving the sizes: with widths 2 and 1, centres
                // 1.5 apart give 3 >= 3, which is touching and allowed. The 1e-3 makes room for
                // rounding in the printed numbers.
                const bool apart = std::abs(p.x - q.x) * 2 >= p.width + q.width - 1e-3 ||
                                   std::abs(p.y - q.y) * 2 >= p.height + q.height - 1e-3;
                EXPECT_TRUE(apart) << p.name << " and " << q.name << " overlap";
            }
        }
    }
}

TEST(Layout, LayeredLinksPointDownAndTheGapsAreHonoured) {
    TempFiles files;
    const std::string graph = files.Write("chain.dot", "digraph { a -> b -> c }");
    const ToolRun run = Lumgraph("layout " + Quote(graph) + " --layer-gap 36 --node-gap 18");
    ASSERT_EQ(0, run.status) << run.output;
    const std::vector<PlainNode> nodes = PlainNodes(run.output);
    ASSERT_EQ(3u, nodes.size());
    EXPECT_GT(nodes[0].y, nodes[1].y);  // y grows upward in the plain format
    EXPECT_GT(nodes[1].y, nodes[2].y);
    // From the lower border of a to the upper border of b, not between their centres, since the
    // gap is the free space between layers. At 72 points to the inch, the 36 asked for come to
    // 0.5.
    const double gap = (nodes[0].y - nodes[0].height / 2) - (nodes[1].y + nodes[1].height / 2);
    EXPECT_NEAR(0.5, gap, 1e-3);  // 36 points
}

// Clusters keep their nodes together: the box around a cluster's nodes, its
// margin (8 pt) out, holds no other node, and a nested cluster's two margins
// out no node outside the outer cluster.
// The nodes would interleave without clusters (each of r's children is
// closest to its neighbour in the other cluster), in both directions.
TEST(Layout, LayeredKeepsEachClustersNodesTogether) {
    // The margin of 8 points in the inches of the plain format, about 0.111.
    constexpr double kMargin = 8.0 / 72.0;
    struct Rect {
        double left, bottom, right, top;
        bool Meets(const PlainNode& n) const {
            // All four comparisons are strict, so a node that merely touches the border does not
            // count as inside.
            return n.x + n.width / 2 > left && n.x - n.width / 2 < right && n.y + n.height / 2 > bottom &&
                   n.y - n.height / 2 < top;
        }
    };
    const auto around = [](const std::vector<PlainNode>& nodes, const std::vector<std::string>& members,
                           double margin) {
        // Starts inside out, so that the first member's borders replace all four values. If no
        // name matched, the box would stay inside out and meet no node, so the names in the
        // cluster lists have to be spelled as in the graph.
        Rect r{1e9, 1e9, -1e9, -1e9};
        for (const PlainNode& n : nodes) {
            if (std::find(members.begin(), members.end(), n.name) == members.end()) continue;
            r = {std::min(r.left, n.x - n.width / 2), std::min(r.bottom, n.y - n.height / 2),
                 std::max(r.right, n.x + n.width / 2), std::max(r.top, n.y + n.height / 2)};
        }
        return Rect{r.left - margin, r.bottom - margin, r.right + margin, r.top + margin};
    };
    // The third list is the cluster nested in the first, whose list repeats b and u because the
    // outer cluster holds them too. The checks below pick the lists by position, so their order
    // matters.
    const std::vector<std::vector<std::string>> clusters{{"a", "b", "s", "u"}, {"x", "y", "t"}, {"b", "u"}};
    TempFiles files;
    for (const std::string direction : {"TB", "LR"}) {
        const std::string graph = files.Write(
            "clusters.gv", "digraph { rankdir=" + direction +
                               "; node [shape=box, width=0.5, height=0.3];"
                               " r -> a; r -> x; r -> b; r -> y; a -> s; b -> s; x -> t; y -> t; r -> t; b -> u;"
                               " subgraph cluster_one { label=One; a; s; subgraph cluster_inner { b; u } }"
                               " subgraph cluster_two { x; y; t } }");
        const ToolRun run = Lumgraph("layout " + Quote(graph) + " --layer-gap 36 --node-gap 18");
        ASSERT_EQ(0, run.status) << run.output;
        const std::vector<PlainNode> nodes = PlainNodes(run.output);
        // r, a, x, b, y, s, t and u. The count makes sure that no node's line was dropped in
        // reading, which would hide it from the checks.
        ASSERT_EQ(8u, nodes.size());
        for (const std::vector<std::string>& members : clusters) {
            const Rect box = around(nodes, members, kMargin);
            for (const PlainNode& n : nodes) {
                const bool member = std::find(members.begin(), members.end(), n.name) != members.end();
                EXPECT_FALSE(!member && box.Meets(n)) << direction << ": " << n.name << " in " << members.front();
            }
        }
        // The outer border is another margin around the nested one's.
        const Rect nested = around(nodes, clusters[2], 2 * kMargin);
        for (const PlainNode& n : nodes) {
            // Nodes of the outer cluster, such as a and s, may come within two margins of the
            // nested one, as they share the outer border with it. Only r, x, y and t must keep
            // that distance of 16 points, about 0.222 inch.
            const bool outside = std::find(clusters[0].begin(), clusters[0].end(), n.name) == clusters[0].end();
            EXPECT_FALSE(outside && nested.Meets(n)) << direction << ": " << n.name << " by the nested cluster";
        }
    }
}

// The edge lines of a plain-format output: ends, control points (inches) and
// the label with its centre when there is one.
struct PlainEdge {
    std::string tail, head;
    std::vector<std::pair<double, double>> points;
    // Empty for a link without a label; labelX and labelY then stay 0 and mean nothing.
    std::string label;
    double labelX = 0.0, labelY = 0.0;
};

std::vector<PlainEdge> PlainEdges(const std::string& plain) {
    std::vector<PlainEdge> edges;
    ReadPlainLines(plain, "edge", [&edges](std::istringstream& fields, const std::string& line) {
        PlainEdge edge;
        std::size_t count = 0;
        // The number of control points comes before the points, so it has to be read first: a
        // count of 4 means that the next eight numbers are coordinates.
        if (!(fields >> std::quoted(edge.tail) >> std::quoted(edge.head) >> count)) return;
        edge.points.resize(count);
        for (auto& [x, y] : edge.points) fields >> x >> y;
        std::vector<std::string> rest;
        for (std::string word; fields >> std::quoted(word);) rest.push_back(word);
        // After the points come either two words, style and color, or five when a label and its
        // centre stand before them. The words are read with std::quoted, so "a to b" counts as
        // one.
        if (rest.size() == 5) {  // label x y style color
            edge.label = rest[0];
            edge.labelX = std::stod(rest[1]);
            edge.labelY = std::stod(rest[2]);
        }
        // The stream must have been read to its end. If the count were too large, reading a number
        // would stop at the word of the style, leaving the rest of the line unread and failing
        // this check.
        EXPECT_TRUE(fields.eof()) << line;
        edges.push_back(edge);
    });
    return edges;
}

// How far a point lies from a box's border (0 on it), in inches.
double FromBorder(const PlainNode& box, double x, double y) {
    // Negative while the point lies within the box's extent on that axis.
    const double dx = std::abs(x - box.x) - box.width / 2;
    const double dy = std::abs(y - box.y) - box.height / 2;
    // Inside, the nearer border counts: in a box 2 wide and 1 high at the origin, the point (0.5,
    // 0) has dx and dy of -0.5 and lies 0.5 from the border. Outside, only the axes that stick out
    // count: (1.3, 0.9) has 0.3 and 0.4, which gives 0.5.
    return dx <= 0 && dy <= 0 ? -std::max(dx, dy) : std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
}

// Each edge is a cubic B-spline from its tail's border to its head's, as
// dot writes one: a long link is routed through its layers rather than cut
// across them, and a named link carries its label near its curve.
TEST(Layout, EdgesAreSplinesFromBorderToBorderWithTheirLabels) {
    TempFiles files;
    const std::string graph =
        files.Write("g.dot", "digraph { a -> b [label=\"a to b\"]; b -> c; a -> c [label=long]; a [shape=ellipse] }");
    for (const char* algorithm : {"layered", "force"}) {
        SCOPED_TRACE(algorithm);
        const ToolRun run = Lumgraph("layout " + Quote(graph) + " --algorithm " + algorithm);
        ASSERT_EQ(0, run.status) << run.output;
        const std::vector<PlainNode> nodes = PlainNodes(run.output);
        const std::vector<PlainEdge> edges = PlainEdges(run.output);
        ASSERT_EQ(3u, nodes.size());
        ASSERT_EQ(3u, edges.size());
        // The end of a node line: label, style, shape, color and fill. Only a was given a shape,
        // so b must come out as the default box.
        EXPECT_NE(std::string::npos, run.output.find(" a solid ellipse black lightgrey\n"));
        EXPECT_NE(std::string::npos, run.output.find(" b solid box black lightgrey\n"));
        const auto box = [&](const std::string& name) {
            // The result of the search is used without a check, so the name must be that of a node
            // in the list. It returns a copy, which the calls below hold just long enough.
            return *std::find_if(nodes.begin(), nodes.end(), [&](const PlainNode& n) { return n.name == name; });
        };
        for (const PlainEdge& e : edges) {
            SCOPED_TRACE(e.tail + " -> " + e.head);
            ASSERT_GE(e.points.size(), 4u);
            // A chain of cubic pieces shares its joints, so n pieces need 3n + 1 points: 4 for one
            // piece, 7 for two. Any other count could not be drawn as such a curve.
            EXPECT_EQ(1u, e.points.size() % 3);
            EXPECT_LT(FromBorder(box(e.tail), e.points.front().first, e.points.front().second), 0.01);
            EXPECT_LT(FromBorder(box(e.head), e.points.back().first, e.points.back().second), 0.01);
            // The label expected for each of the three links; b -> c was given none and must have
            // none.
            const std::string name = e.tail == "a" && e.head == "b"   ? "a to b"
                                     : e.head == "c" && e.tail == "a" ? "long"
                                                                      : "";
            EXPECT_EQ(name, e.label);
            // Without a label there is no centre to measure from.
            if (name.empty()) continue;
            // Near its curve: within an inch of one of its control points.
            double nearest = 1e9;
            for (const auto& [x, y] : e.points) nearest = std::min(nearest, std::hypot(x - e.labelX, y - e.labelY));
            EXPECT_LT(nearest, 1.0);
        }
    }
    // a -> c spans two layers: its route bends through the middle one, not
    // straight from a to c.
    const ToolRun layered = Lumgraph("layout " + Quote(graph));
    const std::vector<PlainEdge> edges = PlainEdges(layered.output);
    const auto longEdge =
        std::find_if(edges.begin(), edges.end(), [](const PlainEdge& e) { return e.label == "long"; });
    ASSERT_NE(edges.end(), longEdge);
    // Four points would be a single cubic piece; the next valid count is 7, so this asks for at
    // least two pieces.
    EXPECT_GT(longEdge->points.size(), 4u);
}

// Boxes with a pos keep their places; a box without one is new and does not
// count as placed where its points stand meanwhile (at the origin, here over
// b), which would make the given places look like no drawing at all.
TEST(Layout, GivenPlacesStayAndABoxWithoutOneJoinsThem) {
    TempFiles files;
    const std::string graph = files.Write(
        "mixed.dot", "digraph { node [width=1, height=0.5]; a [pos=\"0,200\"]; b [pos=\"0,0\"]; c; a -> b; a -> c }");
    const ToolRun run = Lumgraph("layout " + Quote(graph));
    ASSERT_EQ(0, run.status) << run.output;
    const std::vector<PlainNode> nodes = PlainNodes(run.output);
    ASSERT_EQ(3u, nodes.size());
    // Both were given x = 0. Only their alignment is checked, not the numbers, so the drawing as a
    // whole may be shifted.
    EXPECT_NEAR(nodes[0].x, nodes[1].x, 1e-3);  // a stays straight above b
    EXPECT_GT(nodes[0].y, nodes[1].y);
    EXPECT_NEAR(nodes[1].y, nodes[2].y, 1e-3);  // c joins b's layer, beside it
    // Both boxes are 1 inch wide, so centres at least 1 apart on the same level mean that c does
    // not cover b.
    EXPECT_GE(std::abs(nodes[2].x - nodes[1].x), 1.0);
}

// The drawing runs the way rankdir or --direction says: the layers follow
// each other down, right, up or left, and each box keeps its own size.
TEST(Layout, TheDirectionTurnsTheLayersAndKeepsTheBoxes) {
    TempFiles files;
    const std::string plainGraph = "digraph { a [width=2, height=1]; a -> b -> c }";
    const std::string sideways = files.Write("lr.dot", "digraph { rankdir=LR; a [width=2, height=1]; a -> b -> c }");
    const std::string graph = files.Write("tb.dot", plainGraph);
    const struct {
        std::string arguments;
        // Zero means that the layers do not advance along that axis, and their centres must then
        // line up on it.
        double dx, dy;  // the sign of each step from a layer to the next (plain y grows upward)
    } cases[] = {
        {Quote(graph), 0, -1},
        {Quote(graph) + " --direction tb", 0, -1},
        {Quote(graph) + " --direction BT", 0, 1},
        {Quote(graph) + " --direction LR", 1, 0},
        {Quote(graph) + " --direction rl", -1, 0},
        {Quote(sideways), 1, 0},
        {Quote(sideways) + " --direction TB", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = Lumgraph("layout " + c.arguments);
        ASSERT_EQ(0, run.status) << run.output;
        const std::vector<PlainNode> nodes = PlainNodes(run.output);
        ASSERT_EQ(3u, nodes.size());
        // A layout that turned the whole drawing would also swap the sides of a; its box must
        // still be 2 by 1 when the layers run sideways.
        EXPECT_DOUBLE_EQ(2.0, nodes[0].width);
        EXPECT_DOUBLE_EQ(1.0, nodes[0].height);
        for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
            const double stepX = nodes[i + 1].x - nodes[i].x;
            const double stepY = nodes[i + 1].y - nodes[i].y;
            if (c.dx == 0)
                EXPECT_NEAR(0.0, stepX, 1e-3);
            else
                EXPECT_GT(stepX * c.dx, 0.5);
            if (c.dy == 0)
                EXPECT_NEAR(0.0, stepY, 1e-3);
            else
                EXPECT_GT(stepY * c.dy, 0.5);
        }
        // The curves turn with the boxes: each still ends on its head's border.
        for (const PlainEdge& e : PlainEdges(run.output)) {
            // The chain has only two links, so a head that is not b must be c.
            const PlainNode& head = e.head == "b" ? nodes[1] : nodes[2];
            EXPECT_LT(FromBorder(head, e.points.back().first, e.points.back().second), 0.01) << e.tail << e.head;
        }
    }
}

// The drawing libraries and apt's come in as modules beside the executable;
// a layout of boxes with sizes needs none of them, and a missing one is named.
TEST(Modules, ACopyWithoutThemLaysOutSizedBoxesAndNamesTheMissingModule) {
    TempFiles files;
    const std::string binary = files.PathOf("lumgraph");
    // Only the executable is copied. Nothing stands beside the copy, so each module it looks for
    // there is missing.
    std::filesystem::copy_file(LUMGRAPH_BINARY, binary);
    // With width and height given, no text has to be measured to size the boxes. The graph in
    // text.dot lacks them, so laying it out needs the drawing module.
    const std::string sized = files.Write("sized.dot", "digraph { node [width=1, height=0.5]; a -> b }");
    const std::string text = files.Write("text.dot", "digraph { a -> b }");
    const auto run = [&](const std::string& arguments) { return RunBinary(binary, arguments); };
    const ToolRun layout = run("layout " + Quote(sized));
    EXPECT_EQ(0, layout.status) << layout.output;
    EXPECT_NE(std::string::npos, layout.output.find("edge a b "));

    // Each row is a command and the module it cannot do without. In this test view has to stop at
    // its missing module, so no window is opened and no display is needed.
    const struct {
        std::string arguments;
        const char* module;
    } missing[] = {
        {"layout " + Quote(text), "lumgraph-draw.so"},
        {"render -o " + Quote(files.PathOf("out.png")), "lumgraph-draw.so"},
        {"view", "lumgraph-window.so"},
        {"layout @debian", "lumgraph-debian.so"},
    };
    for (const auto& row : missing) {
        SCOPED_TRACE(row.arguments);
        const ToolRun failed = run(row.arguments);
        // Status 1 rather than 2, as the arguments are in order and it is the installation that is
        // incomplete.
        EXPECT_EQ(1, failed.status) << failed.output;
        EXPECT_NE(std::string::npos, failed.output.find(row.module)) << failed.output;
    }
    EXPECT_FALSE(std::filesystem::exists(files.PathOf("out.png")));
}

// The package database through lumgraph-debian.so, from graph to plain
// format: libc6 is there, boxed to its text, and packages link to it.
TEST(Layout, LaysOutThisMachinesPackagesThroughTheDebianModule) {
    if (!std::filesystem::exists("/var/lib/dpkg/status")) GTEST_SKIP() << "no dpkg database on this machine";
    const ToolRun run = Lumgraph("layout @debian");
    // The layout of a whole package database can be very long, so a failure shows only its first
    // 2000 characters.
    ASSERT_EQ(0, run.status) << run.output.substr(0, 2000);
    const std::vector<PlainNode> nodes = PlainNodes(run.output);
    const auto libc = std::find_if(nodes.begin(), nodes.end(), [](const PlainNode& n) { return n.name == "libc6"; });
    ASSERT_NE(nodes.end(), libc);
    EXPECT_GT(libc->width, 0.0);
    EXPECT_GT(libc->height, 0.0);
    const std::vector<PlainEdge> edges = PlainEdges(run.output);
    // The edges come from whatever is installed, so the test asks only that some link ends at
    // libc6, not which or how many.
    EXPECT_TRUE(std::any_of(edges.begin(), edges.end(), [](const PlainEdge& e) { return e.head == "libc6"; }))
        << "no edge reaches libc6";
}

// Output goes where the name leads: through a symbolic link into the file it
// names, into a pipe as a stream; neither the link nor the pipe (nor, run as
// root, a device such as /dev/null) is replaced by a plain file.
TEST(Layout, WritesThroughALinkAndIntoAPipeWithoutReplacingThem) {
    TempFiles files;
    const std::string graph = files.Write("g.dot", "digraph { node [width=1, height=0.5]; a -> b }");
    const std::string real = files.Write("real.plain", "old");
    const std::string link = files.PathOf("link.plain");
    std::filesystem::create_symlink(real, link);
    const ToolRun linked = Lumgraph("layout " + Quote(graph) + " -o " + Quote(link));
    ASSERT_EQ(0, linked.status) << linked.output;
    // Writing a new file and renaming it over the given path would have put a plain file in the
    // link's place and left the old text in its target. This line and the next check each half of
    // that.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(0u, ReadFile(real).rfind("graph 1 ", 0));

    const std::string pipe = files.PathOf("pipe");
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    const std::string received = files.PathOf("received.plain");
    const ToolRun piped =
        RunBinary("/bin/sh", "-c " + Quote("timeout 20 cat " + pipe + " > " + received + " & " + LUMGRAPH_BINARY +
                                           " layout " + graph + " -o " + pipe + "; status=$?; wait; exit $status"));
    ASSERT_EQ(0, piped.status) << piped.output;
    struct stat info {};
    // lstat looks at the name itself without following a link, so this really asks what now stands
    // at the pipe's path.
    ASSERT_EQ(0, ::lstat(pipe.c_str(), &info));
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // The same graph went both ways, so the stream must carry the same bytes as the file.
    EXPECT_EQ(ReadFile(real), ReadFile(received));
}

// The file name's extension matches the notation of the content (.dot and .gv or .json), so a new
// row needs the two to agree.
struct HardInputCase {
    const char* name;
    const char* file;
    const char* content;
};

class HardButValidInput : public ::testing::TestWithParam<HardInputCase> {};

// Graphs that are awkward but not wrong draw like any other.
TEST_P(HardButValidInput, IsDrawn) {
    TempFiles files;
    const std::string graph = files.Write(GetParam().file, GetParam().content);
    // No --active is given, so the tool has to find a node to start from by itself, even in a
    // cycle where every node has links coming in. Depth 3 is enough to draw the small graphs here
    // whole.
    const ToolRun run = Lumgraph("render " + Quote(graph) + " --depth 3 -o " + Quote(files.PathOf("out.svg")));
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_TRUE(std::filesystem::exists(files.PathOf("out.svg")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HardButValidInput,
    ::testing::Values(HardInputCase{"cycle", "cycle.dot", "digraph { a -> b -> c -> a }"},
                      HardInputCase{"self_links", "loops.dot", "digraph { a -> a; a -> b; b -> b }"},
                      HardInputCase{"parallel_links", "parallel.dot", "digraph { a -> b; a -> b; b -> a }"},
                      HardInputCase{"repeated_node_names_merge", "repeat.dot", "digraph { a; a; a -> b; b -> a; a }"},
                      HardInputCase{"one_node", "one.json", "{\"nodes\": [{\"id\": \"alone\"}]}"},
                      HardInputCase{
                          "names_in_many_scripts", "scripts.json",
                          "{\"nodes\": [{\"id\": \"a\", \"lines\": [\"Pompe n\u00b0 12\", \"\u540d\u524d\"]},"
                          " {\"id\": \"b\", \"lines\": [\"\u0645\u0631\u062d\u0628\u0627\", \"\u03b1\u03b2\u03b3\"]}],"
                          " \"links\": [{\"from\": \"a\", \"to\": \"b\"}]}"},
                      HardInputCase{"undirected", "undirected.gv", "graph { a -- b -- c; c -- a }"}),
    [](const auto& row) { return std::string(row.param.name); });

// A layout is named in any case; the output is the one of its lower-case name.
TEST(Options, ALayoutsNameIsTakenInAnyCase) {
    TempFiles files;
    const std::string journal = files.Write("clicks.journal", "QORJournal 1\n0\tOnClick\tValve 3\t\n");
    const struct {
        std::string typed;
        std::string lower;
        // Its extension chooses the kind of output; the prefixes typed- and lower- keep the two
        // results of a row apart.
        const char* output;
    } cases[] = {
        {"render --layout Force", "render --layout force", "render.png"},
        {"render --layout LAYERED", "render --layout layered", "render.png"},
        {"replay " + Quote(journal) + " --layout fORCE", "replay " + Quote(journal) + " --layout force", "replay.png"},
        {"layout @sample --algorithm Force", "layout @sample --algorithm force", "layout.plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string typed = files.PathOf(std::string("typed-") + c.output);
        const std::string lower = files.PathOf(std::string("lower-") + c.output);
        const ToolRun run = Lumgraph(c.typed + " -o " + Quote(typed));
        ASSERT_EQ(0, run.status) << run.output;
        ASSERT_EQ(0, Lumgraph(c.lower + " -o " + Quote(lower)).status);
        // Comparing the outputs shows that the name chose the right layout, which the status alone
        // would not: an unrecognised spelling that fell back to a default would also exit with 0.
        EXPECT_EQ(ReadFile(lower), ReadFile(typed));
    }
}

// The library's diagnostics (a line per layout) are for whoever looks into
// it: standard error holds them only when asked for.
TEST(Options, DiagnosticsAreWrittenOnlyWithVerbose) {
    TempFiles files;
    const std::string journal = files.Write("clicks.journal", "QORJournal 1\n0\tOnClick\tValve 3\t\n");
    const struct {
        // True for the commands that draw a view, whose layout writes a diagnostic line. The
        // layout command prints none even with --verbose, so its row expects silence both times.
        std::string command;
        bool lays_out_a_view;
    } cases[] = {
        {"render --click 'Valve 3' -o " + Quote(files.PathOf("render.png")), true},
        {"replay " + Quote(journal) + " -o " + Quote(files.PathOf("replay.png")), true},
        {"layout @sample -o " + Quote(files.PathOf("layout.plain")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const ToolRun quiet = LumgraphErrors(c.command);
        EXPECT_EQ(0, quiet.status);
        EXPECT_EQ("", quiet.output);
        const ToolRun verbose = LumgraphErrors(c.command + " --verbose");
        EXPECT_EQ(0, verbose.status);
        if (c.lays_out_a_view) {
            // The diagnostic must be the first thing on standard error, so nothing may be printed
            // there before it.
            EXPECT_EQ(0u, verbose.output.rfind("DoLayout() minX:", 0)) << verbose.output;
            EXPECT_NE(std::string::npos, verbose.output.find(" width:")) << verbose.output;
        } else {
            EXPECT_EQ("", verbose.output);
        }
    }
    // The option is also taken ahead of the command, where it must have the same effect and not be
    // mistaken for the command's name.
    const ToolRun first = LumgraphErrors("--verbose render -o " + Quote(files.PathOf("first.png")));
    EXPECT_EQ(0, first.status);
    EXPECT_EQ(0u, first.output.rfind("DoLayout() minX:", 0)) << "--verbose before the command: " << first.output;
}

TEST(Help, NamesTheCommandsAndTheirOptionsAndExitsZero) {
    const struct {
        const char* arguments;
        // Words that must appear somewhere in the help, in any order, so its wording and layout
        // can change without touching the test.
        std::vector<const char*> words;
    } cases[] = {
        {"--help", {"render", "replay", "layout", "@sample", "@debian"}},
        {"render --help",
         {"--active", "--depth", "--layout", "--direction", "--dark", "--output", "--click", "--record", "--verbose"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = Lumgraph(c.arguments);
        EXPECT_EQ(0, run.status);
        for (const char* word : c.words) EXPECT_NE(std::string::npos, run.output.find(word)) << word;
    }
}

}  // namespace
