#include "PlainNumber.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace lumgraph {

namespace {

constexpr int kDigits = 5;

// Exact in a double, so that scaling by one of them is a single rounding.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

// The general case: exact, at over twice the cost of the short road below.
void AppendExactly(std::string& out, double value) {
    char buffer[32];
    const std::to_chars_result end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, kDigits);
    out.append(buffer, end.ptr);
}

// `magnitude` as five significant digits and the decimal exponent of the
// first, when that rounding can be told from one scaled double: the
// scaling's error (below 1e-11 at this size) decides it unless the value
// lies within 1e-6 of a halfway point, where the exact road is taken.
bool RoundToDigits(double magnitude, int& digits, int& exponent) {
    // A first guess, off by one at most next to a power of ten.
    exponent = -4;
    while (exponent < 4 && magnitude >= kPowersOfTen[exponent + 5] * 1e-4) ++exponent;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int shift = kDigits - 1 - exponent;
        if (shift < 0 || shift >= static_cast<int>(std::size(kPowersOfTen))) return false;
        const double scaled = magnitude * kPowersOfTen[shift];
        if (scaled < 1e4) {
            --exponent;
            continue;
        }
        if (scaled >= 1e5) {
            ++exponent;
            continue;
        }
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::abs(fraction - 0.5) < 1e-6) return false;
        digits = static_cast<int>(whole) + (fraction > 0.5 ? 1 : 0);
        if (digits == 100000) {
            digits = 10000;
            ++exponent;
        }
        return true;
    }
    return false;
}

}  // namespace

void AppendPlainNumber(std::string& out, double value) {
    const double magnitude = std::abs(value);
    int digits = 0;
    int exponent = 0;
    // %g writes exponents from -4 to 4 without an "e"; others take the exact road.
    if (!(magnitude >= 1e-4 && magnitude < 1e5) || !RoundToDigits(magnitude, digits, exponent) || exponent > 4) {
        AppendExactly(out, value);
        return;
    }
    char text[kDigits];
    for (int i = kDigits - 1; i >= 0; --i, digits /= 10) text[i] = static_cast<char>('0' + digits % 10);
    // %g drops trailing zeros after the point, and the point with them.
    const int before = exponent >= 0 ? exponent + 1 : 0;
    int last = kDigits;
    while (last > before && text[last - 1] == '0') --last;
    if (value < 0) out += '-';
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(text, static_cast<std::size_t>(last));
        return;
    }
    out.append(text, static_cast<std::size_t>(before));
    if (last > before) {
        out += '.';
        out.append(text + before, static_cast<std::size_t>(last - before));
    }
}

}  // namespace lumgraph
