#pragma once

#include <cstdint>

#include "QORClassMacros.h"
#include "QORILumGraphViewModel.h"
#include "QORIMdgLink.h"
#include "QORIMdgNode.h"
#include "QORListVal.h"
#include "QORLumBoxIndex.h"
#include "QORLumExport.h"
#include "QORScrollableView.h"
#include "QORString.h"
#include "QORUnicodeString.h"

class QORBasicViewController;
class QORLumAnimation;
class QORPixelImage;

// The scrollable view of a graph view model. A deriving module constructs it
// with a father command, binds it to a model (SetGraphModel) and a controller
// (SetGraphController), and may override the drawing of nodes and links, the
// text limits and the node sizing.
//
// Units: canvas coordinates are view pixels, origin at the top-left corner of
// the virtual canvas, y downward; window coordinates are canvas coordinates
// minus the scroll position (which counts as (0, 0) while the view is hosted
// in a layout widget).
//
// The view pulls everything from its model at every paint; it stores no node
// positions (each node keeps its own box). It owns its animation command and
// the two expand-button images; it holds one reference on the controller.
class QORLUM_EXPORT QORLumGraphViewBase : public QORScrollableView {
    QOR_DECLARE_CLASS(QORLumGraphViewBase)
public:
    // A view under father named name, with no model or controller yet.
    QORLumGraphViewBase(QORCommand* father, const QORString& name);
    ~QORLumGraphViewBase() override;

    // ---- bindings ----
    // Binds the model and hands its QORIViewModel facet (or null) to the
    // framework; no layout, no repaint.
    void SetGraphModel(const QORILumGraphViewModel_var& model);
    // The model bound, or null.
    QORILumGraphViewModel_var GetGraphModel();
    // Takes a reference on the new controller before dropping the old one;
    // null unbinds. The framework base borrows the same pointer, so that its
    // replay of "OnClick" and the host's highlighting reach it.
    void SetGraphController(QORBasicViewController* controller);
    // No reference is taken for the caller.
    QORBasicViewController* GetGraphController();

    // ---- window: the hosting layout widget answers when there is one ----
    int GetWidth() const;
    int GetHeight() const override;
    // The scroll position, canvas units; (0, 0) while a layout widget hosts
    // the view.
    //@{
    float GetScrollX() const;
    float GetScrollY() const;
    //@}

    // ---- layout pass ----
    // Sizes, lays out, keeps the active node in place, moves the graph to the
    // margins (20, 15) and sizes the canvas; only when the model asks for a
    // layout. animate: spread the move to the margins over the animation.
    HRESULT DoLayout(unsigned char animate);
    // Whether a drawing smaller than the window on an axis gets margins that
    // centre it there (off at first); a new window size then moves a
    // laid-out drawing to its new margins at once. With it, a new active node
    // is shown, on each axis, in the middle of its whole neighbourhood where
    // that fits in the window, else of its direct neighbours where they fit,
    // else in the middle itself; always inside the window.
    void SetCentresSmallDrawing(bool centre) { _CentresSmallDrawing = centre; }
    // A copy of the nodes whose box meets the window, in model order,
    // rebuilt first if stale.
    HRESULT GetVisibleNodes(QORListValQORBaseUnknown_var& nodes);

    // ---- zoom ----
    // Fit shows the nodes' bounding box (_GetMinMaxCoordinates, after the
    // pending shift); centre brings the active node's middle to the window's
    // middle. False without nodes, or without an active node with a box.
    bool GetFitRectangle(float& x1, float& y1, float& x2, float& y2) override;
    bool GetCentrePoint(float& x, float& y) override;

    // ---- navigation ----
    // Makes object active in the model, selects it, lays out again and, with
    // makeVisible, scrolls it and its neighbourhood into sight.
    HRESULT SetActiveObject(const QORBaseUnknown_var& object, unsigned char makeVisible);

    // ---- operations for deriving views ----
    virtual HRESULT DrawGraphNode(const QORIMdgNode_var& node);
    // Draws the link as a line from its source connector to its target's
    // (the other way round where the model inverses it) with a filled
    // arrowhead, in the model's link attributes.
    virtual HRESULT DrawGraphLink(const QORIMdgLink_var& link);
    // Opens the editor of the application object behind node.
    virtual HRESULT EditNode(const QORIMdgNode_var& node);
    // The width every text line of a node is cropped to (128).
    virtual int GetMaxTextWidth();
    // The smallest width of a node box (0).
    virtual float GetMinNodeWidth();

protected:
    // ---- framework overrides ----
    int Invalidate() override;
    void UpdateHightlight(QORBaseUnknown* object) override;
    // A node's box, with room for its border.
    bool GetHighlightArea(const QORBaseUnknown_var& object, float& x1, float& y1, float& x2, float& y2) override;
    void OnClick(float x, float y) override;
    void OnLeave() override;
    void UpdateState() override;
    HRESULT AnalysePosition(float x, float y, QORBaseUnknown_var& object) override;
    HRESULT Replay(const char* name, QORBaseUnknown_var object) override;
    QORUnicodeString GetRecordId(QORBaseUnknown_var object) override;
    QORBaseUnknown_var GetReplayObject(const QORUnicodeString& id) override;
    QORUnicodeString GetTooltip() override;
    // Keyboard focus: Up to an incoming neighbour, Down to an outgoing one
    // (the one nearest across), Left and Right to the next box of the band
    // the focused box's height meets; the first arrow focuses the active
    // node. A focus change glides the focused box into sight. The arrows
    // turn with the focused node's direction (QORLumNodeDirection): left to
    // right, Left goes to an incoming neighbour, Right to an outgoing one, Up
    // and Down along the band.
    int OnKey(int key) override;
    QORBaseUnknown_var GetFocusTarget(const QORBaseUnknown_var& from, int key) override;
    int GetKeySide(const QORBaseUnknown_var& from, int key) override;
    void OnFocusChange() override;
    void Paint() override;
    void PaintForPick() override;
    void OnAfterResized() override;
    void OnScroll() override;

    // The box that the node's text lines and image need, at its top-left corner.
    virtual HRESULT ComputeNodeSize(const QORIMdgNode_var& node);

    // Where the link is drawn, in canvas units, its line's width and
    // arrowhead included; false when unknown, and the link is then drawn
    // whatever the window shows. A view that draws links its own way gives
    // its own shape's box.
    virtual bool _GetLinkBounds(const QORIMdgLink_var& link, double& x1, double& y1, double& x2, double& y2);

    // ---- layout helpers ----
    // Runs the model's Update, then brings the visible nodes and links up to
    // date: from the index of their boxes, which is built again from the
    // model when the graphs changed (QORMdgGraphChanges) or the text size.
    HRESULT _ComputeVisibleNodes();
    // The nodes' bounding box as they will stand once the pending shift is
    // applied; -1.0 for all four when no node has a box. Always 0. A view
    // that draws beyond the boxes (routed links, labels) widens it.
    virtual HRESULT _GetMinMaxCoordinates(QORListValQORBaseUnknown_var& nodes, double& minX, double& minY, double& maxX,
                                          double& maxY);
    // Moves every node box of nodes by (dx, dy) canvas units, then places
    // their connectors again.
    HRESULT _TranslateAllNodes(const QORListValQORBaseUnknown_var& nodes, double dx, double dy);
    // Moves the drawing to the margins the window gives it now (see DoLayout)
    // and sizes the canvas; not while a move to the margins runs.
    void _CentreInWindow();

    // ---- painting helpers ----
    // Where the node's expand button on that side is drawn: the icon's
    // top-left corner in window coordinates and its size; false where none is.
    bool _GetButtonPlace(const QORIMdgNode_var& node, QORILumGraphNode::GraphDirection direction, float& x, float& y,
                         int& width, int& height);
    // The ring around node's box when it has the keyboard focus (DrawGraphNode
    // draws it).
    void _DrawFocusRing(const QORIMdgNode_var& node);
    // Whether the model shows the object's node now.
    bool _IsShown(const QORBaseUnknown_var& object);
    // A framed message in the middle of the window, for derived views.
    void _ShowCenteredText(const QORUnicodeString& text, const QORUnicodeString& iconName);

    // ---- pointer ----
    // The first visible node (in model order) whose hit area holds the window
    // point; the two flags are always 0. Always 0.
    HRESULT AnalysePosition(float x, float y, QORBaseUnknown_var& object, unsigned char& flag1, unsigned char& flag2);

    // ---- navigation and animation ----
    // Lays out, then glides the window to the active node's neighbourhood;
    // E_FAIL without a model or an active node.
    HRESULT _EnsureActiveNodeVisible();
    // That scroll where the view centres small drawings (see SetCentresSmallDrawing).
    HRESULT _CentreOnNeighbourhood(const QORIMdgNode_var& active);
    // Glides the window so that anchor's box, and as much of the nodes' extent
    // beside it as the window holds, come into sight (40 and 30 inside the
    // edges, as the active node); where both do not fit, anchor stays and the
    // window shows the part of the extent next to it. Nodes as they stand
    // once the pending shift is applied. E_FAIL when anchor has no box.
    HRESULT _GlideToShow(const QORIMdgNode_var& anchor, QORListValQORBaseUnknown_var& nodes);
    // Starts the glide from scroll (startX, startY) to (endX, endY) while the
    // nodes move by (shiftX, shiftY); no change at all leaves a running glide
    // alone.
    HRESULT _StartAnimation(int startX, int startY, int endX, int endY, int shiftX, int shiftY);
    // The animation's progress in percent (-4 idle, 101 finished); -4 without
    // an animation command.
    int _GetAnimationProgress() const;

    // ---- tooltips ----
    // Records "OnTooltip" and gives the model's text unchanged.
    QORUnicodeString _GetTooltip(const QORBaseUnknown_var& object);

    // The nodes whose box meets the window, in model order.
    QORListValQORBaseUnknown_var _VisibleNodes;
    // The links that may meet the window, in model order.
    QORListValQORBaseUnknown_var _VisibleLinks;
    // The model bound, or null.
    QORILumGraphViewModel_var _GraphModel;
    // The controller bound, or null; the view holds one reference on it.
    QORBasicViewController* _GraphController;
    // The glide's timer command, owned by the view.
    QORLumAnimation* _Animation;
    //@{
    // Animation state, in canvas units: the scroll from start to end, and a
    // translation of all nodes of which the Done part is already applied.
    int _AnimStartScrollX;
    int _AnimStartScrollY;
    int _AnimEndScrollX;
    int _AnimEndScrollY;
    int _AnimShiftX;
    int _AnimShiftDoneX;
    int _AnimShiftY;
    int _AnimShiftDoneY;
    //@}
    // The expand button's images, loaded on first use and owned by the view;
    // the grayed one marks nodes outside the active node's neighbourhood.
    //@{
    QORPixelImage* _PlusIcon;
    QORPixelImage* _PlusGrayedIcon;
    //@}
    // 1 when _VisibleNodes must be worked out again before use.
    unsigned char _VisibleNodesDirty;
    // See SetCentresSmallDrawing.
    bool _CentresSmallDrawing = false;
    // 1 while Invalidate runs, so the repaints that its frame step asks for are
    // dropped.
    unsigned char _InInvalidate;

    // The scroll offset that turns canvas into window coordinates: none while
    // a layout widget hosts the view (it scrolls the window itself).
    void _GetDrawOffset(float& sx, float& sy) const;

private:
    // Reads the model's nodes and links and their boxes again.
    HRESULT _BuildIndex();

    // The model's nodes and links as the index was built from them, entry i
    // at position i + 1, and the graph changes and text size it saw.
    QORListValQORBaseUnknown_var _IndexedNodes;
    QORListValQORBaseUnknown_var _IndexedLinks;
    QORLumBoxIndex _NodeBoxes;
    QORLumBoxIndex _LinkBoxes;
    bool _Indexed = false;
    std::uint64_t _IndexedChanges = 0;
    float _IndexedTextSize = 0.0f;

    // One frame of the running animation, at the command's progress; true
    // when it moved the nodes.
    bool _RunAnimationFrame();
    // The animation's time-out: a frame that only scrolls asks the host for
    // a scroll repaint (InvalidateScroll), anything more for a whole one.
    void _OnAnimationTick();
    friend class QORLumAnimation;
    // Set while _OnAnimationTick's Invalidate runs; _InvalidateDropped when
    // a repaint asked for inside Invalidate was dropped, as when a frame's
    // moves change what is drawn.
    bool _AnimationTick = false;
    bool _InvalidateDropped = false;
    // Aims the animation at a scroll from (startX, startY) to (endX, endY)
    // and a translation of all nodes by (shiftX, shiftY), none of it applied
    // yet, and runs it from its start.
    void _RestartAnimation(int startX, int startY, int endX, int endY, int shiftX, int shiftY);
};
