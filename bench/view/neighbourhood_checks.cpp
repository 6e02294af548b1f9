// Lays out and draws neighbourhoods as `lumgraph render` does, through a
// recording surface with the same Pango metrics, and counts in what was
// drawn what makes a picture hard to read:
//
//   overlaps   pairs of node boxes that overlap
//   crossings  links whose drawn line passes through a box that is not one of its ends
//   labels     link labels that overlap a box or another label
//   heads      arrowheads that touch an expand button
//
// and the drawing's size. One line per neighbourhood with --each, else one
// line per graph and layout (sums, and the largest drawing):
//
//   neighbourhood_checks [--each] [--depth N] [--layout layered|force|both] [--limit N]
//                        [--from NAME] GRAPH [--active NAME ...]
//
// Without --active every object of the graph is the active one in turn.
// With --from, each neighbourhood is reached from that object's, as a user
// going from one to the other would (the drawing keeps what stays).

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "QORCairoSurface.h"
#include "QORRecordingSurface.h"
#include "module/LinkShape.h"
#include "sources/Sources.h"
#include "tool/Session.h"

namespace {

using lumgraph::Point;
using lumgraph::Rect;

// A recording surface that measures text as the Cairo surface does, so the
// recorded picture is the one the tool writes.
class MeasuredRecording : public QORRecordingSurface {
public:
    // Keeps only a reference, so the Cairo surface passed in must outlive this recording. Check
    // makes one recording per neighbourhood, while main keeps a single metrics surface for the
    // whole run.
    explicit MeasuredRecording(QORCairoSurface& metrics) : _Metrics(metrics) {}
    float GetTextSize() override { return _Metrics.GetTextSize(); }
    int GetTextFontIndex(float size) override { return _Metrics.GetTextFontIndex(size); }
    float GetTextWidth(const QORUnicodeString& text, float size) override { return _Metrics.GetTextWidth(text, size); }
    // Cropping has to follow the same metrics as well: it decides which text ends up in the
    // recorded calls, and Check measures label widths from that text.
    QORUnicodeString CropString(const QORUnicodeString& text, int font, float width) override {
        return _Metrics.CropString(text, font, width);
    }

private:
    QORCairoSurface& _Metrics;
};

// Findings of one neighbourhood, as Check fills them, or the sum over many, as main builds it with
// Add. Starting from zeros, an untouched Counts is a neutral first total.
struct Counts {
    long neighbourhoods = 0;
    long nodes = 0;
    long overlaps = 0;
    long crossings = 0;
    long labels = 0;
    long heads = 0;
    // Size of a single drawing, never a sum: in a total it is that of the largest drawing added so
    // far.
    int width = 0;
    int height = 0;

    void Add(const Counts& c) {
        neighbourhoods += c.neighbourhoods;
        nodes += c.nodes;
        overlaps += c.overlaps;
        crossings += c.crossings;
        labels += c.labels;
        heads += c.heads;
        // Largest means by area, and width and height move together so that they describe one real
        // drawing. A total at 400 x 300 (120,000) keeps its size when 1000 x 100 (100,000) is
        // added, although that one is wider. Equal areas keep the earlier size.
        if (static_cast<long>(c.width) * c.height > static_cast<long>(width) * height) {
            width = c.width;
            height = c.height;
        }
    }
};

// Each comparison gives away half a unit, so rounding does not turn neighbours into overlaps. With
// a ending at x 80, a box starting at 79.6 is clear (79.6 < 79.5 fails), while one starting at 79
// overlaps if the y ranges do too.
bool Overlap(const Rect& a, const Rect& b) {
    // Boxes that only touch do not overlap.
    return a.x1 < b.x2 - 0.5 && b.x1 < a.x2 - 0.5 && a.y1 < b.y2 - 0.5 && b.y1 < a.y2 - 0.5;
}

// Edges count as inside, and a positive tolerance widens the box by that much on all four sides.
bool Inside(const Point& p, const Rect& r, double tolerance) {
    return p.x >= r.x1 - tolerance && p.x <= r.x2 + tolerance && p.y >= r.y1 - tolerance && p.y <= r.y2 + tolerance;
}

// Tests each corner and the edge that leaves it; the modulo closes the triangle, pairing corner 2
// with corner 0. A corner exactly on the button's border already touches.
bool TriangleTouches(const Point t[3], const Rect& r) {
    for (int i = 0; i < 3; ++i) {
        if (Inside(t[i], r, 0.0)) return true;
        if (lumgraph::SegmentCrossesBox(t[i], t[(i + 1) % 3], r)) return true;
    }
    return false;
}

// Draws the session's current neighbourhood into a fresh recording, then compares the node boxes,
// taken from the model, with links, labels and buttons, taken from the recorded calls. The caller
// must have activated an object first. The metrics surface only measures text here.
Counts Check(lumgraph::Session& session, QORCairoSurface& metrics) {
    Counts counts;
    counts.neighbourhoods = 1;
    MeasuredRecording surface(metrics);
    session.Paint(surface);
    counts.width = session.CanvasWidth();
    counts.height = session.CanvasHeight();

    std::vector<Rect> boxes;
    QORListValQORBaseUnknown_var nodes;
    session.Model().GetNodes(nodes);
    for (const auto& entry : nodes) {
        const QORIMdgNode_var node(entry);
        // Starting as null lets an entry that gives no node, or a node that sets no points, drop
        // out below; the nodes figure therefore counts boxes found, not list entries. The first
        // two points serve as top left and bottom right corners.
        QORMathPoint2D *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
        if (node) node->GetPoints(p1, p2, p3);
        if (p1 && p2) boxes.push_back({p1->x, p1->y, p2->x, p2->y});
    }
    counts.nodes = static_cast<long>(boxes.size());
    // Ordering by left edge lets the inner loop stop early: once a box starts at or beyond the
    // right edge of box i, so do all later ones. With x ranges 0-80, 60-140 and 120-200, box 0 is
    // compared with the second only. Starting j at i + 1 counts each pair once.
    std::sort(boxes.begin(), boxes.end(), [](const Rect& a, const Rect& b) { return a.x1 < b.x1; });
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size() && boxes[j].x1 < boxes[i].x2; ++j) {
            counts.overlaps += Overlap(boxes[i], boxes[j]) ? 1 : 0;
        }
    }

    // The view draws every link (line, arrowhead, label) before the first
    // node, whose background image comes first; buttons are the 32 x 32
    // icons, of which the 11 x 11 square at the middle shows.
    const std::vector<QORSurfaceCall>& calls = surface.GetCalls();
    std::vector<Rect> labels;
    std::vector<Rect> buttons;
    struct Link {
        std::vector<Point> line;
        // Corner 0 is taken as the tip when the link's own target box is looked for.
        Point head[3];
    };
    std::vector<Link> links;
    bool inNodes = false;
    for (const QORSurfaceCall& call : calls) {
        const std::vector<float>& a = call.Arguments;
        switch (call.What) {
            case QORSurfaceCall::DrawImage:
                // The first image of any size ends the link phase for good; lines, polygons and
                // texts after it belong to nodes and are passed over.
                inNodes = true;
                if (call.ImageWidth == 32 && call.ImageHeight == 32) {
                    // An icon drawn at 100,200 gives the button box 111,211 to 122,222.
                    buttons.push_back({a[0] + 11.0, a[1] + 11.0, a[0] + 22.0, a[1] + 22.0});
                }
                break;
            case QORSurfaceCall::DrawLines:
                if (inNodes) break;
                // Each recorded line opens a new link, and the polygon that follows is stored as
                // the head of the latest one, so this relies on the calls staying in drawing
                // order. Arguments are flat x, y pairs.
                links.emplace_back();
                for (std::size_t i = 0; i + 1 < a.size(); i += 2) links.back().line.push_back({a[i], a[i + 1]});
                break;
            case QORSurfaceCall::FillPolygon:
                // Without a line before it there is no link to hold the head, and fewer than six
                // numbers are not three corners.
                if (inNodes || links.empty() || a.size() < 6) break;
                for (int i = 0; i < 3; ++i) links.back().head[i] = {a[2 * i], a[2 * i + 1]};
                break;
            case QORSurfaceCall::DrawText:
                if (inNodes) break;
                // The text's position is used as the label's top left corner; the recording holds
                // no extent, so width and height come from the metrics.
                labels.push_back(
                    {a[0], a[1], a[0] + metrics.GetTextWidth(call.Text, 0.0f), a[1] + metrics.GetTextSize()});
                break;
            default: break;
        }
    }
    for (const Link& link : links) {
        // Fewer than two points make no segment, and an empty line has no front; such a link is
        // left out of the head count too.
        if (link.line.size() < 2) continue;
        const Point& tail = link.line.front();
        const Point& tip = link.head[0];
        bool crosses = false;
        for (const Rect& box : boxes) {
            // The link's own ends: the boxes its tail and its tip stand on.
            if (Inside(tail, box, 1.0) || Inside(tip, box, 1.0)) continue;
            // A link counts once however many boxes it runs through, so both loops end at the
            // first hit.
            for (std::size_t i = 0; i + 1 < link.line.size() && !crosses; ++i) {
                crosses = lumgraph::SegmentCrossesBox(link.line[i], link.line[i + 1], box);
            }
            if (crosses) break;
        }
        counts.crossings += crosses ? 1 : 0;
        for (const Rect& button : buttons) {
            if (TriangleTouches(link.head, button)) {
                // Setting the variable to any value, even an empty one, lists each hit on stderr,
                // which keeps the table on stdout intact.
                if (std::getenv("CHECKS_DEBUG")) {
                    std::fprintf(stderr, "head %.1f,%.1f %.1f,%.1f %.1f,%.1f button %.1f,%.1f-%.1f,%.1f\n",
                                 link.head[0].x, link.head[0].y, link.head[1].x, link.head[1].y, link.head[2].x,
                                 link.head[2].y, button.x1, button.y1, button.x2, button.y2);
                }
                ++counts.heads;
                // One head counts once, even if it touches several buttons.
                break;
            }
        }
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        bool bad = false;
        for (const Rect& box : boxes) bad = bad || Overlap(labels[i], box);
        // A label is never compared with itself. Unlike box overlaps, this counts labels, not
        // pairs: two labels that cover only each other add 2.
        for (std::size_t j = 0; j < labels.size() && !bad; ++j) bad = j != i && Overlap(labels[i], labels[j]);
        counts.labels += bad ? 1 : 0;
    }
    return counts;
}

// The column widths match those of the heading in main; change both together.
void Print(const std::string& what, const std::string& layout, const Counts& c) {
    std::printf("%-40s %-8s %6ld %7ld %8ld %9ld %6ld %5ld %7d x %d\n", what.c_str(), layout.c_str(), c.neighbourhoods,
                c.nodes, c.overlaps, c.crossings, c.labels, c.heads, c.width, c.height);
}

// Returns the exit status 2, so that main can report and leave in one statement.
int Usage(const char* problem) {
    std::fprintf(stderr, "neighbourhood_checks: %s\n", problem);
    std::fprintf(stderr, "usage: neighbourhood_checks [--each] [--header] [--depth N] [--layout layered|force|both] "
                         "[--limit N] [--from NAME] GRAPH [--active NAME ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool each = false;
    bool header = false;
    int depth = 2;
    int limit = lumgraph::AppModel::kDefaultLimit;
    std::string layoutChoice = "both";
    std::string graphName;
    std::string from;
    std::vector<std::string> actives;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last fails its own test and falls through to the
        // check for a leading "--", which reports it.
        const bool hasValue = i + 1 < argc;
        if (arg == "--each") {
            each = true;
        } else if (arg == "--header") {
            header = true;
        } else if (arg == "--depth" && hasValue) {
            // Text that is not a number becomes 0 here, without a message; the same goes for
            // --limit.
            depth = std::atoi(argv[++i]);
        } else if (arg == "--limit" && hasValue) {
            limit = std::atoi(argv[++i]);
        } else if (arg == "--layout" && hasValue) {
            layoutChoice = argv[++i];
        } else if (arg == "--from" && hasValue) {
            from = argv[++i];
        } else if (arg == "--active" && hasValue) {
            // Takes one name per flag; repeat the flag for more, since a bare second word is read
            // as the graph.
            actives.emplace_back(argv[++i]);
        } else if (arg.rfind("--", 0) == 0) {
            return Usage(("unknown option or missing value: " + arg).c_str());
        } else if (graphName.empty()) {
            graphName = arg;
        } else {
            return Usage(("a second graph: " + arg).c_str());
        }
    }
    // With a graph, the heading precedes its rows; alone, it is a complete run, so a script can
    // print it once above the output of several runs.
    if (header) {
        std::printf("%-40s %-8s %6s %7s %8s %9s %6s %5s %s\n", "graph", "layout", "hoods", "nodes", "overlaps",
                    "crossings", "labels", "heads", "largest drawing");
        if (graphName.empty()) return 0;
    }
    if (graphName.empty()) return Usage("no graph given");
    std::vector<std::string> layouts;
    if (layoutChoice == "both" || layoutChoice == "layered") layouts.emplace_back("layered");
    if (layoutChoice == "both" || layoutChoice == "force") layouts.emplace_back("force");
    // An unknown choice matches neither test above and leaves the list empty.
    if (layouts.empty()) return Usage("--layout takes layered, force or both");

    try {
        auto graph = std::make_shared<const lumgraph::SourceGraph>(lumgraph::LoadNamedGraph(graphName));
        std::vector<std::size_t> starts;
        // All names are resolved before anything is laid out, so a misspelt one ends the run
        // without partial output.
        for (const std::string& name : actives) {
            const auto index = graph->FindByName(name);
            if (!index) {
                std::fprintf(stderr, "neighbourhood_checks: %s: \"%s\" is not in the graph\n", graphName.c_str(),
                             name.c_str());
                return 2;
            }
            starts.push_back(*index);
        }
        if (actives.empty()) {
            for (std::size_t i = 0; i < graph->Objects().size(); ++i) starts.push_back(i);
        }
        // Nothing is painted on this one-pixel image; it exists to give the text metrics a Cairo
        // context.
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* context = cairo_create(image);
        {
            // The inner block ends the surface's life before the context it was built on is
            // destroyed.
            QORCairoSurface metrics(context);
            for (const std::string& layout : layouts) {
                Counts total;
                for (const std::size_t start : starts) {
                    // A new session for every start keeps one neighbourhood's node positions from
                    // influencing the next, so results do not depend on the order of the starts.
                    lumgraph::Session session(graph, {depth, layout == "force", false, limit});
                    if (!from.empty()) {
                        const auto first = graph->FindByName(from);
                        if (!first) throw std::runtime_error(graphName + ": \"" + from + "\" is not in the graph");
                        // Must come before the activation of start: the second layout then begins
                        // from this drawing.
                        session.Activate(*first);
                    }
                    session.Activate(start);
                    const Counts counts = Check(session, metrics);
                    if (each) Print(graphName + " @ " + graph->Object(start).lines.front(), layout, counts);
                    total.Add(counts);
                }
                // The summary row shows the last path component and the depth: "graphs/a.gv" at
                // depth 2 prints as "a.gv d2".
                std::string shortName = graphName;
                if (const auto slash = shortName.rfind('/'); slash != std::string::npos) {
                    shortName = shortName.substr(slash + 1);
                }
                if (!each) Print(shortName + " d" + std::to_string(depth), layout, total);
            }
        }
        cairo_destroy(context);
        cairo_surface_destroy(image);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "neighbourhood_checks: %s\n", e.what());
        return 2;
    }
    return 0;
}
