// DOT through Graphviz's cgraph. cgraph keeps its parser and its error
// handler in globals, so a load installs its own handler for the length of
// one read and puts the previous one back.

#include "FileText.h"
#include "LabelText.h"
#include "Sources.h"

#include <graphviz/cgraph.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <optional>
#include <string_view>
#include <memory>

namespace lumgraph {

namespace {

// cgraph hands each message over in pieces: its level ("Error" or
// "Warning"), ": ", then the text; a continuation comes without a level.
struct DotMessage {
    bool error = false;
    std::string text;
};
std::vector<DotMessage>* gDotMessages = nullptr;

int CollectDotMessage(char* piece) {
    if (gDotMessages == nullptr || piece == nullptr) return 0;
    const std::string_view text(piece);
    if (text == "Error" || text == "Warning")
        gDotMessages->push_back(DotMessage{text == "Error", {}});
    else if (gDotMessages->empty())
        gDotMessages->push_back(DotMessage{false, std::string(text)});
    else if (!(gDotMessages->back().text.empty() && text == ": "))
        gDotMessages->back().text += text;
    return 0;
}

class DotErrorCapture {
public:
    // Warnings too come to the handler (not to standard error): the level
    // at which cgraph reports is set to the lowest while capturing.
    explicit DotErrorCapture(std::vector<DotMessage>& messages)
        : _Previous(agseterrf(CollectDotMessage)), _PreviousLevel(agseterr(AGWARN)) {
        gDotMessages = &messages;
    }
    ~DotErrorCapture() {
        gDotMessages = nullptr;
        agseterr(_PreviousLevel);
        agseterrf(_Previous);
    }
    DotErrorCapture(const DotErrorCapture&) = delete;
    DotErrorCapture& operator=(const DotErrorCapture&) = delete;

private:
    agusererrf _Previous;
    agerrlevel_t _PreviousLevel;
};

struct GraphCloser {
    void operator()(Agraph_t* graph) const { agclose(graph); }
};
using GraphPtr = std::unique_ptr<Agraph_t, GraphCloser>;

// An attribute's value; null when no object of the graph declares it, and
// empty when this one does not set it. The declaration is looked up once per
// graph (agget would look it up by name for every object).
char* RawAttribute(void* object, Agsym_t* declared) { return declared != nullptr ? agxget(object, declared) : nullptr; }

std::string Attribute(void* object, Agsym_t* declared) {
    const char* value = RawAttribute(object, declared);
    return value != nullptr ? std::string(value) : std::string();
}

Agsym_t* Declared(Agraph_t* graph, int objectKind, const char* name) {
    return agattr(graph, objectKind, const_cast<char*>(name), nullptr);
}

// The node attributes an object is made from.
struct NodeAttributes {
    explicit NodeAttributes(Agraph_t* graph)
        : label(Declared(graph, AGNODE, "label")),
          kind(Declared(graph, AGNODE, "kind")),
          shape(Declared(graph, AGNODE, "shape")),
          tooltip(Declared(graph, AGNODE, "tooltip")),
          width(Declared(graph, AGNODE, "width")),
          height(Declared(graph, AGNODE, "height")),
          pos(Declared(graph, AGNODE, "pos")) {}

    Agsym_t* label;
    Agsym_t* kind;
    Agsym_t* shape;
    Agsym_t* tooltip;
    Agsym_t* width;
    Agsym_t* height;
    Agsym_t* pos;
};

// The edge attributes a link's name comes from.
struct EdgeAttributes {
    explicit EdgeAttributes(Agraph_t* graph)
        : label(Declared(graph, AGEDGE, "label")), xlabel(Declared(graph, AGEDGE, "xlabel")) {}

    Agsym_t* label;
    Agsym_t* xlabel;
};

// A positive number of inches as points, or nothing for a missing (null or
// empty) or unreadable value.
std::optional<double> Points(const char* inches) {
    if (inches == nullptr || *inches == '\0') return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(inches, &end);
    if (end == inches || !std::isfinite(value) || value <= 0.0) return std::nullopt;
    return value * 72.0;
}

// DOT's "x,y" (points, optionally ending in "!"), or nothing.
std::optional<std::pair<double, double>> Position(const char* pos) {
    double x = 0.0;
    double y = 0.0;
    if (pos == nullptr || std::sscanf(pos, "%lf,%lf", &x, &y) != 2 || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return std::make_pair(x, y);
}

// Graphviz reads a label as markup when cgraph marks it so, whatever the
// shape; a record's fields only in a plain label of a record shape.
LabelSyntax NodeLabelSyntax(const char* label, const std::string& shape) {
    if (aghtmlstr(const_cast<char*>(label))) return LabelSyntax::Html;
    return shape == "record" || shape == "Mrecord" ? LabelSyntax::Record : LabelSyntax::Plain;
}

SourceObject DotObject(Agnode_t* node, const NodeAttributes& declared, const std::string& graphName) {
    const char* rawName = agnameof(node);
    const std::string name = rawName != nullptr ? rawName : "";
    const LabelNames names{graphName, name};
    SourceObject object;
    object.id = name;
    const std::string shape = Attribute(node, declared.shape);
    const char* label = RawAttribute(node, declared.label);
    if (label != nullptr && *label != '\0') object.lines = LabelLines(label, NodeLabelSyntax(label, shape), names);
    object.kind = Attribute(node, declared.kind);
    if (object.kind.empty()) object.kind = shape;
    object.shape = shape;
    // The view crops a box's long lines to its widest text; the tooltip
    // gives the label whole.
    const std::string tooltip = Attribute(node, declared.tooltip);
    if (!tooltip.empty())
        object.tooltip = JoinedLines(PlainLabelLines(tooltip, names), "\n");
    else
        object.tooltip = JoinedLines(object.lines, "\n");
    object.width = Points(RawAttribute(node, declared.width));
    object.height = Points(RawAttribute(node, declared.height));
    object.position = Position(RawAttribute(node, declared.pos));
    return object;
}

// An edge's label (its xlabel when it has no label) on one line.
std::string LinkName(Agedge_t* edge, const EdgeAttributes& declared, const std::string& graphName, bool directed) {
    char* label = RawAttribute(edge, declared.label);
    if (label == nullptr || *label == '\0') label = RawAttribute(edge, declared.xlabel);
    if (label == nullptr || *label == '\0') return {};
    const char* tail = agnameof(agtail(edge));
    const char* head = agnameof(aghead(edge));
    const LabelNames names{graphName, std::nullopt,
                           LabelNames::Edge{tail != nullptr ? tail : "", head != nullptr ? head : "", directed}};
    return JoinedLines(LabelLines(label, aghtmlstr(label) ? LabelSyntax::Html : LabelSyntax::Plain, names), " ");
}

// Clusters: subgraphs whose name starts with "cluster", at any depth. A
// subgraph of another name is looked through, so a cluster inside it nests in
// the nearest cluster around it. A node in two clusters neither of which
// holds the other stays in the first one written, as dot keeps it in one.
// A subgraph takes the label and margin of the graph around it unless it sets
// its own, as in dot.
class ClusterReader {
public:
    ClusterReader(Agraph_t* root, const std::vector<std::optional<std::size_t>>& objectBySeq,
                  SourceGraphBuilder& builder)
        : _Label(Declared(root, AGRAPH, "label")),
          _Margin(Declared(root, AGRAPH, "margin")),
          _ObjectBySeq(objectBySeq),
          _Builder(builder) {}

    void Read(Agraph_t* graph, std::optional<std::size_t> parent) {
        // cgraph lists subgraphs by id, which is a string's address for a
        // named one: the order they were written in is their sequence.
        std::vector<Agraph_t*> subgraphs;
        for (Agraph_t* sub = agfstsubg(graph); sub != nullptr; sub = agnxtsubg(sub)) subgraphs.push_back(sub);
        std::sort(subgraphs.begin(), subgraphs.end(), [](Agraph_t* x, Agraph_t* y) { return AGSEQ(x) < AGSEQ(y); });
        for (Agraph_t* sub : subgraphs) {
            const char* rawName = agnameof(sub);
            const std::string name = rawName != nullptr ? rawName : "";
            std::optional<std::size_t> inner = parent;
            if (name.starts_with("cluster")) {
                inner = Add(sub, name, parent);
                for (Agnode_t* node = agfstnode(sub); node != nullptr; node = agnxtnode(sub, node)) Join(node, *inner);
            }
            Read(sub, inner);
        }
    }

private:
    std::size_t Add(Agraph_t* sub, const std::string& name, std::optional<std::size_t> parent) {
        SourceCluster cluster;
        cluster.id = name;
        char* label = RawAttribute(sub, _Label);
        if (label != nullptr && *label != '\0') {
            const LabelNames names{name};
            cluster.label = LabelLines(label, aghtmlstr(label) ? LabelSyntax::Html : LabelSyntax::Plain, names);
        }
        // A cluster's margin is in points, unlike the graph's.
        const char* margin = RawAttribute(sub, _Margin);
        if (margin != nullptr && *margin != '\0') {
            char* end = nullptr;
            const double points = std::strtod(margin, &end);
            if (end != margin && std::isfinite(points) && points >= 0.0) cluster.margin = points;
        }
        cluster.parent = parent;
        _Parents.push_back(parent);
        return _Builder.AddCluster(std::move(cluster));
    }

    // Into the cluster unless the node is already in one that this one is
    // not nested in.
    void Join(Agnode_t* node, std::size_t cluster) {
        const std::optional<std::size_t>& object = _ObjectBySeq[AGSEQ(node)];
        if (!object) return;
        const std::optional<std::size_t> current = _Builder.ClusterOf(*object);
        if (current && !Encloses(*current, cluster)) return;
        _Builder.SetClusterOf(*object, cluster);
    }

    bool Encloses(std::size_t outer, std::size_t cluster) const {
        for (std::optional<std::size_t> c = cluster; c; c = _Parents[*c]) {
            if (*c == outer) return true;
        }
        return false;
    }

    Agsym_t* _Label;
    Agsym_t* _Margin;
    const std::vector<std::optional<std::size_t>>& _ObjectBySeq;
    SourceGraphBuilder& _Builder;
    std::vector<std::optional<std::size_t>> _Parents;  // by cluster
};

// cgraph's syntax error reads "... in line N near 'x'" and may go on with
// more lines quoting the input; the line number goes into the error's
// position, the first line of the rest stays as the problem.
[[noreturn]] void ThrowDotError(const std::string& name, std::string message) {
    static constexpr std::string_view kInLine = " in line ";
    message = message.substr(0, message.find('\n'));
    std::size_t line = 0;
    for (std::size_t at = message.find(kInLine); at != std::string::npos; at = message.find(kInLine, at + 1)) {
        const std::size_t digits = at + kInLine.size();
        std::size_t end = digits;
        while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end]))) ++end;
        if (end == digits) continue;
        line = std::stoul(message.substr(digits, end - digits));
        message.erase(at, end - at);
        break;
    }
    if (message.ends_with(" near ''")) message.erase(message.size() - 8);
    // cgraph puts the input's name in front; ours goes there anyway.
    const std::string ownName = name + ": ";
    if (message.starts_with(ownName)) message.erase(0, ownName.size());
    if (message.empty()) message = "not a DOT graph";
    throw SourceError(name, line, 0, message);
}

// cgraph flushes its scanner only when a read gives no graph. An error after
// the graph was started (the parser's stack overflowing on deep nesting)
// hands back the partial graph and leaves the rest of the input in the
// scanner, to be read as the start of the next file. A read that fails goes
// through the flush; it may first hand back whole graphs still buffered.
void ResetDotReader() {
    std::vector<DotMessage> discarded;
    const DotErrorCapture capture(discarded);
    for (int attempt = 0; attempt < 8; ++attempt) {
        GraphPtr stale(agmemread("}"));
        if (!stale) break;
    }
}

}  // namespace

SourceGraph LoadDotText(const std::string& text, const std::string& name) {
    std::vector<DotMessage> messages;
    GraphPtr graph;
    {
        DotErrorCapture capture(messages);
        std::string inputName = name;
        agsetfile(inputName.data());
        graph.reset(agmemread(text.c_str()));
        static char noInput[] = "<none>";
        agsetfile(noInput);
    }
    const auto error = std::find_if(messages.begin(), messages.end(), [](const DotMessage& m) { return m.error; });
    if (error != messages.end()) {
        graph.reset();
        ResetDotReader();
        ThrowDotError(name, error->text);
    }
    if (!graph) throw SourceError(name, "holds no DOT graph");

    const char* rawGraphName = agnameof(graph.get());
    const std::string graphName = rawGraphName != nullptr ? rawGraphName : "";
    SourceGraphBuilder builder;
    if (Agsym_t* rankdir = Declared(graph.get(), AGRAPH, "rankdir")) builder.SetDirection(agxget(graph.get(), rankdir));
    const NodeAttributes declared(graph.get());
    const EdgeAttributes edgeDeclared(graph.get());
    const bool directed = agisdirected(graph.get()) != 0;
    std::vector<Agedge_t*> edges;
    // Each node's object by the node's sequence number, so that an edge's
    // ends need no lookup by name.
    std::vector<std::optional<std::size_t>> objectBySeq;
    for (Agnode_t* node = agfstnode(graph.get()); node != nullptr; node = agnxtnode(graph.get(), node)) {
        std::optional<std::size_t> index = builder.AddObject(DotObject(node, declared, graphName));
        if (!index) {
            const char* id = agnameof(node);
            index = builder.IndexOf(id != nullptr ? id : "");
        }
        if (objectBySeq.size() <= AGSEQ(node)) objectBySeq.resize(AGSEQ(node) + 1);
        objectBySeq[AGSEQ(node)] = index;
        for (Agedge_t* edge = agfstout(graph.get(), node); edge != nullptr; edge = agnxtout(graph.get(), edge))
            edges.push_back(edge);
    }
    // Edges in the order written; cgraph lists them by tail node.
    std::sort(edges.begin(), edges.end(), [](Agedge_t* a, Agedge_t* b) { return AGSEQ(a) < AGSEQ(b); });
    for (Agedge_t* edge : edges) {
        const std::optional<std::size_t>& from = objectBySeq[AGSEQ(agtail(edge))];
        const std::optional<std::size_t>& to = objectBySeq[AGSEQ(aghead(edge))];
        if (from && to) builder.AddLink(*from, *to, LinkName(edge, edgeDeclared, graphName, directed));
    }
    ClusterReader(graph.get(), objectBySeq, builder).Read(graph.get(), std::nullopt);
    return std::move(builder).Build();
}

SourceGraph LoadDotFile(const std::string& path) { return LoadDotText(ReadFileText(path), path); }

}  // namespace lumgraph
