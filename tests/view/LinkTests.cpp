/*
 * Checks what the view records on a test surface when it draws a single link: first the
 * attributes, then a line, then a filled triangle. A helper builds the link by hand and places
 * both connectors, the link goes straight to DrawGraphLink, and the recorded calls are compared in
 * order. Tests that count calls clear the record just before drawing, so that nothing from the
 * setup is counted. The later tests cover attributes changed by the model and the cases where
 * drawing stops early, which differ in what has been recorded by then.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GraphViewFixtures.h"
#include "QORMdgLinkImpl.h"

namespace {

using Kind = QORSurfaceCall::Kind;

// A link whose two ends are placed where the test says.
QORIMdgLink_var MakeLink(QORMathPoint2D from, QORMathPoint2D to) {
    // Adopt takes over the reference that new already holds, so the link is not released here.
    auto link = QORIMdgLink_var::Adopt(new QORMdgLinkImpl("link", 1));
    link->Initialize();
    for (const auto& [end, point] : {std::pair{QORMdgFrom, from}, std::pair{QORMdgTo, to}}) {
        // GetConnector hands out a counted reference through a raw pointer. It has to be given
        // back once the end is placed, or the connector would outlive its link.
        QORIMdgConnector* connector = nullptr;
        link->GetConnector(end, connector);
        connector->SetPosition(point);
        connector->Release();
    }
    return link;
}

// One row: the link's ends on the canvas, how the view is scrolled or hosted, and the x, y pairs
// expected on the surface.
struct ArrowCase {
    const char* name;
    QORMathPoint2D from;
    QORMathPoint2D to;
    bool inversed;
    float scrollX;
    float scrollY;
    bool hosted;
    std::vector<float> line;      // tail, head
    std::vector<float> triangle;  // head, B1, B2
};

TEST(GraphViewLinks, ALinkIsALineWithItsArrowheadAtTheEndItPointsTo) {
    // For the 3-4-5 row going right and down the direction is (0.6, 0.8). Ten back from the head
    // (30, 40) lies (24, 32), and four to either side of it are (27.2, 29.6) and (20.8, 34.4). The
    // base corners are compared by index, so their order counts too. A link of length 0 has no
    // direction, and its row pins the upward choice.
    const std::vector<ArrowCase> cases = {
        {"vertical, down", {50, 0}, {50, 100}, false, 0, 0, false, {50, 0, 50, 100}, {50, 100, 46, 90, 55, 90}},
        {"vertical, inversed", {50, 0}, {50, 100}, true, 0, 0, false, {50, 100, 50, 0}, {50, 0, 54, 10, 46, 10}},
        {"length 0 points up", {50, 50}, {50, 50}, false, 0, 0, false, {50, 50, 50, 50}, {50, 50, 54, 60, 46, 60}},
        {"horizontal, right", {0, 50}, {100, 50}, false, 0, 0, false, {0, 50, 100, 50}, {100, 50, 90, 46, 90, 54}},
        {"horizontal, left", {100, 50}, {0, 50}, false, 0, 0, false, {100, 50, 0, 50}, {0, 50, 10, 46, 10, 54}},
        {"3-4-5, right, down",
         {0, 0},
         {30, 40},
         false,
         0,
         0,
         false,
         {0, 0, 30, 40},
         {30, 40, 27.2f, 29.6f, 20.8f, 34.4f}},
        {"3-4-5, left, up", {30, 40}, {0, 0}, false, 0, 0, false, {30, 40, 0, 0}, {0, 0, 9.2f, 5.6f, 2.8f, 10.4f}},
        {"3-4-5, left, down", {30, 0}, {0, 40}, false, 0, 0, false, {30, 0, 0, 40}, {0, 40, 2.8f, 29.6f, 9.2f, 34.4f}},
        {"3-4-5, right, up", {0, 40}, {30, 0}, false, 0, 0, false, {0, 40, 30, 0}, {30, 0, 20.8f, 5.6f, 27.2f, 10.4f}},
        {"scrolled to (10, 20)",
         {0, 0},
         {30, 40},
         false,
         10,
         20,
         false,
         {-10, -20, 20, 20},
         {20, 20, 17.2f, 9.6f, 10.8f, 14.4f}},
        {"hosted: canvas positions",
         {0, 0},
         {30, 40},
         false,
         10,
         20,
         true,
         {0, 0, 30, 40},
         {30, 40, 27.2f, 29.6f, 20.8f, 34.4f}},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphViewFixture f(400, 300);
        f.host->SetScrollPosition(c.scrollX, c.scrollY);
        // The widget gets the same offset as the scroll, yet the head is then expected at (30, 40)
        // and not at (20, 20).
        if (c.hosted) f.host->SetLayoutWidget(400, 300, 10, 20);
        const QORIMdgLink_var link = MakeLink(c.from, c.to);
        // The connectors stay where they are; being in this list is what makes the view swap tail
        // and head.
        if (c.inversed) f.model->inversedLinks.push_back(link);
        f.surface.ClearCalls();
        EXPECT_EQ(S_OK, f.view->DrawGraphLink(link));
        const auto& calls = f.surface.GetCalls();
        // Fatal on a mismatch, because the checks below index all three calls.
        ASSERT_EQ(3u, calls.size());
        EXPECT_EQ(Kind::SetGAS, calls[0].What);
        EXPECT_EQ(Kind::DrawLines, calls[1].What);
        EXPECT_EQ(c.line, calls[1].Arguments);
        EXPECT_EQ(Kind::FillPolygon, calls[2].What);
        ASSERT_EQ(c.triangle.size(), calls[2].Arguments.size());
        for (std::size_t i = 0; i < c.triangle.size(); ++i) {
            // Values such as 27.2 have no exact float form, hence the tolerance. The line's ends
            // are whole numbers and are compared exactly.
            EXPECT_NEAR(c.triangle[i], calls[2].Arguments[i], 1e-4) << i;
        }
    }
}

TEST(GraphViewLinks, TheModelMayChangeTheAttributesAndIsToldAboutADarkBackground) {
    struct Row {
        const char* name;
        int dark;
        bool changed;
        QORGraphicAttributeSet expected;
    };
    const QORGraphicAttributeSet red(0xFF080400u, 0xFF0000FFu);
    for (const Row& row : {Row{"untouched", 0, false, QORGraphicAttributeSet(0xFD040400u, 0x000000FFu)},
                           Row{"changed, dark", 1, true, red}}) {
        SCOPED_TRACE(row.name);
        GraphViewFixture f;
        f.surface.SetDarkBackground(row.dark);
        if (row.changed) f.model->linkAttributes = red;
        f.view->DrawGraphLink(MakeLink({0, 0}, {0, 10}));
        // A single entry: the model is asked once for the one link drawn, with the flag of the
        // surface.
        EXPECT_EQ((std::vector<int>{row.dark}), f.model->linkAttributeDarkFlags);
        for (const QORSurfaceCall& call : f.surface.GetCalls()) EXPECT_EQ(row.expected, call.Attributes);
    }
}

TEST(GraphViewLinks, ALinkWithoutEndsOrPlacesDrawsNothingAndReleasesWhatItGot) {
    GraphViewFixture f;
    // Not initialised: no connectors at all.
    const auto bare = QORIMdgLink_var::Adopt(new QORMdgLinkImpl("bare", 1));
    f.surface.ClearCalls();
    EXPECT_EQ(E_FAIL, f.view->DrawGraphLink(bare));
    ASSERT_EQ(1u, f.surface.GetCalls().size());  // the attributes are set already
    EXPECT_EQ(Kind::SetGAS, f.surface.GetCalls()[0].What);

    // Connectors that were never placed.
    const auto unplaced = QORIMdgLink_var::Adopt(new QORMdgLinkImpl("unplaced", 1));
    unplaced->Initialize();
    QORIMdgConnector* end = nullptr;
    unplaced->GetConnector(QORMdgTo, end);
    const auto target = QORIMdgConnector_var::Adopt(end);
    // Counted while the test holds a reference of its own, so the same number after the draw shows
    // that the view gave back what it took.
    const unsigned long references = target->GetRefCount();
    f.surface.ClearCalls();
    // Unlike the link without connectors, this one counts as a success, although again nothing
    // follows the attributes.
    EXPECT_EQ(S_OK, f.view->DrawGraphLink(unplaced));
    EXPECT_EQ(1u, f.surface.GetCalls().size());
    EXPECT_EQ(references, target->GetRefCount());
}

TEST(GraphViewLinks, NoLinkOrNoModelFailsBeforeAnythingIsSet) {
    GraphViewFixture f;
    f.surface.ClearCalls();
    EXPECT_EQ(E_FAIL, f.view->DrawGraphLink(nullptr));
    // The view loses its model but keeps its surface, so a call made too early would still be
    // recorded.
    f.view->SetGraphModel(nullptr);
    EXPECT_EQ(E_FAIL, f.view->DrawGraphLink(MakeLink({0, 0}, {0, 10})));
    EXPECT_TRUE(f.surface.GetCalls().empty());
}

}  // namespace
