/*
 * Checks how a view's drawing calls reach a recording surface, and how text is measured and
 * cropped there. A sample view paints through a headless host, and the calls the surface recorded
 * are compared in order with a table that names the attribute set in force at each one. The other
 * tests call the view or the surface directly: without a surface, with changed metrics, and with a
 * table of crop cases that runs once on short texts and once on very long ones. The last test
 * decodes the two packed words of an attribute set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORHeadlessHost.h"
#include "QORPixelImage.h"
#include "QORRecordingSurface.h"
#include "QORScrollableView.h"

namespace {

using Args = std::vector<float>;

// Paints one of each drawing call, switching attribute sets the way a graph
// view does, and sets its own sets in UpdateState.
class SampleView : public QORScrollableView {
public:
    SampleView() : QORScrollableView(nullptr, "Sample", StyleBothAxes) {}

    // Each mask keeps the low 24 bits of the style and replaces the top byte, which holds the
    // opacity. The expected sets in the recording test rest on this: 0xFF040400 for filling and
    // 0xF8040400 for drawing share the untouched 0x040400.
    void UpdateState() override {
        _FillGAS.Style = (_FillGAS.Style & 0x00FFFFFFu) | 0xFF000000u;
        _FillGAS.Colour = 0xFFFFE182u;
        _DrawGAS.Style = (_DrawGAS.Style & 0x00FFFFFFu) | 0xF8000000u;
    }
    // The order here is the order of the expected table in the first test, one row per call,
    // thirteen in all. Adding, removing or moving a call means changing that table and the fixed
    // indices 0, 4, 5 and 6 used after it.
    void Paint() override {
        BeginGroup("Pump 12");
        SetGAS(_FillGAS);
        FillRect(140.0f, 130.0f, 120.0f, 40.0f);
        SetGAS(_DrawGAS);
        DrawTextW(150.0f, 144.0f, "Pump 12", 0.0f);
        BeginGroup("Pump 12 <expand>");
        DrawImage(8.5f, 9.25f, image, 0.5f);
        EndGroup();
        DrawRect(140.0f, 130.0f, 120.0f, 40.0f);
        EndGroup();
        // This set is built on the spot, so it reaches the surface without passing through the
        // view's own sets or UpdateState.
        SetGAS(QORGraphicAttributeSet(0xFD040400u, 0x000000FFu));
        const float line[] = {50.0f, 0.0f, 50.0f, 100.0f};
        // The count is in points, not floats: 2 points are 4 floats here, and the 3 points of the
        // polygon below are 6. The recorded arguments hold all the floats.
        DrawLines(line, 2);
        const float head[] = {50.0f, 100.0f, 46.0f, 90.0f, 55.0f, 90.0f};
        FillPolygon(head, 3);
    }

    // A plain pointer that the view does not release. Whoever sets it keeps the image alive
    // through the paint and releases it afterwards.
    QORPixelImage* image = nullptr;
};

// The surface is attached through the host, Invalidate asks for a paint, and RunPendingPaint
// carries it out. Nothing is recorded until that last step, so the table is compared after it.
TEST(RecordingSurface, RecordsEveryCallWithItsArgumentsAndTheAttributesInForce) {
    SampleView view;
    QORPixelImage* image = new QORPixelImage(16, 8);
    view.image = image;
    QORRecordingSurface surface;
    QORHeadlessHost host(view);
    host.AttachSurface(&surface);
    EXPECT_EQ(1, view.Invalidate());
    ASSERT_TRUE(host.RunPendingPaint());
    EXPECT_FALSE(host.RunPendingPaint());  // one paint per batch of requests

    const QORGraphicAttributeSet fill(0xFF040400u, 0xFFFFE182u);
    const QORGraphicAttributeSet draw(0xF8040400u, 0x000000FFu);
    const QORGraphicAttributeSet link(0xFD040400u, 0x000000FFu);
    struct Expected {
        QORSurfaceCall::Kind what;
        Args arguments;
        QORGraphicAttributeSet attributes;
    };
    // A default set stands for the state before the first SetGAS, which is what the opening
    // BeginGroup must carry. A SetGAS row already lists the new set, so the change counts from
    // that call itself.
    const QORGraphicAttributeSet initial;
    const std::vector<Expected> expected = {
        {QORSurfaceCall::BeginGroup, {}, initial},
        {QORSurfaceCall::SetGAS, {}, fill},
        {QORSurfaceCall::FillRect, {140, 130, 120, 40}, fill},
        {QORSurfaceCall::SetGAS, {}, draw},
        {QORSurfaceCall::DrawText, {150, 144, 0}, draw},
        {QORSurfaceCall::BeginGroup, {}, draw},
        {QORSurfaceCall::DrawImage, {8.5f, 9.25f, 0.5f}, draw},
        {QORSurfaceCall::EndGroup, {}, draw},
        {QORSurfaceCall::DrawRect, {140, 130, 120, 40}, draw},
        {QORSurfaceCall::EndGroup, {}, draw},
        {QORSurfaceCall::SetGAS, {}, link},
        {QORSurfaceCall::DrawLines, {50, 0, 50, 100}, link},
        {QORSurfaceCall::FillPolygon, {50, 100, 46, 90, 55, 90}, link},
    };
    const std::vector<QORSurfaceCall>& calls = surface.GetCalls();
    // Stops the test when the counts differ, because the loop indexes both lists by the same i.
    ASSERT_EQ(expected.size(), calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].what, calls[i].What);
        EXPECT_EQ(expected[i].arguments, calls[i].Arguments);
        EXPECT_EQ(expected[i].attributes, calls[i].Attributes);
    }
    // Text and image details are not part of the table, so they are checked here by position: 0
    // and 5 are the two BeginGroup calls, 4 is the text and 6 is the image.
    EXPECT_EQ(QORUnicodeString("Pump 12"), calls[0].Text);
    EXPECT_EQ(QORUnicodeString("Pump 12"), calls[4].Text);
    EXPECT_EQ(QORUnicodeString("Pump 12 <expand>"), calls[5].Text);
    EXPECT_EQ(image, calls[6].Image);
    EXPECT_EQ(16, calls[6].ImageWidth);
    EXPECT_EQ(8, calls[6].ImageHeight);
    image->Release();
}

// Drawing calls report E_FAIL without a surface, while measuring falls back on default metrics.
// Five letters at 7 each give 35. A width of 28 has room for four places, and the ellipsis takes
// one, which leaves "Hel".
TEST(RecordingSurface, AViewWithoutSurfaceDrawsNothingButStillMeasures) {
    SampleView view;
    EXPECT_EQ(E_FAIL, view.FillRect(0, 0, 1, 1));
    EXPECT_EQ(E_FAIL, view.SetGAS(QORGraphicAttributeSet()));
    EXPECT_EQ(E_FAIL, view.BeginGroup("Pump 12"));
    EXPECT_EQ(E_FAIL, view.EndGroup());
    EXPECT_EQ(0, view.IsDarkBackground());
    EXPECT_EQ(12.0f, view.GetTextSize());
    EXPECT_EQ(35.0f, view.GetTextWidth("Hello", 0.0f));
    EXPECT_EQ(QORUnicodeString("Hel\xE2\x80\xA6"), view.CropString("Hello", 0, 28.0f));
}

TEST(RecordingSurface, MetricsHaveDocumentedDefaultsThatATestCanChange) {
    SampleView view;
    QORRecordingSurface surface;
    view.SetSurface(&surface);
    EXPECT_EQ(12.0f, view.GetTextSize());
    EXPECT_EQ(0, view.GetTextFontIndex(0.0f));
    // The fraction of the font size is dropped, so 24.7 gives index 24.
    EXPECT_EQ(24, view.GetTextFontIndex(24.7f));
    EXPECT_EQ(49.0f, view.GetTextWidth("Pump 12", 0.0f));
    EXPECT_EQ(14.0f, view.GetTextWidth("\xC3\xA9\xE2\x82\xAC", 0.0f));   // two code points, five bytes
    EXPECT_EQ(28.0f, view.GetTextWidth("\xC3\xA9\xE2\x82\xAC", 24.0f));  // twice the size, twice as wide

    // The metrics are changed in place, and the same view must answer with the new values at once,
    // with no call to refresh it.
    surface.Metrics().LineHeight = 16.0f;
    surface.Metrics().CharWidth = 8.0f;
    surface.Metrics().Ellipsis = "...";
    surface.SetDarkBackground(1);
    EXPECT_EQ(16.0f, view.GetTextSize());
    EXPECT_EQ(56.0f, view.GetTextWidth("Pump 12", 0.0f));
    // Each code point is now 8 wide and the three dots count as three, so they take 24 of the 40.
    // The remaining 16 hold two letters.
    EXPECT_EQ(QORUnicodeString("Pu..."), view.CropString("Pump 12", 0, 40.0f));
    EXPECT_EQ(1, view.IsDarkBackground());
}

// One row of the crop tables. The name becomes part of the test's name, so it must be unique
// within its suite and made of letters, digits or underscores. A font of 0 means the default size.
struct CropCase {
    const char* name;
    const char* text;
    int font;
    float width;
    const char* expected;
};

class CropString : public ::testing::TestWithParam<CropCase> {};

// A text that fits is returned whole; otherwise the ellipsis is paid for first and whole code
// points fill the rest. "Hello" needs 35, so at 34.9 the ellipsis leaves 27.9, enough for three
// letters. At 13 only the ellipsis fits, and at 0 the result is empty. At font 24 each code point
// is 14 wide, so 56 gives four places again.
TEST_P(CropString, CutsWholeCodePointsAndEndsWithAnEllipsis) {
    const CropCase& c = GetParam();
    QORRecordingSurface surface;
    EXPECT_EQ(QORUnicodeString(c.expected), surface.CropString(c.text, c.font, c.width));
}

// Default metrics: 7 per code point at the default size, the ellipsis one code point.
INSTANTIATE_TEST_SUITE_P(DefaultMetrics, CropString,
                         ::testing::Values(CropCase{"FitsExactly", "Hell", 0, 28.0f, "Hell"},
                                           CropCase{"OneTooLong", "Hello", 0, 34.9f, "Hel\xE2\x80\xA6"},
                                           CropCase{"Empty", "", 0, 10.0f, ""},
                                           CropCase{"WidthZero", "Hello", 0, 0.0f, ""},
                                           CropCase{"WidthZeroEmptyText", "", 0, 0.0f, ""},
                                           CropCase{"RoomForTheEllipsisOnly", "Hello", 0, 13.0f, "\xE2\x80\xA6"},
                                           CropCase{"MultibyteKeptWhole",
                                                    "\xC3\x9C"
                                                    "n\xC3\xAF"
                                                    "c\xC3\xB6"
                                                    "d\xC3\xA9",
                                                    0, 28.0f,
                                                    "\xC3\x9C"
                                                    "n\xC3\xAF\xE2\x80\xA6"},
                                           CropCase{"LargerFont", "Hello", 24, 56.0f, "Hel\xE2\x80\xA6"}),
                         [](const ::testing::TestParamInfo<CropCase>& row) { return std::string(row.param.name); });

// A million code points after the start of a line change nothing in its crop.
const std::string kHelloThenX = "Hello" + std::string(1000000, 'x');
std::string Repeated(const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}
// Each unit is an "e" followed by a combining accent, two code points in three bytes, so 500000 of
// them make the million code points of the tail.
const std::string kUnicodeThenAccents = "\xC3\x9C"
                                        "n\xC3\xAF" +
                                        Repeated("e\xCC\x81", 500000);

// The rows repeat widths and results from the short table with a huge tail added. They keep bare
// pointers from c_str(), so the strings must be constants that live as long as the tests, not
// temporaries.
INSTANTIATE_TEST_SUITE_P(LongLines, CropString,
                         ::testing::Values(CropCase{"AsciiTail", kHelloThenX.c_str(), 0, 34.9f, "Hel\xE2\x80\xA6"},
                                           CropCase{"TailOfCombiningAccents", kUnicodeThenAccents.c_str(), 0, 28.0f,
                                                    "\xC3\x9C"
                                                    "n\xC3\xAF\xE2\x80\xA6"},
                                           CropCase{"LargerFont", kHelloThenX.c_str(), 24, 56.0f, "Hel\xE2\x80\xA6"},
                                           CropCase{"RoomForTheEllipsisOnly", kHelloThenX.c_str(), 0, 13.0f,
                                                    "\xE2\x80\xA6"}),
                         [](const ::testing::TestParamInfo<CropCase>& row) { return std::string(row.param.name); });

// The last row tells the fields apart: 0x80070803 gives opacity 0x80, weight 7 * 100, line width 8
// / 4 = 2 and dash 3. The effective alpha combines the opacity with the colour's low byte: 128 *
// 120 / 255 is about 60.
TEST(GraphicAttributeSet, WordsDecodeAsOpacityWeightLineAndColour) {
    struct Case {
        QORGraphicAttributeSet set;
        int opacity, weight;
        float lineWidth;
        int dash, red, green, blue, alpha;
    };
    const Case cases[] = {
        {{0xFD040400u, 0x000000FFu}, 0xFD, 400, 1.0f, 0, 0, 0, 0, 0xFD},
        {{0xFF040400u, 0x323232FFu}, 0xFF, 400, 1.0f, 0, 0x32, 0x32, 0x32, 0xFF},
        {{0xFF040400u, 0xFFFFE182u}, 0xFF, 400, 1.0f, 0, 0xFF, 0xFF, 0xE1, 0x82},
        {{0x80070803u, 0x12345678u}, 0x80, 700, 2.0f, 3, 0x12, 0x34, 0x56, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.Style);
        EXPECT_EQ(c.opacity, c.set.GetOpacity());
        EXPECT_EQ(c.weight, c.set.GetFontWeight());
        EXPECT_EQ(c.lineWidth, c.set.GetLineWidth());
        EXPECT_EQ(c.dash, c.set.GetDashLength());
        EXPECT_EQ(c.red, c.set.GetRed());
        EXPECT_EQ(c.green, c.set.GetGreen());
        EXPECT_EQ(c.blue, c.set.GetBlue());
        EXPECT_EQ(c.alpha, c.set.GetEffectiveAlpha());
    }
}

}  // namespace
