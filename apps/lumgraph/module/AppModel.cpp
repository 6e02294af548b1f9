#include "AppModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <set>
#include <string>

#include "sources/MemoryStore.h"
#include "sources/NaturalOrder.h"
#include "QORMdgAlgoLayoutSugiyamaAdapter.h"
#include "QORPixelImage.h"
#include "TIEQORILumGraphViewModel.h"

namespace lumgraph {

QOR_IMPLEMENT_CLASS(AppModel, QORLumGraphViewModelBase, "lumgraph")
QOR_TIE_INTERFACE(QORILumGraphViewModel, AppModel);

namespace {

// A label shows on at most this many lines; the tooltip has all of it.
constexpr int kLabelLines = 3;

// Box looks, 0xRRGGBBAA: fill and border, and the border's width.
struct BoxLook {
    std::uint32_t fill;
    std::uint32_t border;
    int borderWidth = 1;
    bool dashed = false;
};
enum Look { kNormal, kHighlighted, kSelected, kActive, kSummary, kSummaryHighlighted, kLooks };
constexpr BoxLook kLight[kLooks] = {{0xF5F8FCFFu, 0x90A4AEFFu},          {0xFFF6D9FFu, 0xF2A900FFu},
                                    {0xDCEBFFFFu, 0x1E6FD9FFu},          {0xDDF3E6FFu, 0x1B7F4CFFu, 3},
                                    {0xFFFFFFFFu, 0x78909CFFu, 1, true}, {0xFFF6D9FFu, 0xF2A900FFu, 1, true}};
constexpr BoxLook kDark[kLooks] = {{0xD9DEE4FFu, 0x5F6B75FFu},          {0xFFE9A8FFu, 0xF2A900FFu},
                                   {0xBFD9FFFFu, 0x5AA0FFFFu},          {0xC4EBD3FFu, 0x3DDC84FFu, 3},
                                   {0xAEB8C2FFu, 0xECEFF1FFu, 1, true}, {0xFFE9A8FFu, 0xF2A900FFu, 1, true}};

// A rounded rectangle filling the image, with its border.
QORPixelImage* DrawBox(int width, int height, const BoxLook& look) {
    auto* image = new QORPixelImage(width, height);
    constexpr double kRadius = 5.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance outside the rounded rectangle's inner rectangle.
            const double dx = std::max({kRadius - (x + 0.5), (x + 0.5) - (width - kRadius), 0.0});
            const double dy = std::max({kRadius - (y + 0.5), (y + 0.5) - (height - kRadius), 0.0});
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > kRadius) continue;
            const bool onBorder = d > kRadius - look.borderWidth || x < look.borderWidth - 1 ||
                                  y < look.borderWidth - 1 || x >= width - look.borderWidth + 1 ||
                                  y >= height - look.borderWidth + 1;
            // Dashes of 4 pixels along the border.
            const bool gap = look.dashed && ((x + y) / 4) % 2 == 1;
            image->SetPixel(x, y, onBorder && !gap ? look.border : look.fill);
        }
    }
    return image;
}

// Rows far enough apart that boxes in different layers never overlap
// before the layout gives them their real y.
constexpr double kRowPitch = 100000.0;

}  // namespace

AppModel::AppModel(std::shared_ptr<GraphStore> store, int depth, int limit)
    : _Store(std::move(store)),
      _Depth(std::max(depth, 0)),
      _Limit(std::max(limit, 0)),
      _Block(std::make_shared<AppObjectBlock>(_Store)),
      _Kinds(_Store->Kinds()) {}

AppModel::AppModel(std::shared_ptr<const SourceGraph> graph, int depth, int limit)
    : AppModel(std::make_shared<MemoryStore>(std::move(graph), std::string()), depth, limit) {}

AppModel::~AppModel() {
    for (auto& [key, image] : _Backgrounds) image->Release();
}

AppObject_var AppModel::ObjectAt(std::size_t index) { return SlotObject(index); }

AppObject_var AppModel::SlotObject(std::size_t slot) {
    if (slot < _Block->ObjectCount()) {
        AppObject_var& object = _AppObjects[slot];
        if (!object) object = AppObject::Make(_Block, slot);
        return object;
    }
    if (slot >= _Block->SlotCount()) throw std::out_of_range("no such object");
    auto& entry = _Summaries[slot];
    if (!entry.first) entry.first = AppObject::Make(_Block, slot);
    return entry.first;
}

AppNode_var AppModel::NodeAt(std::size_t slot) {
    AppNode_var* node = nullptr;
    if (slot < _Block->ObjectCount()) {
        node = &_AppNodes[slot];
    } else {
        SlotObject(slot);
        node = &_Summaries[slot].second;
    }
    if (!*node) {
        *node = AppNode_var::Adopt(new AppNode(SlotObject(slot)));
        // The view sizes only nodes that have a box; it gives this one the
        // size its text needs at the first layout.
        (*node)->SetPoints(QORMathPoint2D(0.0, 0.0), QORMathPoint2D(0.0, 0.0));
    }
    return *node;
}

std::optional<std::size_t> AppModel::SlotOf(const QORBaseUnknown_var& object) const {
    const AppObject_var app(_GetUnderlyingObject(object));
    if (!app || &app->Store() != _Store.get()) return std::nullopt;
    return app->Index();
}

std::optional<std::size_t> AppModel::IndexOf(const QORBaseUnknown_var& object) const {
    const std::optional<std::size_t> slot = SlotOf(object);
    if (!slot || *slot >= _Block->ObjectCount()) return std::nullopt;
    return slot;
}

AppObject_var AppModel::SummaryOf(const QORBaseUnknown_var& object) const {
    AppObject_var app(_GetUnderlyingObject(object));
    if (!app || &app->Store() != _Store.get() || !app->IsSummary()) return AppObject_var();
    return app;
}

HRESULT AppModel::SetActiveObject(const QORBaseUnknown_var& object) {
    // A summary stands for many objects, none of which it could make active.
    if (SummaryOf(object)) return E_INVALIDARG;
    // The node of the object, so the base finds a graph node even when given
    // the application object itself.
    const std::optional<std::size_t> index = IndexOf(object);
    if (index != _Active) {
        // The new neighbourhood is read before anything changes: a store
        // that cannot answer leaves the old one shown and active.
        const std::optional<std::size_t> previous = _Active;
        _Active = index;
        _Filter.spared = index;
        std::optional<Fetched> fetched;
        try {
            fetched = Fetch();
        } catch (const StoreError& error) {
            _StoreProblem = error.what();
        }
        _Active = previous;
        _Filter.spared = previous;
        if (!fetched) return E_FAIL;
        _Prefetched = std::move(fetched);
    }
    const HRESULT rc =
        QORLumGraphViewModelBase::SetActiveObject(index ? QORBaseUnknown_var(NodeAt(*index).get()) : object);
    if (index != _Active) {
        // Where the user saw the active node: a new one that was not shown
        // takes that place, so the view keeps the focus where it was and
        // glides over boxes, not over the old drawing's empty canvas.
        _Focus.reset();
        if (_Active && _Shown.layers.count(*_Active)) {
            QORMathPoint2D *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
            NodeAt(*_Active)->GetPoints(p1, p2, p3);
            if (p1 && (p1->x != 0.0 || p1->y != 0.0)) _Focus = std::make_pair(p1->x, p1->y);
        }
        _Active = index;
        _Filter.spared = index;
        _Dirty = true;
        // The view lays the new neighbourhood out as soon as the active
        // object changes, and asks first whether a layout is needed: the
        // shown set must be known by then, or the pass comes a step late
        // and its shift cancels the scroll towards the node.
        Update();
    }
    return rc;
}

HRESULT AppModel::SetActiveObjectOutOfSight(const QORBaseUnknown_var& object) {
    _ActiveOutOfSight = true;
    const HRESULT rc = SetActiveObject(object);
    _ActiveOutOfSight = false;
    return rc;
}

void AppModel::SetDepth(int depth) {
    depth = std::max(depth, 0);
    if (depth == _Depth) return;
    _Depth = depth;
    _Dirty = true;
    Update();
}

void AppModel::SetLayoutAlgorithm(QORILumGraphViewModel::LayoutAlgorithm algorithm) {
    if (algorithm == _LayoutAlgorithm) return;
    QORLumGraphViewModelBase::SetLayoutAlgorithm(algorithm);
    // The places of one algorithm's drawing are no start for the other's.
    _Entering.insert(_Shown.slots.begin(), _Shown.slots.end());
    _LayoutNeeded = 1;
}

void AppModel::SetLayoutDirection(QORMdgDirection direction) {
    if (direction == _LayoutDirection) return;
    QORLumGraphViewModelBase::SetLayoutDirection(direction);
    _Entering.insert(_Shown.slots.begin(), _Shown.slots.end());
    _LayoutNeeded = 1;
}

void AppModel::GetLayoutValues(long& layerGap, long& nodeGap) {
    layerGap = kLayerGap;
    nodeGap = kNodeGap;
}

void AppModel::ConfigureLayout(QORMdgAlgoLayoutAdapter& algorithm) {
    algorithm.SetKeepsPlace([this](QORIMdgNode* node) { return KeepsPlace(QORBaseUnknown_var(node)); });
    auto* layered = dynamic_cast<QORMdgAlgoLayoutSugiyamaAdapter*>(&algorithm);
    if (!layered) return;
    int top = 0;
    for (const auto& [slot, layer] : _Shown.layers) top = std::min(top, layer);
    // Links among a band above the active node turn above it, clear of the
    // band's links down towards the active node.
    layered->SetFocusLayer(-top);
    layered->SetNodeLayers([this, top](QORIMdgNode* node) {
        const std::optional<std::size_t> slot = SlotOf(QORBaseUnknown_var(node));
        const auto found = slot ? _Shown.layers.find(*slot) : _Shown.layers.end();
        return found == _Shown.layers.end() ? -1 : found->second - top;
    });
}

std::vector<std::size_t> AppModel::OrderedNeighbours(std::size_t object, int side, std::size_t count) const {
    return _Store->Neighbours(object, side, _Filter, 0, count);
}

std::size_t AppModel::ShownCount(std::size_t object, int side, bool walked) const {
    const auto found = _Pages.find({object, side});
    std::size_t pages = found == _Pages.end() ? 0 : found->second;
    if (walked) pages = std::max<std::size_t>(pages, 1);
    if (pages == 0) return 0;
    if (_Limit == 0) return std::numeric_limits<std::size_t>::max();
    return pages * static_cast<std::size_t>(_Limit);
}

AppModel::Shown AppModel::ShownObjects() const {
    Shown shown;
    if (!_Active) return shown;
    const auto show = [&](std::size_t slot, int layer) {
        if (shown.layers.emplace(slot, layer).second) shown.slots.push_back(slot);
    };
    // One side of object at the given layer: its first neighbours, and the
    // summary of the rest.
    const auto showSide = [&](std::size_t object, int side, bool walked, int layer, auto&& reach) {
        const std::size_t wanted = ShownCount(object, side, walked);
        if (wanted == 0) {
            if (_Store->NeighbourCount(object, side, _Filter) > 0) show(_Block->SummaryIndex(object, side), layer);
            return;
        }
        // One more than are shown tells whether a summary stands for the rest.
        const bool all = wanted == std::numeric_limits<std::size_t>::max();
        const std::vector<std::size_t> others = OrderedNeighbours(object, side, all ? 0 : wanted + 1);
        const std::size_t count = std::min(others.size(), wanted);
        for (std::size_t i = 0; i < count; ++i) reach(others[i]);
        if (count < others.size()) show(_Block->SummaryIndex(object, side), layer);
    };
    std::set<std::pair<std::size_t, int>> walked;
    // Breadth first on each side, to the depth.
    for (const int side : {0, 1}) {
        const int step = side == 0 ? -1 : 1;
        std::deque<std::pair<std::size_t, int>> queue{{*_Active, 0}};
        std::unordered_set<std::size_t> reached{*_Active};
        while (!queue.empty()) {
            const auto [index, level] = queue.front();
            queue.pop_front();
            show(index, step * level);
            if (level == _Depth) continue;
            walked.emplace(index, side);
            showSide(index, side, true, step * (level + 1), [&](std::size_t next) {
                if (reached.insert(next).second) queue.emplace_back(next, level + 1);
            });
        }
    }
    // Expanded sides beyond the walk; an expansion can show an object whose
    // own side was expanded before, so until nothing more comes in.
    std::set<std::pair<std::size_t, int>> done;
    for (bool more = true; more;) {
        more = false;
        for (const auto& [key, pages] : _Pages) {
            const auto& [object, side] = key;
            const auto layer = shown.layers.find(object);
            if (layer == shown.layers.end() || walked.count(key) || !done.insert(key).second) continue;
            more = true;
            const int next = layer->second + (side == 0 ? -1 : 1);
            showSide(object, side, false, next, [&](std::size_t other) { show(other, next); });
        }
    }
    return shown;
}

std::optional<std::pair<std::size_t, int>> AppModel::SideOf(const QORBaseUnknown_var& object, int direction) const {
    if (const AppObject_var summary = SummaryOf(object)) return std::pair{summary->Owner(), summary->Side()};
    const std::optional<std::size_t> index = IndexOf(object);
    if (!index) return std::nullopt;
    return std::pair{*index, direction == 0 ? 0 : 1};
}

void AppModel::Expand(const QORBaseUnknown_var& object, int direction) {
    const auto resolved = SideOf(object, direction);
    if (!resolved) return;
    const auto [index, side] = *resolved;
    std::size_t all = 0;
    try {
        all = _Store->NeighbourCount(index, side, _Filter);
    } catch (const StoreError& error) {
        _StoreProblem = error.what();
        return;
    }
    std::size_t& pages = _Pages[{index, side}];
    // A side the walk shows has its first page already.
    const bool sideShown = pages > 0 || _Shown.layers.count(_Block->SummaryIndex(index, side)) > 0;
    if (!sideShown) {
        pages = 1;
        _Dirty = true;
    } else if (_Limit > 0 && pages * static_cast<std::size_t>(_Limit) < all) {
        pages = std::max<std::size_t>(pages, 1) + 1;
        _Dirty = true;
    }
    // The view asks whether a layout is due before it reads the nodes: the
    // shown set must be known by then, or the paint draws the new nodes
    // without boxes and lays them out only at the next one.
    Update();
}

void AppModel::Collapse(const QORBaseUnknown_var& object, int direction) {
    const auto resolved = SideOf(object, direction);
    if (!resolved) return;
    const auto [index, side] = *resolved;
    const auto pages = _Pages.find({index, side});
    if (pages == _Pages.end() || pages->second == 0) return;
    --pages->second;
    _Dirty = true;
    Update();
}

void AppModel::CloseHoles(const std::vector<std::size_t>& staying) {
    struct Item {
        QORIMdgNode_var node;
        double x1, width, height;
        int layer;
    };
    std::vector<Item> items;
    for (const std::size_t slot : staying) {
        AppNode_var node = NodeAt(slot);
        QORMathPoint2D topLeft;
        QORMathPoint2D bottomRight;
        if (!FrameBox(node.get(), topLeft, bottomRight)) continue;
        items.push_back({QORIMdgNode_var(node.get()), topLeft.x, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y,
                         _Shown.layers.at(slot)});
    }
    if (items.empty()) return;
    // Left to right as they stood, each box moves left until it meets the
    // box before it in its new layer (a node gap apart) or would pass the
    // box before it in the old order: the boxes keep their order, and the
    // holes the leaving ones left close, in every layer.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.x1 < b.x1; });
    std::unordered_map<int, double> rightOf;  // by new layer: where its last box ends
    std::vector<double> xs;
    double previous = 0.0;
    for (const Item& item : items) {
        double x = previous;
        if (const auto right = rightOf.find(item.layer); right != rightOf.end()) {
            x = std::max(x, right->second + static_cast<double>(kNodeGap));
        }
        rightOf[item.layer] = x + item.width;
        xs.push_back(x);
        previous = x;
    }
    // The active node keeps its place, and the others close in around it.
    double shift = 0.0;
    double activeY = 0.0;
    int activeLayer = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!_Active || !IsActive(items[i].node)) continue;
        QORMathPoint2D topLeft;
        QORMathPoint2D bottomRight;
        FrameBox(items[i].node.get(), topLeft, bottomRight);
        shift = items[i].x1 - xs[i];
        activeY = topLeft.y;
        activeLayer = items[i].layer;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const double x = xs[i] + shift;
        const double y = activeY + (item.layer - activeLayer) * kRowPitch;
        QORMathPoint2D topLeft(x, y);
        QORMathPoint2D bottomRight(x + item.width, y + item.height);
        QORMdgTurnBox(_LayoutDirection, topLeft, bottomRight);
        item.node->SetPoints(topLeft, bottomRight);
    }
}

bool AppModel::FrameBox(QORIMdgNode* node, QORMathPoint2D& topLeft, QORMathPoint2D& bottomRight) const {
    QORMathPoint2D *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
    if (node) node->GetPoints(p1, p2, p3);
    if (!p1 || !p2) return false;
    topLeft = *p1;
    bottomRight = *p2;
    QORMdgUnturnBox(_LayoutDirection, topLeft, bottomRight);
    return true;
}

double AppModel::DrawingWidth() {
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    for (const std::size_t slot : _Shown.slots) {
        QORMathPoint2D topLeft;
        QORMathPoint2D bottomRight;
        if (!FrameBox(NodeAt(slot).get(), topLeft, bottomRight)) continue;
        left = std::min(left, topLeft.x);
        right = std::max(right, bottomRight.x);
    }
    return right > left ? right - left : 0.0;
}

HRESULT AppModel::PerformLayout() {
    Update();
    ++_LayoutRevision;
    const bool anyStays = _Entering.size() < _Shown.slots.size();
    if (!anyStays || _LayoutAlgorithm != QORILumGraphViewModel::LayeredLayout) {
        const HRESULT rc = QORLumGraphViewModelBase::PerformLayout();
        // Laid out, every node has a place of its own from now on.
        _Entering.clear();
        return rc;
    }
    // Both ways from the same start: the layouts are deterministic, so the
    // fresh one is made again when it wins.
    std::vector<std::pair<QORMathPoint2D, QORMathPoint2D>> start;
    for (const std::size_t slot : _Shown.slots) {
        QORMathPoint2D *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
        NodeAt(slot)->GetPoints(p1, p2, p3);
        start.emplace_back(p1 ? *p1 : QORMathPoint2D(0.0, 0.0), p2 ? *p2 : QORMathPoint2D(0.0, 0.0));
    }
    const auto restart = [&] {
        for (std::size_t i = 0; i < _Shown.slots.size(); ++i) {
            NodeAt(_Shown.slots[i])->SetPoints(start[i].first, start[i].second);
        }
    };
    _Afresh = true;
    HRESULT rc = QORLumGraphViewModelBase::PerformLayout();
    const double fresh = DrawingWidth();
    restart();
    _Afresh = false;
    rc = QORLumGraphViewModelBase::PerformLayout();
    if (DrawingWidth() > kKeptWidth * fresh) {
        restart();
        _Afresh = true;
        rc = QORLumGraphViewModelBase::PerformLayout();
        _Afresh = false;
    }
    _Entering.clear();
    return rc;
}

AppModel::Fetched AppModel::Fetch() const {
    Fetched fetched;
    fetched.active = _Active;
    fetched.shown = ShownObjects();
    std::vector<std::size_t> objects;
    for (const std::size_t slot : fetched.shown.slots) {
        if (slot < _Block->ObjectCount()) objects.push_back(slot);
    }
    std::sort(objects.begin(), objects.end());
    for (const std::size_t object : objects) {
        // Read now, so that a paint finds every shown object read already.
        _Store->Object(object);
        for (const int side : {0, 1})
            fetched.counts[2 * object + side] = static_cast<int>(_Store->NeighbourCount(object, side, _Filter));
    }
    for (SourceLink& link : _Store->LinksAmong(objects)) fetched.linksFrom[link.from].push_back(std::move(link));
    return fetched;
}

HRESULT AppModel::Update() {
    if (!_Dirty) return S_OK;
    Fetched fetched;
    if (_Prefetched && _Prefetched->active == _Active) {
        fetched = std::move(*_Prefetched);
    } else {
        try {
            fetched = Fetch();
        } catch (const StoreError& error) {
            // What is shown stays; the next change asks again.
            _StoreProblem = error.what();
            return E_FAIL;
        }
    }
    _Prefetched.reset();
    _StoreProblem.clear();
    _Dirty = false;
    _Counts = std::move(fetched.counts);
    Shown shown = std::move(fetched.shown);
    const std::pair<std::uint64_t, std::optional<std::size_t>> filter{_FilterRevision, _Active};
    const bool reread = std::exchange(_Reread, false);
    if (!reread && shown.slots == _Shown.slots && shown.layers == _Shown.layers) {
        if (filter == _CountedFor) return S_OK;
        // The same nodes, but a filter took or gave back neighbours that are
        // not shown: the counts change, and the buttons with them.
        _CountedFor = filter;
        CountNeighbours();
        _LayoutNeeded = 1;
        return S_OK;
    }
    _CountedFor = filter;
    std::vector<std::size_t> staying;
    _Entering.clear();
    for (const std::size_t slot : shown.slots) {
        const bool movesToFocus = _ActiveOutOfSight && _Focus && _Active == slot;
        if (_Shown.layers.count(slot) && !movesToFocus) {
            staying.push_back(slot);
        } else {
            _Entering.insert(slot);
        }
    }
    _Shown = std::move(shown);
    ++_ShownRevision;
    CountNeighbours();
    for (const std::size_t slot : _Shown.slots) {
        if (slot >= _Block->ObjectCount()) continue;
        NodeAt(slot)->SetSummaryShown(0, false);
        NodeAt(slot)->SetSummaryShown(1, false);
    }
    for (const std::size_t slot : _Entering) {
        // A place from an earlier visit belongs to another drawing.
        QORMathPoint2D corner(0.0, 0.0);
        if (_Focus && _Active == slot) corner = QORMathPoint2D(_Focus->first, _Focus->second);
        NodeAt(slot)->SetPoints(corner, corner);
    }
    CloseHoles(staying);
    _Cleanup();
    for (const std::size_t slot : _Shown.slots) AddNode(NodeAt(slot).get());
    const std::size_t objects = _Block->ObjectCount();
    const auto& linksFrom = fetched.linksFrom;
    for (const std::size_t slot : _Shown.slots) {
        if (slot >= objects) {
            // A summary hangs on the side of its object it stands for.
            const AppObject_var summary = SlotObject(slot);
            AppNode_var owner = NodeAt(summary->Owner());
            AppNode_var self = NodeAt(slot);
            owner->SetSummaryShown(summary->Side(), true);
            if (summary->Side() == 0) {
                AddLink(self.get(), owner.get(), QORUnicodeString());
            } else {
                AddLink(owner.get(), self.get(), QORUnicodeString());
            }
            continue;
        }
        const auto links = linksFrom.find(slot);
        if (links == linksFrom.end()) continue;
        for (const SourceLink& l : links->second) {
            // A second link between the same two objects is refused by
            // AddLink: the view draws each pair once.
            AddLink(NodeAt(l.from).get(), NodeAt(l.to).get(), QORUnicodeString(l.name.c_str()));
        }
    }
    // The shown neighbours of each shown object, each once, per side.
    _ShownNeighbours.clear();
    std::set<std::pair<std::size_t, std::size_t>> pairs;
    for (const auto& [from, links] : linksFrom) {
        for (const SourceLink& l : links) pairs.emplace(l.from, l.to);
    }
    for (const auto& [from, to] : pairs) {
        ++_ShownNeighbours[2 * from + 1];
        ++_ShownNeighbours[2 * to];
    }
    _LayoutNeeded = 1;
    return S_OK;
}

int AppModel::LayerOf(const QORBaseUnknown_var& object) const {
    const std::optional<std::size_t> slot = SlotOf(object);
    if (!slot) return 0;
    const auto found = _Shown.layers.find(*slot);
    return found == _Shown.layers.end() ? 0 : found->second;
}

bool AppModel::KeepsPlace(const QORBaseUnknown_var& object) const {
    if (_Afresh) return false;
    const std::optional<std::size_t> slot = SlotOf(object);
    return slot && _Shown.layers.count(*slot) && !_Entering.count(*slot);
}

bool AppModel::IsActive(const QORIMdgNode_var& node) const {
    return _Active && IndexOf(QORBaseUnknown_var(node.get())) == _Active;
}

void AppModel::SetHiddenKinds(std::set<std::string> kinds) {
    _Filter.kinds = std::move(kinds);
    Refilter();
}

void AppModel::SetHiddenPattern(std::string pattern) {
    _Filter.pattern = std::move(pattern);
    Refilter();
}

bool AppModel::Hide(std::size_t index) {
    if (index >= _Block->ObjectCount() || index == _Active) return false;
    _Filter.objects.insert(index);
    Refilter();
    return true;
}

void AppModel::ShowAll() {
    _Filter.kinds.clear();
    _Filter.pattern.clear();
    _Filter.objects.clear();
    Refilter();
}

void AppModel::Refilter() {
    ++_FilterRevision;
    _Dirty = true;
}

bool AppModel::IsHidden(std::size_t index) const {
    return index < _Block->ObjectCount() && !_Filter.HidesNothing() && _Filter.Hides(index, _Store->Object(index));
}

std::size_t AppModel::HiddenCount() const { return _Store->HiddenCount(_Filter); }

void AppModel::Reload() {
    try {
        _Store->Refresh();
        _Kinds = _Store->Kinds();
    } catch (const StoreError& error) {
        _StoreProblem = error.what();
        return;
    }
    _Dirty = true;
    // The same objects may now be shown with other links and counts.
    _Reread = true;
    Update();
}

void AppModel::CountNeighbours() {
    for (const std::size_t slot : _Shown.slots) {
        if (slot >= _Block->ObjectCount()) continue;
        for (const int side : {0, 1}) NodeAt(slot)->SetNeighbourCount(side, VisibleNeighbours(slot, side));
    }
}

int AppModel::VisibleNeighbours(std::size_t object, int side) const {
    // A shown object's counts were read with the rest of what is shown.
    if (const auto known = _Counts.find(2 * object + (side == 0 ? 0 : 1)); known != _Counts.end()) return known->second;
    return static_cast<int>(_Store->NeighbourCount(object, side, _Filter));
}

int AppModel::HiddenNeighbours(const QORIMdgNode_var& node, int side) {
    const std::optional<std::size_t> index = IndexOf(QORBaseUnknown_var(node.get()));
    if (!index) return 0;
    // From what the last refresh read: asked for every node at every paint.
    const auto shown = _ShownNeighbours.find(2 * *index + (side == 0 ? 0 : 1));
    return VisibleNeighbours(*index, side) - (shown == _ShownNeighbours.end() ? 0 : shown->second);
}

void AppModel::SetTextMeasure(TextMeasure measure, double width) {
    _Measure = std::move(measure);
    _TextWidth = width;
    _Labels.clear();
}

const std::vector<std::string>& AppModel::LabelLines(std::size_t object) {
    auto found = _Labels.find(object);
    if (found != _Labels.end()) return found->second;
    const std::string& label = _Store->Object(object).lines.front();
    std::vector<std::string> lines = _Measure ? WrapLabel(label, _TextWidth, kLabelLines, _Measure)
                                              : std::vector<std::string>{label};
    return _Labels.emplace(object, std::move(lines)).first->second;
}

HRESULT AppModel::GetNodeTexts(const QORIMdgNode_var& node, QORListValQORUnicodeString& lines) {
    lines.RemoveAll(0);
    const QORBaseUnknown_var object(node.get());
    if (const AppObject_var summary = SummaryOf(object)) {
        const int hidden = HiddenNeighbours(NodeAt(summary->Owner()).get(), summary->Side());
        lines.Append(QORUnicodeString(("+" + std::to_string(hidden) + " more").c_str()));
        return S_OK;
    }
    const std::optional<std::size_t> index = IndexOf(object);
    if (!index) return E_FAIL;
    for (const std::string& line : LabelLines(*index)) lines.Append(QORUnicodeString(line.c_str()));
    const std::vector<std::string>& source = _Store->Object(*index).lines;
    for (std::size_t i = 1; i < source.size(); ++i) lines.Append(QORUnicodeString(source[i].c_str()));
    return S_OK;
}

QORUnicodeString AppModel::FullLabel(const QORIMdgNode_var& node) {
    const std::optional<std::size_t> index = IndexOf(QORBaseUnknown_var(node.get()));
    if (!index) {
        QORUnicodeString tip;
        GetNodeTooltip(node, tip);
        return tip;
    }
    std::string label;
    for (const std::string& line : _Store->Object(*index).lines) label += (label.empty() ? "" : "\n") + line;
    return QORUnicodeString(std::move(label));
}

HRESULT AppModel::GetNodeTooltip(const QORIMdgNode_var& node, QORUnicodeString& text) {
    text = QORUnicodeString();
    const QORBaseUnknown_var object(node.get());
    if (const AppObject_var summary = SummaryOf(object)) {
        const int hidden = HiddenNeighbours(NodeAt(summary->Owner()).get(), summary->Side());
        std::string tip = std::to_string(hidden) + (summary->Side() == 0 ? " more incoming" : " more outgoing") +
                          " neighbours of " + summary->Source().lines.front() + ": click to show ";
        tip += _Limit == 0 || hidden <= _Limit ? std::string("them") : "the next " + std::to_string(_Limit);
        text = QORUnicodeString(std::move(tip));
        return S_OK;
    }
    const std::optional<std::size_t> index = IndexOf(object);
    if (!index) return E_FAIL;
    const SourceObject& source = _Store->Object(*index);
    std::string tooltip = source.tooltip;
    if (tooltip.empty()) {
        for (const std::string& line : source.lines) tooltip += (tooltip.empty() ? "" : "\n") + line;
    }
    text = QORUnicodeString(std::move(tooltip));
    return S_OK;
}

QORPixelImage* AppModel::GetNodeBackground(const QORIMdgNode_var& node, int highlighted, int selected, int width,
                                           int height) {
    if (width < 1 || height < 1) return nullptr;
    int look = selected ? kSelected : highlighted ? kHighlighted : kNormal;
    if (SummaryOf(QORBaseUnknown_var(node.get()))) {
        look = highlighted ? kSummaryHighlighted : kSummary;
    } else if (IsActive(node)) {
        look = kActive;
    }
    QORPixelImage*& image = _Backgrounds[{look, width, height, _Dark}];
    if (!image) image = DrawBox(width, height, (_Dark ? kDark : kLight)[look]);
    return image;  // the model's: the view draws a resized copy
}

HRESULT AppModel::GetLinkAttributes(const QORIMdgLink_var&, int darkBackground, QORGraphicAttributeSet& attributes) {
    attributes.Colour = darkBackground ? 0xB8C4CCFFu : 0x455A64FFu;
    return S_OK;
}

}  // namespace lumgraph
