// The layout pass: node sizes, the model's layout, the move to the margins,
// the canvas.

#include <algorithm>

#include "NodeBox.h"
#include "QORDiagnostics.h"
#include "QORLumGraphViewBase.h"
#include "QORPixelImage.h"

namespace {

// Where the graph's bounding box starts after a layout, and how far the
// canvas reaches beyond it.
constexpr double kMarginX = 20.0;
constexpr double kMarginY = 15.0;

// The first line shares its row with the node icon.
constexpr float kIconRoom = 24.0f;
constexpr int kImageGap = 6;

// The margin on each side of a drawing of that extent on an axis: the
// least one, or, with centre, more where that centres a drawing smaller
// than the window.
double Margin(double least, double extent, int window, bool centre) {
    return centre ? std::max(least, (window - extent) / 2) : least;
}

bool GetCorners(const QORIMdgNode_var& node, QORMathPoint2D*& topLeft, QORMathPoint2D*& bottomRight) {
    topLeft = nullptr;
    bottomRight = nullptr;
    if (!node) return false;
    QORMathPoint2D* unused = nullptr;
    node->GetPoints(topLeft, bottomRight, unused);
    return topLeft && bottomRight;
}

}  // namespace

HRESULT QORLumGraphViewBase::ComputeNodeSize(const QORIMdgNode_var& node) {
    if (!_GraphModel || !node) return E_FAIL;
    QORMathPoint2D* topLeft = nullptr;
    QORMathPoint2D* bottomRight = nullptr;
    if (!GetCorners(node, topLeft, bottomRight)) return E_FAIL;
    const QORMathPoint2D corner = *topLeft;
    const auto x0 = static_cast<float>(corner.x);
    const auto y0 = static_cast<float>(corner.y);

    QORListValQORUnicodeString lines;
    _GraphModel->GetNodeTexts(node, lines);
    const int n = lines.Size();
    const float ts = GetTextSize();
    // n lines of ts, the gaps between consecutive lines, the inner space.
    float bottom =
        ts * static_cast<float>(n) + y0 + static_cast<float>(n - 1) * nodebox::kLineGap + nodebox::kInnerHeight;

    float textWidth = 0.0f;
    for (int i = 1; i <= lines.Size(); ++i) {
        if (lines[i].IsEmpty()) continue;
        const QORUnicodeString cropped =
            CropString(lines[i], GetTextFontIndex(0.0f), static_cast<float>(GetMaxTextWidth()));
        float lineWidth = GetTextWidth(cropped, 0.0f);
        if (i == 1) lineWidth += kIconRoom;
        if (lineWidth > textWidth) textWidth = lineWidth;
    }
    float width = textWidth + nodebox::kInnerWidth;
    const float minWidth = GetMinNodeWidth();
    if (minWidth > width) width = minWidth;

    if (QORPixelImage* image = _GraphModel->GetNodeImage(node)) {
        int iw = 0;
        int ih = 0;
        image->GetSize(iw, ih);
        bottom += static_cast<float>(ih + kImageGap);
        width = std::max(width, static_cast<float>(iw) + nodebox::kInnerWidth);
        image->Release();
    }
    const float right = width + x0;
    return node->SetPoints(corner, QORMathPoint2D(right, bottom));
}

HRESULT QORLumGraphViewBase::DoLayout(unsigned char animate) {
    if (!_GraphModel || !_GraphModel->IsLayoutNeeded()) return S_OK;

    QORListValQORBaseUnknown_var nodes;
    if (SUCCEEDED(_GraphModel->GetNodes(nodes))) {
        for (int i = 1; i <= nodes.Size(); ++i) {
            const QORIMdgNode_var node(nodes[i]);
            if (!node) continue;
            node->Initialize();
            ComputeNodeSize(node);
        }
    }

    // The active node stays where the user saw it; (0, 0) means it had no
    // place yet, and the graph then goes to the margins at once.
    double oldX = 0.0;
    double oldY = 0.0;
    const QORIMdgNode_var active(_GraphModel->GetActiveObject());
    QORMathPoint2D* topLeft = nullptr;
    QORMathPoint2D* bottomRight = nullptr;
    if (GetCorners(active, topLeft, bottomRight)) {
        oldX = topLeft->x;
        oldY = topLeft->y;
    }
    const bool placedBefore = oldX != 0.0 || oldY != 0.0;

    const HRESULT rc = _GraphModel->PerformLayout();

    if (placedBefore && GetCorners(active, topLeft, bottomRight)) {
        const double newX = topLeft->x;
        const double newY = topLeft->y;
        if (newX != oldX || newY != oldY) _TranslateAllNodes(nodes, oldX - newX, oldY - newY);
    }

    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    _GetMinMaxCoordinates(nodes, minX, minY, maxX, maxY);
    const double marginX = Margin(kMarginX, maxX - minX, GetWidth(), _CentresSmallDrawing);
    const double marginY = Margin(kMarginY, maxY - minY, GetHeight(), _CentresSmallDrawing);
    const double offsetX = marginX - minX;
    const double offsetY = marginY - minY;

    const bool movedAtOnce = !placedBefore;
    if (movedAtOnce) {
        _TranslateAllNodes(nodes, offsetX, offsetY);
    } else if (animate) {
        _AnimShiftX = static_cast<int>(_AnimShiftX + offsetX);
        _AnimShiftY = static_cast<int>(_AnimShiftY + offsetY);
    }

    // The canvas holds the graph where it ends up plus both margins. A graph
    // that is not moved keeps its extent: it ends at (maxX, maxY).
    double canvasWidth = maxX;
    double canvasHeight = maxY;
    if (animate || movedAtOnce) {
        canvasWidth = maxX + (offsetX + marginX);
        canvasHeight = maxY + (offsetY + marginY);
    }

    QORDiagnostic("DoLayout() minX:%d minY:%d offsetX:%f offsetY:%f widthMax:%d, heightMax:%d height:%d width:%d",
                  static_cast<int>(minX), static_cast<int>(minY), offsetX, offsetY, static_cast<int>(canvasWidth),
                  static_cast<int>(canvasHeight), GetHeight(), GetWidth());

    SetVirtualHeight(static_cast<float>(canvasHeight));
    SetVirtualWidth(static_cast<float>(canvasWidth));
    // One scroll step is one text line.
    SetScrollStepY(GetTextSize());
    SetScrollStepX(GetTextSize());
    _VisibleNodesDirty = 1;

    if (_AnimShiftX != 0 || _AnimShiftY != 0) {
        // This animation moves the nodes and does not scroll. It starts
        // afresh from the part of the shift not applied yet: what a running
        // animation has moved already is not moved twice.
        _RestartAnimation(0, 0, 0, 0, _AnimShiftX - _AnimShiftDoneX, _AnimShiftY - _AnimShiftDoneY);
    }
    return rc;
}

void QORLumGraphViewBase::_CentreInWindow() {
    // A move under way ends at margins of its own: it is left to run.
    const bool moving = _AnimShiftX != _AnimShiftDoneX || _AnimShiftY != _AnimShiftDoneY;
    if (!_CentresSmallDrawing || !_GraphModel || moving) return;
    QORListValQORBaseUnknown_var nodes;
    if (FAILED(_GraphModel->GetNodes(nodes)) || nodes.Size() == 0) return;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    _GetMinMaxCoordinates(nodes, minX, minY, maxX, maxY);
    if (minX == -1.0 && maxX == -1.0) return;
    const double marginX = Margin(kMarginX, maxX - minX, GetWidth(), true);
    const double marginY = Margin(kMarginY, maxY - minY, GetHeight(), true);
    _TranslateAllNodes(nodes, marginX - minX, marginY - minY);
    NoteDrawingMoved(static_cast<float>(marginX - minX), static_cast<float>(marginY - minY));
    SetVirtualWidth(static_cast<float>(maxX - minX + 2 * marginX));
    SetVirtualHeight(static_cast<float>(maxY - minY + 2 * marginY));
}

HRESULT QORLumGraphViewBase::_GetMinMaxCoordinates(QORListValQORBaseUnknown_var& nodes, double& minX, double& minY,
                                                   double& maxX, double& maxY) {
    minX = -1.0;
    minY = -1.0;
    maxX = -1.0;
    maxY = -1.0;
    // "No value yet" is a state of its own: a graph may lie anywhere, at -1
    // or left of it, before the pass moves it to the margins.
    bool found = false;
    for (int i = 1; i <= nodes.Size(); ++i) {
        QORMathPoint2D* p1 = nullptr;
        QORMathPoint2D* p2 = nullptr;
        if (!GetCorners(QORIMdgNode_var(nodes[i]), p1, p2)) continue;
        const double x1 = _AnimShiftX + p1->x - _AnimShiftDoneX;
        const double y1 = _AnimShiftY + p1->y - _AnimShiftDoneY;
        const double x2 = _AnimShiftX + p2->x - _AnimShiftDoneX;
        const double y2 = _AnimShiftY + p2->y - _AnimShiftDoneY;
        if (!found || minX > x1) minX = x1;
        if (!found || minY > y1) minY = y1;
        if (!found || x2 > maxX) maxX = x2;
        if (!found || y2 > maxY) maxY = y2;
        found = true;
    }
    return S_OK;
}

HRESULT QORLumGraphViewBase::_TranslateAllNodes(const QORListValQORBaseUnknown_var& nodes, double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return S_OK;
    for (int i = 1; i <= nodes.Size(); ++i) {
        const QORIMdgNode_var node(nodes[i]);
        QORMathPoint2D* p1 = nullptr;
        QORMathPoint2D* p2 = nullptr;
        if (!GetCorners(node, p1, p2)) continue;
        node->SetPoints(QORMathPoint2D(p1->x + dx, p1->y + dy), QORMathPoint2D(p2->x + dx, p2->y + dy));
    }
    // Connectors are placed against the other ends' boxes: every node has
    // moved before the first one places its connectors again.
    for (int i = 1; i <= nodes.Size(); ++i) {
        const QORIMdgNode_var node(nodes[i]);
        if (node) node->ArrangeConnectors(QORMdgArrangeAsBefore, nullptr);
    }
    _VisibleNodesDirty = 1;
    return S_OK;
}
