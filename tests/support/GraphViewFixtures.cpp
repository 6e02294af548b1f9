/*
 * Gives graph view tests a scriptable model, nodes and controller, wired to a real view in a
 * headless host that draws on a recording surface. The model and nodes answer from values a test
 * has set and, for layout, connected nodes and neighbour counts, fall back to the base class when
 * nothing is scripted. Requests and clicks are stored as they arrive, so a test can check what the
 * view asked for. A test usually adds nodes and links, calls Paint, then reads the recorded calls
 * through CallsOf.
 */
#include "GraphViewFixtures.h"

#include <algorithm>

#include "QORPixelImage.h"
#include "QORStaticIcon.h"
#include "TIEQORILumGraphNode.h"
#include "TIEQORILumGraphViewModel.h"

QOR_IMPLEMENT_CLASS(GraphViewTestObject, QORBaseUnknown, "GraphViewTests")
QOR_IMPLEMENT_CLASS(GraphViewTestNode, QORLumGraphNodeAdapter, "GraphViewTests")
QOR_IMPLEMENT_CLASS(GraphViewTestModel, QORLumGraphViewModelBase, "GraphViewTests")
QOR_TIE_INTERFACE(QORILumGraphNode, GraphViewTestNode);
QOR_TIE_INTERFACE(QORILumGraphViewModel, GraphViewTestModel);

namespace {

// Goes from the interface to the implementing object; a null node or one of another class gives
// null, which the text and tooltip methods turn into E_FAIL.
GraphViewTestNode* TestNodeOf(const QORIMdgNode_var& node) {
    return node ? dynamic_cast<GraphViewTestNode*>(node->GetImpl(0)) : nullptr;
}

}  // namespace

// ---- node ----

GraphViewTestNode::GraphViewTestNode(std::vector<std::string> lines) {
    for (const std::string& line : lines) texts.emplace_back(line);
    auto* made = new GraphViewTestObject(lines.empty() ? std::string() : lines.front());
    object = made;
    // Drops the creation reference only after `object` has taken the pointer; the other order
    // could destroy it first.
    made->Release();
    SetPoints(QORMathPoint2D(0, 0), QORMathPoint2D(0, 0));
}

GraphViewTestNode::~GraphViewTestNode() { SetImage(nullptr); }

void GraphViewTestNode::SetBox(double x1, double y1, double x2, double y2) {
    SetPoints(QORMathPoint2D(x1, y1), QORMathPoint2D(x2, y2));
}

void GraphViewTestNode::SetNeighbourCounts(int incoming, int outgoing) {
    _Neighbours[0] = incoming;
    _Neighbours[1] = outgoing;
    Initialize();  // forgets the expanded state worked out before
}

// The new image gains its reference before the old one loses its own, so setting the same image
// again cannot destroy it in between.
void GraphViewTestNode::SetImage(QORPixelImage* image) {
    if (image) image->AddRef();
    if (_Image) _Image->Release();
    _Image = image;
}

QORUnicodeString GraphViewTestNode::GetIconMask(int& x, int& y) {
    x = maskX;
    y = maskY;
    return mask;
}

QORPixelImage* GraphViewTestNode::GetImage() {
    // The caller receives its own reference and must release it, unlike with GetNodeBackground,
    // which adds none.
    if (_Image) _Image->AddRef();
    return _Image;
}

int GraphViewTestNode::ConnectedNodesCount(GraphDirection direction) {
    // A negative count means not scripted, so the base class does the counting, while 0 is a
    // scripted answer of no neighbours. Any direction other than 0 reads the outgoing count.
    const int count = _Neighbours[direction == 0 ? 0 : 1];
    return count < 0 ? QORLumGraphNodeAdapter::ConnectedNodesCount(direction) : count;
}

// ---- model ----

HRESULT GraphViewTestModel::PerformLayout() {
    if (!scriptedLayout) return QORLumGraphViewModelBase::PerformLayout();
    _Update();
    // Placements apply in the order they were added, so the last one for a node wins. The layout
    // then counts as done even if layoutResult is a failure.
    for (const Placement& placement : placements) placement.node->SetPoints(placement.topLeft, placement.bottomRight);
    _LayoutNeeded = 0;
    return layoutResult;
}

void GraphViewTestModel::Place(const QORIMdgNode_var& node, double x1, double y1, double x2, double y2) {
    // One call is enough to turn the real layout off for the whole model.
    scriptedLayout = true;
    placements.push_back({node, QORMathPoint2D(x1, y1), QORMathPoint2D(x2, y2)});
}

HRESULT GraphViewTestModel::GetConnectedNodes(QORListValQORBaseUnknown_var& nodes, unsigned char direct) {
    // An empty scripted list is still an answer; only an unset one falls through to the base
    // class.
    const std::optional<QORListValQORBaseUnknown_var>& scripted = direct ? neighbours : neighbourhood;
    if (!scripted) return QORLumGraphViewModelBase::GetConnectedNodes(nodes, direct);
    nodes = *scripted;
    return S_OK;
}

HRESULT GraphViewTestModel::GetNodeTexts(const QORIMdgNode_var& node, QORListValQORUnicodeString& lines) {
    lines.RemoveAll(0);
    const GraphViewTestNode* testNode = TestNodeOf(node);
    if (!testNode) return E_FAIL;
    for (const QORUnicodeString& line : testNode->texts) lines.Append(line);
    // The lines are filled in even when textsResult is set to a failure.
    return textsResult;
}

HRESULT GraphViewTestModel::GetNodeTooltip(const QORIMdgNode_var& node, QORUnicodeString& text) {
    const GraphViewTestNode* testNode = TestNodeOf(node);
    text = testNode ? testNode->tooltip : QORUnicodeString();
    return testNode ? S_OK : E_FAIL;
}

QORPixelImage* GraphViewTestModel::GetNodeBackground(const QORIMdgNode_var&, int highlighted, int selected, int width,
                                                     int height) {
    backgroundRequests.push_back({highlighted, selected, width, height});
    return background.get();
}

HRESULT GraphViewTestModel::GetLinkAttributes(const QORIMdgLink_var&, int darkBackground,
                                              QORGraphicAttributeSet& attributes) {
    linkAttributeDarkFlags.push_back(darkBackground);
    // Without scripted attributes the caller's set is left untouched, still with S_OK.
    if (linkAttributes) attributes = *linkAttributes;
    return S_OK;
}

unsigned char GraphViewTestModel::IsLinkInversed(const QORIMdgLink_var& link) {
    // Links match by pointer identity, not by their end nodes.
    return std::any_of(inversedLinks.begin(), inversedLinks.end(),
                       [&](const QORIMdgLink_var& inversed) { return inversed.get() == link.get(); })
               ? 1
               : 0;
}

// ---- controller ----

unsigned long GraphViewCountingController::AddRef() {
    ++addRefs;
    return QORBasicViewController::AddRef();
}

unsigned long GraphViewCountingController::Release() {
    // Counted before the base call, which may destroy this object and its counters with it.
    ++releases;
    return QORBasicViewController::Release();
}

HRESULT GraphViewCountingController::HandleClick(const QORBaseUnknown_var& object) {
    clicked.push_back(object);
    return clickResult;
}

// ---- icons ----

GraphViewScopedIcon::GraphViewScopedIcon(const char* name, int size, int width, int height)
    : _Name(name),
      _Size(size),
      _Previous(QORGetStaticIcon(name, size)),
      _Image(QORVar<QORPixelImage>::Adopt(new QORPixelImage(width, height))) {
    // The initialisers have already fetched the icon registered before, so the destructor can put
    // it back; nested scopes for one name and size unwind in reverse order.
    QORRegisterStaticIcon(_Name, _Size, _Image.get());
}

GraphViewScopedIcon::~GraphViewScopedIcon() { QORRegisterStaticIcon(_Name, _Size, _Previous); }

// ---- fixture ----

GraphViewFixture::GraphViewFixture(int width, int height)
    : model(GraphViewTestModel_var::Adopt(new GraphViewTestModel)),
      controller(QORVar<GraphViewCountingController>::Adopt(new GraphViewCountingController)),
      view(new GraphViewTestView) {
    host = std::make_unique<QORHeadlessHost>(*view);
    host->AttachSurface(&surface);
    host->SetWindowSize(width, height);
    view->SetGraphModel(QORILumGraphViewModel_var(model.get()));
    view->SetGraphController(controller.get());
}

GraphViewFixture::~GraphViewFixture() {
    // The host was built on *view, so it goes before the fixture gives up its reference to the
    // view.
    host.reset();
    view->Release();
}

GraphViewTestNode_var GraphViewFixture::AddNode(std::vector<std::string> lines, double x1, double y1, double x2,
                                                double y2) {
    auto node = GraphViewTestNode_var::Adopt(new GraphViewTestNode(std::move(lines)));
    model->AddNode(QORIMdgNode_var(node.get()));
    // The box is set after the node joins the model, so these corners are the last ones written.
    node->SetBox(x1, y1, x2, y2);
    return node;
}

QORIMdgLink_var GraphViewFixture::AddLink(const GraphViewTestNode_var& from, const GraphViewTestNode_var& to) {
    model->AddLink(QORIMdgNode_var(from.get()), QORIMdgNode_var(to.get()), "link");
    QORListValQORBaseUnknown_var links;
    model->GetLinks(links);
    // Lists count from 1, so with three links links[3] is the last, taken to be the one just
    // added. An empty list gives a null link.
    return links.Size() > 0 ? QORIMdgLink_var(links[links.Size()]) : QORIMdgLink_var();
}

void GraphViewFixture::Paint() {
    // Clears earlier calls so that CallsOf reports this paint alone.
    surface.ClearCalls();
    view->Paint();
}

void GraphViewFixture::RunAnimation() {
    // Moves the clock by 420 in seven steps, not one jump, so a time-out set during one step can
    // come due in a later one.
    for (int frame = 0; frame < 7; ++frame) clock.AdvanceBy(60);
}

std::vector<QORSurfaceCall> GraphViewFixture::CallsOf(QORSurfaceCall::Kind kind) const {
    // Returns copies, which stay valid after the next Paint clears the surface's own list.
    std::vector<QORSurfaceCall> calls;
    for (const QORSurfaceCall& call : surface.GetCalls()) {
        if (call.What == kind) calls.push_back(call);
    }
    return calls;
}
