#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qor::layout::force {

// The pairs of boxes closer than gap on both axes, found through a grid of
// cells the size of the largest box plus gap: two such boxes lie in the
// same cell or in neighbouring ones, so the work is linear in the boxes and
// the pairs of neighbouring cells, where a sweep along x alone meets every
// box of a vertical strip (50 million pairs a sweep in the middle of a
// random network of 100,000 boxes).
class CloseBoxes {
public:
    // cx, cy: centres; hx, hy: half sizes; all of one length, finite.
    CloseBoxes(const std::vector<double>& cx, const std::vector<double>& cy, const std::vector<double>& hx,
               const std::vector<double>& hy, double gap);

    // Calls f(i, j) once for every such pair, in an order fixed by the
    // input.
    template <typename F>
    void ForEach(F f) const {
        for (std::size_t a = 0; a < _Order.size();) {
            std::size_t end = a;
            while (end < _Order.size() && _Keys[end] == _Keys[a]) ++end;
            for (std::size_t p = a; p < end; ++p)
                for (std::size_t q = p + 1; q < end; ++q) Check(_Order[p], _Order[q], f);
            for (const Cell& offset : kForward) {
                const Cell next{_Keys[a].row + offset.row, _Keys[a].column + offset.column};
                for (std::size_t q = Find(next); q < _Order.size() && _Keys[q] == next; ++q)
                    for (std::size_t p = a; p < end; ++p) Check(_Order[p], _Order[q], f);
            }
            a = end;
        }
    }

private:
    struct Cell {
        std::int64_t row;
        std::int64_t column;
        bool operator==(const Cell&) const = default;
        auto operator<=>(const Cell&) const = default;
    };
    // The neighbours after a cell in row-major order, so that each pair of
    // cells is visited once.
    static constexpr Cell kForward[4] = {{0, 1}, {1, -1}, {1, 0}, {1, 1}};

    std::size_t Find(const Cell& cell) const;
    template <typename F>
    void Check(std::size_t i, std::size_t j, F& f) const {
        const double dx = _Cx[i] > _Cx[j] ? _Cx[i] - _Cx[j] : _Cx[j] - _Cx[i];
        const double dy = _Cy[i] > _Cy[j] ? _Cy[i] - _Cy[j] : _Cy[j] - _Cy[i];
        if (dx < _Hx[i] + _Hx[j] + _Gap && dy < _Hy[i] + _Hy[j] + _Gap) f(i, j);
    }

    const std::vector<double>& _Cx;
    const std::vector<double>& _Cy;
    const std::vector<double>& _Hx;
    const std::vector<double>& _Hy;
    double _Gap;
    std::vector<std::uint32_t> _Order;  // boxes by cell, then index
    std::vector<Cell> _Keys;            // the cell of each entry of _Order
};

}  // namespace qor::layout::force
