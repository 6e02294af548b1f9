#include "CaseVariants.h"

namespace lumgraph {

namespace {

// The bytes a variant may hold where folded holds c, least first.
std::string Choices(char c) {
    if (c >= 'a' && c <= 'z') return {static_cast<char>(c - 'a' + 'A'), c};
    return {c};
}

// folded's least variant from at on.
std::string LeastFrom(std::string_view folded, std::size_t at) {
    std::string least;
    for (std::size_t i = at; i < folded.size(); ++i) least += Choices(folded[i]).front();
    return least;
}

}  // namespace

std::optional<std::string> LeastVariantFrom(std::string_view folded, std::string_view from) {
    const std::size_t size = folded.size();
    // How far from follows some variant.
    std::size_t same = 0;
    while (same < size && same < from.size() && Choices(folded[same]).find(from[same]) != std::string::npos) ++same;
    if (same == size && from.size() == size) return std::string(from);
    if (same < size && same == from.size()) return std::string(from) + LeastFrom(folded, same);
    // Raise the last byte that can be raised, at or before where from leaves
    // the variants, and take the least after it.
    for (std::size_t i = same == size ? size : same + 1; i-- > 0;) {
        for (const char choice : Choices(folded[i])) {
            if (static_cast<unsigned char>(choice) > static_cast<unsigned char>(from[i])) {
                return std::string(from.substr(0, i)) + choice + LeastFrom(folded, i + 1);
            }
        }
    }
    return std::nullopt;
}

}  // namespace lumgraph
