#include "LayoutCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "QORIMdgConnector.h"
#include "QORMdgAlgoLayoutSEMAdapter.h"
#include "QORMdgAlgoLayoutSugiyamaAdapter.h"
#include "QORMdgGraph.h"
#include "QORMdgNodeAdapter.h"
#include "Modules.h"
#include "ToolSupport.h"
#include "sources/Sources.h"

namespace lumgraph {

namespace {

constexpr double kPointsPerInch = 72.0;
// A name as Graphviz's plain format writes it: bare when it is a simple
// word, otherwise in double quotes with quotes and backslashes escaped.
std::string PlainName(const std::string& name) {
    const bool simple = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '.' || c >= 0x80;
    });
    if (simple) return name;
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c == '\n' ? ' ' : c;
    }
    return quoted + "\"";
}

// As printf's "%.5g", which is what Graphviz writes, without printf's locale
// and format parsing for each of the five numbers of every line.
std::string Number(double value) {
    char buffer[32];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 5);
    return std::string(buffer, end.ptr);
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

bool EndPoint(QORIMdgLink* link, int end, QORMathPoint2D& point) {
    QORIMdgConnector* connector = nullptr;
    link->GetConnector(end, connector);
    const QORVar<QORIMdgConnector> held = QORVar<QORIMdgConnector>::Adopt(connector);
    QORMathPoint2D* position = nullptr;
    if (!held || FAILED(held->GetPosition(position)) || !position) return false;
    point = *position;
    return true;
}

void WritePlain(std::ostream& out, const SourceGraph& graph, const std::vector<QORIMdgNode_var>& nodes,
                const std::vector<QORIMdgLink_var>& links) {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Placed b = BoxOf(nodes[i]);
        minX = i == 0 ? b.x1 : std::min(minX, b.x1);
        minY = i == 0 ? b.y1 : std::min(minY, b.y1);
        maxX = i == 0 ? b.x2 : std::max(maxX, b.x2);
        maxY = i == 0 ? b.y2 : std::max(maxY, b.y2);
    }
    // Canvas y grows downward; the plain format's grows upward from the
    // drawing's bottom-left corner, in inches.
    const auto X = [&](double x) { return Number((x - minX) / kPointsPerInch); };
    const auto Y = [&](double y) { return Number((maxY - y) / kPointsPerInch); };
    out << "graph 1 " << Number((maxX - minX) / kPointsPerInch) << " " << Number((maxY - minY) / kPointsPerInch)
        << "\n";
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Placed b = BoxOf(nodes[i]);
        const SourceObject& object = graph.Object(i);
        out << "node " << PlainName(object.id) << " " << X((b.x1 + b.x2) / 2) << " " << Y((b.y1 + b.y2) / 2) << " "
            << Number((b.x2 - b.x1) / kPointsPerInch) << " " << Number((b.y2 - b.y1) / kPointsPerInch) << " "
            << PlainName(object.lines.front()) << " solid box black lightgrey\n";
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
        const SourceLink& link = graph.Link(i);
        QORMathPoint2D from, to;
        if (!links[i] || !EndPoint(links[i], QORMdgFrom, from) || !EndPoint(links[i], QORMdgTo, to)) continue;
        out << "edge " << PlainName(graph.Object(link.from).id) << " " << PlainName(graph.Object(link.to).id) << " 2 "
            << X(from.x) << " " << Y(from.y) << " " << X(to.x) << " " << Y(to.y) << " solid black\n";
    }
    out << "stop\n";
}

void Run(const LayoutOptions& options) {
    if (options.nodeGap < 0.0 || options.layerGap < 0.0) throw UsageError("the gaps must be 0 or more");
    if (options.algorithm != "layered" && options.algorithm != "force") {
        throw UsageError("--algorithm must be \"layered\" or \"force\", not \"" + options.algorithm + "\"");
    }
    const SourceGraph graph = LoadNamedGraph(options.graph);
    QORVar<QORMdgGraph> manager = QORVar<QORMdgGraph>::Adopt(new QORMdgGraph);
    // Text is measured, by loading the drawing module, only when a box has no size of its own.
    const bool sized = std::all_of(graph.Objects().begin(), graph.Objects().end(),
                                   [](const SourceObject& object) { return object.width && object.height; });
    const std::vector<std::pair<double, double>> textBoxes =
        sized ? std::vector<std::pair<double, double>>() : LoadDrawModule().textBoxes(graph);
    std::vector<QORIMdgNode_var> nodes;
    for (std::size_t i = 0; i < graph.Objects().size(); ++i) {
        const SourceObject& object = graph.Objects()[i];
        const double width = object.width ? *object.width : textBoxes[i].first;
        const double height = object.height ? *object.height : textBoxes[i].second;
        // A given point is the box centre with y upward; canvas y grows downward.
        const double cx = object.position ? object.position->first : 0.0;
        const double cy = object.position ? -object.position->second : 0.0;
        nodes.push_back(QORIMdgNode_var::Adopt(new QORMdgNodeAdapter));
        nodes.back()->SetPoints(QORMathPoint2D(cx - width / 2, cy - height / 2),
                                QORMathPoint2D(cx + width / 2, cy + height / 2));
        manager->AddNode(nodes.back());
    }
    std::vector<QORIMdgLink_var> links;
    for (const SourceLink& link : graph.Links()) {
        QORIMdgLink* made = nullptr;
        manager->AddLink(nodes[link.from], nodes[link.to], QORUnicodeString(link.name.c_str()), &made);
        links.push_back(QORIMdgLink_var::Adopt(made));
    }
    HRESULT rc = S_OK;
    if (options.algorithm == "layered") {
        auto* layered = new QORMdgAlgoLayoutSugiyamaAdapter;
        layered->SetValues(static_cast<long>(options.layerGap), static_cast<long>(options.nodeGap));
        rc = layered->DoLayout(manager, nullptr);
        layered->Release();
    } else {
        auto* force = new QORMdgAlgoLayoutSEMAdapter;
        rc = force->DoLayout(manager, nullptr);
        force->Release();
    }
    if (FAILED(rc)) throw std::runtime_error("the layout failed");

    if (options.output == "-") {
        WritePlain(std::cout, graph, nodes, links);
        return;
    }
    ReplaceAtomically(options.output, [&](const std::string& temporary) {
        std::ofstream out(temporary, std::ios::binary);
        if (out) WritePlain(out, graph, nodes, links);
        if (!out) throw UsageError("-o " + options.output + ": cannot write it");
    });
}

}  // namespace

int RunLayout(const LayoutOptions& options) {
    return Guarded([&] { Run(options); });
}

}  // namespace lumgraph
