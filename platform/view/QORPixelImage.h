#pragma once

#include <cstdint>
#include <vector>

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"

// A counted RGBA image. Pixels are 0xRRGGBBAA words, row by row from the top
// left, straight (not premultiplied) alpha; a new image is transparent.
// Images given by Duplicate and Resize carry one reference for the caller.
class QOR_PLATFORM_EXPORT QORPixelImage : public QORBaseUnknown {
    QOR_DECLARE_CLASS(QORPixelImage)
public:
    // The modes of Resize.
    enum ResizeMode : int { ResizeNearest = 1, ResizeBilinear = 2 };

    // A size below 0 counts as 0.
    QORPixelImage(int width, int height);

    // The size in pixels.
    //@{
    void GetSize(int& width, int& height) const;
    int GetWidth() const { return _Width; }
    int GetHeight() const { return _Height; }
    //@}

    // Outside the image: GetPixel gives 0 (transparent) and SetPixel does nothing.
    std::uint32_t GetPixel(int x, int y) const;
    // Sets the pixel at (x, y) to rgba (0xRRGGBBAA).
    void SetPixel(int x, int y, std::uint32_t rgba);
    // Sets every pixel of the rectangle, clipped to the image, to rgba.
    void FillRect(int x, int y, int width, int height, std::uint32_t rgba);

    // Changes whenever SetPixel or FillRect may have changed a pixel, so that
    // a holder of a converted copy knows when to convert again.
    std::uint64_t GetGeneration() const { return _Generation; }

    // A copy of the image with pixels of its own.
    QORPixelImage* Duplicate() const;
    // An image of width by height: ResizeBilinear (2) blends the four
    // nearest source pixels (in premultiplied alpha, so transparent pixels
    // lend no colour); any other mode takes the nearest source pixel. Null for
    // a width or height below 1, or from an empty image. At the image's own
    // size it is this image, with one more reference: the caller draws and
    // releases it, and takes a Duplicate to have pixels of its own to change.
    QORPixelImage* Resize(int width, int height, int mode) const;

private:
    int _Width;
    int _Height;
    std::vector<std::uint32_t> _Pixels;
    std::uint64_t _Generation = 0;
};
