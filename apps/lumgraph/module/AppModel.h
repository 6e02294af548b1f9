#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "AppNode.h"
#include "AppObject.h"
#include "QORLumGraphViewModelBase.h"

class QORPixelImage;

namespace lumgraph {

// The example model: it shows the active object, its neighbours to a chosen
// depth on each side, and every object the user has expanded so far with
// all its neighbours on the expanded side. It offers QORILumGraphViewModel
// through its tie.
//
// Nodes and application objects are made once per object of the graph and
// kept, so a node keeps its place across refreshes.
class AppModel : public QORLumGraphViewModelBase {
    QOR_DECLARE_CLASS(AppModel)
public:
    AppModel(std::shared_ptr<const SourceGraph> graph, int depth);
    ~AppModel() override;

    // Rebuilds the store when what is shown has changed since the last call.
    HRESULT Update() override;
    HRESULT SetActiveObject(const QORBaseUnknown_var& object) override;

    HRESULT GetNodeTexts(const QORIMdgNode_var& node, QORListValQORUnicodeString& lines);
    HRESULT GetNodeTooltip(const QORIMdgNode_var& node, QORUnicodeString& text);
    QORPixelImage* GetNodeBackground(const QORIMdgNode_var& node, int highlighted, int selected, int width,
                                     int height);
    HRESULT GetLinkAttributes(const QORIMdgLink_var& link, int darkBackground, QORGraphicAttributeSet& attributes);

    const SourceGraph& Graph() const { return *_Graph; }
    // The application object for an object of the graph.
    AppObject_var ObjectAt(std::size_t index);
    // The graph object a node or application object stands for.
    std::optional<std::size_t> IndexOf(const QORBaseUnknown_var& object) const;
    // From the next refresh on, shows every neighbour of object on that side
    // (0 incoming, otherwise outgoing).
    void Expand(const QORBaseUnknown_var& object, int direction);
    // Node boxes for a dark canvas.
    void SetDarkTheme(bool dark) { _Dark = dark; }

private:
    AppNode_var NodeAt(std::size_t index);
    std::vector<std::size_t> ShownObjects() const;

    std::shared_ptr<const SourceGraph> _Graph;
    int _Depth;
    std::shared_ptr<AppObjectBlock> _Block;
    std::vector<AppObject_var> _AppObjects;  // by object index, made on demand
    std::vector<AppNode_var> _AppNodes;      // likewise
    std::optional<std::size_t> _Active;
    std::set<std::pair<std::size_t, int>> _Expanded;
    std::vector<std::size_t> _Shown;
    bool _Dirty = true;
    bool _Dark = false;
    // Drawn backgrounds by (state, width, height, dark), owned here.
    std::map<std::tuple<int, int, int, bool>, QORPixelImage*> _Backgrounds;
};
using AppModel_var = QORVar<AppModel>;

}  // namespace lumgraph
