/*
 * Finds the boxes near a window through a uniform grid kept in two flat arrays, cell starts and
 * entries. Build measures the extent, picks a cell size and lists the entries by cell; Candidates
 * walks the cells under the window and adds the entries kept out of the grid. Both place
 * coordinates through Cells, so a box and a window that meet share a cell. Queries write marks
 * into _Seen, so two must not run at once on one index.
 */
#include "QORLumBoxIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// A box over more cells than this is cheaper to answer always than to list.
constexpr double kMostCellsPerBox = 64.0;
// The grid has at most this many cells per box, plus a few, so that its
// memory follows the number of boxes and not the extent.
constexpr double kCellsPerBox = 4.0;
constexpr double kSpareCells = 64.0;

bool Placeable(const QORLumBoxIndex::Box& box) {
    return std::isfinite(box.x1) && std::isfinite(box.y1) && std::isfinite(box.x2) && std::isfinite(box.y2);
}

}  // namespace

void QORLumBoxIndex::Build(std::vector<Box> boxes) {
    _Boxes = std::move(boxes);
    _Starts.clear();
    _Items.clear();
    _Everywhere.clear();
    _Seen.assign(_Boxes.size(), 0);
    _Query = 0;
    _Columns = 0;
    _Rows = 0;

    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double sizes = 0.0;
    std::size_t placed = 0;
    for (const Box& box : _Boxes) {
        if (!Placeable(box)) continue;
        const double x1 = std::min(box.x1, box.x2);
        const double y1 = std::min(box.y1, box.y2);
        const double x2 = std::max(box.x1, box.x2);
        const double y2 = std::max(box.y1, box.y2);
        // The first placed box sets the extent outright; otherwise the zeros above would stretch
        // it to the origin.
        minX = placed ? std::min(minX, x1) : x1;
        minY = placed ? std::min(minY, y1) : y1;
        maxX = placed ? std::max(maxX, x2) : x2;
        maxY = placed ? std::max(maxY, y2) : y2;
        sizes += std::max(x2 - x1, y2 - y1);
        ++placed;
    }
    const auto count = static_cast<double>(placed);
    const double width = maxX - minX;
    const double height = maxY - minY;
    // About one box per cell, and cells no smaller than the average box.
    _Cell = std::max({std::sqrt(width * height / std::max(count, 1.0)), sizes / std::max(count, 1.0), 1.0});
    // Bounds the grid for long, thin extents. Ten 10 x 10 boxes strung over 100000 x 10 start with
    // cells of about 316, making 317 columns; the limit is 4 * 10 + 64 = 104, so the size doubles
    // twice, to 80 columns.
    const double mostCells = kCellsPerBox * count + kSpareCells;
    while ((std::floor(width / _Cell) + 1.0) * (std::floor(height / _Cell) + 1.0) > mostCells) _Cell *= 2.0;
    // Also reached when only the product of width and height overflows.
    if (!std::isfinite(_Cell)) placed = 0;  // an extent beyond doubles: everything is answered always
    _OriginX = minX;
    _OriginY = minY;
    if (placed) {
        _Columns = static_cast<std::size_t>(std::floor(width / _Cell)) + 1;
        _Rows = static_cast<std::size_t>(std::floor(height / _Cell)) + 1;
    }

    // Two passes: count each cell's boxes, then fill the cells.
    std::vector<std::size_t> counts(_Columns * _Rows + 1, 0);
    // Returns false, without a visit, for an entry that belongs in _Everywhere. Both passes use
    // it, so the second writes exactly as many items as the first counted.
    const auto eachCell = [&](std::size_t entry, auto&& visit) {
        const Box& box = _Boxes[entry];
        std::size_t c1 = 0;
        std::size_t c2 = 0;
        std::size_t r1 = 0;
        std::size_t r2 = 0;
        if (!placed || !Placeable(box) ||
            !Cells(std::min(box.x1, box.x2), std::max(box.x1, box.x2), _OriginX, _Columns, c1, c2) ||
            !Cells(std::min(box.y1, box.y2), std::max(box.y1, box.y2), _OriginY, _Rows, r1, r2) ||
            static_cast<double>(c2 - c1 + 1) * static_cast<double>(r2 - r1 + 1) > kMostCellsPerBox) {
            return false;
        }
        for (std::size_t r = r1; r <= r2; ++r) {
            for (std::size_t c = c1; c <= c2; ++c) visit(r * _Columns + c);
        }
        return true;
    };
    for (std::size_t entry = 0; entry < _Boxes.size(); ++entry) {
        if (!eachCell(entry, [&](std::size_t cell) { ++counts[cell + 1]; })) _Everywhere.push_back(entry);
    }
    // Counts sit one place up, so the running sum gives each cell's start: 2, 0 and 3 boxes are
    // held as 0, 2, 0, 3 and become 0, 2, 2, 5.
    for (std::size_t cell = 1; cell < counts.size(); ++cell) counts[cell] += counts[cell - 1];
    // Copied before the fill, which advances counts as its write positions.
    _Starts = counts;
    _Items.resize(counts.back());
    for (std::size_t entry = 0; entry < _Boxes.size(); ++entry) {
        eachCell(entry, [&](std::size_t cell) { _Items[counts[cell]++] = entry; });
    }
}

// Expects low <= high. With origin 0 and five cells of 10, [-3, 27] gives -1 and 2, clamped to
// cells 0 to 2, while [50, 60] starts at 5 and misses.
bool QORLumBoxIndex::Cells(double low, double high, double origin, std::size_t count, std::size_t& first,
                           std::size_t& last) const {
    if (count == 0) return false;
    const double from = std::floor((low - origin) / _Cell);
    const double to = std::floor((high - origin) / _Cell);
    // Written so that a NaN misses.
    if (!(to >= 0.0 && from < static_cast<double>(count))) return false;
    first = from > 0.0 ? static_cast<std::size_t>(from) : 0;
    last = std::min(static_cast<std::size_t>(to), count - 1);
    return true;
}

void QORLumBoxIndex::Candidates(double left, double top, double right, double bottom,
                                std::vector<std::size_t>& entries) {
    entries.clear();
    // A new number makes all earlier marks stale without clearing them. 0 is skipped because Build
    // and the fill below use it for entries not listed yet.
    if (++_Query == 0) {
        // After 2^32 queries the marks start again from a clean slate.
        std::fill(_Seen.begin(), _Seen.end(), 0);
        _Query = 1;
    }
    std::size_t c1 = 0;
    std::size_t c2 = 0;
    std::size_t r1 = 0;
    std::size_t r2 = 0;
    if (Cells(left, right, _OriginX, _Columns, c1, c2) && Cells(top, bottom, _OriginY, _Rows, r1, r2)) {
        for (std::size_t r = r1; r <= r2; ++r) {
            for (std::size_t c = c1; c <= c2; ++c) {
                const std::size_t cell = r * _Columns + c;
                for (std::size_t i = _Starts[cell]; i < _Starts[cell + 1]; ++i) {
                    const std::size_t entry = _Items[i];
                    if (_Seen[entry] == _Query) continue;
                    _Seen[entry] = _Query;
                    entries.push_back(entry);
                }
            }
        }
    }
    entries.insert(entries.end(), _Everywhere.begin(), _Everywhere.end());
    // The walk goes cell by cell, so the order given to Build has to be restored.
    std::sort(entries.begin(), entries.end());
}
