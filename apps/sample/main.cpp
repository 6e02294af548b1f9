// Lays out a built-in sample graph with both layout algorithms, draws each
// result into a recording surface, and says what it did.

#include <chrono>
#include <cstdio>
#include <map>

#include "QORMdgAlgoLayoutSEMAdapter.h"
#include "QORMdgAlgoLayoutSugiyamaAdapter.h"
#include "QORMdgGraph.h"
#include "QORRecordingSurface.h"
#include "SampleDrawing.h"
#include "SampleGraph.h"

namespace {

const char* KindName(QORSurfaceCall::Kind kind) {
    switch (kind) {
        case QORSurfaceCall::SetGAS: return "SetGAS";
        case QORSurfaceCall::DrawImage: return "DrawImage";
        case QORSurfaceCall::DrawText: return "DrawTextW";
        case QORSurfaceCall::DrawRect: return "DrawRect";
        case QORSurfaceCall::FillRect: return "FillRect";
        case QORSurfaceCall::DrawLines: return "DrawLines";
        case QORSurfaceCall::FillPolygon: return "FillPolygon";
    }
    // Reached only by a value outside the kinds listed above.
    return "?";
}

void Report(const char* title, double milliseconds, const DrawingFacts& facts, const QORRecordingSurface& surface) {
    std::printf("%s: %.2f ms\n", title, milliseconds);
    std::printf("  canvas %.0f x %.0f, %d nodes, %d links (%d pointing downward), %d overlapping boxes\n",
                facts.width, facts.height, facts.nodes, facts.links, facts.downwardLinks, facts.overlappingPairs);
    // Ordered by enum value; a kind without calls has no entry and is not printed.
    std::map<QORSurfaceCall::Kind, int> counts;
    for (const auto& call : surface.GetCalls()) ++counts[call.What];
    std::printf("  recorded %zu drawing calls:", surface.GetCalls().size());
    for (const auto& [kind, count] : counts) std::printf(" %d %s", count, KindName(kind));
    std::printf("\n");
}

// Runs one algorithm on a graph and a surface of its own, so neither positions nor recorded calls
// carry over between runs. The surface first supplies the text metrics for the boxes, then records
// the drawing. Returns 1 on failure and 0 otherwise, for main to add up.
template <class Algorithm, class Configure>
int LayOutAndDraw(const char* title, Configure configure) {
    QORRecordingSurface surface;
    QORVar<QORMdgGraph> graph = QORVar<QORMdgGraph>::Adopt(new QORMdgGraph);
    BuildSampleGraph(*graph, surface);
    auto* algorithm = new Algorithm;
    configure(*algorithm);
    // The clock covers DoLayout alone; building the graph and drawing it stay outside.
    const auto start = std::chrono::steady_clock::now();
    const HRESULT rc = algorithm->DoLayout(graph, nullptr);
    const auto stop = std::chrono::steady_clock::now();
    // Released before the result is checked, so the failure return does not leak it.
    algorithm->Release();
    if (FAILED(rc)) {
        // %X wants an unsigned value while HRESULT is signed; E_FAIL prints as 0x80004005.
        std::fprintf(stderr, "lumgraph-sample: %s failed with 0x%08X\n", title, static_cast<unsigned>(rc));
        return 1;
    }
    const DrawingFacts facts = DrawGraph(*graph, surface);
    // A double duration keeps fractions of a millisecond, which Report prints to two places.
    Report(title, std::chrono::duration<double, std::milli>(stop - start).count(), facts, surface);
    return 0;
}

}  // namespace

int main() {
    std::printf("lumgraph-sample: the built-in sample graph, the modules of a small text editor and what they use\n");
    int failures = 0;
    // Adding up instead of stopping lets the second layout run even when the first fails; either
    // failure makes the exit code 1.
    failures += LayOutAndDraw<QORMdgAlgoLayoutSugiyamaAdapter>(
        "layered layout (layer gap 162, node gap 60)", [](auto& a) { a.SetValues(162, 60); });
    failures += LayOutAndDraw<QORMdgAlgoLayoutSEMAdapter>(
        "force-directed layout (100, 100, 150, 100, 80 iterations)",
        [](auto& a) { a.SetValues(100.0, 100.0, 150.0, 100.0, 80); });
    return failures == 0 ? 0 : 1;
}
