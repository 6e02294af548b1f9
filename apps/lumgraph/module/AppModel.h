#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "AppNode.h"
#include "AppObject.h"
#include "LabelWrap.h"
#include "QORLumGraphViewModelBase.h"

class QORPixelImage;

namespace lumgraph {

// The example model: it shows the active object, its neighbours to a chosen
// depth on each side, and every side of an object the user has expanded. It
// offers QORILumGraphViewModel through its tie.
//
// Hubs: each object shows at most `limit` neighbours per side (0: all), the
// ones with the most links first, then by first line (numbers by value: "n2"
// before "n10"), then in graph order;
// the others stand as one summary node on that side ("+520 more"). Clicking
// the summary or the side's expand button shows the next `limit`.
//
// Bands: in the layered layout an object's layer is its distance from the
// active object, incoming side above (negative), outgoing side below.
//
// Hiding: objects of hidden kinds, objects whose name matches the hidden
// pattern and objects hidden one at a time are left out as if the graph did
// not hold them. The walk does not go through them, so a node reached only
// through a hidden one drops out with it; links to them are not drawn; the
// counts on expand buttons and summaries, the pages of a hub and the
// neighbour picker leave them out. The active object is never hidden.
//
// Nodes and application objects are made once per object of the graph and
// kept, so a node keeps its place across refreshes.
class AppModel : public QORLumGraphViewModelBase {
    QOR_DECLARE_CLASS(AppModel)
public:
    static constexpr int kDefaultLimit = 25;
    // Distances of the tool's layered drawings (layer gap, node gap).
    static constexpr long kLayerGap = 80;
    static constexpr long kNodeGap = 20;

    AppModel(std::shared_ptr<GraphStore> store, int depth, int limit = kDefaultLimit);
    // Over a graph read whole into memory.
    AppModel(std::shared_ptr<const SourceGraph> graph, int depth, int limit = kDefaultLimit);
    ~AppModel() override;

    // Rebuilds the store when what is shown has changed since the last call.
    HRESULT Update() override;
    HRESULT SetActiveObject(const QORBaseUnknown_var& object) override;
    // The same, for a node the user does not see now (a search, a step back):
    // it takes the place of the last active node, where the user looked,
    // instead of its own.
    HRESULT SetActiveObjectOutOfSight(const QORBaseUnknown_var& object);
    void GetLayoutValues(long& layerGap, long& nodeGap) override;
    // A changed neighbourhood keeps the places of the nodes that stay,
    // unless that makes it more than kKeptWidth times as wide as a fresh
    // drawing: then it is drawn afresh.
    HRESULT PerformLayout() override;
    static constexpr double kKeptWidth = 1.2;
    // Bands for the layered layout, and the nodes that enter the drawing
    // placed anew.
    void ConfigureLayout(QORMdgAlgoLayoutAdapter& algorithm) override;

    HRESULT GetNodeTexts(const QORIMdgNode_var& node, QORListValQORUnicodeString& lines);
    HRESULT GetNodeTooltip(const QORIMdgNode_var& node, QORUnicodeString& text);
    QORPixelImage* GetNodeBackground(const QORIMdgNode_var& node, int highlighted, int selected, int width, int height);
    HRESULT GetLinkAttributes(const QORIMdgLink_var& link, int darkBackground, QORGraphicAttributeSet& attributes);

    GraphStore& Store() const { return *_Store; }
    // The application object for an object of the graph.
    AppObject_var ObjectAt(std::size_t index);
    // The graph object a node or application object stands for; none for a
    // summary.
    std::optional<std::size_t> IndexOf(const QORBaseUnknown_var& object) const;
    // The summary a node or application object stands for, if it is one.
    AppObject_var SummaryOf(const QORBaseUnknown_var& object) const;
    // From the next refresh on, shows the next `limit` neighbours of object
    // on that side (0 incoming, otherwise outgoing); on a summary, of the
    // side it summarises (direction is then ignored).
    void Expand(const QORBaseUnknown_var& object, int direction);
    // Takes back the last of those expansions of object's side (a summary's:
    // of the side it summarises); the neighbours the walk to the depth shows
    // stay.
    void Collapse(const QORBaseUnknown_var& object, int direction);
    // Hides the objects of these kinds (SourceObject::kind) from the next
    // refresh on.
    void SetHiddenKinds(std::set<std::string> kinds);
    const std::set<std::string>& HiddenKinds() const { return _Filter.kinds; }
    // Hides the objects whose name (first line) matches pattern, a glob
    // without regard to case: * any run of characters, ? one character.
    // Empty hides nothing.
    void SetHiddenPattern(std::string pattern);
    const std::string& HiddenPattern() const { return _Filter.pattern; }
    // Hides the object at index from the next refresh on; false, and
    // nothing hidden, for an index beyond the graph or the active object.
    bool Hide(std::size_t index);
    // Clears every filter: no kind, no pattern, no object hidden.
    void ShowAll();
    // Whether the filters hide the object at index (never the active one).
    bool IsHidden(std::size_t index) const;
    // How many of the graph's objects the filters hide.
    std::size_t HiddenCount() const;
    // The kinds the graph's objects have, sorted.
    const std::vector<std::string>& Kinds() const { return _Kinds; }
    // Each grows whenever, in turn, the filters change, a refresh changes
    // the shown set, a layout runs.
    std::uint64_t FilterRevision() const { return _FilterRevision; }
    std::uint64_t ShownRevision() const { return _ShownRevision; }
    std::uint64_t LayoutRevision() const { return _LayoutRevision; }
    // The neighbours of object on a side that are not hidden, in the order
    // they are shown: the first count of them (0: all).
    std::vector<std::size_t> OrderedNeighbours(std::size_t object, int side, std::size_t count = 0) const;
    // How many neighbours object has on a side, those the filters hide left out.
    std::size_t NeighbourCount(std::size_t object, int side) const {
        return _Store->NeighbourCount(object, side, _Filter);
    }
    // How many neighbours of the node on that side are not shown, those the
    // filters hide left out (0 for a summary).
    int HiddenNeighbours(const QORIMdgNode_var& node, int side);
    // The node's band (see above); 0 for a node that is not shown.
    int LayerOf(const QORBaseUnknown_var& object) const;
    // False for a node that enters the drawing at this refresh: its box holds
    // no place of its own yet.
    bool KeepsPlace(const QORBaseUnknown_var& object) const;
    bool IsActive(const QORIMdgNode_var& node) const;
    // Every line of the node's label as the source gave it, unwrapped; a
    // summary's tooltip.
    QORUnicodeString FullLabel(const QORIMdgNode_var& node);
    // How far the walk from the active object reaches on each side (0 or
    // more); the next refresh shows the new neighbourhood.
    void SetDepth(int depth);
    int Depth() const { return _Depth; }
    // Unlike the base, a new algorithm asks for a layout, drawn afresh.
    void SetLayoutAlgorithm(QORILumGraphViewModel::LayoutAlgorithm algorithm) override;
    QORILumGraphViewModel::LayoutAlgorithm LayoutAlgorithm() const { return _LayoutAlgorithm; }
    // As the base, and a new direction asks for a layout, drawn afresh.
    void SetLayoutDirection(QORMdgDirection direction) override;
    // Node boxes for a dark canvas.
    void SetDarkTheme(bool dark) { _Dark = dark; }
    // Node labels wrap at width, measured by measure (unset: not wrapped).
    void SetTextMeasure(TextMeasure measure, double width);

    // Reads the store afresh (what someone else changed meanwhile shows) and
    // refreshes what is shown; a store that cannot answer leaves it as it was.
    void Reload();
    // Why the last change could not be shown: the store's message, empty
    // once a change has been shown again.
    const std::string& StoreProblem() const { return _StoreProblem; }

private:
    struct Shown {
        std::vector<std::size_t> slots;  // block indices, objects and summaries
        std::unordered_map<std::size_t, int> layers;
    };
    // What a refresh reads from the store before it changes anything.
    struct Fetched {
        std::optional<std::size_t> active;  // the active object it was read for
        Shown shown;
        std::unordered_map<std::size_t, std::vector<SourceLink>> linksFrom;  // by object, in link order
        std::unordered_map<std::size_t, int> counts;                         // VisibleNeighbours by 2 x object + side
    };
    // Throws StoreError.
    Fetched Fetch() const;

    AppObject_var SlotObject(std::size_t slot);
    AppNode_var NodeAt(std::size_t slot);
    std::optional<std::size_t> SlotOf(const QORBaseUnknown_var& object) const;
    // The object and side that Expand and Collapse act on: a summary's owner
    // and side, else the object and the direction's side (0 incoming).
    std::optional<std::pair<std::size_t, int>> SideOf(const QORBaseUnknown_var& object, int direction) const;
    Shown ShownObjects() const;
    // How many neighbours of object's side are shown: limit times the pages
    // asked for (at least one where the walk reaches that side), 0 for all.
    std::size_t ShownCount(std::size_t object, int side, bool walked) const;
    const std::vector<std::string>& LabelLines(std::size_t object);
    // The node's box in the top-to-bottom frame of the layout's direction;
    // false while it has none.
    bool FrameBox(QORIMdgNode* node, QORMathPoint2D& topLeft, QORMathPoint2D& bottomRight) const;
    // The width of the drawing the nodes' boxes make, across the layers (in
    // the top-to-bottom frame of the layout's direction).
    double DrawingWidth();
    // Marks the objects the kinds, the pattern and the single objects hide.
    void Refilter();
    // Gives the shown nodes their counts of neighbours not hidden.
    void CountNeighbours();
    // How many distinct objects not hidden link to object on a side.
    int VisibleNeighbours(std::size_t object, int side) const;
    // Moves the boxes that stay in the drawing closer along their layers,
    // removing the holes the leaving ones leave, and keeps the active node
    // where it was.
    void CloseHoles(const std::vector<std::size_t>& staying);

    std::shared_ptr<GraphStore> _Store;
    int _Depth;
    int _Limit;
    std::shared_ptr<AppObjectBlock> _Block;
    // By object index, made on demand: few of a large store's objects are
    // ever shown.
    std::unordered_map<std::size_t, AppObject_var> _AppObjects;
    std::unordered_map<std::size_t, AppNode_var> _AppNodes;
    // Summaries by block slot: few are ever made.
    std::unordered_map<std::size_t, std::pair<AppObject_var, AppNode_var>> _Summaries;
    std::optional<std::size_t> _Active;
    std::optional<std::pair<double, double>> _Focus;            // the last active node's top-left corner
    std::map<std::pair<std::size_t, int>, std::size_t> _Pages;  // (object, side) -> pages asked for
    Shown _Shown;
    std::unordered_set<std::size_t> _Entering;  // slots that entered the drawing at the last refresh
    ObjectFilter _Filter;                       // sparing the active object
    // Shown neighbours of each shown object, by 2 x object + side.
    std::unordered_map<std::size_t, int> _ShownNeighbours;
    std::unordered_map<std::size_t, int> _Counts;  // VisibleNeighbours of the shown objects
    std::optional<Fetched> _Prefetched;            // read for a new active object
    std::string _StoreProblem;
    bool _Reread = false;  // the next refresh adds the links and counts again, whatever is shown
    std::vector<std::string> _Kinds;
    std::uint64_t _FilterRevision = 0;
    std::uint64_t _ShownRevision = 0;
    std::uint64_t _LayoutRevision = 0;
    // The filters and the active object the shown nodes' counts were made for.
    std::pair<std::uint64_t, std::optional<std::size_t>> _CountedFor;
    bool _Dirty = true;
    bool _Afresh = false;            // no node keeps its place in the layout under way
    bool _ActiveOutOfSight = false;  // the next refresh places the active node at the focus
    bool _Dark = false;
    TextMeasure _Measure;
    double _TextWidth = 0.0;
    std::unordered_map<std::size_t, std::vector<std::string>> _Labels;  // wrapped first lines by object
    // Drawn backgrounds by (look, width, height, dark), owned here.
    std::map<std::tuple<int, int, int, bool>, QORPixelImage*> _Backgrounds;
};
using AppModel_var = QORVar<AppModel>;

}  // namespace lumgraph
