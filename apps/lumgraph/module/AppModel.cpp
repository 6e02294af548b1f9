#include "AppModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>

#include "QORPixelImage.h"
#include "TIEQORILumGraphViewModel.h"

namespace lumgraph {

QOR_IMPLEMENT_CLASS(AppModel, QORLumGraphViewModelBase, "lumgraph")
QOR_TIE_INTERFACE(QORILumGraphViewModel, AppModel);

namespace {

// Box colours, 0xRRGGBBAA: fill and border for normal, highlighted and
// selected nodes, on a light and on a dark canvas.
struct BoxColours {
    std::uint32_t fill;
    std::uint32_t border;
};
constexpr BoxColours kLight[3] = {{0xF5F8FCFFu, 0x90A4AEFFu}, {0xFFF6D9FFu, 0xF2A900FFu}, {0xDCEBFFFFu, 0x1E6FD9FFu}};
constexpr BoxColours kDark[3] = {{0xD9DEE4FFu, 0x5F6B75FFu}, {0xFFE9A8FFu, 0xF2A900FFu}, {0xBFD9FFFFu, 0x5AA0FFFFu}};

// A rounded rectangle filling the image, with a one-pixel border.
QORPixelImage* DrawBox(int width, int height, BoxColours colours) {
    auto* image = new QORPixelImage(width, height);
    constexpr double kRadius = 5.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance outside the rounded rectangle's inner rectangle.
            const double dx = std::max({kRadius - (x + 0.5), (x + 0.5) - (width - kRadius), 0.0});
            const double dy = std::max({kRadius - (y + 0.5), (y + 0.5) - (height - kRadius), 0.0});
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > kRadius) continue;
            image->SetPixel(x, y, d > kRadius - 1.0 ? colours.border : colours.fill);
        }
    }
    return image;
}

}  // namespace

AppModel::AppModel(std::shared_ptr<const SourceGraph> graph, int depth)
    : _Graph(std::move(graph)),
      _Depth(std::max(depth, 0)),
      _Block(std::make_shared<AppObjectBlock>(_Graph)),
      _AppObjects(_Graph->Objects().size()),
      _AppNodes(_Graph->Objects().size()) {}

AppModel::~AppModel() {
    for (auto& [key, image] : _Backgrounds) image->Release();
}

AppObject_var AppModel::ObjectAt(std::size_t index) {
    AppObject_var& object = _AppObjects.at(index);
    if (!object) object = AppObject::Make(_Block, index);
    return object;
}

AppNode_var AppModel::NodeAt(std::size_t index) {
    AppNode_var& node = _AppNodes.at(index);
    if (!node) {
        node = AppNode_var::Adopt(new AppNode(ObjectAt(index)));
        // The view sizes only nodes that have a box; it gives this one the
        // size its text needs at the first layout.
        node->SetPoints(QORMathPoint2D(0.0, 0.0), QORMathPoint2D(0.0, 0.0));
    }
    return node;
}

std::optional<std::size_t> AppModel::IndexOf(const QORBaseUnknown_var& object) const {
    const AppObject_var app(_GetUnderlyingObject(object));
    if (!app || &app->Graph() != _Graph.get()) return std::nullopt;
    return app->Index();
}

HRESULT AppModel::SetActiveObject(const QORBaseUnknown_var& object) {
    // The node of the object, so the base finds a graph node even when given
    // the application object itself.
    const std::optional<std::size_t> index = IndexOf(object);
    const HRESULT rc = QORLumGraphViewModelBase::SetActiveObject(
        index ? QORBaseUnknown_var(NodeAt(*index).get()) : object);
    if (index != _Active) {
        _Active = index;
        _Dirty = true;
        // The view lays the new neighbourhood out as soon as the active
        // object changes, and asks first whether a layout is needed: the
        // shown set must be known by then, or the pass comes a step late
        // and its shift cancels the scroll towards the node.
        Update();
    }
    return rc;
}

void AppModel::Expand(const QORBaseUnknown_var& object, int direction) {
    const std::optional<std::size_t> index = IndexOf(object);
    if (index && _Expanded.emplace(*index, direction == 0 ? 0 : 1).second) _Dirty = true;
}

std::vector<std::size_t> AppModel::ShownObjects() const {
    std::vector<std::size_t> shown;
    if (!_Active) return shown;
    std::unordered_set<std::size_t> seen;
    auto show = [&](std::size_t index) {
        if (seen.insert(index).second) shown.push_back(index);
    };
    // Breadth first on each side, to the depth.
    for (const int side : {0, 1}) {
        std::deque<std::pair<std::size_t, int>> queue{{*_Active, 0}};
        std::unordered_set<std::size_t> reached{*_Active};
        while (!queue.empty()) {
            const auto [index, level] = queue.front();
            queue.pop_front();
            show(index);
            if (level == _Depth) continue;
            const auto links = side == 0 ? _Graph->Incoming(index) : _Graph->Outgoing(index);
            for (const std::size_t link : links) {
                const std::size_t next = side == 0 ? _Graph->Link(link).from : _Graph->Link(link).to;
                if (reached.insert(next).second) queue.emplace_back(next, level + 1);
            }
        }
    }
    for (const auto& [index, side] : _Expanded) {
        show(index);
        const auto links = side == 0 ? _Graph->Incoming(index) : _Graph->Outgoing(index);
        for (const std::size_t link : links) show(side == 0 ? _Graph->Link(link).from : _Graph->Link(link).to);
    }
    return shown;
}

HRESULT AppModel::Update() {
    if (!_Dirty) return S_OK;
    _Dirty = false;
    std::vector<std::size_t> shown = ShownObjects();
    if (shown == _Shown) return S_OK;
    _Shown = std::move(shown);
    _Cleanup();
    std::vector<bool> isShown(_Graph->Objects().size(), false);
    for (const std::size_t index : _Shown) {
        isShown[index] = true;
        AddNode(NodeAt(index).get());
    }
    for (const std::size_t index : _Shown) {
        for (const std::size_t link : _Graph->Outgoing(index)) {
            const SourceLink& l = _Graph->Link(link);
            // A second link between the same two objects is refused by
            // AddLink: the view draws each pair once.
            if (isShown[l.to]) AddLink(NodeAt(l.from).get(), NodeAt(l.to).get(), QORUnicodeString(l.name.c_str()));
        }
    }
    _LayoutNeeded = 1;
    return S_OK;
}

HRESULT AppModel::GetNodeTexts(const QORIMdgNode_var& node, QORListValQORUnicodeString& lines) {
    lines.RemoveAll(0);
    const std::optional<std::size_t> index = IndexOf(QORBaseUnknown_var(node.get()));
    if (!index) return E_FAIL;
    for (const std::string& line : _Graph->Object(*index).lines) lines.Append(QORUnicodeString(line.c_str()));
    return S_OK;
}

HRESULT AppModel::GetNodeTooltip(const QORIMdgNode_var& node, QORUnicodeString& text) {
    text = QORUnicodeString();
    const std::optional<std::size_t> index = IndexOf(QORBaseUnknown_var(node.get()));
    if (!index) return E_FAIL;
    const SourceObject& object = _Graph->Object(*index);
    std::string tooltip = object.tooltip;
    if (tooltip.empty()) {
        for (const std::string& line : object.lines) tooltip += (tooltip.empty() ? "" : "\n") + line;
    }
    text = QORUnicodeString(std::move(tooltip));
    return S_OK;
}

QORPixelImage* AppModel::GetNodeBackground(const QORIMdgNode_var&, int highlighted, int selected, int width,
                                           int height) {
    if (width < 1 || height < 1) return nullptr;
    const int state = selected ? 2 : highlighted ? 1 : 0;
    QORPixelImage*& image = _Backgrounds[{state, width, height, _Dark}];
    if (!image) image = DrawBox(width, height, (_Dark ? kDark : kLight)[state]);
    return image;  // the model's: the view draws a resized copy

}

HRESULT AppModel::GetLinkAttributes(const QORIMdgLink_var&, int darkBackground, QORGraphicAttributeSet& attributes) {
    attributes.Colour = darkBackground ? 0xB8C4CCFFu : 0x455A64FFu;
    return S_OK;
}

}  // namespace lumgraph
