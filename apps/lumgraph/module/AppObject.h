#pragma once

#include <cstddef>
#include <memory>

#include "QORClassMacros.h"
#include "QORVar.h"
#include "sources/SourceGraph.h"

namespace lumgraph {

// The application object a node stands for: one object of the loaded graph.
// The model makes one per object and keeps it, so the object's identity (its
// GetImpl(0)) is stable for the whole session.
class AppObject : public QORBaseUnknown {
    QOR_DECLARE_CLASS(AppObject)
public:
    AppObject(std::shared_ptr<const SourceGraph> graph, std::size_t index)
        : _Graph(std::move(graph)), _Index(index) {}

    std::size_t Index() const { return _Index; }
    const SourceObject& Source() const { return _Graph->Object(_Index); }
    const SourceGraph& Graph() const { return *_Graph; }

private:
    std::shared_ptr<const SourceGraph> _Graph;
    std::size_t _Index;
};
using AppObject_var = QORVar<AppObject>;

}  // namespace lumgraph
