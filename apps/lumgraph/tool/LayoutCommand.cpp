#include "LayoutCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>

#include "QORIMdgConnector.h"
#include "QORMdgAlgoLayoutSEMAdapter.h"
#include "QORMdgAlgoLayoutSugiyamaAdapter.h"
#include "QORMdgGraph.h"
#include "QORMdgNodeAdapter.h"
#include "Modules.h"
#include "PlainNumber.h"
#include "ToolSupport.h"
#include "sources/Sources.h"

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

bool EndPoint(QORIMdgLink* link, int end, QORMathPoint2D& point) {
    QORIMdgConnector* connector = nullptr;
    link->GetConnector(end, connector);
    const QORVar<QORIMdgConnector> held = QORVar<QORIMdgConnector>::Adopt(connector);
    QORMathPoint2D* position = nullptr;
    if (!held || FAILED(held->GetPosition(position)) || !position) return false;
    point = *position;
    return true;
}

// The whole output in one string, to be written at once.
std::string PlainText(const SourceGraph& graph, const std::vector<QORIMdgNode_var>& nodes,
                      const std::vector<QORIMdgLink_var>& links) {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Placed b = BoxOf(nodes[i]);
        minX = i == 0 ? b.x1 : std::min(minX, b.x1);
        minY = i == 0 ? b.y1 : std::min(minY, b.y1);
        maxX = i == 0 ? b.x2 : std::max(maxX, b.x2);
        maxY = i == 0 ? b.y2 : std::max(maxY, b.y2);
    }
    std::string out;
    // About the longest line of short names, so that most outputs grow once.
    out.reserve(64 * (nodes.size() + links.size() + 2));
    // Canvas y grows downward; the plain format's grows upward from the
    // drawing's bottom-left corner, in inches. Each number goes after a space.
    const auto length = [&](double points) {
        out += ' ';
        AppendPlainNumber(out, points / kPointsPerInch);
    };
    const auto point = [&](double x, double y) {
        length(x - minX);
        length(maxY - y);
    };
    out += "graph 1";
    length(maxX - minX);
    length(maxY - minY);
    out += '\n';
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Placed b = BoxOf(nodes[i]);
        const SourceObject& object = graph.Object(i);
        out += "node ";
        AppendName(out, object.id);
        point((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
        length(b.x2 - b.x1);
        length(b.y2 - b.y1);
        out += ' ';
        AppendName(out, object.lines.front());
        out += " solid box black lightgrey\n";
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
        const SourceLink& link = graph.Link(i);
        QORMathPoint2D from, to;
        if (!links[i] || !EndPoint(links[i], QORMdgFrom, from) || !EndPoint(links[i], QORMdgTo, to)) continue;
        out += "edge ";
        AppendName(out, graph.Object(link.from).id);
        out += ' ';
        AppendName(out, graph.Object(link.to).id);
        out += " 2";
        point(from.x, from.y);
        point(to.x, to.y);
        out += " solid black\n";
    }
    out += "stop\n";
    return out;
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
    const std::vector<std::pair<double, double>> textBoxes = sized ? std::vector<std::pair<double, double>>()
                                                                   : LoadDrawModule().textBoxes(graph);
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

    const std::string text = PlainText(graph, nodes, links);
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
