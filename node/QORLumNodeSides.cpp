/*
 * Computes side geometry once, in the top-to-bottom frame, and turns the result to the node's real
 * direction, so one formula serves all four.
 */
#include "QORLumNodeSides.h"

#include "QORMdgNodeAdapter.h"

QORMdgDirection QORLumNodeDirection(QORIMdgNode* node) {
    const auto* adapter = node ? dynamic_cast<const QORMdgNodeAdapter*>(node->GetImpl(0)) : nullptr;
    return adapter ? adapter->GetDirection() : QORMdgDirection::TopToBottom;
}

QORMathPoint2D QORLumButtonCentre(QORMdgDirection direction, const QORMathPoint2D& topLeft,
                                  const QORMathPoint2D& bottomRight, bool incoming) {
    QORMathPoint2D frameTopLeft = topLeft;
    QORMathPoint2D frameBottomRight = bottomRight;
    // A left-to-right box from (0, 0) to (100, 40) becomes (0, 0) to (40, 100) here; the incoming
    // centre (21, 0) then turns back to (0, 21), on the left edge.
    QORMdgUnturnBox(direction, frameTopLeft, frameBottomRight);
    const double x = (frameTopLeft.x + frameBottomRight.x) * 0.5 + 1.0;
    const double y = incoming ? frameTopLeft.y : frameBottomRight.y + 1.0;
    return QORMdgTurn(direction, QORMathPoint2D(x, y));
}

QORMathPoint2D QORLumSideOutward(QORMdgDirection direction, bool incoming) {
    return QORMdgTurn(direction, QORMathPoint2D(0.0, incoming ? -1.0 : 1.0));
}
