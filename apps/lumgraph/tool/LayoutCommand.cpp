#include "LayoutCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "QORIMdgConnector.h"
#include "QORMdgAlgoLayoutSEMAdapter.h"
#include "QORMdgAlgoLayoutSugiyamaAdapter.h"
#include "QORMdgGraph.h"
#include "QORMdgNodeAdapter.h"
#include "Direction.h"
#include "LinkShape.h"
#include "Modules.h"
#include "PlainNumber.h"
#include "ToolSupport.h"
#include "stores/NamedStores.h"

namespace lumgraph {

namespace {

constexpr double kPointsPerInch = 72.0;
// A name as Graphviz's plain format writes it: bare when it is a simple
// word, otherwise in double quotes with quotes and backslashes escaped.
void AppendName(std::string& out, const std::string& name) {
    const bool simple = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '.' || c >= 0x80;
    });
    if (simple) {
        out += name;
        return;
    }
    out += '"';
    for (const char c : name) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' ? ' ' : c;
    }
    out += '"';
}

struct Placed {
    double x1, y1, x2, y2;
};

Placed BoxOf(QORIMdgNode* node) {
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    return p1 && p2 ? Placed{p1->x, p1->y, p2->x, p2->y} : Placed{0, 0, 0, 0};
}

bool EndPoint(QORIMdgLink* link, int end, Point& point) {
    QORIMdgConnector* connector = nullptr;
    link->GetConnector(end, connector);
    const QORVar<QORIMdgConnector> held = QORVar<QORIMdgConnector>::Adopt(connector);
    QORMathPoint2D* position = nullptr;
    if (!held || FAILED(held->GetPosition(position)) || !position) return false;
    point = {position->x, position->y};
    return true;
}

// A drawn object: its points in the layout's coordinates (y downward, the
// drawing's direction already turned).
struct PlainNode {
    Point centre;
    double width, height;
};
struct PlainEdge {
    std::size_t link;
    std::vector<Point> controls;
    std::optional<Point> label;  // the label's centre
};

// The link's curve from its tail's border to its head's: the route the
// layered layout gave it, else the straight line between its connectors.
std::vector<Point> EdgeControls(QORIMdgLink* link, const Placed& fromBox) {
    std::vector<Point> route;
    for (const QORMathPoint2D& p : link->GetRoute()) route.push_back({fromBox.x1 + p.x, fromBox.y1 + p.y});
    if (route.size() < 2) {
        Point from, to;
        if (!EndPoint(link, QORMdgFrom, from) || !EndPoint(link, QORMdgTo, to)) return {};
        route = {from, to};
    }
    return RouteBezier(route);
}

// Where the label's centre goes: where the layout put its box, else half way
// along the curve's control points.
std::optional<Point> LabelCentre(QORIMdgLink* link, const Placed& fromBox, const std::vector<Point>& controls) {
    double width = 0.0, height = 0.0;
    link->GetLabelSize(width, height);
    if (width <= 0.0 || height <= 0.0 || controls.empty()) return std::nullopt;
    double x = 0.0, y = 0.0;
    if (link->GetLabelPosition(x, y)) return Point{fromBox.x1 + x + width / 2, fromBox.y1 + y + height / 2};
    return PointAlong(controls, 0.5);
}

// The whole output in one string, to be written at once.
std::string PlainText(const SourceGraph& graph, const std::vector<PlainNode>& nodes,
                      const std::vector<PlainEdge>& edges) {
    // The drawing's bounds, over boxes, curves and labels.
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    bool first = true;
    const auto include = [&](const Point& p, double halfWidth, double halfHeight) {
        minX = first ? p.x - halfWidth : std::min(minX, p.x - halfWidth);
        minY = first ? p.y - halfHeight : std::min(minY, p.y - halfHeight);
        maxX = first ? p.x + halfWidth : std::max(maxX, p.x + halfWidth);
        maxY = first ? p.y + halfHeight : std::max(maxY, p.y + halfHeight);
        first = false;
    };
    for (const PlainNode& n : nodes) include(n.centre, n.width / 2, n.height / 2);
    for (const PlainEdge& e : edges) {
        for (const Point& p : e.controls) include(p, 0.0, 0.0);
        if (e.label) include(*e.label, 0.0, 0.0);
    }
    std::string out;
    // About the longest line of short names, so that most outputs grow once.
    out.reserve(64 * (nodes.size() + 4 * edges.size() + 2));
    // Canvas y grows downward; the plain format's grows upward from the
    // drawing's bottom-left corner, in inches. Each number goes after a space.
    const auto length = [&](double points) {
        out += ' ';
        AppendPlainNumber(out, points / kPointsPerInch);
    };
    const auto point = [&](const Point& p) {
        length(p.x - minX);
        length(maxY - p.y);
    };
    out += "graph 1";
    length(maxX - minX);
    length(maxY - minY);
    out += '\n';
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const SourceObject& object = graph.Object(i);
        out += "node ";
        AppendName(out, object.id);
        point(nodes[i].centre);
        length(nodes[i].width);
        length(nodes[i].height);
        out += ' ';
        AppendName(out, object.lines.front());
        out += " solid ";
        AppendName(out, object.shape.empty() ? std::string("box") : object.shape);
        out += " black lightgrey\n";
    }
    for (const PlainEdge& e : edges) {
        const SourceLink& link = graph.Link(e.link);
        out += "edge ";
        AppendName(out, graph.Object(link.from).id);
        out += ' ';
        AppendName(out, graph.Object(link.to).id);
        out += ' ';
        out += std::to_string(e.controls.size());
        for (const Point& p : e.controls) point(p);
        if (e.label) {
            out += ' ';
            AppendName(out, link.name);
            point(*e.label);
        }
        out += " solid black\n";
    }
    out += "stop\n";
    return out;
}

// The graph's clusters for the layered layout: dot's margin of 8 points
// unless the cluster gives its own, and room for the label measured as an
// object's text would be (the adapter turns it with the boxes when the
// drawing runs sideways, so that the room is at the start of the drawing's
// direction).
std::vector<QORMdgAlgoLayoutSugiyamaAdapter::Cluster> LayoutClusters(const SourceGraph& graph) {
    constexpr double kDefaultMargin = 8.0;
    SourceGraphBuilder labels;
    for (const SourceCluster& cluster : graph.Clusters()) {
        if (!cluster.label.empty()) labels.AddObject(SourceObject{cluster.id, cluster.label, "", ""});
    }
    const SourceGraph labelGraph = std::move(labels).Build();
    const std::vector<std::pair<double, double>> sizes = labelGraph.Objects().empty()
                                                             ? std::vector<std::pair<double, double>>()
                                                             : LoadDrawModule().textBoxes(labelGraph);
    std::vector<QORMdgAlgoLayoutSugiyamaAdapter::Cluster> clusters;
    std::size_t next = 0;
    for (const SourceCluster& source : graph.Clusters()) {
        QORMdgAlgoLayoutSugiyamaAdapter::Cluster& cluster = clusters.emplace_back();
        cluster.parent = source.parent ? static_cast<int>(*source.parent) : -1;
        cluster.margin = source.margin.value_or(kDefaultMargin);
        if (source.label.empty()) continue;
        const auto [width, height] = sizes[next++];
        cluster.labelWidth = width;
        cluster.labelHeight = height;
    }
    return clusters;
}

void Run(const LayoutOptions& options) {
    if (options.nodeGap < 0.0 || options.layerGap < 0.0) throw UsageError("the gaps must be 0 or more");
    if (options.algorithm != "layered" && options.algorithm != "force") {
        throw UsageError("--algorithm must be \"layered\" or \"force\", not \"" + options.algorithm + "\"");
    }
    const SourceGraph graph = LoadWholeGraph(options.graph);
    // The force-directed layout has no direction.
    const QORMdgDirection direction = options.algorithm == "layered"
                                          ? ChosenDirection(options.direction, graph.Direction(), options.graph)
                                          : QORMdgDirection::TopToBottom;
    QORVar<QORMdgGraph> manager = QORVar<QORMdgGraph>::Adopt(new QORMdgGraph);
    // Text is measured, by loading the drawing module, only when a box has no size of its own.
    const bool sized = std::all_of(graph.Objects().begin(), graph.Objects().end(),
                                   [](const SourceObject& object) { return object.width && object.height; });
    const std::vector<std::pair<double, double>> textBoxes = sized ? std::vector<std::pair<double, double>>()
                                                                   : LoadDrawModule().textBoxes(graph);
    const bool labelled = std::any_of(graph.Links().begin(), graph.Links().end(),
                                      [](const SourceLink& link) { return !link.name.empty(); });
    const std::vector<std::pair<double, double>> labelBoxes = labelled ? LoadDrawModule().labelBoxes(graph)
                                                                       : std::vector<std::pair<double, double>>();
    std::vector<QORIMdgNode_var> nodes;
    std::unordered_set<QORIMdgNode*> given;
    for (std::size_t i = 0; i < graph.Objects().size(); ++i) {
        const SourceObject& object = graph.Objects()[i];
        const double width = object.width ? *object.width : textBoxes[i].first;
        const double height = object.height ? *object.height : textBoxes[i].second;
        // A given point is the box centre with y upward; canvas y grows downward.
        const QORMathPoint2D centre = object.position ? QORMathPoint2D(object.position->first, -object.position->second)
                                                      : QORMathPoint2D(0.0, 0.0);
        nodes.push_back(QORIMdgNode_var::Adopt(new QORMdgNodeAdapter));
        nodes.back()->SetPoints(QORMathPoint2D(centre.x - width / 2, centre.y - height / 2),
                                QORMathPoint2D(centre.x + width / 2, centre.y + height / 2));
        manager->AddNode(nodes.back());
        if (object.position) given.insert(nodes.back().get());
    }
    // Only the boxes the graph places keep their place: a box without a
    // point is new to the drawing, wherever its points stand meanwhile.
    const auto keepsPlace = [&given](QORIMdgNode* node) { return given.count(node) > 0; };
    std::vector<QORIMdgLink_var> links;
    for (std::size_t i = 0; i < graph.Links().size(); ++i) {
        const SourceLink& link = graph.Link(i);
        QORIMdgLink* made = nullptr;
        manager->AddLink(nodes[link.from], nodes[link.to], QORUnicodeString(link.name.c_str()), &made);
        links.push_back(QORIMdgLink_var::Adopt(made));
        if (made && labelled) {
            const auto [width, height] = labelBoxes[i];
            made->SetLabelSize(width, height);
        }
    }
    HRESULT rc = S_OK;
    if (options.algorithm == "layered") {
        auto* layered = new QORMdgAlgoLayoutSugiyamaAdapter;
        layered->SetValues(static_cast<long>(options.layerGap), static_cast<long>(options.nodeGap));
        layered->SetKeepsPlace(keepsPlace);
        layered->SetDirection(direction);
        if (!graph.Clusters().empty()) {
            std::unordered_map<QORIMdgNode*, std::size_t> objectOf;
            for (std::size_t i = 0; i < nodes.size(); ++i) objectOf.emplace(nodes[i].get(), i);
            layered->SetClusters(LayoutClusters(graph), [&graph, objectOf = std::move(objectOf)](QORIMdgNode* node) {
                const auto found = objectOf.find(node);
                const std::optional<std::size_t> cluster = found != objectOf.end() ? graph.ClusterOf(found->second)
                                                                                   : std::nullopt;
                return cluster ? static_cast<int>(*cluster) : -1;
            });
        }
        rc = layered->DoLayout(manager, nullptr);
        layered->Release();
    } else {
        auto* force = new QORMdgAlgoLayoutSEMAdapter;
        force->SetKeepsPlace(keepsPlace);
        rc = force->DoLayout(manager, nullptr);
        force->Release();
    }
    if (FAILED(rc)) throw std::runtime_error("the layout failed");

    std::vector<PlainNode> placed;
    for (const QORIMdgNode_var& node : nodes) {
        const Placed b = BoxOf(node);
        placed.push_back({{(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2}, b.x2 - b.x1, b.y2 - b.y1});
    }
    std::vector<PlainEdge> edges;
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (!links[i]) continue;
        const Placed fromBox = BoxOf(nodes[graph.Link(i).from]);
        std::vector<Point> controls = EdgeControls(links[i], fromBox);
        if (controls.empty()) continue;
        std::optional<Point> label = LabelCentre(links[i], fromBox, controls);
        edges.push_back({i, std::move(controls), label});
    }
    const std::string text = PlainText(graph, placed, edges);
    if (options.output == "-") {
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
    }
    ReplaceAtomically(options.output, [&](const std::string& temporary) {
        std::ofstream out(temporary, std::ios::binary);
        if (out) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            out.close();
        }
        if (!out) throw UsageError("-o " + options.output + ": cannot write it");
    });
}

}  // namespace

int RunLayout(const LayoutOptions& options) {
    return Guarded([&] { Run(options); });
}

}  // namespace lumgraph
