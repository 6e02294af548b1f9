#include "QORStaticIcon.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

struct PlusColours {
    std::uint32_t frame;
    std::uint32_t fill;
    std::uint32_t plus;
};

// A framed square inset by size/8 with a plus centred on the middle stroke,
// its arms ending one pixel short of the frame; strokes are size/12 wide (at
// least 1).
QORPixelImage* DrawBoxedPlus(int size, const PlusColours& colours) {
    auto* image = new QORPixelImage(size, size);
    const int stroke = std::max(1, size / 12);
    const int inset = size / 8;
    const int outer = size - 2 * inset;
    image->FillRect(inset, inset, outer, outer, colours.frame);
    image->FillRect(inset + stroke, inset + stroke, outer - 2 * stroke, outer - 2 * stroke, colours.fill);
    const int armStart = inset + stroke + 1;
    const int middle = (size - stroke) / 2;
    const int armLength = 2 * (middle - armStart) + stroke;
    image->FillRect(armStart, middle, armLength, stroke, colours.plus);
    image->FillRect(middle, armStart, stroke, armLength, colours.plus);
    return image;
}

struct Registry {
    std::map<std::pair<std::string, int>, QORPixelImage*> icons;
    // Replaced icons are kept: callers may still hold them.
    std::vector<QORPixelImage*> retired;

    Registry() {
        for (const int size : {12, 24, 32}) {
            icons[{"I_LumTreePlus", size}] = DrawBoxedPlus(size, {0x404040FFu, kWhite, 0x202020FFu});
            icons[{"I_LumTreePlusGrayed", size}] = DrawBoxedPlus(size, {0xA8A8A8FFu, 0xF4F4F4FFu, 0xA0A0A0FFu});
        }
    }
};

// Never destroyed: icons are handed out without references and must outlive
// every caller, including static destructors at exit.
Registry& Icons() {
    static auto* registry = new Registry();
    return *registry;
}

}  // namespace

QORPixelImage* QORGetStaticIcon(const QORUnicodeString& name, int size) {
    const auto& icons = Icons().icons;
    const auto it = icons.find({name.Utf8(), size});
    return it == icons.end() ? nullptr : it->second;
}

void QORRegisterStaticIcon(const QORUnicodeString& name, int size, QORPixelImage* image) {
    Registry& registry = Icons();
    const std::pair<std::string, int> key{name.Utf8(), size};
    if (const auto it = registry.icons.find(key); it != registry.icons.end()) {
        registry.retired.push_back(it->second);
        registry.icons.erase(it);
    }
    if (!image) return;
    image->AddRef();
    registry.icons[key] = image;
}
