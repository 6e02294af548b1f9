/*
 * Stores an image as one row-major vector of pixel words and scales it. GetPixel and SetPixel
 * check bounds, and FillRect writes through SetPixel, so both ways of changing pixels advance the
 * generation. Resize first works out, for each axis, which source indices an output index reads,
 * then fills the new image row by row, copying the nearest word or blending in premultiplied
 * floats.
 */
#include "QORPixelImage.h"

#include <algorithm>
#include <array>
#include <cmath>

QOR_IMPLEMENT_CLASS(QORPixelImage, QORBaseUnknown, "QORView")

namespace {

using Rgba = std::array<float, 4>;  // premultiplied r, g, b and alpha, 0 to 255

// Half-transparent red, 0xFF000080, becomes {128, 0, 0, 128}, since 255 * 128 / 255 is 128.
Rgba Premultiply(std::uint32_t p) {
    const float a = static_cast<float>(p & 0xFFu);
    return {static_cast<float>(p >> 24) * a / 255.0f, static_cast<float>((p >> 16) & 0xFFu) * a / 255.0f,
            static_cast<float>((p >> 8) & 0xFFu) * a / 255.0f, a};
}

std::uint32_t Unpremultiply(const Rgba& c) {
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    const std::uint32_t a = byte(c[3]);
    // Alpha that rounds to 0 gives plain transparent; leaving here also keeps a zero c[3] out of
    // the division below.
    if (a == 0) return 0;
    const float scale = 255.0f / c[3];
    return byte(c[0] * scale) << 24 | byte(c[1] * scale) << 16 | byte(c[2] * scale) << 8 | a;
}

// Where one output column (or row) samples the source: the two source
// indices it blends, the weight of the second, and the nearest index.
struct Sample {
    int first;
    int second;
    float t;
    int nearest;
};

// Doubling 2 pixels to 4 gives a scale of 0.5. Output 0 lands at f = -0.25, where both indices
// clamp to 0, so the edge pixel blends with itself; output 1 lands at 0.25 and takes a quarter of
// pixel 1.
std::vector<Sample> Samples(int outputSize, int sourceSize) {
    std::vector<Sample> samples(static_cast<std::size_t>(outputSize));
    const float scale = static_cast<float>(sourceSize) / static_cast<float>(outputSize);
    for (int i = 0; i < outputSize; ++i) {
        const float f = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
        const int lower = static_cast<int>(std::floor(f));
        const int nearest = static_cast<int>(std::floor(f + 0.5f));
        samples[static_cast<std::size_t>(i)] =
            Sample{std::clamp(lower, 0, sourceSize - 1), std::clamp(lower + 1, 0, sourceSize - 1),
                   f - static_cast<float>(lower), std::clamp(nearest, 0, sourceSize - 1)};
    }
    return samples;
}

}  // namespace

// _Pixels is sized from the clamped members, so they must stay declared before it; a negative size
// cast to size_t would be huge.
QORPixelImage::QORPixelImage(int width, int height)
    : _Width(std::max(width, 0)),
      _Height(std::max(height, 0)),
      _Pixels(static_cast<std::size_t>(_Width) * static_cast<std::size_t>(_Height), 0u) {}

void QORPixelImage::GetSize(int& width, int& height) const {
    width = _Width;
    height = _Height;
}

std::uint32_t QORPixelImage::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _Width || y >= _Height) return 0;
    return _Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_Width) + static_cast<std::size_t>(x)];
}

void QORPixelImage::SetPixel(int x, int y, std::uint32_t rgba) {
    if (x < 0 || y < 0 || x >= _Width || y >= _Height) return;
    // Counts up even when rgba equals the old value, but not for a point outside.
    ++_Generation;
    _Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_Width) + static_cast<std::size_t>(x)] = rgba;
}

void QORPixelImage::FillRect(int x, int y, int width, int height, std::uint32_t rgba) {
    for (int row = std::max(y, 0); row < std::min(y + height, _Height); ++row) {
        for (int col = std::max(x, 0); col < std::min(x + width, _Width); ++col) SetPixel(col, row, rgba);
    }
}

QORPixelImage* QORPixelImage::Duplicate() const {
    auto* copy = new QORPixelImage(_Width, _Height);
    // Only the pixels are carried over; the copy's generation starts at 0.
    copy->_Pixels = _Pixels;
    return copy;
}

QORPixelImage* QORPixelImage::Resize(int width, int height, int mode) const {
    if (width < 1 || height < 1 || _Width < 1 || _Height < 1) return nullptr;
    if (width == _Width && height == _Height) {
        // Shared, not copied: the caller only draws and releases it.
        auto* self = const_cast<QORPixelImage*>(this);
        self->AddRef();
        return self;
    }
    auto* out = new QORPixelImage(width, height);
    // Pixel centres map onto pixel centres, so an enlargement keeps the
    // image centred. The source columns and rows each output column and row
    // reads are worked out once, so the cost is O(output pixels).
    const std::vector<Sample> columns = Samples(width, _Width);
    const std::vector<Sample> rows = Samples(height, _Height);
    // Rows outside and columns inside match the storage order, so one advancing pointer fills the
    // image.
    std::uint32_t* target = out->_Pixels.data();
    for (const Sample& row : rows) {
        const std::uint32_t* line0 = &_Pixels[static_cast<std::size_t>(row.first) * static_cast<std::size_t>(_Width)];
        const std::uint32_t* line1 = &_Pixels[static_cast<std::size_t>(row.second) * static_cast<std::size_t>(_Width)];
        // Before clamping, nearest is lower or lower + 1, so it always matches first or second.
        const std::uint32_t* nearestLine = row.nearest == row.first ? line0 : line1;
        for (const Sample& column : columns) {
            if (mode != ResizeBilinear) {
                *target++ = nearestLine[column.nearest];
                continue;
            }
            const Rgba a = Premultiply(line0[column.first]), b = Premultiply(line0[column.second]);
            const Rgba c = Premultiply(line1[column.first]), d = Premultiply(line1[column.second]);
            const float tx = column.t;
            const float ty = row.t;
            Rgba mixed{};
            for (std::size_t i = 0; i < 4; ++i) {
                // Blends along x, then along y: with tx 0.25 and ty 0.5 the weights of a, b, c and
                // d are 0.375, 0.125, 0.375 and 0.125.
                mixed[i] = (a[i] * (1 - tx) + b[i] * tx) * (1 - ty) + (c[i] * (1 - tx) + d[i] * tx) * ty;
            }
            *target++ = Unpremultiply(mixed);
        }
    }
    return out;
}
