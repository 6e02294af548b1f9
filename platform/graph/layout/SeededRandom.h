#pragma once

#include <cstddef>
#include <cstdint>

namespace qor::layout {

// SplitMix64: small, fast, and the same numbers from a seed with every
// compiler and standard library (unlike <random>'s distributions), so that a
// layout, or a generated test graph, is the same everywhere.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : _State(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, bound) for bound < 2^32, by the high half of a product
    // (Lemire): no division, which matters in a shuffle's inner loop.
    std::size_t Below(std::size_t bound) {
        return static_cast<std::size_t>(((Next() >> 32) * static_cast<std::uint64_t>(bound)) >> 32);
    }
    // Uniform in [low, high), from the 53 high bits.
    double Between(double low, double high) {
        return low + (high - low) * static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53);
    }

private:
    std::uint64_t _State;
};

}  // namespace qor::layout
