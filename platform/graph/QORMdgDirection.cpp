/*
 * Converts directions to and from their two-letter names, and maps points and boxes between the
 * top-to-bottom frame and the frame of a given direction. Turn goes out of the top-to-bottom frame
 * and Unturn comes back; the box versions map both corners, then sort them again.
 */
#include "QORMdgDirection.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

// The views cover string literals, so name.data() is null-terminated and can be returned as a C
// string.
constexpr std::array<std::pair<std::string_view, QORMdgDirection>, 4> kNames{{
    {"TB", QORMdgDirection::TopToBottom},
    {"LR", QORMdgDirection::LeftToRight},
    {"BT", QORMdgDirection::BottomToTop},
    {"RL", QORMdgDirection::RightToLeft},
}};

void Order(QORMathPoint2D& topLeft, QORMathPoint2D& bottomRight) {
    // Both corners are copied first, because the first assignment overwrites an input that the
    // second still needs.
    const QORMathPoint2D a = topLeft;
    const QORMathPoint2D b = bottomRight;
    topLeft = QORMathPoint2D(std::min(a.x, b.x), std::min(a.y, b.y));
    bottomRight = QORMathPoint2D(std::max(a.x, b.x), std::max(a.y, b.y));
}

}  // namespace

std::optional<QORMdgDirection> QORMdgParseDirection(std::string_view text) {
    // Guards the reads of text[0] and text[1] below; an empty or longer text gives no direction.
    if (text.size() != 2) return std::nullopt;
    for (const auto& [name, direction] : kNames) {
        // Either case matches, so "lr" is read as "LR". The cast matters because toupper is
        // undefined for negative char values other than EOF.
        if (std::toupper(static_cast<unsigned char>(text[0])) == name[0] &&
            std::toupper(static_cast<unsigned char>(text[1])) == name[1])
            return direction;
    }
    return std::nullopt;
}

const char* QORMdgDirectionName(QORMdgDirection direction) {
    for (const auto& [name, named] : kNames) {
        if (named == direction) return name.data();
    }
    return "TB";
}

QORMathPoint2D QORMdgTurn(QORMdgDirection direction, QORMathPoint2D p) {
    switch (direction) {
        case QORMdgDirection::TopToBottom: return p;
        case QORMdgDirection::LeftToRight: return {p.y, p.x};
        case QORMdgDirection::BottomToTop: return {p.x, -p.y};
        case QORMdgDirection::RightToLeft: return {-p.y, p.x};
    }
    return p;
}

QORMathPoint2D QORMdgUnturn(QORMdgDirection direction, QORMathPoint2D p) {
    switch (direction) {
        case QORMdgDirection::TopToBottom: return p;
        case QORMdgDirection::LeftToRight: return {p.y, p.x};
        case QORMdgDirection::BottomToTop: return {p.x, -p.y};
        // The only case that differs from QORMdgTurn, since the other three undo themselves: (3,
        // 5) turns to (-5, 3), and this brings it back to (3, 5).
        case QORMdgDirection::RightToLeft: return {p.y, -p.x};
    }
    return p;
}

void QORMdgTurnBox(QORMdgDirection direction, QORMathPoint2D& topLeft, QORMathPoint2D& bottomRight) {
    topLeft = QORMdgTurn(direction, topLeft);
    bottomRight = QORMdgTurn(direction, bottomRight);
    // Turning can swap which corner is the smaller: bottom to top, (0, 0) and (100, 40) become (0,
    // 0) and (100, -40), which are sorted to (0, -40) and (100, 0).
    Order(topLeft, bottomRight);
}

void QORMdgUnturnBox(QORMdgDirection direction, QORMathPoint2D& topLeft, QORMathPoint2D& bottomRight) {
    topLeft = QORMdgUnturn(direction, topLeft);
    bottomRight = QORMdgUnturn(direction, bottomRight);
    Order(topLeft, bottomRight);
}
