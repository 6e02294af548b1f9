#pragma once

#include <unordered_map>
#include <utility>

#include "LinkShape.h"
#include "QORLumGraphViewBase.h"

namespace lumgraph {

class AppModel;

// The example view: the library's graph view with the tool's own drawing of
// links and node extras.
//
// - Each link is drawn once, under the boxes: along the layout's route where
//   it gave one, else straight between the box borders; a self-loop as a
//   loop beside the box in its band (on its right top to bottom, under it
//   left to right); links in both directions between two boxes apart;
//   arrowheads on the border beside, never under, an expand button. A
//   link's label stands where the layout made room for it.
// - Each node is drawn in a group titled with its full label, and its
//   expand buttons say how many neighbours they would show.
// - A text limit that suits names like package names and plant tags; labels
//   wrap at it (the model wraps them with this view's text metrics).
class AppView : public QORLumGraphViewBase {
    QOR_DECLARE_CLASS(AppView)
public:
    AppView(QORCommand* father, const QORString& name) : QORLumGraphViewBase(father, name) {}

    // Binds the model (SetGraphModel) and gives it this view's text metrics.
    void SetAppModel(AppModel& model);
    // Makes the graph object active as a search or a step through the
    // history does, and glides to it: a node not in the window takes the
    // last active node's place, so the glide shows boxes all the way.
    void GoTo(std::size_t index);
    // Moves the drawing to where a layout's pending move to the margins
    // takes it at once, and the window with it, so that nothing moves on
    // screen and the glide that follows only scrolls: every frame shows the
    // boxes between where the user looked and where the glide ends.
    void KeepDrawingInSight();
    // Shows (or, with collapse, takes back) more neighbours of node's side (0
    // incoming, 1 outgoing) as its expand button does: lays the drawing out
    // at once, so that the next paint and hit test see the new boxes, and
    // glides to bring the neighbours it added into sight beside node.
    void ExpandSide(const QORBaseUnknown_var& node, int side, bool collapse = false);

    int GetMaxTextWidth() override { return kTextWidth; }
    HRESULT DrawGraphNode(const QORIMdgNode_var& node) override;
    HRESULT DrawGraphLink(const QORIMdgLink_var& link) override;

protected:
    int Invalidate() override;
    void OnAfterResized() override;
    void OnZoom() override;
    void Paint() override;
    // The boxes' extent, and the routes and labels beyond them.
    HRESULT _GetMinMaxCoordinates(QORListValQORBaseUnknown_var& nodes, double& minX, double& minY, double& maxX,
                                  double& maxY) override;
    HRESULT ComputeNodeSize(const QORIMdgNode_var& node) override;
    // The box of the link's line, arrowhead and label.
    bool _GetLinkBounds(const QORIMdgLink_var& link, double& x1, double& y1, double& x2, double& y2) override;
    QORUnicodeString GetRecordId(QORBaseUnknown_var object) override;
    QORBaseUnknown_var GetReplayObject(const QORUnicodeString& id) override;

private:
    static constexpr int kTextWidth = 160;

    // The shape link is drawn with, in window coordinates, and the box of its
    // label (empty when it has none); false when an end has no box.
    bool GetLinkShape(const QORIMdgLink_var& link, LinkShape& shape, Rect& label);
    // GetLinkShape worked out from the link's ends, not from what was kept.
    bool FindLinkShape(const QORIMdgLink_var& link, LinkShape& shape, Rect& label);
    // Forgets the kept shapes after a layout (laidOut) or a repaint other
    // than a scroll's or a highlight's.
    void _DropKeptIfChanged(bool laidOut);
    // Runs change, which may ask for a repaint but moves nodes alike at most
    // (their boxes tell the kept shapes how far) and changes nothing else
    // they depend on, when held() says so afterwards: the shapes kept before
    // still hold after.
    template <class Change, class Held = bool (*)()>
    void _KeepingShapes(
        Change&& change, Held&& held = [] { return true; }) {
        const bool kept = GetRepaintCount() == _KeptRepaints;
        change();
        if (kept && held()) _KeptRepaints = GetRepaintCount();
    }
    // The node's box on the canvas; false when it has none.
    static bool CanvasBox(const QORIMdgNode_var& node, Rect& rect);
    // The node's box in window coordinates; false when it has none.
    bool GetNodeRect(const QORIMdgNode_var& node, Rect& rect) const;
    // The square of the node's expand button on a side (0 incoming, 1
    // outgoing) where one is drawn, in window coordinates.
    bool GetButtonRect(const QORIMdgNode_var& node, int side, Rect& rect);
    // GetButtonRect worked out from the node, not from what the paint kept.
    bool FindButtonRect(const QORIMdgNode_var& node, int side, Rect& rect);

    HRESULT DrawNodeAndCounts(const QORIMdgNode_var& node);
    // What DrawGraphLink draws of the link: its line (kLinkLine), its
    // arrowhead and label (kLinkEnds), or both.
    static constexpr int kLinkLine = 1;
    static constexpr int kLinkEnds = 2;
    HRESULT DrawLinkParts(const QORIMdgLink_var& link, int parts);
    // Where a side's count text is drawn beside its button, in window
    // coordinates; false when the count is empty or no button is drawn.
    bool GetCountRect(const QORIMdgNode_var& node, int side, const QORUnicodeString& count, Rect& rect);
    // "+N", the neighbours a side's button would show (empty when none are hidden).
    QORUnicodeString CountText(const QORIMdgNode_var& node, int side);
    // Makes the box long enough along the edges its links' ends go on (its
    // width, or its height in a sideways layered drawing) for those ends
    // beside its buttons.
    void WidenForEnds(const QORIMdgNode_var& node);
    // The box a link label's text needs.
    void LabelSize(const QORUnicodeString& name, double& width, double& height);

    AppModel* _AppModel = nullptr;
    // While Paint runs, the buttons asked for so far, by node and side: each
    // of a hub's thousands of links asks for the hub's. Nothing a paint does
    // moves a button.
    struct Buttons {
        bool known[2] = {false, false};
        bool shown[2] = {false, false};
        Rect rect[2];
    };
    std::unordered_map<const void*, Buttons> _PaintButtons;
    // Each link's shape, with its ends' boxes on the canvas, the route and
    // the drawing's offset it was worked out from: every scroll finds the
    // visible links by their bounds, and every paint draws them.
    struct KeptShape {
        bool known = false;
        bool shown = false;
        LinkShape shape;
        Rect label;
        Rect from;
        Rect to;
        std::vector<QORMathPoint2D> route;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
    };
    std::unordered_map<const void*, KeptShape> _KeptShapes;
    // The view's repaint count the kept shapes were worked out under.
    unsigned _KeptRepaints = 0;
    bool _Painting = false;
    // While a glide runs from beyond the canvas the layout gave: that canvas.
    bool _GlideCanvas = false;
    std::pair<float, float> _FinalCanvas{0.0f, 0.0f};
};

}  // namespace lumgraph
