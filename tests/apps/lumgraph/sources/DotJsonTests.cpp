/*
 * Checks that a graph read from DOT text and one read from JSON text come out as the same
 * SourceGraph, and how DOT's defaults, kinds, edges and clusters end up in it. The tests hand text
 * straight to LoadDotText and LoadJsonText; the extension test alone goes through real files,
 * written by TempFiles. LinksById, DotLines and ClusterSummary reduce a graph to ids and plain
 * text, so that expectations don't hang on index numbers. The DOT and JSON plant texts describe
 * one graph and have to be changed together.
 */
#include "sources/Sources.h"

#include "TempFiles.h"
#include "sources/LabelText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

using lumgraph::SourceGraph;
using lumgraph::SourceObject;

namespace {

// One small graph written both ways: the DOT side uses a node default, a
// cluster, each line-break escape, a literal tab in a tooltip and an edge
// without a label.
const char* const kPlantDot = R"(digraph plant {
    node [shape=box];
    p12 [label="Pump 12\nType B", kind=pump, tooltip="Pump 12	Flow 35 m3/h"];
    v3 [label="Valve 3\lType Check\l", kind=valve];
    subgraph cluster_store {
        t1 [label="Tank 1\rType Storage", shape=cylinder, tooltip="\N\nfeed"];
    }
    x;
    t1 -> p12 [label=feeds];
    p12 -> v3 [label="feeds"];
    v3 -> t1;
    x -> p12 [label="trip"];
}
)";

// Spells out what the DOT reader has to derive. v3 sets no tooltip in DOT, so its label lines
// joined by a line break stand here; t1 has no kind there, so its shape "cylinder" serves as kind,
// and \N in its tooltip becomes t1. x leaves out lines and tooltip to exercise the JSON defaults.
// The nodes stand in the order in which the DOT text first mentions them.
const char* const kPlantJson = R"({
  "nodes": [
    {"id": "p12", "lines": ["Pump 12", "Type B"], "kind": "pump", "tooltip": "Pump 12\tFlow 35 m3/h", "shape": "box"},
    {"id": "v3", "lines": ["Valve 3", "Type Check"], "kind": "valve", "tooltip": "Valve 3\nType Check", "shape": "box"},
    {"id": "t1", "lines": ["Tank 1", "Type Storage"], "kind": "cylinder", "tooltip": "t1\nfeed", "shape": "cylinder"},
    {"id": "x", "kind": "box", "shape": "box"}
  ],
  "links": [
    {"from": "t1", "to": "p12", "name": "feeds"},
    {"from": "p12", "to": "v3", "name": "feeds"},
    {"from": "v3", "to": "t1"},
    {"from": "x", "to": "p12", "name": "trip"}
  ]
})";

using LinkTriple = std::tuple<std::string, std::string, std::string>;

// A link holds its ends as indexes into the graph's objects; they are looked up here so that
// expectations can name ids. The links keep the graph's order, which makes a wrong order fail too.
std::vector<LinkTriple> LinksById(const SourceGraph& graph) {
    std::vector<LinkTriple> links;
    for (const lumgraph::SourceLink& link : graph.Links())
        links.emplace_back(graph.Object(link.from).id, graph.Object(link.to).id, link.name);
    return links;
}

// The wrapping graph is named plant, which is what \G expands to in the label cases. A statement
// that doesn't give exactly one node yields a marker line, so the comparison fails with a readable
// message and Object(0) isn't reached on an empty graph.
std::vector<std::string> DotLines(const std::string& nodeStatement) {
    const SourceGraph graph = lumgraph::LoadDotText("digraph plant { " + nodeStatement + " }", "label.dot");
    return graph.Objects().size() == 1 ? graph.Object(0).lines : std::vector<std::string>{"<not one node>"};
}

}  // namespace

TEST(DotAndJson, GiveTheSameGraphForTheSameGraph) {
    const SourceGraph fromDot = lumgraph::LoadDotText(kPlantDot, "plant.dot");
    const SourceGraph fromJson = lumgraph::LoadJsonText(kPlantJson, "plant.json");
    EXPECT_EQ(fromDot, fromJson);
    ASSERT_EQ(fromDot.Objects().size(), 4u);
    // The braces fill id, lines, kind and tooltip; the shape has to be set separately. The kind
    // stays "pump" although the shape is "box", because an explicit kind attribute goes before the
    // shape.
    SourceObject pump{"p12", {"Pump 12", "Type B"}, "pump", "Pump 12\tFlow 35 m3/h"};
    pump.shape = "box";  // the graph's default for its nodes
    EXPECT_EQ(fromDot.Object(0), pump);
    EXPECT_EQ(LinksById(fromDot),
              (std::vector<LinkTriple>{
                  {"t1", "p12", "feeds"}, {"p12", "v3", "feeds"}, {"v3", "t1", ""}, {"x", "p12", "trip"}}));
}

TEST(DotAndJson, LoadGraphFileChoosesByExtensionThenByContent) {
    TempFiles files;
    const SourceGraph expected = lumgraph::LoadJsonText(kPlantJson, "plant.json");
    // The first three names are settled by extension, with "JSON" in capitals to show that case
    // doesn't matter. "plant.txt" and "plant-json" have no telling extension, so only their
    // content can decide.
    const std::pair<const char*, const char*> cases[] = {
        {"plant.dot", kPlantDot}, {"plant.gv", kPlantDot},    {"plant.JSON", kPlantJson},
        {"plant.txt", kPlantDot}, {"plant-json", kPlantJson},
    };
    for (const auto& [name, content] : cases)
        EXPECT_EQ(lumgraph::LoadGraphFile(files.Write(name, content)), expected) << name;
}

TEST(DotLabels, SplitIntoLinesAtEachBreakEscape) {
    struct Case {
        const char* statement;
        std::vector<std::string> lines;
    };
    // A break ends the line before it, so "a\lb\l" gives two lines and not a third, empty one,
    // while "a\n\nb" keeps the empty line in the middle. An empty label and a missing one both
    // fall back to the node's id.
    const Case cases[] = {
        {R"(n [label="a\nb"])", {"a", "b"}},
        {R"(n [label="a\lb\l"])", {"a", "b"}},
        {R"(n [label="a\rb\r"])", {"a", "b"}},
        {R"(n [label="a\n\nb"])", {"a", "", "b"}},
        {R"(n [label="\N"])", {"n"}},
        {R"(n [label=""])", {"n"}},
        {R"(n)", {"n"}},
        {R"(n [label="Pump \N\nType B"])", {"Pump n", "Type B"}},
        {R"(n [label="\G: \N"])", {"plant: n"}},
        {R"(n [label="back\\slash \"quoted\""])", {"back\\slash \"quoted\""}},
        {R"(n [label=<<b>bold</b>>])", {"bold"}},
        {R"("two words" [label="Tank\n"])", {"Tank"}},
    };
    for (const Case& c : cases) EXPECT_EQ(DotLines(c.statement), c.lines) << c.statement;
}

TEST(DotKinds, ComeFromTheKindAttributeElseTheShape) {
    // A node default reaches only nodes first written after it: c comes before "node [shape=box]"
    // and keeps an empty kind, d comes after it and gets "box". For a, kind=pump wins over its
    // circle shape.
    const SourceGraph graph = lumgraph::LoadDotText(
        R"(digraph { a [kind=pump, shape=circle]; b [shape=circle]; c; node [shape=box]; d; })", "kinds.dot");
    ASSERT_EQ(graph.Objects().size(), 4u);
    EXPECT_EQ(graph.Object(0).kind, "pump");
    EXPECT_EQ(graph.Object(1).kind, "circle");
    EXPECT_EQ(graph.Object(2).kind, "");
    EXPECT_EQ(graph.Object(3).kind, "box");
}

TEST(DotGraphs, UndirectedEdgesBecomeLinksInTheOrderWritten) {
    const SourceGraph graph =
        lumgraph::LoadDotText("graph { a -- b; c -- a [label=back]; b -- c -- d; d -- b }", "undirected.gv");
    // The ends stay as written even without a direction: "c -- a" runs from c to a, although a was
    // mentioned first. The chain "b -- c -- d" gives two links, b to c and c to d.
    EXPECT_EQ(
        LinksById(graph),
        (std::vector<LinkTriple>{{"a", "b", ""}, {"c", "a", "back"}, {"b", "c", ""}, {"c", "d", ""}, {"d", "b", ""}}));
}

TEST(DotGraphs, FlattenNestedSubgraphsKeepingEachNodeOnce) {
    const SourceGraph graph = lumgraph::LoadDotText(
        "digraph { subgraph s1 { a -> b; subgraph cluster_s2 { b -> c; a } } c -> a; subgraph s3 { c } }",
        "nested.dot");
    // a is mentioned again inside cluster_s2 and c again in s3, yet each stays one object,
    // numbered by first mention: a is 0 and c is 2.
    ASSERT_EQ(graph.Objects().size(), 3u);
    EXPECT_EQ(graph.Object(0).id, "a");
    EXPECT_EQ(graph.Object(2).id, "c");
    EXPECT_EQ(LinksById(graph), (std::vector<LinkTriple>{{"a", "b", ""}, {"b", "c", ""}, {"c", "a", ""}}));
}

// Each node's innermost cluster by id ("" for none), and each cluster as
// "id<parent" with its label and margin.
std::string ClusterSummary(const SourceGraph& graph) {
    std::string out;
    for (const lumgraph::SourceCluster& c : graph.Clusters()) {
        // The parent is an optional index into the same cluster list. An empty label leaves two
        // blanks in a row, as in "cluster_b<  -; ", and "-" stands for a margin that isn't set,
        // which keeps it apart from a margin of 0.
        out += c.id + "<" + (c.parent ? graph.Clusters()[*c.parent].id : "") + " " +
               lumgraph::JoinedLines(c.label, "/") + " " +
               (c.margin ? std::to_string(static_cast<int>(*c.margin)) : "-") + "; ";
    }
    for (std::size_t i = 0; i < graph.Objects().size(); ++i) {
        const std::optional<std::size_t> c = graph.ClusterOf(i);
        out += graph.Object(i).id + ":" + (c ? graph.Clusters()[*c].id : "") + " ";
    }
    return out;
}

// Clusters nest through other subgraphs and inherit the label and margin of
// the graph around them; a node goes to the innermost cluster that holds it,
// and a node in two clusters neither of which holds the other stays in the
// first one written (cgraph lists them by the address of their names).
TEST(DotGraphs, ReadClustersAndTheInnermostClusterOfEachNode) {
    struct Case {
        const char* dot;
        std::string summary;
    };
    // The name's beginning alone makes a cluster: "clusterless" is one, "notcluster" isn't. In the
    // fourth case a is written in cluster_o before and after cluster_i and again in cluster_p, and
    // still belongs to cluster_i. A cluster without nodes is listed all the same, and a margin
    // that isn't a number counts as not set.
    const std::vector<Case> cases{
        {"digraph { a; subgraph s { b } }", "a: b: "},
        {R"(digraph { subgraph cluster_x { label="X\nline"; margin=12; a;)"
         R"( subgraph plain { subgraph cluster_y { b } } } c })",
         "cluster_x< X/line 12; cluster_y<cluster_x X/line 12; a:cluster_x b:cluster_y c: "},
        {"digraph { subgraph cluster_b { x; y } subgraph cluster_a { x; z } }",
         "cluster_b<  -; cluster_a<  -; x:cluster_b y:cluster_b z:cluster_a "},
        {"digraph { subgraph cluster_o { a; subgraph cluster_i { a } a } subgraph cluster_p { a } }",
         "cluster_o<  -; cluster_i<cluster_o  -; cluster_p<  -; a:cluster_i "},
        {"digraph { subgraph clusterless { a -> b } subgraph notcluster { c } }",
         "clusterless<  -; a:clusterless b:clusterless c: "},
        {"digraph { subgraph cluster_e { } a }", "cluster_e<  -; a: "},
        {"digraph { subgraph cluster_m { margin=wide; a } }", "cluster_m<  -; a:cluster_m "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClusterSummary(lumgraph::LoadDotText(c.dot, "clusters.gv")), c.summary) << c.dot;
}

TEST(DotGraphs, KeepParallelEdgesUnlessStrict) {
    EXPECT_EQ(lumgraph::LoadDotText("digraph { a -> b; a -> b }", "multi.dot").Links().size(), 2u);
    EXPECT_EQ(lumgraph::LoadDotText("strict digraph { a -> b; a -> b }", "strict.dot").Links().size(), 1u);
}

TEST(JsonGraphs, FillLeftOutFieldsWithDefaults) {
    const SourceGraph graph = lumgraph::LoadJsonText(R"({"nodes": [{"id": "a", "lines": []}, {"id": "b"}]})", "g.json");
    ASSERT_EQ(graph.Objects().size(), 2u);
    // An empty list of lines is treated like a missing one, so a gets its id as its line. The text
    // has no "links" key at all, which is accepted as a graph without links.
    EXPECT_EQ(graph.Object(0), (SourceObject{"a", {"a"}, "", ""}));
    EXPECT_TRUE(graph.Links().empty());
    const SourceGraph utf8 = lumgraph::LoadJsonText(R"({"nodes": [{"id": "ü", "lines": ["Pumpe \u00fc"]}]})", "u.json");
    EXPECT_EQ(utf8.Object(0).lines.front(), "Pumpe \xc3\xbc");
}
