#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "QORLumExport.h"

// Where boxes lie, so that those meeting a window are found without reading
// them all: a uniform grid over the boxes' extent whose cells list the boxes
// reaching into them. Boxes are numbered in the order given; a query answers
// in that order. Boxes that cannot be placed (a NaN or infinite corner) or
// that cover very many cells are answered to every query.
//
// Cost: Build O(n) for boxes of about the cell size; a query, the cells the
// window covers plus the boxes listed there.
class QORLUM_EXPORT QORLumBoxIndex {
public:
    // A box by two opposite corners, canvas units.
    struct Box {
        // The corners (x1, y1) and (x2, y2).
        //@{
        double x1;
        double y1;
        double x2;
        double y2;
        //@}
    };

    // Replaces what the index holds; box i of the vector becomes entry i.
    // The corners may come in either order.
    void Build(std::vector<Box> boxes);
    // The entries whose box may meet [left, right] x [top, bottom], bounds
    // included: every entry that does and perhaps some that do not, each
    // once, ascending.
    void Candidates(double left, double top, double right, double bottom, std::vector<std::size_t>& entries);
    // Entry's box as given to Build.
    const Box& At(std::size_t entry) const { return _Boxes[entry]; }
    // The number of entries.
    std::size_t Size() const { return _Boxes.size(); }

private:
    // The cell range [first, last] that [low, high] covers on one axis,
    // clamped to the grid; false when it misses the grid.
    bool Cells(double low, double high, double origin, std::size_t count, std::size_t& first, std::size_t& last) const;

    std::vector<Box> _Boxes;
    double _OriginX = 0.0;
    double _OriginY = 0.0;
    double _Cell = 1.0;
    std::size_t _Columns = 0;
    std::size_t _Rows = 0;
    // Cell c lists _Items[_Starts[c]] to _Items[_Starts[c + 1] - 1].
    std::vector<std::size_t> _Starts;
    std::vector<std::size_t> _Items;
    std::vector<std::size_t> _Everywhere;
    // The query that last listed each entry, so that a box in several cells
    // is answered once.
    std::vector<std::uint32_t> _Seen;
    std::uint32_t _Query = 0;
};
