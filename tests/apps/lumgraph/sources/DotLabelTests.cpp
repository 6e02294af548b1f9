/*
 * Checks which text the DOT reader takes from node and edge labels: plain, record and HTML-like
 * ones, with tooltips and link names. Short cases go through DotNode and LinkName, which wrap or
 * load a small graph and pick out its one node or link. Whole files are compared by node id
 * through LinesById, some from the test data directory and some from the installed Graphviz
 * examples, so those tests need that package's documentation on the machine. The last test sends
 * very long labels down the same path.
 */
#include "sources/Sources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using lumgraph::SourceGraph;
using Lines = std::vector<std::string>;

namespace {

// This path ends in a slash because file names are appended to it directly; kData has none, so its
// users add "/" themselves.
const std::string kGraphvizExamples = "/usr/share/doc/graphviz/examples/graphs/directed/";
const std::string kData = LUMGRAPH_SOURCES_TEST_DATA;

// The statements may hold defaults such as "node [shape=record];" besides the node, as long as
// exactly one node results. With any other count the throw makes GoogleTest fail the running test.
// The object is returned by value, since the graph it comes from ends with this function.
lumgraph::SourceObject DotNode(const std::string& statements) {
    const SourceGraph graph = lumgraph::LoadDotText("digraph plant { " + statements + " }", "labels.dot");
    if (graph.Objects().size() != 1)
        throw std::runtime_error("expected one node, got " + std::to_string(graph.Objects().size()));
    return graph.Object(0);
}

// Takes a whole graph, not just a statement, because the cases vary the graph's name and whether
// it is directed, and both show up in the expanded names.
std::string LinkName(const std::string& graphText) {
    const SourceGraph graph = lumgraph::LoadDotText(graphText, "edges.dot");
    return graph.Links().size() == 1 ? graph.Link(0).name : "<not one link>";
}

// Each node's lines by its id.
std::map<std::string, Lines> LinesById(const SourceGraph& graph) {
    std::map<std::string, Lines> lines;
    // Keying by id drops the order of the nodes, so tests that compare this map check each node's
    // lines but not its place in the graph.
    for (const lumgraph::SourceObject& object : graph.Objects()) lines[object.id] = object.lines;
    return lines;
}

// A missing example stops the test with an error that names the package, so an incomplete machine
// isn't mistaken for a pass.
SourceGraph LoadInstalledExample(const std::string& name) {
    const std::string path = kGraphvizExamples + name;
    if (!std::filesystem::exists(path))
        throw std::runtime_error(path + " is missing: the graphviz-doc package brings it");
    return lumgraph::LoadDotFile(path);
}

}  // namespace

TEST(DotNodeLabels, AreMarkupThenRecordsByShapeThenPlain) {
    struct Case {
        const char* statements;
        Lines lines;
    };
    // The bar and braces split a label only under a record shape; for a box, "a|{b}" is one line
    // as written. Markup goes before the shape, so a|b inside <B> stays whole even in a record.
    // Port names such as <p> leave no text. Where nothing is left, as with "<p>| |", empty markup
    // or a table of empty cells, the node's id becomes the line.
    const Case cases[] = {
        {R"(n [shape=record, label="<p> a|{b|c}"])", {"a", "b", "c"}},
        {R"(n [shape=Mrecord, label="{a|b}"])", {"a", "b"}},
        {R"(node [shape=record]; n [label="\N|\G"])", {"n", "plant"}},
        {R"(n [shape=box, label="a|{b}"])", {"a|{b}"}},
        {R"(n [shape=record, label=<<B>a|b</B>>])", {"a|b"}},
        {R"(n [label=<one<BR/>two &amp; three>])", {"one", "two & three"}},
        {R"(n [shape=record])", {"n"}},
        {R"(n [shape=record, label="<p>| |"])", {"n"}},
        {R"(n [label=<>])", {"n"}},
        {R"(n [label=<<TABLE><TR><TD></TD></TR></TABLE>>])", {"n"}},
    };
    for (const Case& c : cases) EXPECT_EQ(DotNode(c.statements).lines, c.lines) << c.statements;
}

TEST(DotNodeLabels, GiveTheirWholeTextAsTooltipUnlessOneIsSet) {
    struct Case {
        const char* statements;
        std::string tooltip;
    };
    // The tooltip is made from the label's own lines joined by line breaks: "a\nb\l" gives a and b
    // with no break at the end. Unlike the lines, it doesn't fall back to the id, so a node with
    // no label or an empty one has an empty tooltip. A tooltip that is set has its escapes
    // expanded, but the quoted "<y>" stays plain text.
    const Case cases[] = {
        {R"(n [label="a\nb\l"])", "a\nb"},
        {R"(n [shape=record, label="{a|<p> b}|c"])", "a\nb\nc"},
        {R"(n [label=<x<BR/><I>y</I>>])", "x\ny"},
        {R"(n [label="a", tooltip="tip of \N\nsecond"])", "tip of n\nsecond"},
        {R"(n [label=<x>, tooltip="<y>"])", "<y>"},
        {R"(n)", ""},
        {R"(n [label=""])", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DotNode(c.statements).tooltip, c.tooltip) << c.statements;
}

TEST(DotEdgeLabels, BecomeTheLinksNameOnOneLine) {
    struct Case {
        const char* graph;
        std::string name;
    };
    // \E takes the graph's own operator, "->" or "--", and \T and \H give node ids without the
    // ports: a:p1 and b:p2 become a:b. \N means nothing on an edge and only loses its backslash.
    // xlabel is used when label is missing or empty, and an edge default counts as the edge's
    // label.
    const Case cases[] = {
        {R"(digraph g { a -> b [label="x\ny\l"] })", "x y"},
        {R"(digraph g { a -> b [label="\E"] })", "a->b"},
        {R"(graph g { a -- b [label="\E"] })", "a--b"},
        {R"(digraph g { a -> b [label="\T to \H in \G"] })", "a to b in g"},
        {R"(digraph g { a:p1 -> b:p2 [label="\T:\H"] })", "a:b"},
        {R"(digraph g { a -> b [label="\N"] })", "N"},
        {R"(digraph g { a -> b [label=<<B>bold</B><BR/>next &gt; 1>] })", "bold next > 1"},
        {R"(digraph g { a -> b [xlabel="outside"] })", "outside"},
        {R"(digraph g { a -> b [xlabel=<<I>out</I>side>] })", "outside"},
        {R"(digraph g { a -> b [label="in", xlabel="out"] })", "in"},
        {R"(digraph g { a -> b [label="", xlabel="out"] })", "out"},
        {R"(digraph g { edge [label="\H"]; a -> b })", "b"},
        {R"(digraph g { a -> b })", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkName(c.graph), c.name) << c.graph;
}

TEST(JsonLinks, KeepTheirNameAsWritten) {
    // In this raw string \\N is JSON's escape for a backslash and N, and \n is a real line break
    // once parsed. Neither escapes nor markup are interpreted in a JSON name, and it isn't folded
    // onto one line as a DOT edge label is.
    const SourceGraph graph = lumgraph::LoadJsonText(R"({"nodes": [{"id": "a"}, {"id": "b"}],
        "links": [{"from": "a", "to": "b", "name": "feeds \\N"},
                  {"from": "b", "to": "a", "name": "two\nlines <b>kept</b>"},
                  {"from": "a", "to": "a"}]})",
                                                     "names.json");
    ASSERT_EQ(graph.Links().size(), 3u);
    EXPECT_EQ(graph.Link(0).name, "feeds \\N");
    EXPECT_EQ(graph.Link(1).name, "two\nlines <b>kept</b>");
    EXPECT_EQ(graph.Link(2).name, "");
}

TEST(DotLabelFiles, GraphvizRecordExamplesGiveTheirFieldTexts) {
    EXPECT_EQ(LinesById(LoadInstalledExample("structs.gv")),
              (std::map<std::string, Lines>{{"struct1", {"left", "middle", "right"}},
                                            {"struct2", {"one", "two"}},
                                            {"struct3", {"hello", "world", "b", "c", "d", "e", "f", "g", "h"}}}));
    // Only some nodes of this example and the next are pinned; at() throws for an id that wasn't
    // loaded, which fails the test.
    const std::map<std::string, Lines> records = LinesById(LoadInstalledExample("records.gv"));
    EXPECT_EQ(records.at("a"), (Lines{"Graphs can", "be fun", "mid", "right"}));
    EXPECT_EQ(records.at("b"), (Lines{"b"}));
    EXPECT_EQ(records.at("d"), (Lines{"d"}));
    const std::map<std::string, Lines> hashtable = LinesById(LoadInstalledExample("hashtable.gv"));
    EXPECT_EQ(hashtable.at("node0"), (Lines{"node0"}));
    EXPECT_EQ(hashtable.at("node2"), (Lines{"a1", "805"}));
}

TEST(DotLabelFiles, GraphvizHtmlTableExampleGivesOneLinePerCell) {
    EXPECT_EQ(
        LinesById(LoadInstalledExample("table.gv")),
        (std::map<std::string, Lines>{{"struct1", {"a", "b", "c"}},
                                      {"struct2", {"elefantel", "two", "buca", "c", "f", "patratos", "4"}},
                                      {"struct3", {"Hello", "b", "a", "dino", "y", "rhino", "climb", "Up", "low"}}}));
}

TEST(DotLabelFiles, RecordsWithPortsEscapesAndEmptyFields) {
    const SourceGraph graph = lumgraph::LoadDotFile(kData + "/records.gv");
    EXPECT_EQ(LinesById(graph), (std::map<std::string, Lines>{
                                    {"decl", {"Decl", "name", "access", "decl", "flags", "type", "{ init }", "next"}},
                                    {"list", {"head", "tail", "count: 3"}},
                                    {"pair", {"a | b", "<key>"}}}));
    EXPECT_EQ(graph.Object(*graph.FindById("list")).kind, "Mrecord");
    EXPECT_EQ(graph.Links().size(), 2u);
}

TEST(DotLabelFiles, HtmlLabelsOfNodesAndEdges) {
    const SourceGraph graph = lumgraph::LoadDotFile(kData + "/html-labels.gv");
    // The literal "Pump\xc2\xa0" "12" is split because a hex escape takes all hex digits that
    // follow it; unsplit, the 12 would become part of the escape. The bytes c2 a0 are a no-break
    // space, which is kept as it is.
    EXPECT_EQ(LinesById(graph),
              (std::map<std::string, Lines>{{"pump",
                                             {"Pump\xc2\xa0"
                                              "12",
                                              "flow", "35 m\xc2\xb3/h", "head", "12 m", "max 20 m", "A & B"}},
                                            {"valve", {"Valve 3", "type <check>", "\"closed\"!"}},
                                            {"tank", {"Tank1"}}}));
    EXPECT_EQ(graph.Object(*graph.FindById("valve")).tooltip, "Valve 3\ntype <check>\n\"closed\"!");
    EXPECT_EQ(graph.Object(*graph.FindById("tank")).tooltip, "Storage tank");
    ASSERT_EQ(graph.Links().size(), 2u);
    EXPECT_EQ(graph.Link(0).name, "feeds 35\xc2\xa0m\xc2\xb3/h");
    EXPECT_EQ(graph.Link(1).name, "to tank");
}

// A megabyte of label in each syntax, read whole through cgraph.
TEST(DotLabelFiles, AMegabyteLabelLoadsWhole) {
    // The names and numbers alone come to 978,890 bytes, just under a megabyte of 1,048,576. The
    // separators lift the record to 1,608,887, so fewer fields or shorter separators can bring it
    // below the limit asserted further down.
    constexpr int kFields = 90000;
    std::string record;
    std::string html;
    std::string oneLine;
    Lines fields;
    for (int i = 0; i < kFields; ++i) {
        fields.push_back("field " + std::to_string(i));
        record += (i == 0 ? "<f> " : " | <f> ") + fields.back();
        // Each field is followed by a break, the last one too. A break at the end adds no empty
        // line, so this markup must give exactly the same list as the record.
        html += fields.back() + "<BR/>";
        oneLine += (i == 0 ? "" : " ") + fields.back();
    }
    ASSERT_GT(record.size(), std::size_t{1} << 20);
    // The same markup serves as label of node h and of the edge: the node keeps one line per
    // field, while the edge joins them with single blanks into oneLine.
    const SourceGraph graph =
        lumgraph::LoadDotText("digraph big { r [shape=record, label=\"" + record + "\"]; h [label=<" + html +
                                  ">]; r -> h [label=<" + html + ">] }",
                              "big.dot");
    ASSERT_EQ(graph.Objects().size(), 2u);
    EXPECT_EQ(graph.Object(0).lines, fields);
    EXPECT_EQ(graph.Object(1).lines, fields);
    ASSERT_EQ(graph.Links().size(), 1u);
    EXPECT_EQ(graph.Link(0).name, oneLine);
}
