// The text the tool's view draws on the canvas beside the boxes (link
// labels, the counts of hidden neighbours) reads on a light and on a dark
// canvas alike.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "QORRecordingSurface.h"
#include "sources/Sources.h"
#include "tool/Session.h"

namespace {

double Luminance(std::uint32_t rgba) {
    const auto channel = [](std::uint32_t value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgba >> 24 & 0xFF) + 0.7152 * channel(rgba >> 16 & 0xFF) +
           0.0722 * channel(rgba >> 8 & 0xFF);
}

// The contrast ratio of the web's accessibility guidelines, 1 to 21.
double Contrast(std::uint32_t a, std::uint32_t b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(CanvasText, LabelsAndCountsStandOutFromTheCanvasLightOrDark) {
    // b's link to c is labelled; c has a neighbour the walk leaves hidden.
    const auto graph = std::make_shared<const lumgraph::SourceGraph>(
        lumgraph::LoadDotText("digraph { a -> b; b -> c [label=flow]; c -> d; }", "chain.gv"));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        lumgraph::Session session(graph, {1, false, dark, lumgraph::AppModel::kDefaultLimit});
        session.Activate(*graph->FindById("b"));
        QORRecordingSurface surface;
        surface.SetDarkBackground(dark ? 1 : 0);
        session.Paint(surface);
        int labels = 0;
        int counts = 0;
        for (const QORSurfaceCall& call : surface.GetCalls()) {
            if (call.What != QORSurfaceCall::DrawText) continue;
            const std::string text = call.Text.Utf8();
            if (text != "flow" && text.rfind("+", 0) != 0) continue;
            ++(text == "flow" ? labels : counts);
            EXPECT_GE(Contrast(call.Attributes.Colour, session.Background()), 4.5) << text;
        }
        EXPECT_EQ(1, labels);
        EXPECT_GE(counts, 1);
    }
}

}  // namespace
