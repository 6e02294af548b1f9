// Links: a straight line between the two connectors and a filled arrowhead
// at the end the link points to.

#include <algorithm>
#include <cmath>

#include "QORIMdgConnector.h"
#include "QORLumGraphViewBase.h"

namespace {

// The arrowhead's base lies this far back from the tip, and reaches half
// its width to each side of the line.
constexpr float kHeadLength = 10.0f;
constexpr float kHeadHalfWidth = 4.0f;

struct WindowPoint {
    double x;
    double y;
};

// The base points of the arrowhead at head for a link coming from tail,
// the one with the smaller y first.
void ArrowBase(const WindowPoint& tail, const WindowPoint& head, float base[4]) {
    const auto dx = static_cast<float>(head.x - tail.x);
    const auto dy = static_cast<float>(head.y - tail.y);
    const auto set = [&](double x1, double y1, double x2, double y2) {
        base[0] = static_cast<float>(x1);
        base[1] = static_cast<float>(y1);
        base[2] = static_cast<float>(x2);
        base[3] = static_cast<float>(y2);
    };
    if (dx == 0.0f) {
        // Vertical, or of length 0, which counts as pointing up. Pointing
        // down, the base is one unit wider on the right.
        if (dy > 0.0f) {
            set(head.x - kHeadHalfWidth, head.y - kHeadLength, (head.x + kHeadHalfWidth) + 1.0, head.y - kHeadLength);
        } else {
            set(head.x + kHeadHalfWidth, head.y + kHeadLength, head.x - kHeadHalfWidth, head.y + kHeadLength);
        }
        return;
    }
    const float len = std::sqrt(dy * dy + dx * dx);
    const float ux = dx / len;
    const float uy = dy / len;
    // Base centre = head - 10 (ux, uy); base points = centre +- 4 (uy, -ux).
    const float plusX = -kHeadLength * ux + kHeadHalfWidth * uy;
    const float plusY = -kHeadLength * uy - kHeadHalfWidth * ux;
    const float minusX = -kHeadLength * ux - kHeadHalfWidth * uy;
    const float minusY = -kHeadLength * uy + kHeadHalfWidth * ux;
    // The plus point lies higher exactly when the link runs to the right.
    const bool plusFirst = dx > 0.0f;
    if (plusFirst) {
        set(head.x + plusX, head.y + plusY, head.x + minusX, head.y + minusY);
    } else {
        set(head.x + minusX, head.y + minusY, head.x + plusX, head.y + plusY);
    }
}

}  // namespace

bool QORLumGraphViewBase::_GetLinkBounds(const QORIMdgLink_var& link, double& x1, double& y1, double& x2, double& y2) {
    if (!link) return false;
    QORIMdgConnector* fromEnd = nullptr;
    link->GetConnector(QORMdgFrom, fromEnd);
    const auto source = QORIMdgConnector_var::Adopt(fromEnd);
    QORIMdgConnector* toEnd = nullptr;
    link->GetConnector(QORMdgTo, toEnd);
    const auto target = QORIMdgConnector_var::Adopt(toEnd);
    QORMathPoint2D* sourcePoint = nullptr;
    QORMathPoint2D* targetPoint = nullptr;
    if (source) source->GetPosition(sourcePoint);
    if (target) target->GetPosition(targetPoint);
    // Without both ends placed, where it would be drawn is unknown.
    if (!sourcePoint || !targetPoint) return false;
    // The arrowhead lies within its base's reach of either end (whichever
    // end the model makes the tip), and the line's width within one more.
    const double reach = std::hypot(kHeadLength, kHeadHalfWidth) + 2.0;
    x1 = std::min(sourcePoint->x, targetPoint->x) - reach;
    y1 = std::min(sourcePoint->y, targetPoint->y) - reach;
    x2 = std::max(sourcePoint->x, targetPoint->x) + reach;
    y2 = std::max(sourcePoint->y, targetPoint->y) + reach;
    return true;
}

HRESULT QORLumGraphViewBase::DrawGraphLink(const QORIMdgLink_var& link) {
    if (!link || !_GraphModel) return E_FAIL;
    QORGraphicAttributeSet attributes(0xFD040400u, 0x000000FFu);
    _GraphModel->GetLinkAttributes(link, IsDarkBackground(), attributes);
    SetGAS(attributes);

    float sx = 0.0f;
    float sy = 0.0f;
    _GetDrawOffset(sx, sy);

    QORIMdgConnector* fromEnd = nullptr;
    const HRESULT fromRc = link->GetConnector(QORMdgFrom, fromEnd);
    if (!fromEnd) return fromRc;
    // Declared in this order, the target end is released before the source.
    const auto source = QORIMdgConnector_var::Adopt(fromEnd);
    QORIMdgConnector* toEnd = nullptr;
    const HRESULT rc = link->GetConnector(QORMdgTo, toEnd);
    if (!toEnd) return rc;
    const auto target = QORIMdgConnector_var::Adopt(toEnd);

    QORMathPoint2D* sourcePoint = nullptr;
    QORMathPoint2D* targetPoint = nullptr;
    source->GetPosition(sourcePoint);
    target->GetPosition(targetPoint);
    if (!sourcePoint || !targetPoint) return rc;

    const bool inversed = _GraphModel->IsLinkInversed(link) != 0;
    const QORMathPoint2D& from = inversed ? *targetPoint : *sourcePoint;
    const QORMathPoint2D& to = inversed ? *sourcePoint : *targetPoint;
    const WindowPoint tail{from.x - static_cast<double>(sx), from.y - static_cast<double>(sy)};
    const WindowPoint head{to.x - static_cast<double>(sx), to.y - static_cast<double>(sy)};

    const float line[4] = {static_cast<float>(tail.x), static_cast<float>(tail.y), static_cast<float>(head.x),
                           static_cast<float>(head.y)};
    DrawLines(line, 2);
    float base[4];
    ArrowBase(tail, head, base);
    const float triangle[6] = {
        static_cast<float>(head.x), static_cast<float>(head.y), base[0], base[1], base[2], base[3]};
    FillPolygon(triangle, 3);
    return rc;
}
