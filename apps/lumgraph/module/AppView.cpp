#include "AppView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "AppModel.h"
#include "QORGraphicAttributeSet.h"
#include "QORLumNodeSides.h"
#include "QORMdgNodeAdapter.h"
#include "QORPixelImage.h"
#include "RecordIds.h"

namespace lumgraph {

QOR_IMPLEMENT_CLASS(AppView, QORLumGraphViewBase, "lumgraph")

namespace {

// Links in both directions between two boxes lie this far to each side.
constexpr double kTwinOffset = 3.0;
// An end keeps this far from a box's corners, and ends this far apart.
constexpr double kCornerMargin = 4.0;
constexpr double kEndSpacing = 7.0;
constexpr double kWidestForEnds = 480.0;
// Around a link label's text.
// The drawn button is an 11 x 11 square around the icon's middle pixel.
constexpr double kButtonHalf = 5.0;
// Between a button and the count of what it would show.
constexpr double kCountGap = 2.0;
// The room an edge gives its button: the button and an arrowhead's
// length and half width on each side of it, so that a head arriving from
// any angle clears it.
constexpr double kButtonClearance = 2 * kButtonHalf + 1.0 + 2 * (kHeadLength + kHeadHalfWidth + 1.0);

// Text on the canvas beside the boxes, as dark or as light as the links on a
// light or a dark canvas.
QORGraphicAttributeSet CountLook(bool dark) { return {0xFF040400u, dark ? 0x90A4AEFFu : 0x546E7AFFu}; }
QORGraphicAttributeSet LabelLook(bool dark) { return {0xFF040400u, dark ? 0xCFD8DCFFu : 0x37474FFFu}; }

// The rectangle in the top-to-bottom frame of direction.
Rect Unturned(QORMdgDirection direction, const Rect& rect) {
    QORMathPoint2D topLeft(rect.x1, rect.y1);
    QORMathPoint2D bottomRight(rect.x2, rect.y2);
    QORMdgUnturnBox(direction, topLeft, bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// A point of the top-to-bottom frame turned to run in direction.
Point Turned(QORMdgDirection direction, const Point& p) {
    const QORMathPoint2D turned = QORMdgTurn(direction, QORMathPoint2D(p.x, p.y));
    return {turned.x, turned.y};
}

QORIMdgNode_var End(const QORIMdgLink_var& link, int end) {
    QORIMdgNode* node = nullptr;
    link->GetNode(end, node);
    return QORIMdgNode_var::Adopt(node);
}

}  // namespace

void AppView::SetAppModel(AppModel& model) {
    _AppModel = &model;
    SetGraphModel(QORILumGraphViewModel_var(&model));
    model.SetTextMeasure(
        [this](const std::string& text) {
            return static_cast<double>(GetTextWidth(QORUnicodeString(text.c_str()), 0.0f));
        },
        kTextWidth);
}

void AppView::GoTo(std::size_t index) {
    if (!_AppModel) return;
    const QORBaseUnknown_var object(_AppModel->ObjectAt(index).get());
    bool inSight = false;
    QORListValQORBaseUnknown_var nodes;
    GetVisibleNodes(nodes);
    for (int i = 1; i <= nodes.Size() && !inSight; ++i) inSight = _AppModel->IndexOf(nodes[i]) == index;
    if (inSight) {
        _AppModel->SetActiveObject(object);
    } else {
        _AppModel->SetActiveObjectOutOfSight(object);
    }
    SetActiveObject(_AppModel->GetActiveObject(), 1);
    KeepDrawingInSight();
}

void AppView::KeepDrawingInSight() {
    // The window can follow the move only as far as the canvas's left and
    // top edges: what is left of it the nodes still make on screen, a glide
    // between two places the user can see.
    const int restX = _AnimShiftX - _AnimShiftDoneX;
    const int restY = _AnimShiftY - _AnimShiftDoneY;
    const int moveX = std::max(restX, -static_cast<int>(GetScrollX()));
    const int moveY = std::max(restY, -static_cast<int>(GetScrollY()));
    if (moveX == 0 && moveY == 0) return;
    QORListValQORBaseUnknown_var nodes;
    if (!_GraphModel || FAILED(_GraphModel->GetNodes(nodes))) return;
    _TranslateAllNodes(nodes, moveX, moveY);
    const float x = GetScrollX() + static_cast<float>(moveX);
    const float y = GetScrollY() + static_cast<float>(moveY);
    // A glide that scrolls starts from the moved window.
    const bool scrolls = _AnimStartScrollX != _AnimEndScrollX || _AnimStartScrollY != _AnimEndScrollY;
    if (scrolls) {
        // Until the glide ends, the canvas reaches the window it starts
        // from, so that its first frames are not cut short.
        if (!_GlideCanvas) _FinalCanvas = {GetVirtualWidth(), GetVirtualHeight()};
        _GlideCanvas = true;
        SetVirtualWidth(std::max(GetVirtualWidth(), x + static_cast<float>(GetWidth())));
        SetVirtualHeight(std::max(GetVirtualHeight(), y + static_cast<float>(GetHeight())));
    }
    SetScrollX(x, ScrollClamped);
    SetScrollY(y, ScrollClamped);
    if (scrolls) {
        _AnimStartScrollX = static_cast<int>(GetScrollX());
        _AnimStartScrollY = static_cast<int>(GetScrollY());
    }
    // The part of the move not taken by the window, from the glide's start.
    _AnimShiftX = restX - moveX;
    _AnimShiftDoneX = 0;
    _AnimShiftY = restY - moveY;
    _AnimShiftDoneY = 0;
}

void AppView::ExpandSide(const QORBaseUnknown_var& node, int side, bool collapse) {
    if (!_AppModel || !_GraphModel) return;
    QORListValQORBaseUnknown_var before;
    _GraphModel->GetNodes(before);
    if (collapse) {
        _AppModel->Collapse(node, side);
    } else {
        _AppModel->Expand(node, side);
    }
    const bool laysOut = _GraphModel->IsLayoutNeeded() != 0;
    if (FAILED(DoLayout(1))) return;
    QORListValQORBaseUnknown_var after;
    _GraphModel->GetNodes(after);
    std::unordered_set<const QORBaseUnknown*> old;
    for (int i = 1; i <= before.Size(); ++i) old.insert(before[i]->GetImpl(0));
    // A summary's owner is the node whose side grew.
    const AppObject_var summary = _AppModel->SummaryOf(node);
    QORIMdgNode_var anchor(summary ? QORBaseUnknown_var() : node);
    QORListValQORBaseUnknown_var added;
    for (int i = 1; i <= after.Size(); ++i) {
        if (!old.count(after[i]->GetImpl(0))) added.Append(after[i]);
        if (summary && _AppModel->IndexOf(after[i]) == summary->Owner()) anchor = QORIMdgNode_var(after[i]);
    }
    if (added.Size() > 0 && anchor) _GlideToShow(anchor, added);
    if (laysOut) KeepDrawingInSight();
    // The host's hit test of the still pointer reads the new boxes.
    _ComputeVisibleNodes();
    static_cast<QORViewBase*>(this)->Invalidate();
}

bool AppView::GetNodeRect(const QORIMdgNode_var& node, Rect& rect) const {
    if (!CanvasBox(node, rect)) return false;
    float sx = 0.0f;
    float sy = 0.0f;
    _GetDrawOffset(sx, sy);
    rect = {rect.x1 - sx, rect.y1 - sy, rect.x2 - sx, rect.y2 - sy};
    return true;
}

bool AppView::GetButtonRect(const QORIMdgNode_var& node, int side, Rect& rect) {
    if (!_Painting) return FindButtonRect(node, side, rect);
    Buttons& buttons = _PaintButtons[node.get()];
    if (!buttons.known[side]) {
        buttons.shown[side] = FindButtonRect(node, side, buttons.rect[side]);
        buttons.known[side] = true;
    }
    rect = buttons.rect[side];
    return buttons.shown[side];
}

bool AppView::FindButtonRect(const QORIMdgNode_var& node, int side, Rect& rect) {
    float x = 0.0f;
    float y = 0.0f;
    int width = 0;
    int height = 0;
    const auto direction = side == 0 ? QORILumGraphNode::Incoming : QORILumGraphNode::Outgoing;
    if (!_GetButtonPlace(node, direction, x, y, width, height)) {
        return false;
    }
    // What shows of the icon is the square centred on its middle pixel.
    const double cx = x + width / 2;
    const double cy = y + height / 2;
    rect = {cx - kButtonHalf, cy - kButtonHalf, cx + kButtonHalf + 1.0, cy + kButtonHalf + 1.0};
    return true;
}

bool AppView::CanvasBox(const QORIMdgNode_var& node, Rect& rect) {
    if (!node) return false;
    QORMathPoint2D *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    if (!p1 || !p2) return false;
    rect = {p1->x, p1->y, p2->x, p2->y};
    return true;
}

void AppView::OnAfterResized() {
    // A new size or zoom centres the drawing anew, which moves every node
    // alike, as a glide's frame does.
    _KeepingShapes([this] { QORLumGraphViewBase::OnAfterResized(); });
}

void AppView::OnZoom() {
    // Shapes are in the canvas's units, whatever the scale.
    _KeepingShapes([this] { QORLumGraphViewBase::OnZoom(); });
}

void AppView::_DropKeptIfChanged(bool laidOut) {
    if (!laidOut && GetRepaintCount() == _KeptRepaints) return;
    _KeptShapes.clear();
    _KeptRepaints = GetRepaintCount();
}

bool AppView::GetLinkShape(const QORIMdgLink_var& link, LinkShape& shape, Rect& label) {
    if (!link) return false;
    _DropKeptIfChanged(false);
    // A shape stands while its route and its ends' boxes do, or moves with
    // the boxes when both moved alike: a glide's step or the centring after
    // a zoom moves every node before it asks for its repaint. The route is
    // relative to the from box.
    Rect from;
    Rect to;
    if (!CanvasBox(End(link, QORMdgFrom), from) || !CanvasBox(End(link, QORMdgTo), to)) return false;
    float sx = 0.0f;
    float sy = 0.0f;
    _GetDrawOffset(sx, sy);
    // The link itself: the same link may come in another tie.
    KeptShape& kept = _KeptShapes[link->GetImpl(0)];
    const std::vector<QORMathPoint2D>& route = link->GetRoute();
    const double movedX = from.x1 - kept.from.x1;
    const double movedY = from.y1 - kept.from.y1;
    const auto movedAlike = [&](const Rect& now, const Rect& was) {
        // Far below what a pixel shows, above the rounding of a move.
        constexpr double kSame = 1e-6;
        return std::abs(now.x1 - was.x1 - movedX) < kSame && std::abs(now.x2 - was.x2 - movedX) < kSame &&
               std::abs(now.y1 - was.y1 - movedY) < kSame && std::abs(now.y2 - was.y2 - movedY) < kSame;
    };
    if (!kept.known || !movedAlike(from, kept.from) || !movedAlike(to, kept.to) || kept.route != route) {
        kept.shown = FindLinkShape(link, kept.shape, kept.label);
        kept.known = true;
        kept.from = from;
        kept.to = to;
        kept.route = route;
        kept.offsetX = sx;
        kept.offsetY = sy;
    }
    shape = kept.shape;
    label = kept.label;
    // Worked out in window coordinates, which a scroll since has moved, and
    // for boxes that may have moved since.
    const double dx = from.x1 - kept.from.x1 + (static_cast<double>(kept.offsetX) - sx);
    const double dy = from.y1 - kept.from.y1 + (static_cast<double>(kept.offsetY) - sy);
    if (dx != 0.0 || dy != 0.0) {
        for (Point& p : shape.line) p = {p.x + dx, p.y + dy};
        for (Point& p : shape.head) p = {p.x + dx, p.y + dy};
        if (label.x2 > label.x1) label = {label.x1 + dx, label.y1 + dy, label.x2 + dx, label.y2 + dy};
    }
    return kept.shown;
}

bool AppView::FindLinkShape(const QORIMdgLink_var& link, LinkShape& shape, Rect& label) {
    label = Rect{};
    if (!link) return false;
    const QORIMdgNode_var from = End(link, QORMdgFrom);
    const QORIMdgNode_var to = End(link, QORMdgTo);
    Rect a;
    Rect b;
    if (!GetNodeRect(from, a) || !GetNodeRect(to, b)) return false;
    if (from->GetImpl(0) == to->GetImpl(0)) {
        // On the box's right in its top-to-bottom frame, where the layout
        // puts a loop's connectors: beside the box in its band, clear of the
        // links between bands.
        const QORMdgDirection direction = QORLumNodeDirection(from.get());
        shape = SelfLoop(Unturned(direction, a));
        for (Point& p : shape.line) p = Turned(direction, p);
        for (Point& p : shape.head) p = Turned(direction, p);
        return true;
    }
    // The graph's nodes answer this from the shorter of the two ends' lists.
    auto* back = dynamic_cast<QORMdgNodeAdapter*>(to.get());
    const bool twin = back && back->LinksTo(from.get());
    // Each of the two lies to its own left.
    const double offset = twin ? kTwinOffset : 0.0;
    // A layout's route is relative to the from box's top-left corner.
    const std::vector<QORMathPoint2D>& laid = link->GetRoute();
    std::vector<Point> route;
    if (laid.size() >= 2) {
        const double dx = laid.back().x - laid.front().x;
        const double dy = laid.back().y - laid.front().y;
        const double length = std::hypot(dx, dy);
        const double nx = length > 0.0 ? dy / length * offset : 0.0;
        const double ny = length > 0.0 ? -dx / length * offset : 0.0;
        for (const QORMathPoint2D& p : laid) route.push_back({a.x1 + p.x + nx, a.y1 + p.y + ny});
        // The ends stay on their edges: the offset along the edge only.
        if (QORMdgSideways(QORLumNodeDirection(from.get()))) {
            route.front().x = a.x1 + laid.front().x;
            route.back().x = a.x1 + laid.back().x;
        } else {
            route.front().y = a.y1 + laid.front().y;
            route.back().y = a.y1 + laid.back().y;
        }
    } else {
        const LinkShape straight = StraightLink(a, b, offset);
        route = {straight.line.front(), straight.head[0]};
    }
    // An end on a box's incoming or outgoing edge keeps clear of the button
    // there: the top and bottom edges in the node's top-to-bottom frame.
    const auto clearOfButton = [&](Point& end, const QORIMdgNode_var& node, const Rect& box) {
        const QORMdgDirection direction = QORLumNodeDirection(node.get());
        const Rect edges = Unturned(direction, box);
        QORMathPoint2D at = QORMdgUnturn(direction, QORMathPoint2D(end.x, end.y));
        const int side = std::abs(at.y - edges.y1) < 0.5 ? 0 : std::abs(at.y - edges.y2) < 0.5 ? 1 : -1;
        Rect drawn;
        if (side < 0 || !GetButtonRect(node, side, drawn)) return;
        const Rect button = Unturned(direction, drawn);
        const double clear = (kButtonClearance - (button.x2 - button.x1)) / 2;
        at.x = AvoidButton(at.x, edges.x1, edges.x2, button.x1 - clear, button.x2 + clear, kCornerMargin);
        end = Turned(direction, {at.x, at.y});
    };
    clearOfButton(route.front(), from, a);
    clearOfButton(route.back(), to, b);
    shape = RoutedLink(route);
    const QORUnicodeString name = link->GetName();
    if (!name.IsEmpty()) {
        double width = 0.0;
        double height = 0.0;
        LabelSize(name, width, height);
        double x = 0.0;
        double y = 0.0;
        if (link->GetLabelPosition(x, y)) {
            label = {a.x1 + x, a.y1 + y, a.x1 + x + width, a.y1 + y + height};
        } else {
            const Point middle = PointAlong(shape.line, 0.5);
            label = {middle.x - width / 2, middle.y - height / 2, middle.x + width / 2, middle.y + height / 2};
        }
    }
    return true;
}

HRESULT AppView::_GetMinMaxCoordinates(QORListValQORBaseUnknown_var& nodes, double& minX, double& minY, double& maxX,
                                       double& maxY) {
    const HRESULT rc = QORLumGraphViewBase::_GetMinMaxCoordinates(nodes, minX, minY, maxX, maxY);
    if (!_GraphModel || (minX == -1.0 && maxX == -1.0)) return rc;
    // Where everything will stand once the pending shift is applied, as the
    // boxes are measured.
    const double shiftX = _AnimShiftX - _AnimShiftDoneX;
    const double shiftY = _AnimShiftY - _AnimShiftDoneY;
    const auto include = [&](double x, double y) {
        minX = std::min(minX, x + shiftX);
        maxX = std::max(maxX, x + shiftX);
        minY = std::min(minY, y + shiftY);
        maxY = std::max(maxY, y + shiftY);
    };
    // The counts beside the buttons reach beyond the box; they are placed in
    // window coordinates.
    float sx = 0.0f;
    float sy = 0.0f;
    _GetDrawOffset(sx, sy);
    for (int i = 1; i <= nodes.Size(); ++i) {
        const QORIMdgNode_var node(nodes[i]);
        if (!node) continue;
        for (const int side : {0, 1}) {
            Rect count;
            if (!GetCountRect(node, side, CountText(node, side), count)) continue;
            include(count.x1 + sx, count.y1 + sy);
            include(count.x2 + sx, count.y2 + sy);
        }
    }
    QORListValQORBaseUnknown_var links;
    _GraphModel->GetLinks(links);
    for (int i = 1; i <= links.Size(); ++i) {
        const QORIMdgLink_var link(links[i]);
        const QORIMdgNode_var from = link ? End(link, QORMdgFrom) : QORIMdgNode_var();
        QORMathPoint2D *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
        if (from) from->GetPoints(p1, p2, p3);
        if (!p1) continue;
        for (const QORMathPoint2D& p : link->GetRoute()) include(p1->x + p.x, p1->y + p.y);
        double x = 0.0;
        double y = 0.0;
        double width = 0.0;
        double height = 0.0;
        if (link->GetLabelPosition(x, y)) {
            link->GetLabelSize(width, height);
            include(p1->x + x, p1->y + y);
            include(p1->x + x + width, p1->y + y + height);
        }
    }
    return rc;
}

int AppView::Invalidate() {
    // The library's view runs each frame of a glide here. A frame moves
    // every node alike and changes nothing else: the kept shapes move with
    // their boxes.
    const int progress = _GetAnimationProgress();
    int rc = 0;
    _KeepingShapes([&] { rc = QORLumGraphViewBase::Invalidate(); },
                   [&] { return _GetAnimationProgress() != progress; });
    if (_GlideCanvas && _GetAnimationProgress() >= 100) {
        // The glide is over: back to the canvas the layout gave.
        _GlideCanvas = false;
        SetVirtualWidth(_FinalCanvas.first);
        SetVirtualHeight(_FinalCanvas.second);
    }
    return rc;
}

void AppView::Paint() {
    if (!_GraphModel) return;
    // Only a new layout plans a move; one under way is left to run.
    const bool laysOut = _GraphModel->IsLayoutNeeded() != 0;
    if (FAILED(DoLayout(1))) return;
    if (laysOut) KeepDrawingInSight();
    // What the last paint worked out stays while only the view moved over
    // the canvas since: the glide's frames and the wheel's steps then cost
    // what they draw, not a hub's thousands of shapes.
    _PaintButtons.clear();
    _DropKeptIfChanged(laysOut);
    _Painting = true;
    if (SUCCEEDED(_ComputeVisibleNodes())) {
        // Once, under the boxes: no line runs over a label or a name. The
        // lines first, one after the other, so that the surface may blend a
        // hub's thousands of them at once; then the arrowheads and labels.
        for (int i = 1; i <= _VisibleLinks.Size(); ++i) DrawLinkParts(QORIMdgLink_var(_VisibleLinks[i]), kLinkLine);
        for (int i = 1; i <= _VisibleLinks.Size(); ++i) DrawLinkParts(QORIMdgLink_var(_VisibleLinks[i]), kLinkEnds);
        for (int i = 1; i <= _VisibleNodes.Size(); ++i) DrawGraphNode(QORIMdgNode_var(_VisibleNodes[i]));
    }
    _Painting = false;
}

bool AppView::_GetLinkBounds(const QORIMdgLink_var& link, double& x1, double& y1, double& x2, double& y2) {
    LinkShape shape;
    Rect label;
    if (!GetLinkShape(link, shape, label)) return false;
    const Rect box = ShapeBox(shape, label);
    // The shape is in window coordinates, the bounds in canvas ones; the
    // line's width reaches a little beyond its points.
    constexpr double kStroke = 2.0;
    float sx = 0.0f;
    float sy = 0.0f;
    _GetDrawOffset(sx, sy);
    x1 = box.x1 + sx - kStroke;
    y1 = box.y1 + sy - kStroke;
    x2 = box.x2 + sx + kStroke;
    y2 = box.y2 + sy + kStroke;
    return true;
}

HRESULT AppView::DrawGraphLink(const QORIMdgLink_var& link) { return DrawLinkParts(link, kLinkLine | kLinkEnds); }

HRESULT AppView::DrawLinkParts(const QORIMdgLink_var& link, int parts) {
    if (!link || !_GraphModel) return E_FAIL;
    LinkShape shape;
    Rect label;
    if (!GetLinkShape(link, shape, label)) return E_FAIL;
    // A paint of strips or of a moved highlight crosses few of a hub's links.
    if (float cx1 = 0.0f, cy1 = 0.0f, cx2 = 0.0f, cy2 = 0.0f; GetClipBox(cx1, cy1, cx2, cy2)) {
        // A line's width and its ends' rounding reach a little beyond its points.
        constexpr double kReach = 4.0;
        const Rect clip{cx1 - kReach, cy1 - kReach, cx2 + kReach, cy2 + kReach};
        if (!ShapeBox(shape, label).Meets(clip)) return S_OK;
    }
    QORGraphicAttributeSet attributes(0xFD040400u, 0x000000FFu);
    _GraphModel->GetLinkAttributes(link, IsDarkBackground(), attributes);
    SetGAS(attributes);
    // What the window shows of the line, and a little more, so that the
    // line's width and joins at the edge look as if it went on: a hub's
    // links each cross a canvas many windows wide.
    float sx = 0.0f;
    float sy = 0.0f;
    _GetDrawOffset(sx, sy);
    constexpr double kBeyond = 8.0;
    const Rect window{GetScrollX() - sx - kBeyond, GetScrollY() - sy - kBeyond,
                      GetScrollX() - sx + GetWidth() + kBeyond, GetScrollY() - sy + GetHeight() + kBeyond};
    std::vector<float> points;
    const std::vector<std::vector<Point>> pieces = (parts & kLinkLine) ? ClipToBox(shape.line, window)
                                                                       : std::vector<std::vector<Point>>{};
    for (const std::vector<Point>& piece : pieces) {
        points.clear();
        for (const Point& p : piece) {
            points.push_back(static_cast<float>(p.x));
            points.push_back(static_cast<float>(p.y));
        }
        DrawLines(points.data(), static_cast<int>(piece.size()));
    }
    if (!(parts & kLinkEnds)) return S_OK;
    // Only a few of a hub's thousand arrowheads are in the window.
    float head[6];
    Rect headBox{shape.head[0].x, shape.head[0].y, shape.head[0].x, shape.head[0].y};
    for (int i = 0; i < 3; ++i) {
        head[2 * i] = static_cast<float>(shape.head[i].x);
        head[2 * i + 1] = static_cast<float>(shape.head[i].y);
        headBox.Include(shape.head[i]);
    }
    if (headBox.Meets(window)) FillPolygon(head, 3);
    if (label.x2 > label.x1 && label.Meets(window)) {
        SetGAS(LabelLook(IsDarkBackground() != 0));
        DrawTextW(static_cast<float>(label.x1 + kLabelPadX), static_cast<float>(label.y1 + kLabelPadY), link->GetName(),
                  0.0f);
    }
    return S_OK;
}

HRESULT AppView::DrawGraphNode(const QORIMdgNode_var& node) {
    if (!_AppModel) return QORLumGraphViewBase::DrawGraphNode(node);
    BeginGroup(_AppModel->FullLabel(node));
    const HRESULT rc = DrawNodeAndCounts(node);
    EndGroup();
    return rc;
}

HRESULT AppView::DrawNodeAndCounts(const QORIMdgNode_var& node) {
    const HRESULT rc = QORLumGraphViewBase::DrawGraphNode(node);
    if (FAILED(rc)) return rc;
    for (const int side : {0, 1}) {
        const QORUnicodeString count = CountText(node, side);
        Rect place;
        if (!GetCountRect(node, side, count, place)) continue;
        SetGAS(CountLook(IsDarkBackground() != 0));
        DrawTextW(static_cast<float>(place.x1), static_cast<float>(place.y1), count, 0.0f);
    }
    return rc;
}

bool AppView::GetCountRect(const QORIMdgNode_var& node, int side, const QORUnicodeString& count, Rect& rect) {
    Rect button;
    if (count.IsEmpty() || !GetButtonRect(node, side, button)) return false;
    // Outside the button, away from the box: in the room the buttons keep
    // free of links' ends, over a top button, under a bottom one, left of a
    // left one, right of a right one.
    const double width = GetTextWidth(count, 0.0f);
    const double height = GetTextSize();
    const QORMathPoint2D out = QORLumSideOutward(QORLumNodeDirection(node.get()), side == 0);
    double x = button.CentreX() - width / 2;
    double y = button.CentreY() - height / 2;
    if (out.y < 0.0) {
        y = button.y1 - kCountGap - height;
    } else if (out.y > 0.0) {
        y = button.y2 + kCountGap;
    } else if (out.x < 0.0) {
        x = button.x1 - kCountGap - width;
    } else {
        x = button.x2 + kCountGap;
    }
    rect = {x, y, x + width, y + height};
    return true;
}

QORUnicodeString AppView::CountText(const QORIMdgNode_var& node, int side) {
    const int hidden = _AppModel ? _AppModel->HiddenNeighbours(node, side) : 0;
    return hidden > 0 ? QORUnicodeString(("+" + std::to_string(hidden)).c_str()) : QORUnicodeString();
}

void AppView::WidenForEnds(const QORIMdgNode_var& node) {
    // Each edge of the box takes its links' ends a few pixels apart, and
    // beside an expand button keeps the button's clearance free: a hub is
    // as wide as its ends need, and its arrowheads do not merge.
    int widest = 0;
    double room = 2 * kCornerMargin;
    for (const int side : {0, 1}) {
        QORListValQORBaseUnknown_var links;
        if (side == 0) {
            node->GetIncomingLinks(links);
        } else {
            node->GetOutgoingLinks(links);
        }
        widest = std::max(widest, links.Size());
        const auto direction = side == 0 ? QORILumGraphNode::Incoming : QORILumGraphNode::Outgoing;
        if (!_GraphModel->IsExpanded(node, direction)) room = 2 * kCornerMargin + kButtonClearance;
    }
    // A hub of hundreds of links stops at a width that still reads as a
    // box; its ends then crowd.
    const double needed = std::min(room + kEndSpacing * widest, kWidestForEnds);
    QORMathPoint2D *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    if (!p1 || !p2) return;
    // The ends go along the edges the next layout puts them on: the left and
    // right ones, whose length is the box's height, in a sideways drawing.
    const bool sideways = _AppModel && _AppModel->LayoutAlgorithm() == QORILumGraphViewModel::LayeredLayout &&
                          QORMdgSideways(_AppModel->GetLayoutDirection());
    const QORMathPoint2D corner = *p1;
    if (sideways) {
        if (p2->y - p1->y < needed) node->SetPoints(corner, QORMathPoint2D(p2->x, corner.y + needed));
    } else if (p2->x - p1->x < needed) {
        node->SetPoints(corner, QORMathPoint2D(corner.x + needed, p2->y));
    }
}

void AppView::LabelSize(const QORUnicodeString& name, double& width, double& height) {
    width = GetTextWidth(name, 0.0f) + 2 * kLabelPadX;
    height = GetTextSize() + 2 * kLabelPadY;
}

HRESULT AppView::ComputeNodeSize(const QORIMdgNode_var& node) {
    const HRESULT rc = QORLumGraphViewBase::ComputeNodeSize(node);
    if (SUCCEEDED(rc)) WidenForEnds(node);
    // Each link's label is sized with its from node, before the layout
    // that makes room for it.
    QORListValQORBaseUnknown_var links;
    if (node) node->GetOutgoingLinks(links);
    for (int i = 1; i <= links.Size(); ++i) {
        const QORIMdgLink_var link(links[i]);
        if (!link) continue;
        const QORUnicodeString name = link->GetName();
        double width = 0.0;
        double height = 0.0;
        if (!name.IsEmpty()) LabelSize(name, width, height);
        link->SetLabelSize(width, height);
    }
    return rc;
}

QORUnicodeString AppView::GetRecordId(QORBaseUnknown_var object) {
    if (!_AppModel) return QORLumGraphViewBase::GetRecordId(object);
    if (const AppObject_var summary = _AppModel->SummaryOf(object)) {
        return QORUnicodeString(SummaryRecordId(summary->Side(), summary->Source()).c_str());
    }
    const std::optional<std::size_t> index = _AppModel->IndexOf(object);
    if (!index) return QORUnicodeString();
    return QORUnicodeString(ObjectRecordId(_AppModel->Store().Object(*index)).c_str());
}

QORBaseUnknown_var AppView::GetReplayObject(const QORUnicodeString& id) {
    if (!_GraphModel || id.IsEmpty()) return QORBaseUnknown_var();
    QORListValQORBaseUnknown_var nodes;
    _GraphModel->GetNodes(nodes);
    for (int i = 1; i <= nodes.Size(); ++i) {
        if (GetRecordId(nodes[i]) == id) return nodes[i];
    }
    return QORBaseUnknown_var();
}

}  // namespace lumgraph
