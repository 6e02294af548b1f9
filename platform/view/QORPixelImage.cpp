#include "QORPixelImage.h"

#include <algorithm>
#include <array>
#include <cmath>

QOR_IMPLEMENT_CLASS(QORPixelImage, QORBaseUnknown, "QORView")

namespace {

using Rgba = std::array<float, 4>;  // premultiplied r, g, b and alpha, 0 to 255

Rgba Premultiply(std::uint32_t p) {
    const float a = static_cast<float>(p & 0xFFu);
    return {static_cast<float>(p >> 24) * a / 255.0f, static_cast<float>((p >> 16) & 0xFFu) * a / 255.0f,
            static_cast<float>((p >> 8) & 0xFFu) * a / 255.0f, a};
}

std::uint32_t Unpremultiply(const Rgba& c) {
    const auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    const std::uint32_t a = byte(c[3]);
    if (a == 0) return 0;
    const float scale = 255.0f / c[3];
    return byte(c[0] * scale) << 24 | byte(c[1] * scale) << 16 | byte(c[2] * scale) << 8 | a;
}

}  // namespace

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
    _Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_Width) + static_cast<std::size_t>(x)] = rgba;
}

void QORPixelImage::FillRect(int x, int y, int width, int height, std::uint32_t rgba) {
    for (int row = std::max(y, 0); row < std::min(y + height, _Height); ++row) {
        for (int col = std::max(x, 0); col < std::min(x + width, _Width); ++col) SetPixel(col, row, rgba);
    }
}

QORPixelImage* QORPixelImage::Duplicate() const {
    auto* copy = new QORPixelImage(_Width, _Height);
    copy->_Pixels = _Pixels;
    return copy;
}

QORPixelImage* QORPixelImage::Resize(int width, int height, int mode) const {
    if (width < 1 || height < 1 || _Width < 1 || _Height < 1) return nullptr;
    auto* out = new QORPixelImage(width, height);
    // Pixel centres map onto pixel centres, so an enlargement keeps the
    // image centred and a same-size resize is an exact copy.
    const float sx = static_cast<float>(_Width) / static_cast<float>(width);
    const float sy = static_cast<float>(_Height) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        const float fy = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
        for (int x = 0; x < width; ++x) {
            const float fx = (static_cast<float>(x) + 0.5f) * sx - 0.5f;
            if (mode != ResizeBilinear) {
                const int nx = std::clamp(static_cast<int>(std::floor(fx + 0.5f)), 0, _Width - 1);
                const int ny = std::clamp(static_cast<int>(std::floor(fy + 0.5f)), 0, _Height - 1);
                out->SetPixel(x, y, GetPixel(nx, ny));
                continue;
            }
            const int x0 = static_cast<int>(std::floor(fx));
            const int y0 = static_cast<int>(std::floor(fy));
            const float tx = fx - static_cast<float>(x0);
            const float ty = fy - static_cast<float>(y0);
            const auto at = [this](int px, int py) {
                return Premultiply(GetPixel(std::clamp(px, 0, _Width - 1), std::clamp(py, 0, _Height - 1)));
            };
            const Rgba a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
            Rgba mixed{};
            for (std::size_t i = 0; i < 4; ++i) {
                mixed[i] = (a[i] * (1 - tx) + b[i] * tx) * (1 - ty) + (c[i] * (1 - tx) + d[i] * tx) * ty;
            }
            out->SetPixel(x, y, Unpremultiply(mixed));
        }
    }
    return out;
}
