/*
 * Paints a laid-out graph and measures it on the way. Links go first and boxes second, so boxes
 * are painted over any line that crosses them. The helpers hand geometry back through
 * out-parameters and return false when some is missing; DrawGraph then skips the item or leaves it
 * out of that one count. Coordinates are used as the layout left them, with y growing downward.
 */
#include "SampleDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "QORDrawSurface.h"
#include "QORIMdgConnector.h"
#include "QORIMdgLink.h"
#include "QORListVal.h"
#include "SampleGraph.h"

namespace {

struct Box {
    double x1, y1, x2, y2;
};

// Takes p1 as the top-left and p2 as the bottom-right corner without reordering them, and ignores
// p3. On false, box is left untouched.
bool BoxOf(QORIMdgNode* node, Box& box) {
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    if (!p1 || !p2) return false;
    box = {p1->x, p1->y, p2->x, p2->y};
    return true;
}

// held takes over the connector's reference and releases it on every return path. The position is
// copied out while the connector is still held.
bool EndPoint(QORIMdgLink* link, int end, QORMathPoint2D& point) {
    QORIMdgConnector* connector = nullptr;
    link->GetConnector(end, connector);
    const QORVar<QORIMdgConnector> held = QORVar<QORIMdgConnector>::Adopt(connector);
    QORMathPoint2D* position = nullptr;
    if (!held || FAILED(held->GetPosition(position)) || !position) return false;
    point = *position;
    return true;
}

bool EndBox(QORIMdgLink* link, int end, Box& box) {
    QORIMdgNode* node = nullptr;
    link->GetNode(end, node);
    const QORIMdgNode_var held = QORIMdgNode_var::Adopt(node);
    return held && BoxOf(held, box);
}

// For a line from (0,0) to (0,100) the unit vector is (0,1), so the head has its tip at (0,100)
// and its back corners at (4,92) and (-4,92).
void DrawArrow(QORDrawSurface& surface, const QORMathPoint2D& from, const QORMathPoint2D& to) {
    const float line[] = {float(from.x), float(from.y), float(to.x), float(to.y)};
    surface.DrawLines(line, 2);
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Coinciding ends give no direction, and dividing by a zero length would yield NaN.
    if (length < 1e-9) return;
    const double ux = dx / length, uy = dy / length;
    constexpr double kHead = 8.0, kHalfWidth = 4.0;
    const float head[] = {float(to.x), float(to.y),
                          float(to.x - kHead * ux + kHalfWidth * uy), float(to.y - kHead * uy - kHalfWidth * ux),
                          float(to.x - kHead * ux - kHalfWidth * uy), float(to.y - kHead * uy + kHalfWidth * ux)};
    surface.FillPolygon(head, 3);
}

}  // namespace

DrawingFacts DrawGraph(QORMdgGraph& graph, QORDrawSurface& surface) {
    DrawingFacts facts;
    QORListValQORBaseUnknown_var links;
    graph.GetLinks(links);
    surface.SetGAS(QORGraphicAttributeSet(0xFD040400u, 0x000000FFu));
    for (const auto& entry : links) {
        const QORVar<QORIMdgLink> link(entry);
        QORMathPoint2D from, to;
        if (!link || !EndPoint(link, QORMdgFrom, from) || !EndPoint(link, QORMdgTo, to)) continue;
        ++facts.links;
        Box source, target;
        // An unreadable box only keeps the link out of the downward count; the arrow is still
        // drawn. Touching edges count as below.
        if (EndBox(link, QORMdgFrom, source) && EndBox(link, QORMdgTo, target) && target.y1 >= source.y2) {
            ++facts.downwardLinks;
        }
        DrawArrow(surface, from, to);
    }

    QORListValQORBaseUnknown_var nodes;
    graph.GetNodes(nodes);
    std::vector<Box> boxes;
    // Inverted limits, so the first box replaces all four.
    Box bounds{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
               std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const auto& entry : nodes) {
        const QORIMdgNode_var node(entry);
        Box box;
        if (!node || !BoxOf(node, box)) continue;
        boxes.push_back(box);
        bounds = {std::min(bounds.x1, box.x1), std::min(bounds.y1, box.y1), std::max(bounds.x2, box.x2),
                  std::max(bounds.y2, box.y2)};
        const float w = float(box.x2 - box.x1), h = float(box.y2 - box.y1);
        surface.SetGAS(QORGraphicAttributeSet(0xFF040400u, 0xE8F0FEFFu));
        surface.FillRect(float(box.x1), float(box.y1), w, h);
        surface.SetGAS(QORGraphicAttributeSet(0xFF040400u, 0x3C4A5CFFu));
        surface.DrawRect(float(box.x1), float(box.y1), w, h);
        if (const auto* sample = dynamic_cast<const SampleNode*>(node->GetImpl(0))) {
            surface.DrawTextW(float(box.x1) + 8.0f, float(box.y1) + 6.0f, sample->GetName(), 0.0f);
        }
    }
    facts.nodes = static_cast<int>(boxes.size());
    // j starts past i, so a pair counts once. Strict comparisons leave out boxes that merely
    // touch: spans 0..10 and 10..20 fail at 10 < 10.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            if (a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2) ++facts.overlappingPairs;
        }
    }
    // Without a box the inverted limits would still stand, and width would come out as minus
    // infinity.
    if (!boxes.empty()) {
        facts.width = bounds.x2 - bounds.x1;
        facts.height = bounds.y2 - bounds.y1;
    }
    return facts;
}
