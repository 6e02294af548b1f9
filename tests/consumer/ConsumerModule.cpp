/*
 * Implements a small module on the graph library and ties its node and model to the public
 * interfaces. The model's constructor wraps each name in an object and a node, but the graph
 * itself is filled by the first Update(). Queries then arrive with an interface pointer, which
 * ObjectOf() maps back to the application object whose name is shown.
 */
#include "ConsumerModule.h"

#include "TIEQORILumGraphNode.h"
#include "TIEQORILumGraphViewModel.h"

namespace consumer {

QOR_IMPLEMENT_CLASS(Object, QORBaseUnknown, "Consumer")
QOR_IMPLEMENT_CLASS(Node, QORLumGraphNodeAdapter, "Consumer")
QOR_IMPLEMENT_CLASS(Model, QORLumGraphViewModelBase, "Consumer")
QOR_IMPLEMENT_CLASS(View, QORLumGraphViewBase, "Consumer")
QOR_TIE_INTERFACE(QORILumGraphNode, Node);
QOR_TIE_INTERFACE(QORILumGraphViewModel, Model);

namespace {

// Goes through GetImpl(0) because the pointer may be a tie, not the Node. Gives null for a null
// node or another node class. The result is borrowed from the node.
const Object* ObjectOf(const QORIMdgNode_var& node) {
    const auto* ours = node ? dynamic_cast<const Node*>(node->GetImpl(0)) : nullptr;
    return ours ? ours->GetObject().get() : nullptr;
}

}  // namespace

std::string FirstLine(const Object& object) { return object.name; }

Node::Node(const Object_var& object) : _Object(object) {
    // The view sizes only nodes that have a box: (0, 0)-(0, 0) until the
    // first layout.
    SetPoints(QORMathPoint2D(0.0, 0.0), QORMathPoint2D(0.0, 0.0));
}

QORUnicodeString Node::GetIconMask(int& x, int& y) {
    x = 0;
    y = 0;
    return QORUnicodeString();
}

Model::Model(const std::vector<std::string>& names, std::vector<std::pair<int, int>> links)
    : _LinkEnds(std::move(links)) {
    for (const std::string& name : names) {
        _Nodes.push_back(Node_var::Adopt(new Node(Object_var::Adopt(new Object(name)))));
    }
}

HRESULT Model::Update() {
    // Later calls must not add the same nodes and links again.
    if (_Filled) return S_OK;
    _Filled = true;
    for (const Node_var& node : _Nodes) AddNode(node.get());
    // Runs after the nodes are added, as links refer to them; at() throws on an index outside
    // _Nodes.
    for (const auto& [from, to] : _LinkEnds) AddLink(_Nodes.at(from).get(), _Nodes.at(to).get(), "link");
    _LayoutNeeded = 1;
    return S_OK;
}

HRESULT Model::GetNodeTexts(const QORIMdgNode_var& node, QORListValQORUnicodeString& lines) {
    // Cleared before the lookup, so a failed call leaves no old lines.
    lines.RemoveAll(0);
    const Object* object = ObjectOf(node);
    if (!object) return E_FAIL;
    lines.Append(QORUnicodeString(FirstLine(*object)));
    lines.Append("consumer object");
    return S_OK;
}

HRESULT Model::GetNodeTooltip(const QORIMdgNode_var& node, QORUnicodeString& text) {
    const Object* object = ObjectOf(node);
    text = object ? QORUnicodeString(object->name) : QORUnicodeString();
    return object ? S_OK : E_FAIL;
}

QORPixelImage* Model::GetNodeBackground(const QORIMdgNode_var&, int, int, int, int) { return nullptr; }

HRESULT Model::GetLinkAttributes(const QORIMdgLink_var&, int darkBackground, QORGraphicAttributeSet& attributes) {
    attributes.Colour = darkBackground ? 0xFFFFFFFFu : kLinkColour;
    return S_OK;
}

}  // namespace consumer
