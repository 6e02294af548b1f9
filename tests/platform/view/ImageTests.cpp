#include <gtest/gtest.h>

#include <cstdint>

#include "QORPixelImage.h"
#include "QORStaticIcon.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000FFu;
constexpr std::uint32_t kBlue = 0x0000FFFFu;
constexpr std::uint32_t kClear = 0x00000000u;

// Two columns: red on the left, blue on the right.
QORPixelImage* RedBlue(int width, int height) {
    auto* image = new QORPixelImage(width, height);
    image->FillRect(0, 0, width / 2, height, kRed);
    image->FillRect(width / 2, 0, width - width / 2, height, kBlue);
    return image;
}

TEST(PixelImage, DuplicateIsAnIndependentImageWithOneReferenceForTheCaller) {
    QORPixelImage* original = RedBlue(4, 2);
    QORPixelImage* copy = original->Duplicate();
    ASSERT_NE(original, copy);
    EXPECT_EQ(1u, copy->GetRefCount());
    EXPECT_EQ(1u, original->GetRefCount());
    int w = 0, h = 0;
    copy->GetSize(w, h);
    EXPECT_EQ(4, w);
    EXPECT_EQ(2, h);
    copy->SetPixel(0, 0, kClear);
    EXPECT_EQ(kRed, original->GetPixel(0, 0));
    EXPECT_EQ(kBlue, copy->GetPixel(3, 1));
    copy->Release();
    original->Release();
}

TEST(PixelImage, NearestResizeRepeatsSourcePixels) {
    QORPixelImage* image = RedBlue(2, 1);
    QORPixelImage* wide = image->Resize(6, 2, QORPixelImage::ResizeNearest);
    ASSERT_NE(nullptr, wide);
    EXPECT_EQ(1u, wide->GetRefCount());
    EXPECT_EQ(6, wide->GetWidth());
    for (int x = 0; x < 6; ++x) EXPECT_EQ(x < 3 ? kRed : kBlue, wide->GetPixel(x, 1)) << x;
    wide->Release();
    image->Release();
}

TEST(PixelImage, BilinearResizeBlendsNeighboursAndKeepsEdges) {
    QORPixelImage* image = RedBlue(2, 1);
    QORPixelImage* wide = image->Resize(4, 1, QORPixelImage::ResizeBilinear);
    ASSERT_NE(nullptr, wide);
    EXPECT_EQ(kRed, wide->GetPixel(0, 0));
    EXPECT_EQ(kBlue, wide->GetPixel(3, 0));
    // Target pixel 1 sits a quarter of the way from the red centre to the blue one.
    EXPECT_EQ(0xBF0040FFu, wide->GetPixel(1, 0));
    wide->Release();

    // A transparent neighbour lends no colour: only the alpha falls.
    auto* half = new QORPixelImage(2, 1);
    half->SetPixel(0, 0, kRed);
    QORPixelImage* blended = half->Resize(3, 1, QORPixelImage::ResizeBilinear);
    const std::uint32_t between = blended->GetPixel(1, 0);
    EXPECT_EQ(0xFF0000u, between >> 8);
    EXPECT_NEAR(128, static_cast<int>(between & 0xFFu), 1);
    blended->Release();
    half->Release();
    image->Release();
}

TEST(PixelImage, ResizeToItsOwnSizeSharesTheImageAndTheCallersReleaseKeepsItAlive) {
    // A transparent pixel that carries colour: a resampling would not keep it.
    constexpr std::uint32_t kTintedClear = 0x12345600u;
    for (const int mode : {QORPixelImage::ResizeNearest, QORPixelImage::ResizeBilinear}) {
        QORPixelImage* image = RedBlue(5, 3);
        image->SetPixel(2, 1, kTintedClear);
        image->SetPixel(4, 2, 0x80808080u);
        QORPixelImage* same = image->Resize(5, 3, mode);
        ASSERT_EQ(image, same) << "mode " << mode;
        EXPECT_EQ(2u, image->GetRefCount());
        same->Release();
        ASSERT_EQ(1u, image->GetRefCount());
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                const std::uint32_t expected = x == 2 && y == 1   ? kTintedClear
                                               : x == 4 && y == 2 ? 0x80808080u
                                               : x < 2            ? kRed
                                                                  : kBlue;
                EXPECT_EQ(expected, image->GetPixel(x, y)) << "mode " << mode << " at " << x << ", " << y;
            }
        }
        image->Release();
    }
}

TEST(PixelImage, NearestResizeMapsColumnsAndRowsApart) {
    // 3 x 2 with a distinct pixel everywhere, to 2 x 3: a swap of the column
    // and row samples, or a wrong row stride, shows as a wrong pixel.
    auto* image = new QORPixelImage(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) image->SetPixel(x, y, static_cast<std::uint32_t>(0x10u * (y * 3 + x) + 0xFFu));
    }
    QORPixelImage* tall = image->Resize(2, 3, QORPixelImage::ResizeNearest);
    ASSERT_NE(nullptr, tall);
    // Pixel centres onto pixel centres: source columns 0 and 2, rows 0, 1, 1.
    const std::uint32_t expected[3][2] = {{0x0FFu, 0x11Fu}, {0x12Fu, 0x14Fu}, {0x12Fu, 0x14Fu}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) EXPECT_EQ(expected[y][x], tall->GetPixel(x, y)) << x << ", " << y;
    }
    tall->Release();
    image->Release();
}

TEST(PixelImage, ResizeToNothingOrFromNothingGivesNull) {
    QORPixelImage* image = RedBlue(2, 2);
    auto* empty = new QORPixelImage(0, -3);
    EXPECT_EQ(nullptr, image->Resize(0, 5, QORPixelImage::ResizeBilinear));
    EXPECT_EQ(nullptr, image->Resize(5, -1, QORPixelImage::ResizeNearest));
    EXPECT_EQ(nullptr, empty->Resize(4, 4, QORPixelImage::ResizeNearest));
    EXPECT_EQ(0, empty->GetHeight());
    empty->Release();
    image->Release();
}

class BuiltInIcon : public ::testing::TestWithParam<int> {};

// The button is an 11 x 11 box centred on the icon's middle pixel: the plus
// crosses that pixel, the box around it is white (or near white), and
// everything outside the box is transparent.
TEST_P(BuiltInIcon, BothPlusIconsAreDrawnAtEverySize) {
    const int size = GetParam();
    QORPixelImage* plus = QORGetStaticIcon("I_LumTreePlus", size);
    QORPixelImage* grayed = QORGetStaticIcon("I_LumTreePlusGrayed", size);
    ASSERT_NE(nullptr, plus);
    ASSERT_NE(nullptr, grayed);
    EXPECT_EQ(size, plus->GetWidth());
    EXPECT_EQ(size, grayed->GetHeight());
    EXPECT_EQ(plus, QORGetStaticIcon("I_LumTreePlus", size));  // shared, not a new image

    const int mid = size / 2;      // on the plus's middle stroke
    const int nearEdge = mid - 3;  // inside the box, on the plus's arms
    const int offArm = mid - 2;    // inside the box, between the arms
    const auto grey = [](std::uint32_t p) { return static_cast<int>(p >> 24); };
    const auto isGrey = [](std::uint32_t p) {
        return (p >> 24) == ((p >> 16) & 0xFFu) && (p >> 24) == ((p >> 8) & 0xFFu) && (p & 0xFFu) == 0xFFu;
    };
    for (QORPixelImage* icon : {plus, grayed}) {
        EXPECT_EQ(0u, icon->GetPixel(0, 0) & 0xFFu);
        EXPECT_EQ(0u, icon->GetPixel(mid - 6, mid) & 0xFFu);  // just outside the box
        EXPECT_NE(0u, icon->GetPixel(mid - 5, mid) & 0xFFu);  // its frame
        EXPECT_NE(0u, icon->GetPixel(mid + 5, mid + 5) & 0xFFu);
        EXPECT_EQ(0u, icon->GetPixel(mid + 6, mid) & 0xFFu);
        for (const auto& [x, y] : {std::pair{mid, mid}, {nearEdge, mid}, {mid, nearEdge}, {2 * mid - nearEdge, mid}}) {
            EXPECT_TRUE(isGrey(icon->GetPixel(x, y))) << x << "," << y;
        }
        EXPECT_GE(grey(icon->GetPixel(offArm, offArm)), 0xF0);
    }
    EXPECT_LT(grey(plus->GetPixel(mid, mid)), 0x40);    // dark plus
    EXPECT_GT(grey(grayed->GetPixel(mid, mid)), 0x80);  // grey plus
    EXPECT_LT(grey(grayed->GetPixel(mid, mid)), 0xC0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BuiltInIcon, ::testing::Values(12, 24, 32));

TEST(StaticIcons, UnknownNamesAndSizesGiveNull) {
    EXPECT_EQ(nullptr, QORGetStaticIcon("I_NoSuchIcon", 12));
    EXPECT_EQ(nullptr, QORGetStaticIcon("I_LumTreePlus", 16));
    EXPECT_EQ(nullptr, QORGetStaticIcon("", 12));
}

TEST(StaticIcons, RegisteredIconsBelongToTheRegistry) {
    QORPixelImage* mine = RedBlue(12, 12);
    QORRegisterStaticIcon("I_TestRegistered", 12, mine);
    EXPECT_EQ(2u, mine->GetRefCount());
    mine->Release();
    QORPixelImage* found = QORGetStaticIcon("I_TestRegistered", 12);
    ASSERT_EQ(mine, found);
    EXPECT_EQ(kRed, found->GetPixel(0, 0));

    QORRegisterStaticIcon("I_TestRegistered", 12, nullptr);
    EXPECT_EQ(nullptr, QORGetStaticIcon("I_TestRegistered", 12));
    EXPECT_EQ(kBlue, found->GetPixel(11, 11));  // still valid for those who hold it
}

}  // namespace
