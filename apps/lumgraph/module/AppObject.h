#pragma once

#include <cstddef>
#include <memory>
#include <new>

#include "QORClassMacros.h"
#include "QORVar.h"
#include "sources/SourceGraph.h"

namespace lumgraph {

class AppObjectBlock;

// The application object a node stands for: one object of the loaded graph.
// The model makes one per object and keeps it, so the object's identity (its
// GetImpl(0)) is stable for the whole session.
//
// The objects of one graph live side by side in one block, in the graph's
// order. The graph view model orders its nodes by the address of their
// objects before every layout, and the layouts depend on that order: with
// addresses in the graph's order a view is laid out the same way in every
// run (and a replayed journal ends where its recording ended), whatever the
// heap did before.
class AppObject : public QORBaseUnknown {
    QOR_DECLARE_CLASS(AppObject)
public:
    // The object at index, made in its place in block.
    static QORVar<AppObject> Make(const std::shared_ptr<AppObjectBlock>& block, std::size_t index);

    std::size_t Index() const { return _Index; }
    const SourceObject& Source() const;
    const SourceGraph& Graph() const;

    // The last Release ends the object in its place; the block goes with
    // its last object.
    static void operator delete(AppObject* object, std::destroying_delete_t);

private:
    AppObject(std::shared_ptr<AppObjectBlock> block, std::size_t index) : _Block(std::move(block)), _Index(index) {}
    static void* operator new(std::size_t, void* place) { return place; }

    std::shared_ptr<AppObjectBlock> _Block;
    std::size_t _Index;
};
using AppObject_var = QORVar<AppObject>;

// Room for one AppObject per object of a graph, in the graph's order.
class AppObjectBlock {
public:
    explicit AppObjectBlock(std::shared_ptr<const SourceGraph> graph)
        : _Graph(std::move(graph)), _Slots(std::make_unique<Slot[]>(_Graph->Objects().size())) {}

    const SourceGraph& Graph() const { return *_Graph; }
    void* SlotOf(std::size_t index) { return _Slots[index].bytes; }

private:
    struct Slot {
        alignas(AppObject) std::byte bytes[sizeof(AppObject)];
    };
    std::shared_ptr<const SourceGraph> _Graph;
    std::unique_ptr<Slot[]> _Slots;
};

}  // namespace lumgraph
