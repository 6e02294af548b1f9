/*
 * Draws one small icon per kind from a table of colours and shape tests, and registers each under
 * a name built from its kind. The same table answers lookups, so a name handed out for a listed
 * kind is one that registration enters. Registration has to run before those names can resolve to
 * these images.
 */
#include "KindIcons.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

#include "QORPixelImage.h"
#include "QORStaticIcon.h"

namespace lumgraph {
namespace {

constexpr int kSize = 12;

// A shape as a test on the pixel's centre, in coordinates from -1 to 1.
using Shape = std::function<bool(double x, double y)>;

struct KindIcon {
    std::string_view kind;
    std::uint32_t colour;  // 0xRRGGBBAA
    Shape shape;
};

// Keep the "object" entry: KindIconName falls back to its name without searching for it.
const KindIcon kIcons[] = {
    {"pump", 0x2E7D32FFu, [](double x, double y) { return x * x + y * y <= 0.85; }},
    {"valve", 0xC62828FFu, [](double x, double y) { return std::fabs(y) <= std::fabs(x) * 0.9 + 0.05; }},
    {"tank", 0x1565C0FFu, [](double x, double y) { return std::fabs(x) <= 0.7 && std::fabs(y) <= 0.95; }},
    {"sensor", 0xF9A825FFu, [](double x, double y) { return std::fabs(x) + std::fabs(y) <= 0.95; }},
    {"exchanger", 0x6A1B9AFFu,
     [](double x, double y) { return x * x + y * y <= 0.9 && !(std::fabs(y - 0.4 * std::sin(4 * x)) < 0.12); }},
    {"controller", 0x00838FFFu, [](double x, double y) { return std::fabs(x) <= 0.9 && std::fabs(y) <= 0.9; }},
    {"pipe", 0x546E7AFFu, [](double, double y) { return std::fabs(y) <= 0.35; }},
    {"package", 0x8D6E63FFu,
     [](double x, double y) { return std::fabs(x) <= 0.85 && std::fabs(y) <= 0.85 && std::fabs(y + 0.3) > 0.1; }},
    {"object", 0x607D8BFFu, [](double x, double y) { return x * x + y * y <= 0.6; }},
};

QORPixelImage* Draw(const KindIcon& icon) {
    auto* image = new QORPixelImage(kSize, kSize);
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            // Samples at pixel centres: px 0 gives -0.917 and px 11 gives 0.917, so a bound of
            // 0.95 on one axis alone cuts nothing off.
            const double x = (px + 0.5) / kSize * 2.0 - 1.0;
            const double y = (py + 0.5) / kSize * 2.0 - 1.0;
            if (icon.shape(x, y)) image->SetPixel(px, py, icon.colour);
        }
    }
    return image;
}

}  // namespace

void RegisterKindIcons() {
    for (const KindIcon& icon : kIcons) {
        QORPixelImage* image = Draw(icon);
        QORRegisterStaticIcon(QORUnicodeString(("I_Kind_" + std::string(icon.kind)).c_str()), kSize, image);
        // Gives up the reference that Draw's new created; image must not be used after this.
        image->Release();
    }
}

QORUnicodeString KindIconName(const std::string& kind) {
    for (const KindIcon& icon : kIcons) {
        // The match is exact and case-sensitive, so "Pump" or an empty kind gets the generic icon.
        if (icon.kind == kind) return QORUnicodeString(("I_Kind_" + kind).c_str());
    }
    return QORUnicodeString("I_Kind_object");
}

}  // namespace lumgraph
