#pragma once

#include <optional>
#include <string_view>

#include "QORMathPoint2D.h"
#include "QORPlatformExport.h"

// Which way a layered drawing runs from a link's tail to its head, as DOT's
// rankdir names them: top to bottom (the layered layout's own), left to
// right, bottom to top, right to left. A layout runs top to bottom on boxes
// turned back (QORMdgUnturn), then turns its result (QORMdgTurn); every
// piece of a view that reads the geometry (buttons, hit zones, focus keys)
// works in that same top-to-bottom frame, so the four agree by construction.
enum class QORMdgDirection { TopToBottom, LeftToRight, BottomToTop, RightToLeft };

// "TB", "LR", "BT" or "RL" in any case; nullopt for anything else.
QOR_PLATFORM_EXPORT std::optional<QORMdgDirection> QORMdgParseDirection(std::string_view text);
// The two letters of the direction, upper case: "TB", "LR", "BT" or "RL".
QOR_PLATFORM_EXPORT const char* QORMdgDirectionName(QORMdgDirection direction);

// Whether the layers run along x, so that a box's width and height trade
// places in the top-to-bottom frame.
inline bool QORMdgSideways(QORMdgDirection direction) {
    return direction == QORMdgDirection::LeftToRight || direction == QORMdgDirection::RightToLeft;
}

// A point (or a vector) of the top-to-bottom frame (y downward) turned to
// run in direction: the layers' axis becomes x for LR and RL, reversed for BT
// and RL. A rotation or a reflection about the origin, so a box turns to a
// box and a distance stays what it was.
QOR_PLATFORM_EXPORT QORMathPoint2D QORMdgTurn(QORMdgDirection direction, QORMathPoint2D p);
// The point of the top-to-bottom frame that QORMdgTurn takes to p.
QOR_PLATFORM_EXPORT QORMathPoint2D QORMdgUnturn(QORMdgDirection direction, QORMathPoint2D p);

// A box given by two opposite corners, turned (or turned back) corner by
// corner; topLeft and bottomRight come out ordered again.
//@{
QOR_PLATFORM_EXPORT void QORMdgTurnBox(QORMdgDirection direction, QORMathPoint2D& topLeft, QORMathPoint2D& bottomRight);
QOR_PLATFORM_EXPORT void QORMdgUnturnBox(QORMdgDirection direction, QORMathPoint2D& topLeft,
                                         QORMathPoint2D& bottomRight);
//@}
