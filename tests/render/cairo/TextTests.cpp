#include <cmath>
#include <limits>
#include <string>

#include <glib.h>

#include "CairoTestSupport.h"

namespace {

const QORUnicodeString kEllipsis("\xE2\x80\xA6");

struct PlacementCase {
    const char* name;
    friend void PrintTo(const PlacementCase& row, std::ostream* out) { *out << row.name; }
    const char* text;
    float x, y;
};

class TextPlacement : public CairoCanvas, public ::testing::WithParamInterface<PlacementCase> {};

// The text's box is its top-left corner at (x, y), GetTextWidth wide and
// GetTextSize high: the ink stays inside it and starts near its corner. An
// outline may reach a fraction of a pixel past the box (a side bearing, an
// accent), which antialiasing shows as a faint pixel: only ink darker than
// half must lie strictly inside, faint ink within one pixel of it.
TEST_P(TextPlacement, InkLiesInTheBoxFromTheTopLeftCorner) {
    const PlacementCase& c = GetParam();
    _Surface->SetGAS({0xFF040400u, 0x000000FFu});
    const float width = _Surface->GetTextWidth(c.text, 0.0f);
    const float height = _Surface->GetTextSize();
    ASSERT_EQ(S_OK, _Surface->DrawTextW(c.x, c.y, c.text, 0.0f));
    const int boxLeft = static_cast<int>(std::floor(c.x)), boxTop = static_cast<int>(std::floor(c.y));
    const int boxRight = static_cast<int>(std::ceil(c.x + width)) - 1;
    const int boxBottom = static_cast<int>(std::ceil(c.y + height)) - 1;
    int left, top, right, bottom;
    ASSERT_TRUE(InkBox(left, top, right, bottom, 128));
    EXPECT_GE(left, boxLeft);
    EXPECT_LE(right, boxRight);
    EXPECT_GE(top, boxTop);
    EXPECT_LE(bottom, boxBottom);
    EXPECT_LE(left, c.x + 2.0f);
    EXPECT_LE(top, c.y + height / 3.0f);
    ASSERT_TRUE(InkBox(left, top, right, bottom));
    EXPECT_GE(left, boxLeft - 1);
    EXPECT_LE(right, boxRight + 1);
    EXPECT_GE(top, boxTop - 1);
    EXPECT_LE(bottom, boxBottom + 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextPlacement,
                         ::testing::Values(PlacementCase{"Name", "Pump 12", 10.0f, 8.0f},
                                           PlacementCase{"FractionalCorner", "Type B", 30.5f, 20.25f},
                                           PlacementCase{"AccentsAndDescenders", "\xC3\x84\xC3\x89gjy|", 5.0f, 5.0f},
                                           PlacementCase{"FarCorner", "Tank 3", 110.0f, 45.0f}),
                         RowName());

TEST_F(CairoCanvas, TextIsDrawnInTheColourOfTheAttributes) {
    _Surface->SetGAS({0xFF040400u, 0xFF0000FFu});
    ASSERT_EQ(S_OK, _Surface->DrawTextW(10.0f, 10.0f, "MMMM", 0.0f));
    int reds = 0, others = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t p = Pixel(x, y);
            if (p == kWhite) continue;
            // Antialiased red over white: full red, equal green and blue.
            ((p >> 24) == 0xFF && ((p >> 16) & 0xFF) == ((p >> 8) & 0xFF) ? reds : others) += 1;
        }
    }
    EXPECT_GT(reds, 20);
    EXPECT_EQ(0, others);
}

TEST_F(CairoCanvas, DefaultFontIsANinePointSansAndCanBeChanged) {
    EXPECT_EQ("DejaVu Sans", _Surface->GetFontFamily());
    EXPECT_EQ(9.0, _Surface->GetFontPoints());
    const float line = _Surface->GetTextSize();
    const float width = _Surface->GetTextWidth("Pump 12", 0.0f);
    // A 9 pt font at 96 dpi is 12 pixels; its line is a little higher.
    EXPECT_GE(line, 12.0f);
    EXPECT_LE(line, 18.0f);
    EXPECT_EQ(line, std::floor(line));

    // Glyph positions fall on whole pixels, so widths scale only roughly.
    _Surface->SetDefaultFont("DejaVu Sans", 18.0);
    EXPECT_NEAR(2.0, _Surface->GetTextSize() / line, 0.15);
    EXPECT_NEAR(2.0, _Surface->GetTextWidth("Pump 12", 0.0f) / width, 0.15);
    _Surface->SetDefaultFont("", 0.0);
    EXPECT_EQ("DejaVu Sans", _Surface->GetFontFamily());
    EXPECT_EQ(18.0, _Surface->GetFontPoints());
}

TEST_F(CairoCanvas, FontIndexIsTheSizeInWholePixels) {
    const struct {
        float size;
        int index;
    } cases[] = {{0.0f, 0},   {-3.0f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0},
                 {11.7f, 11}, {24.0f, 24}, {1e9f, 1024}};
    for (const auto& c : cases) EXPECT_EQ(c.index, _Surface->GetTextFontIndex(c.size)) << c.size;
}

TEST_F(CairoCanvas, TextSizeIsALineHeightInPixels) {
    const QORUnicodeString text("Pressure sensor");
    const float line = _Surface->GetTextSize();
    const float normal = _Surface->GetTextWidth(text, 0.0f);
    EXPECT_GT(normal, 0.0f);
    // The default line height names the default font itself.
    EXPECT_EQ(normal, _Surface->GetTextWidth(text, line));
    EXPECT_NEAR(2.0, _Surface->GetTextWidth(text, 2.0f * line) / normal, 0.15);
    EXPECT_EQ(0.0f, _Surface->GetTextWidth("", 0.0f));
    EXPECT_LT(_Surface->GetTextWidth("Pressure", 0.0f), normal);
}

TEST_F(CairoCanvas, BoldTextIsMeasuredAndDrawnBold) {
    const QORUnicodeString text("Pump 12");
    const float normal = _Surface->GetTextWidth(text, 0.0f);
    _Surface->SetGAS({0xFF070400u, 0x000000FFu});
    EXPECT_GT(_Surface->GetTextWidth(text, 0.0f), normal);
    EXPECT_LE(_Surface->GetTextWidth(text, 0.0f), 1.3f * normal);
}

struct CropCase {
    const char* name;
    friend void PrintTo(const CropCase& row, std::ostream* out) { *out << row.name; }
    const char* text;
    // The width is fraction x the text's width plus ellipses x the width of "…".
    float fraction;
    float ellipses;
};

const CropCase kCrops[] = {
    {"FitsExactly", "Centrifugal pump", 1.0f, 0.0f},
    {"FitsWithRoom", "Pump 12", 2.0f, 0.0f},
    {"CutInTheMiddle", "Centrifugal pump station", 0.5f, 0.0f},
    {"CutByOnePixel", "Centrifugal pump", 1.0f, -0.1f},
    {"OnlyTheEllipsisFits", "Valve", 0.0f, 1.0f},
    {"NotEvenTheEllipsisFits", "Valve", 0.0f, 0.9f},
    {"ZeroWidth", "Valve", 0.0f, 0.0f},
    {"EmptyText", "", 0.0f, 0.0f},
    {"TwoByteLetters",
     "\xC3\x96lpumpe S\xC3\xBC"
     "d \xC3\x96stlich",
     0.5f, 0.0f},
    {"CombiningAccentsStayOnTheirLetters",
     "e\xCC\x81"
     "e\xCC\x81"
     "e\xCC\x81"
     "e\xCC\x81"
     "e\xCC\x81"
     "e\xCC\x81",
     0.6f, 0.0f},
    {"WideCharacters", "\xE6\xB3\xB5\xE7\xAB\x99\xE4\xB8\x80\xE5\x8F\xB7\xE6\xB3\xB5\xE7\xAB\x99", 0.5f, 0.0f},
    {"InvalidUtf8", "Pump \xFF\xFE station 12", 0.5f, 0.0f},
};

bool IsCombiningMark(gunichar c) { return g_unichar_ismark(c); }

// The crop of text to width keeps whole characters within the width: the
// text itself when it fits; otherwise a prefix of its valid UTF-8 that ends
// before no accent, with "…", such that one more character would not fit.
void ExpectCropWithin(QORCairoSurface& surface, const std::string& bytes, float width) {
    const QORUnicodeString text(bytes);
    const int font = surface.GetTextFontIndex(0.0f);
    const QORUnicodeString cropped = surface.CropString(text, font, width);
    EXPECT_LE(surface.GetTextWidth(cropped, 0.0f), width);
    if (surface.GetTextWidth(text, 0.0f) <= width) {
        EXPECT_EQ(text, cropped);
        return;
    }
    const std::string& result = cropped.Utf8();
    ASSERT_TRUE(g_utf8_validate(result.data(), static_cast<gssize>(result.size()), nullptr));
    if (result.empty()) {
        EXPECT_GT(surface.GetTextWidth(kEllipsis, 0.0f), width);
        return;
    }
    ASSERT_GE(result.size(), kEllipsis.Utf8().size());
    const std::string kept = result.substr(0, result.size() - kEllipsis.Utf8().size());
    EXPECT_EQ(kEllipsis.Utf8(), result.substr(kept.size()));
    gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
    const std::string whole(valid);
    g_free(valid);
    ASSERT_EQ(whole.substr(0, kept.size()), kept);
    // The cut falls between characters and before no accent, and one more
    // character would not have fitted.
    const char* next = whole.c_str() + kept.size();
    ASSERT_NE('\0', *next);
    EXPECT_FALSE(IsCombiningMark(g_utf8_get_char(next)));
    const char* after = g_utf8_next_char(next);
    while (*after && IsCombiningMark(g_utf8_get_char(after))) after = g_utf8_next_char(after);
    const QORUnicodeString longer(whole.substr(0, static_cast<std::size_t>(after - whole.c_str())) + kEllipsis.Utf8());
    EXPECT_GT(surface.GetTextWidth(longer, 0.0f), width);
}

class Crop : public CairoCanvas, public ::testing::WithParamInterface<CropCase> {};

TEST_P(Crop, KeepsWholeCharactersWithinTheWidth) {
    const CropCase& c = GetParam();
    const QORUnicodeString text(c.text);
    const float width =
        c.fraction * _Surface->GetTextWidth(text, 0.0f) + c.ellipses * _Surface->GetTextWidth(kEllipsis, 0.0f);
    ExpectCropWithin(*_Surface, c.text, width);
}

INSTANTIATE_TEST_SUITE_P(Texts, Crop, ::testing::ValuesIn(kCrops), RowName());

struct LongCropCase {
    const char* name;
    friend void PrintTo(const LongCropCase& row, std::ostream* out) { *out << row.name; }
    const char* head;  // the width is fraction x the head's width
    float fraction;
    const char* tail;  // repeated after the head, to some 20,000 bytes
};

std::string Repeat(const char* unit, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += unit;
    return text;
}
const std::string kPumps = Repeat("pump station ", 300);

const LongCropCase kLongCrops[] = {
    {"WordsAfterTheCut", "Centrifugal pump station", 0.5f, " pump station"},
    {"AccentsAfterTheCut",
     "e\xCC\x81"
     "e\xCC\x81"
     "e\xCC\x81"
     "e\xCC\x81"
     "e\xCC\x81",
     0.6f, "e\xCC\x81"},
    {"WideCharacters", "\xE6\xB3\xB5\xE7\xAB\x99\xE4\xB8\x80\xE5\x8F\xB7", 0.5f, "\xE6\xB3\xB5\xE7\xAB\x99"},
    {"InvalidUtf8AfterTheCut", "Pump station 12", 0.5f, "\xFF\xFE x"},
    {"CutNearTheEndOfTheFirstPrefix", "Sixty code points of a label: pump, valve, sensor, and so on", 0.95f, "x"},
    {"CutFarPastTheFirstPrefix", kPumps.c_str(), 0.5f, "pump "},
    // Zero-width code points after a head that fits: the whole text fits.
    {"ZeroWidthSpacesAfterAFit", "Valve V-12", 1.0f, "\xE2\x80\x8B"},
    {"ZeroWidthSpacesAfterTheCut", "Valve V-12", 0.7f, "\xE2\x80\x8B"},
};

class LongCrop : public CairoCanvas, public ::testing::WithParamInterface<LongCropCase> {};

// Only the start of a long line can matter: it crops as its head does (or,
// when nothing after the head has width, not at all).
TEST_P(LongCrop, CropsAsItsHeadDoes) {
    const LongCropCase& c = GetParam();
    const std::string head(c.head);
    const std::string text = head + Repeat(c.tail, 20000);
    const float width = c.fraction * _Surface->GetTextWidth(QORUnicodeString(head), 0.0f);
    const int font = _Surface->GetTextFontIndex(0.0f);
    const QORUnicodeString headCrop = _Surface->CropString(QORUnicodeString(head), font, width);
    const QORUnicodeString crop = _Surface->CropString(QORUnicodeString(text), font, width);
    EXPECT_EQ(headCrop.Utf8() == head ? text : headCrop.Utf8(), crop.Utf8());
    ExpectCropWithin(*_Surface, text, width);
}

INSTANTIATE_TEST_SUITE_P(Texts, LongCrop, ::testing::ValuesIn(kLongCrops), RowName());

TEST_F(CairoCanvas, CropMeasuresInTheFontOfItsIndex) {
    const QORUnicodeString text("Centrifugal pump station");
    const float width = _Surface->GetTextWidth(text, 0.0f) * 0.8f;
    const int large = _Surface->GetTextFontIndex(2.0f * _Surface->GetTextSize());
    const QORUnicodeString small = _Surface->CropString(text, 0, width);
    const QORUnicodeString big = _Surface->CropString(text, large, width);
    EXPECT_LT(big.GetLengthInChar(), small.GetLengthInChar());
    EXPECT_LE(_Surface->GetTextWidth(big, static_cast<float>(large)), width);
}

TEST_F(CairoCanvas, CropOfNotANumberWidthIsEmpty) {
    EXPECT_EQ(QORUnicodeString(), _Surface->CropString("Pump", 0, std::numeric_limits<float>::quiet_NaN()));
}

}  // namespace
