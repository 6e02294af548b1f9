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

// The expand button: an 11 x 11 framed square with a plus, centred on the
// icon's middle pixel (size / 2) whatever the icon's size, so that it covers
// the 10 x 10 square (bounds included) in which a click counts as a click on
// the button. The rest of the icon is transparent.
QORPixelImage* DrawBoxedPlus(int size, const PlusColours& colours) {
    constexpr int kBox = 11;
    auto* image = new QORPixelImage(size, size);
    const int middle = size / 2;
    const int start = middle - kBox / 2;
    image->FillRect(start, start, kBox, kBox, colours.frame);
    image->FillRect(start + 1, start + 1, kBox - 2, kBox - 2, colours.fill);
    image->FillRect(start + 2, middle, kBox - 4, 1, colours.plus);
    image->FillRect(middle, start + 2, 1, kBox - 4, colours.plus);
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
