/*
 * Checks the life of a document from opening through drawing to the finished file. The
 * parameterised tests run the same steps for PNG, SVG and PDF: a successful finish leaves a file
 * with the right first bytes, while a failed open or an abandoned document leaves none. The plain
 * tests cover the PNG's pixels, the dark flag, refused arguments and the choice of format by
 * extension. Files go into a scratch directory that outlives the document, as it is declared
 * first.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "CairoTestSupport.h"
#include "QORCairoDocument.h"
#include "QORCairoImage.h"

namespace {

struct FormatCase {
    const char* name;
    // GoogleTest finds this by argument lookup and prints the row's name in failure messages
    // instead of its raw bytes.
    friend void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }
    QORCairoDocument::Format format;
    const char* file;
    std::string magic;
};

// The length of each magic string also sets how many bytes are read back: eight for the PNG
// signature, five for the other two.
const FormatCase kFormats[] = {
    {"Png", QORCairoDocument::Png, "out.png", std::string("\x89PNG\r\n\x1A\n", 8)},
    {"Svg", QORCairoDocument::Svg, "out.svg", "<?xml"},
    {"Pdf", QORCairoDocument::Pdf, "out.pdf", "%PDF-"},
};

class DocumentFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DocumentFormat, WritesTheFileAtThePathGiven) {
    const FormatCase& c = GetParam();
    ScratchDirectory directory;
    const std::string path = directory.File(c.file);
    QORCairoDocument document;
    // The surface exists only between a successful Open and Finish; the null checks here and after
    // Finish pin both ends.
    EXPECT_EQ(nullptr, document.GetSurface());
    ASSERT_EQ(S_OK, document.Open(path, c.format, 120, 80, 0xFFFFFFFFu)) << document.GetError();
    QORDrawSurface* surface = document.GetSurface();
    ASSERT_NE(nullptr, surface);
    surface->SetGAS({0xFF040400u, 0x000000FFu});
    EXPECT_EQ(S_OK, surface->DrawRect(10.0f, 10.0f, 50.0f, 30.0f));
    EXPECT_EQ(S_OK, surface->DrawTextW(15.0f, 15.0f, "Pump 12", 0.0f));
    ASSERT_EQ(S_OK, document.Finish()) << document.GetError();
    EXPECT_EQ(nullptr, document.GetSurface());
    EXPECT_EQ(c.magic, FileStart(path, c.magic.size()));
    // A second Finish has no open document to write, so it fails rather than reporting success
    // again.
    EXPECT_EQ(E_FAIL, document.Finish());
}

TEST_P(DocumentFormat, UnwritablePathFailsWithAMessageAndLeavesNoFile) {
    const FormatCase& c = GetParam();
    ScratchDirectory directory;
    // The scratch directory has no subdirectory of this name, so the failure must already show in
    // Open, not first in Finish.
    const std::string path = directory.File("missing/") + c.file;
    QORCairoDocument document;
    EXPECT_EQ(E_FAIL, document.Open(path, c.format, 120, 80, 0xFFFFFFFFu));
    EXPECT_NE(std::string::npos, document.GetError().find(path)) << document.GetError();
    EXPECT_EQ(nullptr, document.GetSurface());
    EXPECT_EQ(E_FAIL, document.Finish());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_P(DocumentFormat, AbandonedDocumentLeavesNoFile) {
    const FormatCase& c = GetParam();
    ScratchDirectory directory;
    const std::string path = directory.File(c.file);
    {
        QORCairoDocument document;
        ASSERT_EQ(S_OK, document.Open(path, c.format, 40, 30, 0xFFFFFFFFu));
        // Without this check the test would also pass if the file were created only by Finish. It
        // shows that the destructor, run at the end of the block, removes a file that was there.
        ASSERT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A layout made with one format's metrics must be the layout of the others.
TEST_P(DocumentFormat, TextMetricsAreThoseOfEveryOtherFormat) {
    const FormatCase& c = GetParam();
    ScratchDirectory directory;
    QORCairoDocument png, other;
    ASSERT_EQ(S_OK, png.Open(directory.File("a.png"), QORCairoDocument::Png, 50, 50, 0xFFFFFFFFu));
    ASSERT_EQ(S_OK, other.Open(directory.File(c.file), c.format, 50, 50, 0xFFFFFFFFu));
    EXPECT_EQ(png.GetSurface()->GetTextSize(), other.GetSurface()->GetTextSize());
    // The last text holds two-byte UTF-8 letters. Its literal is split because a hex escape takes
    // in every hex digit that follows, and the d would become part of \xBC.
    for (const char* text : {"Centrifugal pump station", "Type B",
                             "\xC3\x96lpumpe S\xC3\xBC"
                             "d"}) {
        // The widths are compared for exact equality, since even a small difference could move a
        // layout between formats.
        EXPECT_EQ(png.GetSurface()->GetTextWidth(text, 0.0f), other.GetSurface()->GetTextWidth(text, 0.0f)) << text;
    }
}

// /dev/full takes the file open and refuses every byte.
TEST_P(DocumentFormat, WriteErrorIsReportedAndTheDeviceIsLeftAlone) {
    const FormatCase& c = GetParam();
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    QORCairoDocument document;
    ASSERT_EQ(S_OK, document.Open("/dev/full", c.format, 200, 200, 0xFFFFFFFFu)) << document.GetError();
    document.GetSurface()->DrawTextW(10.0f, 10.0f, "Pump 12", 0.0f);
    // Open succeeds here, so Finish is where the lost bytes must come to light, with the path in
    // the message.
    EXPECT_EQ(E_FAIL, document.Finish());
    EXPECT_NE(std::string::npos, document.GetError().find("/dev/full")) << document.GetError();
    // Clearing up after a failed write must not delete a path that is a device.
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

INSTANTIATE_TEST_SUITE_P(Formats, DocumentFormat, ::testing::ValuesIn(kFormats), RowName());

TEST(Document, PngHoldsTheBackgroundAndTheDrawing) {
    ScratchDirectory directory;
    const std::string path = directory.File("page.png");
    QORCairoDocument document;
    ASSERT_EQ(S_OK, document.Open(path, QORCairoDocument::Png, 40, 30, 0x202020FFu));
    document.GetSurface()->SetGAS({0xFF040400u, 0xFF0000FFu});
    document.GetSurface()->FillRect(5.0f, 5.0f, 10.0f, 10.0f);
    ASSERT_EQ(S_OK, document.Finish()) << document.GetError();

    // Cairo's own reader loads the file, so the check does not depend on the document class to
    // read what it wrote.
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(png));
    QORPixelImage* image = QORImageFromCairoSurface(png);
    // The cairo surface goes before the pixels are compared, so the converted image must not
    // depend on it.
    cairo_surface_destroy(png);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(40, image->GetWidth());
    EXPECT_EQ(30, image->GetHeight());
    EXPECT_EQ(0x202020FFu, image->GetPixel(0, 0));
    EXPECT_EQ(0xFF0000FFu, image->GetPixel(5, 5));
    // Ten pixels from 5 cover 5 to 14, so 14 is the last filled pixel and 15 shows the background
    // again.
    EXPECT_EQ(0xFF0000FFu, image->GetPixel(14, 14));
    EXPECT_EQ(0x202020FFu, image->GetPixel(15, 15));
    image->Release();
}

TEST(Document, DarkFlagFollowsTheBackground) {
    // Pure blue counts as dark although one channel is full, so a rule that took the brightest
    // channel would fail the last row.
    const struct {
        std::uint32_t background;
        int dark;
    } cases[] = {{0xFFFFFFFFu, 0}, {0xF0F0E0FFu, 0}, {0x202020FFu, 1}, {0x000000FFu, 1}, {0x0000FFFFu, 1}};
    ScratchDirectory directory;
    for (const auto& c : cases) {
        QORCairoDocument document;
        ASSERT_EQ(S_OK, document.Open(directory.File("page.svg"), QORCairoDocument::Svg, 10, 10, c.background));
        EXPECT_EQ(c.dark, document.GetSurface()->IsDarkBackground()) << std::hex << c.background;
    }
}

TEST(Document, RefusesBadSizesAndASecondOpen) {
    ScratchDirectory directory;
    const std::string path = directory.File("page.png");
    QORCairoDocument document;
    EXPECT_EQ(E_INVALIDARG, document.Open(path, QORCairoDocument::Png, 0, 10, 0xFFFFFFFFu));
    EXPECT_EQ(E_INVALIDARG, document.Open(path, QORCairoDocument::Pdf, 10, -1, 0xFFFFFFFFu));
    // The cast makes a value outside the three formats; it is refused like a bad size, and none of
    // these calls may leave a file.
    EXPECT_EQ(E_INVALIDARG, document.Open(path, static_cast<QORCairoDocument::Format>(9), 10, 10, 0xFFFFFFFFu));
    EXPECT_FALSE(document.GetError().empty());
    EXPECT_FALSE(std::filesystem::exists(path));

    // The same object opens normally after the refusals, so they must not leave it in a failed
    // state.
    ASSERT_EQ(S_OK, document.Open(path, QORCairoDocument::Png, 10, 10, 0xFFFFFFFFu));
    // A second Open must fail before it creates its own file or disturbs the document in progress.
    EXPECT_EQ(E_FAIL, document.Open(directory.File("other.png"), QORCairoDocument::Png, 10, 10, 0xFFFFFFFFu));
    EXPECT_FALSE(std::filesystem::exists(directory.File("other.png")));
    // The first document is still open and is written.
    EXPECT_EQ(S_OK, document.Finish()) << document.GetError();
    EXPECT_EQ(std::string("\x89PNG", 4), FileStart(path, 4));
}

TEST(Document, TooLargeAPngFailsWithCairosReason) {
    ScratchDirectory directory;
    const std::string path = directory.File("huge.png");
    QORCairoDocument document;
    // Cairo's image surfaces take at most 32767 pixels a side. The size is positive, so this is
    // E_FAIL from creating the surface, not E_INVALIDARG.
    EXPECT_EQ(E_FAIL, document.Open(path, QORCairoDocument::Png, 40000, 40000, 0xFFFFFFFFu));
    EXPECT_FALSE(document.GetError().empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Document, FormatComesFromTheExtension) {
    // The rows fix three rules: case does not matter, only the part after the last dot counts, and
    // a bare "png" without a dot is no extension.
    const struct {
        const char* path;
        bool known;
        QORCairoDocument::Format format;
    } cases[] = {{"graph.png", true, QORCairoDocument::Png}, {"out/Graph.PDF", true, QORCairoDocument::Pdf},
                 {"a.b.svg", true, QORCairoDocument::Svg},   {"graph.jpeg", false, QORCairoDocument::Png},
                 {"png", false, QORCairoDocument::Png},      {"graph.png.tmp", false, QORCairoDocument::Png},
                 {"", false, QORCairoDocument::Png}};
    for (const auto& c : cases) {
        QORCairoDocument::Format format = QORCairoDocument::Png;
        EXPECT_EQ(c.known, QORCairoDocument::FormatForPath(c.path, format)) << c.path;
        // The format is compared only for a known extension; what an unknown one leaves in it is
        // not fixed here.
        if (c.known) {
            EXPECT_EQ(c.format, format) << c.path;
        }
    }
}

}  // namespace
