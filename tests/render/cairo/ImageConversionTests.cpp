/*
 * Tests the two-way conversion between QORPixelImage, whose pixels are 0xRRGGBBAA with straight
 * alpha, and Cairo image surfaces, and then the PNG loading and icon registration that bring such
 * images in from files. Swatch supplies pixels with alphas from 255 down to 0, ArgbAt reads a
 * surface's raw words, and ExpectSameImage allows for what premultiplying loses. The file tests
 * write their input into a scratch directory, valid pictures through Cairo's own PNG writer and
 * broken ones as plain bytes. Images are reference counted, so a test releases the ones it makes
 * or converts.
 */
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "CairoTestSupport.h"
#include "QORCairoImage.h"
#include "QORStaticIcon.h"

namespace {

// Cairo keeps ARGB32 pixels as native-endian 32-bit words, so copying four bytes into an integer
// gives 0xAARRGGBB on any machine. The row offset uses the stride because Cairo may pad rows, and
// the flush comes first so that pending drawing has reached the memory.
std::uint32_t ArgbAt(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    std::uint32_t argb;
    std::memcpy(&argb, cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + 4 * x, 4);
    return argb;
}

// A row of pixels with every kind of alpha.
QORPixelImage* Swatch() {
    const std::uint32_t pixels[] = {0xFF0000FFu, 0x00FF00FFu, 0x123456FFu, 0xFF000080u,
                                    0x80C0FF40u, 0xABCDEF01u, 0xFFFFFF00u, 0x00000000u};
    auto* image = new QORPixelImage(8, 2);
    for (int x = 0; x < 8; ++x) {
        image->SetPixel(x, 0, pixels[x]);
        // The second row is the first one mirrored, so a row or column mix-up shows as a differing
        // pixel.
        image->SetPixel(x, 1, pixels[7 - x]);
    }
    return image;
}

// Straight alpha survives premultiplication to within 255 / alpha (rounded
// both ways); a transparent pixel is 0.
void ExpectSameImage(const QORPixelImage& expected, const QORPixelImage& actual) {
    ASSERT_EQ(expected.GetWidth(), actual.GetWidth());
    ASSERT_EQ(expected.GetHeight(), actual.GetHeight());
    for (int y = 0; y < expected.GetHeight(); ++y) {
        for (int x = 0; x < expected.GetWidth(); ++x) {
            const std::uint32_t e = expected.GetPixel(x, y), a = actual.GetPixel(x, y);
            const std::uint32_t alpha = e & 0xFFu;
            ASSERT_EQ(alpha, a & 0xFFu) << x << ", " << y;
            if (alpha == 0) {
                EXPECT_EQ(0u, a) << x << ", " << y;
                continue;
            }
            // At alpha 128 the allowance is 255 / 128 + 1 = 2 levels, at 64 it is 4, and at 1 it
            // is 256, so there only the alpha is really checked. Opaque pixels must match exactly.
            // Alpha 0 has to be skipped before this line, since it would divide by zero.
            const int tolerance = alpha == 255 ? 0 : static_cast<int>(255 / alpha) + 1;
            for (int shift = 8; shift <= 24; shift += 8) {
                const int ce = static_cast<int>((e >> shift) & 0xFFu), ca = static_cast<int>((a >> shift) & 0xFFu);
                EXPECT_LE(std::abs(ce - ca), tolerance) << x << ", " << y << " channel " << shift;
            }
        }
    }
}

TEST(CairoImage, SurfaceIsPremultipliedNativeArgb) {
    QORPixelImage* image = new QORPixelImage(3, 1);
    image->SetPixel(0, 0, 0xFF000080u);  // red at alpha 128
    image->SetPixel(1, 0, 0x0000FFFFu);
    image->SetPixel(2, 0, 0x336699FFu);
    cairo_surface_t* surface = QORCairoSurfaceFromImage(*image);
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(surface));
    EXPECT_EQ(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_format(surface));
    // Red becomes 255 * 128 / 255 = 128, so both alpha and red read 0x80; the opaque pixels below
    // only change their byte order.
    EXPECT_EQ(0x80800000u, ArgbAt(surface, 0, 0));
    EXPECT_EQ(0xFF0000FFu, ArgbAt(surface, 1, 0));
    EXPECT_EQ(0xFF336699u, ArgbAt(surface, 2, 0));
    cairo_surface_destroy(surface);
    image->Release();
}

TEST(CairoImage, CutOffClearsPixelsBelowIt) {
    QORPixelImage* image = Swatch();
    cairo_surface_t* surface = QORCairoSurfaceFromImage(*image, 0.5f);
    for (int x = 0; x < 8; ++x) {
        // The limit is 0.5 * 255 = 127.5, so alpha 128 just stays and 64, 1 and 0 go. A kept pixel
        // cannot read as 0 because its alpha byte is not 0.
        const bool kept = (image->GetPixel(x, 0) & 0xFFu) >= 128;
        EXPECT_EQ(kept, ArgbAt(surface, x, 0) != 0u) << x;
    }
    cairo_surface_destroy(surface);
    image->Release();
}

TEST(CairoImage, RoundTripKeepsColoursAndAlpha) {
    QORPixelImage* image = Swatch();
    cairo_surface_t* surface = QORCairoSurfaceFromImage(*image);
    QORPixelImage* back = QORImageFromCairoSurface(surface);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(1u, back->GetRefCount());
    ExpectSameImage(*image, *back);
    back->Release();
    cairo_surface_destroy(surface);
    image->Release();
}

TEST(CairoImage, OtherImageFormatsConvert) {
    // RGB24 leaves the top byte of each word unused, so the conversion has to supply alpha 255
    // itself.
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2, 2);
    cairo_t* cr = cairo_create(rgb);
    cairo_set_source_rgb(cr, 0.0, 0.0, 1.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    QORPixelImage* image = QORImageFromCairoSurface(rgb);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(0x0000FFFFu, image->GetPixel(1, 1));
    image->Release();
    cairo_surface_destroy(rgb);
}

TEST(CairoImage, NoImageFromWhatIsNotAnImageSurface) {
    EXPECT_EQ(nullptr, QORImageFromCairoSurface(nullptr));
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    EXPECT_EQ(nullptr, QORImageFromCairoSurface(recording));
    cairo_surface_destroy(recording);
    // Cairo answers a negative size with a surface in an error state instead of null, so this
    // covers a non-null pointer with no pixels behind it.
    cairo_surface_t* failed = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, 5);
    EXPECT_EQ(nullptr, QORImageFromCairoSurface(failed));
    cairo_surface_destroy(failed);
}

class PngFiles : public ::testing::Test {
protected:
    // Writes image as a PNG file in the scratch directory.
    std::string WritePng(const QORPixelImage& image, const std::string& name) {
        const std::string path = _Directory.File(name);
        cairo_surface_t* surface = QORCairoSurfaceFromImage(image);
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(surface, path.c_str()));
        cairo_surface_destroy(surface);
        return path;
    }
    std::string WriteBytes(const std::string& bytes, const std::string& name) {
        const std::string path = _Directory.File(name);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before its path is handed on.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    ScratchDirectory _Directory;
};

TEST_F(PngFiles, LoadGivesTheImageWithOneReference) {
    QORPixelImage* image = Swatch();
    const std::string path = WritePng(*image, "swatch.png");
    std::string error;
    QORPixelImage* loaded = QORLoadPngImage(path, error);
    ASSERT_NE(nullptr, loaded) << error;
    EXPECT_EQ(1u, loaded->GetRefCount());
    ExpectSameImage(*image, *loaded);
    loaded->Release();
    image->Release();
}

TEST_F(PngFiles, BrokenFilesGiveNullAndAnError) {
    QORPixelImage* image = Swatch();
    // The truncated and header-only cases are cut from a valid file, so they begin like a real PNG
    // and only reading further can show that they are broken.
    const std::string good = FileStart(WritePng(*image, "good.png"), 4096);
    image->Release();
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", _Directory.File("missing.png")},
        {"empty", WriteBytes("", "empty.png")},
        {"text", WriteBytes("Pump 12 is not a picture\n", "text.png")},
        {"truncated", WriteBytes(good.substr(0, good.size() / 2), "truncated.png")},
        {"header only", WriteBytes(good.substr(0, 8), "header.png")},
        {"a directory", _Directory.File("")},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(nullptr, QORLoadPngImage(c.path, error)) << c.name;
        EXPECT_NE(std::string::npos, error.find(c.path)) << c.name << ": " << error;
    }
}

TEST_F(PngFiles, IconIsRegisteredAtItsSize) {
    QORPixelImage* image = new QORPixelImage(24, 24);
    image->FillRect(0, 0, 24, 24, 0x3366CCFFu);
    const std::string path = WritePng(*image, "icon.png");
    image->Release();
    std::string error;
    ASSERT_EQ(S_OK, QORRegisterPngIcon("T_CairoPump", 12, path, error)) << error;
    ASSERT_EQ(S_OK, QORRegisterPngIcon("T_CairoPump", 24, path, error)) << error;
    QORPixelImage* small = QORGetStaticIcon("T_CairoPump", 12);
    QORPixelImage* large = QORGetStaticIcon("T_CairoPump", 24);
    ASSERT_NE(nullptr, small);
    ASSERT_NE(nullptr, large);
    EXPECT_EQ(12, small->GetWidth());
    EXPECT_EQ(12, small->GetHeight());
    EXPECT_EQ(0x3366CCFFu, small->GetPixel(6, 6));
    EXPECT_EQ(24, large->GetWidth());
    EXPECT_EQ(0x3366CCFFu, large->GetPixel(23, 23));
}

TEST_F(PngFiles, FailedRegistrationKeepsTheBuiltInIcon) {
    QORPixelImage* builtIn = QORGetStaticIcon("I_LumTreePlus", 12);
    ASSERT_NE(nullptr, builtIn);
    std::string error;
    EXPECT_EQ(E_FAIL, QORRegisterPngIcon("I_LumTreePlus", 12, WriteBytes("broken", "plus.png"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(builtIn, QORGetStaticIcon("I_LumTreePlus", 12));
    // The file named here still holds the broken bytes from above, so E_INVALIDARG rather than
    // E_FAIL shows that the size is what gets reported.
    EXPECT_EQ(E_INVALIDARG, QORRegisterPngIcon("I_LumTreePlus", 0, _Directory.File("plus.png"), error));
    EXPECT_EQ(builtIn, QORGetStaticIcon("I_LumTreePlus", 12));
}

}  // namespace
