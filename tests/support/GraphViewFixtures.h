#pragma once

// A small deriving module for graph view tests, and a headless set-up to
// drive a view with: an application object, a node class offering
// QORILumGraphNode through its tie with the texts, tooltip, icons and image a
// test chooses, a model offering QORILumGraphViewModel through its tie whose
// presentation answers and layout are settable, a controller that counts
// what reaches it, and a fixture that puts them together with a headless
// host, a recording surface and a manual clock.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QORApplication.h"
#include "QORBasicViewController.h"
#include "QORHeadlessHost.h"
#include "QORLumAnimation.h"  // internal: only so that the view's command converts to a QORCommand
#include "QORLumGraphNodeAdapter.h"
#include "QORLumGraphViewBase.h"
#include "QORLumGraphViewModelBase.h"
#include "QORManualClock.h"
#include "QORRecordingSurface.h"

// The application object a node stands for.
class GraphViewTestObject : public QORBaseUnknown {
    QOR_DECLARE_CLASS(GraphViewTestObject)
public:
    explicit GraphViewTestObject(std::string objectName) : name(std::move(objectName)) {}
    std::string name;
};

// A displayed node; its presentation is whatever the test sets.
class GraphViewTestNode : public QORLumGraphNodeAdapter {
    QOR_DECLARE_CLASS(GraphViewTestNode)
public:
    // Stands for a new application object named after the first line; the
    // box starts as (0, 0)-(0, 0), as for a node that was never laid out.
    explicit GraphViewTestNode(std::vector<std::string> lines = {});
    ~GraphViewTestNode() override;

    void SetBox(double x1, double y1, double x2, double y2);
    // The number of neighbours per side; more than the links attached makes
    // that side not expanded, so the view offers its button.
    void SetNeighbourCounts(int incoming, int outgoing);
    // The image below the text; the node keeps its own reference.
    void SetImage(QORPixelImage* image);

    QORBaseUnknown_var GetUnderlyingObject() override { return object; }
    QORUnicodeString GetIcon() { return icon; }
    QORUnicodeString GetIconMask(int& x, int& y);
    QORPixelImage* GetImage() override;
    int ConnectedNodesCount(GraphDirection direction) override;

    std::vector<QORUnicodeString> texts;
    QORUnicodeString tooltip;
    QORUnicodeString icon;
    QORUnicodeString mask;
    int maskX = 0;
    int maskY = 0;
    QORBaseUnknown_var object;

private:
    QORPixelImage* _Image = nullptr;
    int _Neighbours[2] = {-1, -1};  // -1: the links attached
};
using GraphViewTestNode_var = QORVar<GraphViewTestNode>;

// A model whose store the test fills directly (AddNode, AddLink) and whose
// Update only gives updateResult. Presentation answers come from the test
// nodes; the layout is the base's unless a scripted one is set.
class GraphViewTestModel : public QORLumGraphViewModelBase {
    QOR_DECLARE_CLASS(GraphViewTestModel)
public:
    struct Placement {
        QORIMdgNode_var node;
        QORMathPoint2D topLeft;
        QORMathPoint2D bottomRight;
    };
    struct BackgroundRequest {
        int highlighted;
        int selected;
        int width;
        int height;
    };

    HRESULT Update() override { return updateResult; }
    // With scriptedLayout, places the nodes of `placements` (others keep
    // their boxes) and gives layoutResult; otherwise the base's layout.
    HRESULT PerformLayout() override;
    // Gives the scripted lists when set, otherwise the base's answers.
    HRESULT GetConnectedNodes(QORListValQORBaseUnknown_var& nodes, unsigned char direct) override;

    HRESULT GetNodeTexts(const QORIMdgNode_var& node, QORListValQORUnicodeString& lines);
    HRESULT GetNodeTooltip(const QORIMdgNode_var& node, QORUnicodeString& text);
    QORPixelImage* GetNodeBackground(const QORIMdgNode_var& node, int highlighted, int selected, int width, int height);
    HRESULT GetLinkAttributes(const QORIMdgLink_var& link, int darkBackground, QORGraphicAttributeSet& attributes);
    unsigned char IsLinkInversed(const QORIMdgLink_var& link) override;

    void RequestLayout() { _LayoutNeeded = 1; }
    void MarkLaidOut() { _LayoutNeeded = 0; }
    void Place(const QORIMdgNode_var& node, double x1, double y1, double x2, double y2);

    HRESULT updateResult = S_OK;
    HRESULT textsResult = S_OK;
    bool scriptedLayout = false;
    HRESULT layoutResult = S_OK;
    std::vector<Placement> placements;
    std::optional<QORListValQORBaseUnknown_var> neighbourhood;  // GetConnectedNodes(…, 0)
    std::optional<QORListValQORBaseUnknown_var> neighbours;     // GetConnectedNodes(…, 1)
    // Not released by the view: the model keeps it.
    QORVar<QORPixelImage> background;
    std::vector<BackgroundRequest> backgroundRequests;
    // Replaces the view's default link attributes when set.
    std::optional<QORGraphicAttributeSet> linkAttributes;
    std::vector<int> linkAttributeDarkFlags;  // one per GetLinkAttributes call
    std::vector<QORIMdgLink_var> inversedLinks;
};
using GraphViewTestModel_var = QORVar<GraphViewTestModel>;

// Counts references and clicks.
class GraphViewCountingController : public QORBasicViewController {
public:
    unsigned long AddRef() override;
    unsigned long Release() override;
    HRESULT HandleClick(const QORBaseUnknown_var& object) override;

    int addRefs = 0;
    int releases = 0;
    HRESULT clickResult = S_OK;
    std::vector<QORBaseUnknown_var> clicked;
};

// The graph view with its protected parts opened for tests.
class GraphViewTestView : public QORLumGraphViewBase {
public:
    GraphViewTestView() : QORLumGraphViewBase(nullptr, "GraphView") {}

    int GetMaxTextWidth() override { return maxTextWidth ? *maxTextWidth : QORLumGraphViewBase::GetMaxTextWidth(); }
    float GetMinNodeWidth() override { return minNodeWidth ? *minNodeWidth : QORLumGraphViewBase::GetMinNodeWidth(); }
    std::optional<int> maxTextWidth;
    std::optional<float> minNodeWidth;

    int AnimationProgress() const { return _GetAnimationProgress(); }
    // The animation command is internal to the library: tests reach it as a command.
    QORCommand* Animation() const { return _Animation; }
    // As if the command could not be made: the view then works without it.
    void DropAnimation() {
        if (QORCommand* animation = Animation()) animation->RequestDelayedDestruction();
        _Animation = nullptr;
    }

    using QORLumGraphViewBase::_AnimEndScrollX;
    using QORLumGraphViewBase::_AnimEndScrollY;
    using QORLumGraphViewBase::_AnimShiftDoneX;
    using QORLumGraphViewBase::_AnimShiftDoneY;
    using QORLumGraphViewBase::_AnimShiftX;
    using QORLumGraphViewBase::_AnimShiftY;
    using QORLumGraphViewBase::_AnimStartScrollX;
    using QORLumGraphViewBase::_AnimStartScrollY;
    using QORLumGraphViewBase::_ComputeVisibleNodes;
    using QORLumGraphViewBase::_DrawGAS;
    using QORLumGraphViewBase::_EnsureActiveNodeVisible;
    using QORLumGraphViewBase::_FillGAS;
    using QORLumGraphViewBase::_GetMinMaxCoordinates;
    using QORLumGraphViewBase::_GetTooltip;
    using QORLumGraphViewBase::_PlusGrayedIcon;
    using QORLumGraphViewBase::_PlusIcon;
    using QORLumGraphViewBase::_ShowCenteredText;
    using QORLumGraphViewBase::_StartAnimation;
    using QORLumGraphViewBase::_TranslateAllNodes;
    using QORLumGraphViewBase::_VisibleNodes;
    using QORLumGraphViewBase::_VisibleNodesDirty;
    using QORLumGraphViewBase::AnalysePosition;
    using QORLumGraphViewBase::ComputeNodeSize;
    using QORLumGraphViewBase::GetRecordId;
    using QORLumGraphViewBase::GetReplayObject;
    using QORLumGraphViewBase::GetTooltip;
    using QORLumGraphViewBase::Invalidate;
    using QORLumGraphViewBase::OnClick;
    using QORLumGraphViewBase::OnLeave;
    using QORLumGraphViewBase::Paint;
    using QORLumGraphViewBase::PaintForPick;
    using QORLumGraphViewBase::Replay;
    using QORLumGraphViewBase::UpdateHightlight;
    using QORLumGraphViewBase::UpdateState;
};

// Registers an icon for the lifetime of the object, then puts back what was
// registered under that name and size before (the built-in icons included).
class GraphViewScopedIcon {
public:
    GraphViewScopedIcon(const char* name, int size, int width, int height);
    ~GraphViewScopedIcon();
    GraphViewScopedIcon(const GraphViewScopedIcon&) = delete;
    GraphViewScopedIcon& operator=(const GraphViewScopedIcon&) = delete;
    QORPixelImage* Get() const { return _Image.get(); }

private:
    QORUnicodeString _Name;
    int _Size;
    QORPixelImage* _Previous;
    QORVar<QORPixelImage> _Image;
};

// A view of width x height bound to a model and a controller, with a
// headless host, a recording surface and a manual clock that drives the
// application's time-outs.
struct GraphViewFixture {
    explicit GraphViewFixture(int width = 400, int height = 300);
    ~GraphViewFixture();
    GraphViewFixture(const GraphViewFixture&) = delete;
    GraphViewFixture& operator=(const GraphViewFixture&) = delete;

    // A node in the model with that box and those lines.
    GraphViewTestNode_var AddNode(std::vector<std::string> lines, double x1, double y1, double x2, double y2);
    QORIMdgLink_var AddLink(const GraphViewTestNode_var& from, const GraphViewTestNode_var& to);
    // Paints once with a fresh record of surface calls.
    void Paint();
    // Lets the animation's seven frames (or what is left of them) run.
    void RunAnimation();
    // Calls of one kind, in order.
    std::vector<QORSurfaceCall> CallsOf(QORSurfaceCall::Kind kind) const;

    QORManualClock clock;
    QORApplication application{clock};
    QORRecordingSurface surface;
    GraphViewTestModel_var model;
    QORVar<GraphViewCountingController> controller;
    GraphViewTestView* view = nullptr;
    std::unique_ptr<QORHeadlessHost> host;
};
