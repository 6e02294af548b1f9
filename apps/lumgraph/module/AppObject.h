#pragma once

#include <cstddef>
#include <memory>
#include <new>

#include "QORClassMacros.h"
#include "QORVar.h"
#include "sources/GraphStore.h"

namespace lumgraph {

class AppObjectBlock;

// The application object a node stands for: one object of the loaded graph,
// or the summary of one side of an object's neighbours that are not shown
// ("+520 more"). The model makes one per object and keeps it, so the
// object's identity (its GetImpl(0)) is stable for the whole session.
//
// The objects of one graph live side by side in one block, in the graph's
// order, followed by two summaries per object (incoming, outgoing). The
// graph view model orders its nodes by the address of their objects before
// every layout, and the layouts depend on that order: with
// addresses in the graph's order a view is laid out the same way in every
// run (and a replayed journal ends where its recording ended), whatever the
// heap did before.
class AppObject : public QORBaseUnknown {
    QOR_DECLARE_CLASS(AppObject)
public:
    // The object at index, made in its place in block.
    static QORVar<AppObject> Make(const std::shared_ptr<AppObjectBlock>& block, std::size_t index);

    // An object's index in the graph; for a summary, its place in the block
    // (past every object).
    std::size_t Index() const { return _Index; }
    bool IsSummary() const;
    // A summary's object and side (0 incoming, 1 outgoing).
    std::size_t Owner() const;
    int Side() const;
    // The graph object; for a summary, the object it summarises for. The
    // reference lasts until the store is refreshed.
    const SourceObject& Source() const;
    GraphStore& Store() const;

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

// Room for one AppObject per object of a store, in the store's order, then
// for two summaries per object. Slots are not cleared: the pages of a large
// store's block are only touched for the objects that are made, so a block
// for millions of objects costs address space, not memory.
class AppObjectBlock {
public:
    explicit AppObjectBlock(std::shared_ptr<GraphStore> store)
        : _Store(std::move(store)), _Objects(_Store->ObjectCount()), _Slots(new Slot[3 * _Objects]) {}

    GraphStore& Store() const { return *_Store; }
    // The store's objects when the block was made; numbers past them are
    // summaries.
    std::size_t ObjectCount() const { return _Objects; }
    std::size_t SlotCount() const { return 3 * _Objects; }
    void* SlotOf(std::size_t index) { return _Slots[index].bytes; }
    // The block index of the summary of object's side.
    std::size_t SummaryIndex(std::size_t object, int side) const { return _Objects + 2 * object + (side == 0 ? 0 : 1); }

private:
    struct Slot {
        alignas(AppObject) std::byte bytes[sizeof(AppObject)];
    };
    std::shared_ptr<GraphStore> _Store;
    std::size_t _Objects;
    std::unique_ptr<Slot[]> _Slots;
};

}  // namespace lumgraph
