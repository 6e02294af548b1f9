#pragma once

// Stress sizes: each test names its full size, and QOR_STRESS_SCALE (a
// factor, 1 for the full sizes) shrinks it for the everyday suite. The
// default keeps the suite within minutes under the sanitizers; a size never
// drops below the floor the test gives, so small runs still stress.

#include <algorithm>
#include <cstdlib>

inline int StressSize(int fullSize, int floor) {
    constexpr double kEveryday = 0.05;
    const char* text = std::getenv("QOR_STRESS_SCALE");
    double scale = text ? std::atof(text) : kEveryday;
    if (!(scale > 0.0)) scale = kEveryday;
    return std::max(floor, static_cast<int>(fullSize * std::min(scale, 1.0)));
}
