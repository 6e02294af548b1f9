// Keyboard focus: where the arrows take it among the shown nodes, the ring
// around the focused node, and the scroll that keeps it in sight.

#include <cmath>
#include <limits>

#include "NodeBox.h"
#include "QORKey.h"
#include "QORLumGraphViewBase.h"
#include "QORLumNodeSides.h"

namespace {

// The ring stands this far outside the box's background, two pixels wide,
// dashed.
constexpr float kRingGap = 3.0f;
const QORGraphicAttributeSet kRingLight(0xFF040804u, 0x6A1B9AFFu);
const QORGraphicAttributeSet kRingDark(0xFF040804u, 0xE1BEE7FFu);

struct Box {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double CentreX() const { return (x1 + x2) / 2; }
};

// The box in the top-to-bottom frame of direction.
bool BoxOf(const QORBaseUnknown_var& object, Box& box, QORMdgDirection direction = QORMdgDirection::TopToBottom) {
    const QORIMdgNode_var node(object);
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    if (node) node->GetPoints(p1, p2, p3);
    if (!p1 || !p2) return false;
    QORMathPoint2D topLeft = *p1;
    QORMathPoint2D bottomRight = *p2;
    QORMdgUnturnBox(direction, topLeft, bottomRight);
    box = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return true;
}

// The arrow that goes the way of key on the screen in the top-to-bottom
// frame of direction: in a left-to-right drawing Left leads to the incoming
// side as Up does in a top-to-bottom one.
int FrameKey(int key, QORMdgDirection direction) {
    const struct {
        int key;
        double x, y;
    } kArrows[] = {
        {QORKey::KeyUp, 0, -1},
        {QORKey::KeyDown, 0, 1},
        {QORKey::KeyLeft, -1, 0},
        {QORKey::KeyRight, 1, 0},
    };
    for (const auto& arrow : kArrows) {
        if (arrow.key != key) continue;
        const QORMathPoint2D way = QORMdgUnturn(direction, QORMathPoint2D(arrow.x, arrow.y));
        for (const auto& framed : kArrows) {
            if (framed.x == way.x && framed.y == way.y) return framed.key;
        }
    }
    return key;
}

bool Same(const QORBaseUnknown_var& a, const QORBaseUnknown_var& b) {
    const QORIMdgNode_var na(a);
    const QORIMdgNode_var nb(b);
    return na && nb && na->GetImpl(0) == nb->GetImpl(0);
}

}  // namespace

bool QORLumGraphViewBase::_IsShown(const QORBaseUnknown_var& object) {
    if (!_GraphModel || !object) return false;
    QORListValQORBaseUnknown_var nodes;
    _GraphModel->GetNodes(nodes);
    for (int i = 1; i <= nodes.Size(); ++i) {
        if (Same(nodes[i], object)) return true;
    }
    return false;
}

int QORLumGraphViewBase::OnKey(int key) {
    // A node that left the drawing holds no focus.
    if (GetFocusedObject() && !_IsShown(GetFocusedObject())) SetFocusedObject(nullptr);
    return QORScrollableView::OnKey(key);
}

QORBaseUnknown_var QORLumGraphViewBase::GetFocusTarget(const QORBaseUnknown_var& from, int key) {
    if (!_GraphModel) return QORBaseUnknown_var();
    const QORIMdgNode_var node(from);
    if (!node) {
        // The first arrow takes the focus to the active node, or to the
        // first node where none is active.
        const QORIMdgNode_var active(_GraphModel->GetActiveObject());
        if (active && _IsShown(QORBaseUnknown_var(active->GetImpl(0)))) return QORBaseUnknown_var(active->GetImpl(0));
        QORListValQORBaseUnknown_var nodes;
        _GraphModel->GetNodes(nodes);
        return nodes.Size() > 0 ? QORBaseUnknown_var(QORIMdgNode_var(nodes[1])->GetImpl(0)) : QORBaseUnknown_var();
    }
    // Worked out in the top-to-bottom frame of the focused node's direction.
    const QORMdgDirection direction = QORLumNodeDirection(node.get());
    key = FrameKey(key, direction);
    Box here;
    if (!BoxOf(from, here, direction)) return QORBaseUnknown_var();
    QORListValQORBaseUnknown_var candidates;
    if (key == QORKey::KeyUp) {
        node->GetIncomingNodes(candidates);
    } else if (key == QORKey::KeyDown) {
        node->GetOutgoingNodes(candidates);
    } else {
        _GraphModel->GetNodes(candidates);
    }
    // Up and down: the neighbour nearest across; left and right: the next
    // box of the band (the boxes the focused box's height meets) that way.
    QORBaseUnknown_var best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 1; i <= candidates.Size(); ++i) {
        Box there;
        if (Same(candidates[i], from) || !BoxOf(candidates[i], there, direction)) continue;
        double distance = std::abs(there.CentreX() - here.CentreX());
        if (key == QORKey::KeyLeft || key == QORKey::KeyRight) {
            const bool inBand = there.y1 <= here.y2 && there.y2 >= here.y1;
            const double ahead = (there.CentreX() - here.CentreX()) * (key == QORKey::KeyLeft ? -1.0 : 1.0);
            if (!inBand || ahead <= 0.0) continue;
            distance = ahead;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = QORBaseUnknown_var(QORIMdgNode_var(candidates[i])->GetImpl(0));
        }
    }
    return best;
}

int QORLumGraphViewBase::GetKeySide(const QORBaseUnknown_var& from, int key) {
    const QORIMdgNode_var node(from);
    return QORScrollableView::GetKeySide(from, FrameKey(key, QORLumNodeDirection(node.get())));
}

void QORLumGraphViewBase::OnFocusChange() {
    const QORIMdgNode_var focused(GetFocusedObject());
    if (focused) {
        QORListValQORBaseUnknown_var none;
        _GlideToShow(focused, none);
    }
    Invalidate();
}

void QORLumGraphViewBase::_DrawFocusRing(const QORIMdgNode_var& node) {
    if (!node || !Same(QORBaseUnknown_var(node->GetImpl(0)), GetFocusedObject())) return;
    Box box;
    if (!BoxOf(QORBaseUnknown_var(node->GetImpl(0)), box)) return;
    float sx = 0.0f;
    float sy = 0.0f;
    _GetDrawOffset(sx, sy);
    SetGAS(IsDarkBackground() ? kRingDark : kRingLight);
    const float left = static_cast<float>(box.x1) - sx - nodebox::kBackgroundLeft - kRingGap;
    const float top = static_cast<float>(box.y1) - sy - kRingGap;
    const float right = static_cast<float>(box.x2) - sx + nodebox::kBackgroundRight + kRingGap;
    const float bottom = static_cast<float>(box.y2) - sy + nodebox::kBackgroundBottom + kRingGap;
    DrawRect(left, top, right - left, bottom - top);
}
