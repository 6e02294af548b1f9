/*
 * Drives QORSvgSurface, which writes drawing calls as SVG text to a sink callback, and checks the
 * document mainly by parsing it with libxml2 instead of comparing strings. A test draws on a
 * picture's surface, calls Finish, which ends the document and parses it, and only then selects
 * elements by XPath and reads their attributes. Two parameterized suites cover text and shapes;
 * single tests cover measuring, groups, refused arguments, embedded images and the way output
 * reaches the sink. Several tests take the Cairo surface's text measures and pixel grid as the
 * standard, so that a layout made for one surface fits the other.
 */
#include <cairo.h>
#include <glib.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CairoTestSupport.h"
#include "QORCairoImage.h"
#include "QORPixelImage.h"
#include "QORSvgSurface.h"

namespace {

// An SVG surface writing into a string, and the finished document parsed by
// libxml2, which refuses anything that is not well-formed XML.
class SvgPicture {
public:
    // The sink captures this, so the object has to stay where it was built: a copy's surface would
    // go on appending to the first object's bytes.
    SvgPicture(int width = 200, int height = 100, std::uint32_t background = 0xFFFFFFFFu)
        : surface(
              [this](const char* data, std::size_t length) {
                  bytes.append(data, length);
                  return true;
              },
              width, height, background) {}
    ~SvgPicture() {
        if (_Document) xmlFreeDoc(_Document);
    }

    // Finishes the document; false (with the parser's complaint) when it
    // does not parse.
    ::testing::AssertionResult Finish() {
        // Finishing the surface comes first because the output it still holds reaches bytes only
        // then, and groups left open are closed; parsed any earlier, the text would be cut short.
        if (surface.Finish() != S_OK) return ::testing::AssertionFailure() << "Finish failed";
        // NOERROR and NOWARNING only keep libxml2 from printing; the error can still be fetched
        // below. NONET keeps the parser off the network. Without a recovery option, malformed
        // input gives null and not a partial tree.
        _Document = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "picture.svg", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (!_Document) {
            const xmlError* error = xmlGetLastError();
            return ::testing::AssertionFailure() << "not well-formed: " << (error ? error->message : "?") << bytes;
        }
        return ::testing::AssertionSuccess();
    }

    // The elements an XPath expression selects; the prefix s is SVG's
    // namespace, x is XLink's.
    std::vector<xmlNodePtr> Select(const std::string& path) const {
        std::vector<xmlNodePtr> nodes;
        // XPath 1.0 has no default namespace, so a bare svg would match nothing in an SVG
        // document; each element name needs a registered prefix.
        xmlXPathContextPtr context = xmlXPathNewContext(_Document);
        xmlXPathRegisterNs(context, BAD_CAST "s", BAD_CAST "http://www.w3.org/2000/svg");
        xmlXPathRegisterNs(context, BAD_CAST "x", BAD_CAST "http://www.w3.org/1999/xlink");
        xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST path.c_str(), context);
        // A malformed expression gives the same empty list as one that matches nothing. The nodes
        // belong to the document, so they outlive the result freed below but not the picture.
        if (result && result->nodesetval) {
            for (int i = 0; i < result->nodesetval->nodeNr; ++i) nodes.push_back(result->nodesetval->nodeTab[i]);
        }
        xmlXPathFreeObject(result);
        xmlXPathFreeContext(context);
        return nodes;
    }

    static std::string Attribute(xmlNodePtr node, const char* name, const char* space = nullptr) {
        // A missing attribute reads as an empty string, which the shape cases use to state that
        // one is absent. When space is null the lookup goes by local name alone, whatever the
        // attribute's namespace.
        xmlChar* value = space ? xmlGetNsProp(node, BAD_CAST name, BAD_CAST space) : xmlGetProp(node, BAD_CAST name);
        std::string text = value ? reinterpret_cast<const char*>(value) : "";
        xmlFree(value);
        return text;
    }
    // std::stod throws on an empty string, so a missing attribute ends the test instead of passing
    // as 0.
    static double Number(xmlNodePtr node, const char* name) { return std::stod(Attribute(node, name)); }
    static std::string Text(xmlNodePtr node) {
        // The content comes back with entities resolved, so it compares with the string as it was
        // drawn, not as it was escaped.
        xmlChar* value = xmlNodeGetContent(node);
        std::string text = reinterpret_cast<const char*>(value);
        xmlFree(value);
        return text;
    }

    // bytes is declared before surface so that it is built first and destroyed last; the sink may
    // append to it for as long as the surface lives.
    std::string bytes;
    QORSvgSurface surface;

private:
    xmlDocPtr _Document = nullptr;
};

// The style word's bytes, as the expected values below show: opacity out of 255, font weight in
// hundreds (07 gives 700), line width in quarter pixels (04 gives 1, 08 gives 2, 00 no line) and
// dash length (06 gives 6 6, 00 a solid line). The second word is the colour as 0xRRGGBBAA.
const QORGraphicAttributeSet kBlack(0xFF040400u, 0x000000FFu);

// The ascent of the default font (DejaVu Sans, 9 pt at 96 dpi), from Pango's
// font metrics rather than from a layout.
double DefaultAscent() {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    // At 96 dpi, 9 points are 9 * 96 / 72 = 12 pixels, the font-size the root element is expected
    // to name.
    pango_cairo_context_set_resolution(context, 96.0);
    cairo_font_options_t* options = cairo_font_options_create();
    // With metric hinting on, the ascent could be rounded to whole pixels and miss the 0.002
    // tolerance of the baseline check.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 9");
    PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
    const double ascent = static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    pango_font_description_free(font);
    g_object_unref(context);
    return ascent;
}

struct TextCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure;
    // otherwise it would dump the struct's raw bytes.
    friend void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }
    std::string drawn;
    std::string written;  // what a reader of the file finds
    float x, y;
};

class SvgText : public ::testing::TestWithParam<TextCase> {};

// The string is the text content, exactly; x is the box's left and y its
// baseline, the top plus the font's ascent.
TEST_P(SvgText, IsATextElementHoldingTheStringAtItsBaseline) {
    const TextCase& c = GetParam();
    SvgPicture picture;
    picture.surface.SetGAS(kBlack);
    ASSERT_EQ(S_OK, picture.surface.DrawTextW(c.x, c.y, QORUnicodeString(c.drawn), 0.0f));
    ASSERT_TRUE(picture.Finish());
    const auto texts = picture.Select("/s:svg/s:text");
    ASSERT_EQ(1u, texts.size()) << picture.bytes;
    EXPECT_EQ(c.written, SvgPicture::Text(texts[0]));
    EXPECT_DOUBLE_EQ(c.x, SvgPicture::Number(texts[0], "x"));
    EXPECT_NEAR(c.y + DefaultAscent(), SvgPicture::Number(texts[0], "y"), 0.002);
    EXPECT_EQ("#000000", SvgPicture::Attribute(texts[0], "fill"));
    const auto root = picture.Select("/s:svg");
    EXPECT_EQ("'DejaVu Sans'", SvgPicture::Attribute(root[0], "font-family"));
    EXPECT_EQ("12", SvgPicture::Attribute(root[0], "font-size"));
    // xml:space is what makes a viewer keep the leading, double and trailing spaces of the
    // WhitespaceKept case; without it they would collapse.
    EXPECT_EQ("preserve", SvgPicture::Attribute(root[0], "space", "http://www.w3.org/XML/1998/namespace"));
}

INSTANTIATE_TEST_SUITE_P(
    Strings, SvgText,
    ::testing::Values(TextCase{"Plain", "Pump 12", "Pump 12", 10.0f, 8.0f},
                      TextCase{"FractionalCorner", "Type B", "Type B", 30.5f, 20.25f},
                      TextCase{"MarkupCharacters", "<b>&amp; \"x\" 'y' ]]>", "<b>&amp; \"x\" 'y' ]]>", 5.0f, 5.0f},
                      TextCase{"InvalidUtf8", "bad\xFF\xC3 end", "bad\xEF\xBF\xBD\xEF\xBF\xBD end", 5.0f, 5.0f},
                      TextCase{"ControlsXmlCannotHold",
                               "a\x01"
                               "b\x1F"
                               "c\xEF\xBF\xBE",
                               "a\xEF\xBF\xBD"
                               "b\xEF\xBF\xBD"
                               "c\xEF\xBF\xBD",
                               5.0f, 5.0f},
                      TextCase{"WhitespaceKept", "  two  spaces\tand a tab ", "  two  spaces\tand a tab ", 5.0f, 5.0f},
                      TextCase{"Accents",
                               "\xC3\x96lpumpe S\xC3\xBC"
                               "d",
                               "\xC3\x96lpumpe S\xC3\xBC"
                               "d",
                               110.0f, 45.0f}),
    RowName());

TEST(SvgSurface, TextNamesItsSizeWeightAndColourWhenTheyDifferFromTheDefaults) {
    SvgPicture picture;
    picture.surface.SetGAS({0x80070400u, 0xFF000080u});  // bold, half opacity, half-alpha red
    ASSERT_EQ(S_OK, picture.surface.DrawTextW(0.0f, 0.0f, "Big", 28.0f));
    ASSERT_TRUE(picture.Finish());
    const auto texts = picture.Select("//s:text");
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("700", SvgPicture::Attribute(texts[0], "font-weight"));
    EXPECT_EQ("#ff0000", SvgPicture::Attribute(texts[0], "fill"));
    // The style's opacity and the colour's alpha multiply: 128 / 255 squared is about 0.252.
    EXPECT_NEAR(0x80 / 255.0 * 0x80 / 255.0, SvgPicture::Number(texts[0], "fill-opacity"), 0.001);
    // Index 28 is the default font scaled to 28-pixel lines.
    const double size = SvgPicture::Number(texts[0], "font-size");
    // 12 is the root's font-size and GetTextSize the line height that goes with it, so the ratio
    // scales one to the other.
    EXPECT_NEAR(12.0 * 28.0 / picture.surface.GetTextSize(), size, 0.001);
}

// The surface measures as the Cairo surface on an image does, so a layout
// made for a PNG is the layout of the SVG.
TEST(SvgSurface, MeasuresAsTheCairoSurfaceOnAnImage) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(image);
    {
        QORCairoSurface cairoSurface(cr);
        SvgPicture picture;
        for (const QORGraphicAttributeSet& gas : {kBlack, QORGraphicAttributeSet(0xFF070400u, 0x000000FFu)}) {
            cairoSurface.SetGAS(gas);
            picture.surface.SetGAS(gas);
            EXPECT_EQ(cairoSurface.GetTextSize(), picture.surface.GetTextSize());
            // The second string is two ideographs of three UTF-8 bytes each; DejaVu Sans has no
            // glyphs for them, so font fallback must agree as well.
            for (const char* text : {"Centrifugal pump station", "\xE5\x90\x8D\xE5\x89\x8D", "W"}) {
                for (const float size : {0.0f, 9.0f, 30.0f}) {
                    EXPECT_EQ(cairoSurface.GetTextWidth(text, size), picture.surface.GetTextWidth(text, size)) << text;
                }
                EXPECT_EQ(cairoSurface.CropString(text, 0, 40.0f), picture.surface.CropString(text, 0, 40.0f));
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(image);
}

TEST(SvgSurface, GroupsNestWithTheirTitlesAroundWhatIsDrawnInThem) {
    SvgPicture picture;
    picture.surface.SetGAS(kBlack);
    ASSERT_EQ(S_OK, picture.surface.BeginGroup("Pump <12> & \"B\""));
    picture.surface.DrawTextW(10.0f, 10.0f, "Pump 12", 0.0f);
    ASSERT_EQ(S_OK, picture.surface.BeginGroup("expand"));
    picture.surface.FillRect(1.0f, 2.0f, 3.0f, 4.0f);
    ASSERT_EQ(S_OK, picture.surface.EndGroup());
    ASSERT_EQ(S_OK, picture.surface.EndGroup());
    // Two groups were opened and two closed, so this call has nothing to end. The refusal does not
    // spoil the surface: the calls after it still succeed.
    EXPECT_EQ(E_FAIL, picture.surface.EndGroup());
    picture.surface.DrawTextW(10.0f, 50.0f, "outside", 0.0f);
    // Left open: Finish closes it.
    ASSERT_EQ(S_OK, picture.surface.BeginGroup("Valve \xFF"));
    ASSERT_TRUE(picture.Finish());

    // Only direct children of the root count here: the pump and valve groups. The group titled
    // expand sits one level down and is matched by the nested path further on.
    const auto groups = picture.Select("/s:svg/s:g");
    ASSERT_EQ(2u, groups.size()) << picture.bytes;
    const auto titles = picture.Select("/s:svg/s:g/s:title");
    ASSERT_EQ(2u, titles.size());
    EXPECT_EQ("Pump <12> & \"B\"", SvgPicture::Text(titles[0]));
    EXPECT_EQ("Valve \xEF\xBF\xBD", SvgPicture::Text(titles[1]));
    const auto inGroup = picture.Select("/s:svg/s:g[1]/s:text");
    ASSERT_EQ(1u, inGroup.size());
    EXPECT_EQ("Pump 12", SvgPicture::Text(inGroup[0]));
    EXPECT_EQ(1u, picture.Select("/s:svg/s:g[1]/s:g[s:title='expand']/s:rect").size()) << picture.bytes;
    const auto outside = picture.Select("/s:svg/s:text");
    ASSERT_EQ(1u, outside.size());
    EXPECT_EQ("outside", SvgPicture::Text(outside[0]));
}

struct ShapeCase {
    const char* name;
    friend void PrintTo(const ShapeCase& row, std::ostream* out) { *out << row.name; }
    QORGraphicAttributeSet gas;
    // A plain function pointer takes only lambdas without captures, so the cases reach kLine as a
    // constant at namespace scope.
    void (*draw)(QORDrawSurface&);
    // The one element written: its name, then "attribute=value" pairs, where
    // an empty value means the attribute is absent; empty when nothing may
    // be written.
    std::vector<std::string> expected;
};

class SvgShape : public ::testing::TestWithParam<ShapeCase> {};

// The same pixel grid as the Cairo surface: rectangle edges on the nearest
// whole pixel, a frame inside them, points at pixel centres.
TEST_P(SvgShape, FollowsTheCairoSurfacesPixelGrid) {
    const ShapeCase& c = GetParam();
    // A fully transparent background writes no rectangle of its own, so whatever stands under the
    // root was drawn by the case.
    SvgPicture picture(200, 100, 0x00000000u);
    picture.surface.SetGAS(c.gas);
    c.draw(picture.surface);
    ASSERT_TRUE(picture.Finish());
    const auto drawn = picture.Select("/s:svg/*");
    if (c.expected.empty()) {
        EXPECT_TRUE(drawn.empty()) << picture.bytes;
        return;
    }
    ASSERT_EQ(1u, drawn.size()) << picture.bytes;
    EXPECT_EQ(c.expected[0], reinterpret_cast<const char*>(drawn[0]->name));
    for (std::size_t i = 1; i < c.expected.size(); ++i) {
        const std::string& pair = c.expected[i];
        // For a pair such as stroke= the expected value is empty, which is also what Attribute
        // gives for an absent attribute.
        const std::size_t equals = pair.find('=');
        const std::string name = pair.substr(0, equals);
        EXPECT_EQ(pair.substr(equals + 1), SvgPicture::Attribute(drawn[0], name.c_str())) << name;
    }
}

const float kLine[] = {10.0f, 0.0f, 10.0f, 20.0f, 30.25f, 20.0f};

// In the first case the edges 10.4 and 30.4 go to 10 and 30, and 5.6 and 15.6 to 6 and 16. A
// 2-pixel frame around 10..50 by 10..30 has its centre line one pixel in, hence 11, 11, 38, 18. In
// a box 4 wide, two such sides leave 4 - 2 * 2 = 0 inside, so it is written as a filled rectangle.
// Line and polygon points move by half a pixel without rounding, so 30.25 becomes 30.75.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SvgShape,
    ::testing::Values(ShapeCase{"FillRectOnWholePixels",
                                {0xFF040400u, 0x3366CCFFu},
                                [](QORDrawSurface& s) { s.FillRect(10.4f, 5.6f, 20.0f, 10.0f); },
                                {"rect", "x=10", "y=6", "width=20", "height=10", "fill=#3366cc", "fill-opacity="}},
                      ShapeCase{"NegativeSizeFillsTheSameBox",
                                {0xFF040400u, 0x3366CCFFu},
                                [](QORDrawSurface& s) { s.FillRect(30.0f, 16.0f, -20.0f, -10.0f); },
                                {"rect", "x=10", "y=6", "width=20", "height=10"}},
                      ShapeCase{"FrameInsideTheEdges",
                                {0x80040800u, 0x000000FFu},
                                [](QORDrawSurface& s) { s.DrawRect(10.0f, 10.0f, 40.0f, 20.0f); },
                                {"rect", "x=11", "y=11", "width=38", "height=18", "fill=none", "stroke=#000000",
                                 "stroke-width=2", "stroke-opacity=0.502"}},
                      ShapeCase{"FrameWiderThanTheInsideFills",
                                {0xFF040800u, 0x000000FFu},
                                [](QORDrawSurface& s) { s.DrawRect(10.0f, 10.0f, 4.0f, 20.0f); },
                                {"rect", "x=10", "y=10", "width=4", "height=20", "fill=#000000", "stroke="}},
                      ShapeCase{"SolidLinesThroughPixelCentres",
                                {0xFF040400u, 0x000000FFu},
                                [](QORDrawSurface& s) { s.DrawLines(kLine, 3); },
                                {"polyline", "points=10.5,0.5 10.5,20.5 30.75,20.5", "fill=none", "stroke-width=1",
                                 "stroke-linecap=square", "stroke-dasharray="}},
                      ShapeCase{"DashedLines",
                                {0xFF040406u, 0x000000FFu},
                                [](QORDrawSurface& s) { s.DrawLines(kLine, 2); },
                                {"polyline", "points=10.5,0.5 10.5,20.5", "stroke-dasharray=6 6", "stroke-linecap="}},
                      ShapeCase{"Polygon",
                                {0xFF040400u, 0x455A64FFu},
                                [](QORDrawSurface& s) { s.FillPolygon(kLine, 3); },
                                {"polygon", "points=10.5,0.5 10.5,20.5 30.75,20.5", "fill=#455a64", "stroke="}},
                      ShapeCase{"NoLineWidthDrawsNoLine",
                                {0xFF040000u, 0x000000FFu},
                                [](QORDrawSurface& s) {
                                    s.DrawLines(kLine, 3);
                                    s.DrawRect(0.0f, 0.0f, 50.0f, 50.0f);
                                },
                                {}},
                      ShapeCase{"TransparentColourDrawsNothing",
                                {0xFF040400u, 0x00000000u},
                                [](QORDrawSurface& s) {
                                    s.FillRect(0.0f, 0.0f, 50.0f, 50.0f);
                                    s.FillPolygon(kLine, 3);
                                    s.DrawTextW(0.0f, 0.0f, "x", 0.0f);
                                },
                                {}},
                      ShapeCase{"TooFewPointsDrawNothing",
                                {0xFF040400u, 0x000000FFu},
                                [](QORDrawSurface& s) {
                                    // A line needs two points and a polygon three; one fewer
                                    // leaves nothing to draw.
                                    s.DrawLines(kLine, 1);
                                    s.FillPolygon(kLine, 2);
                                },
                                {}}),
    RowName());

TEST(SvgSurface, RefusesWhatTheCairoSurfaceRefuses) {
    SvgPicture picture;
    const float bad[] = {0.0f, 0.0f, NAN, 1.0f};
    EXPECT_EQ(E_INVALIDARG, picture.surface.DrawLines(bad, 2));
    EXPECT_EQ(E_INVALIDARG, picture.surface.FillPolygon(nullptr, 3));
    EXPECT_EQ(E_INVALIDARG, picture.surface.DrawLines(kLine, -1));
    EXPECT_EQ(E_INVALIDARG, picture.surface.FillRect(INFINITY, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(E_INVALIDARG, picture.surface.DrawTextW(NAN, 0.0f, "x", 0.0f));
    EXPECT_EQ(E_POINTER, picture.surface.DrawImage(0.0f, 0.0f, nullptr, 0.0f));
    ASSERT_TRUE(picture.Finish());
    EXPECT_TRUE(picture.Select("/s:svg/s:polyline | /s:svg/s:text").empty());
}

// The PNG inside a data URI, as an image.
QORPixelImage* DecodeDataUri(const std::string& uri) {
    const std::string prefix = "data:image/png;base64,";
    // Any other kind of URI gives null; otherwise the caller owns the image and has to release it.
    if (uri.compare(0, prefix.size(), prefix) != 0) return nullptr;
    gsize length = 0;
    guchar* png = g_base64_decode(uri.c_str() + prefix.size(), &length);
    struct Reader {
        const guchar* at;
        gsize left;
    } reader{png, length};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int wanted) {
            auto* r = static_cast<Reader*>(closure);
            // Cairo expects exactly the wanted number of bytes or an error. Checking first also
            // keeps the unsigned left from wrapping below zero.
            if (wanted > r->left) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, r->at, wanted);
            r->at += wanted, r->left -= wanted;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    // If decoding failed, surface is in an error state, which the conversion turns into null for
    // the caller to see.
    QORPixelImage* image = QORImageFromCairoSurface(surface);
    cairo_surface_destroy(surface);
    g_free(png);
    return image;
}

TEST(SvgSurface, ImagesAreEmbeddedOnceAndUsedAtWholePixels) {
    QORPixelImage* icon = new QORPixelImage(6, 4);
    icon->FillRect(0, 0, 6, 4, 0xCC2222FFu);
    // A hole in one corner gives the decoded picture an orientation to check, and since every
    // alpha is 255 or 0, premultiplying loses nothing and the pixels can be compared exactly.
    icon->SetPixel(5, 3, 0x00000000u);
    QORPixelImage* same = icon->Duplicate();  // another object, the same pixels
    QORPixelImage* other = new QORPixelImage(6, 4);
    other->FillRect(0, 0, 6, 4, 0x2222CCFFu);
    SvgPicture picture;
    picture.surface.SetGAS({0x80040400u, 0x000000FFu});
    ASSERT_EQ(S_OK, picture.surface.DrawImage(10.4f, 20.6f, icon, 0.0f));
    ASSERT_EQ(S_OK, picture.surface.DrawImage(30.0f, 20.0f, same, 0.0f));
    ASSERT_EQ(S_OK, picture.surface.DrawImage(50.0f, 20.0f, other, 0.0f));
    ASSERT_TRUE(picture.Finish());

    const auto images = picture.Select("//s:defs/s:image");
    // Three draws give two pictures: same is a different object from icon but equal in pixels, so
    // pictures are shared by content, not by pointer.
    ASSERT_EQ(2u, images.size()) << picture.bytes;
    const auto uses = picture.Select("/s:svg/s:use");
    ASSERT_EQ(3u, uses.size());
    const char* xlink = "http://www.w3.org/1999/xlink";
    const std::string first = "#" + SvgPicture::Attribute(images[0], "id");
    EXPECT_EQ(first, SvgPicture::Attribute(uses[0], "href", xlink));
    EXPECT_EQ(first, SvgPicture::Attribute(uses[1], "href", xlink));
    EXPECT_EQ("#" + SvgPicture::Attribute(images[1], "id"), SvgPicture::Attribute(uses[2], "href", xlink));
    EXPECT_EQ("10", SvgPicture::Attribute(uses[0], "x"));
    EXPECT_EQ("21", SvgPicture::Attribute(uses[0], "y"));
    EXPECT_EQ("0.502", SvgPicture::Attribute(uses[0], "opacity"));
    EXPECT_EQ("6", SvgPicture::Attribute(images[0], "width"));
    EXPECT_EQ("4", SvgPicture::Attribute(images[0], "height"));

    QORPixelImage* decoded = DecodeDataUri(SvgPicture::Attribute(images[0], "href", xlink));
    ASSERT_NE(nullptr, decoded);
    ASSERT_EQ(6, decoded->GetWidth());
    ASSERT_EQ(4, decoded->GetHeight());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(icon->GetPixel(x, y), decoded->GetPixel(x, y)) << x << "," << y;
    }
    decoded->Release();
    other->Release();
    same->Release();
    icon->Release();
}

// The cut-off decides what is drawn, so the same image at two cut-offs is
// two pictures.
TEST(SvgSurface, AnAlphaCutOffGivesThePixelsItLeaves) {
    QORPixelImage* icon = new QORPixelImage(2, 1);
    icon->SetPixel(0, 0, 0x000000FFu);
    // Alpha 0x40 is 64, under the cut-off of 0.5 * 255 = 127.5, so the second drawing loses this
    // pixel while the first keeps it.
    icon->SetPixel(1, 0, 0x00000040u);
    SvgPicture picture;
    ASSERT_EQ(S_OK, picture.surface.DrawImage(0.0f, 0.0f, icon, 0.0f));
    ASSERT_EQ(S_OK, picture.surface.DrawImage(0.0f, 0.0f, icon, 0.5f));
    ASSERT_TRUE(picture.Finish());
    const auto images = picture.Select("//s:defs/s:image");
    ASSERT_EQ(2u, images.size());
    QORPixelImage* cut = DecodeDataUri(SvgPicture::Attribute(images[1], "href", "http://www.w3.org/1999/xlink"));
    ASSERT_NE(nullptr, cut);
    EXPECT_EQ(0x000000FFu, cut->GetPixel(0, 0));
    EXPECT_EQ(0u, cut->GetPixel(1, 0) & 0xFFu);
    cut->Release();
    icon->Release();
}

TEST(SvgSurface, TheDocumentHasTheCanvasSizeAndBackground) {
    SvgPicture picture(243, 676, 0x202020FFu);
    // Setting the flag does not change the background, whose fill still comes from the colour
    // given at construction.
    picture.surface.SetDarkBackground(1);
    EXPECT_EQ(1, picture.surface.IsDarkBackground());
    ASSERT_TRUE(picture.Finish());
    const auto root = picture.Select("/s:svg");
    ASSERT_EQ(1u, root.size());
    EXPECT_EQ("243", SvgPicture::Attribute(root[0], "width"));
    EXPECT_EQ("676", SvgPicture::Attribute(root[0], "height"));
    EXPECT_EQ("0 0 243 676", SvgPicture::Attribute(root[0], "viewBox"));
    const auto background = picture.Select("/s:svg/s:rect");
    ASSERT_EQ(1u, background.size());
    EXPECT_EQ("#202020", SvgPicture::Attribute(background[0], "fill"));
    EXPECT_EQ("243", SvgPicture::Attribute(background[0], "width"));
}

// A large picture reaches the sink while it is drawn, never held whole.
TEST(SvgSurface, StreamsToTheSinkInPiecesAsItDraws) {
    std::vector<std::size_t> pieces;
    std::size_t total = 0;
    QORSvgSurface surface(
        [&](const char*, std::size_t length) {
            pieces.push_back(length);
            total += length;
            return true;
        },
        1000, 1000, 0xFFFFFFFFu);
    surface.SetGAS(kBlack);
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(S_OK, surface.FillRect(i % 1000, i / 20, 1.0f, 1.0f));
    const std::size_t beforeFinish = pieces.size();
    EXPECT_GT(beforeFinish, 4u);
    ASSERT_EQ(S_OK, surface.Finish());
    // Finish hands over what is left in one last piece.
    EXPECT_EQ(beforeFinish + 1, pieces.size());
    for (const std::size_t piece : pieces) EXPECT_LE(piece, 65u * 1024u);
    // More than 800,000 bytes in pieces of at most 66,560 means at least 13 pieces, so the output
    // cannot have been gathered and sent at the end.
    EXPECT_GT(total, 20000u * 40u);
    EXPECT_EQ(E_FAIL, surface.Finish());
    EXPECT_EQ(E_FAIL, surface.FillRect(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST(SvgSurface, ASinkThatRefusesFailsEveryLaterCall) {
    int offered = 0;
    QORSvgSurface surface(
        [&](const char*, std::size_t) {
            ++offered;
            return false;
        },
        100, 100, 0xFFFFFFFFu);
    surface.SetGAS(kBlack);
    HRESULT rc = S_OK;
    // Output is held back until a piece is full, so the first calls may succeed before the sink is
    // asked; 10000 only bounds the loop.
    for (int i = 0; i < 10000 && rc == S_OK; ++i) rc = surface.DrawTextW(0.0f, 0.0f, "Pump 12", 0.0f);
    EXPECT_EQ(E_FAIL, rc);
    EXPECT_EQ(E_FAIL, surface.BeginGroup("Pump 12"));
    EXPECT_EQ(E_FAIL, surface.Finish());
    // After the one refusal the sink is not offered anything again, not even by Finish.
    EXPECT_EQ(1, offered);
}

}  // namespace
