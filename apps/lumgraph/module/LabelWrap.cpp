#include "LabelWrap.h"

#include <algorithm>

namespace lumgraph {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

// Bytes of the UTF-8 sequence that starts with lead (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The pieces a line may break after, each with its trailing break character.
std::vector<std::string_view> Pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '-' || c == '/' || c == '_' || c == '.' || c == ',') {
            pieces.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

// The longest prefix of text, cut between code points, that fits in width
// after prefix (at least one code point, so that every line takes some text).
std::size_t FittingPrefix(std::string_view text, const std::string& prefix, double width, const TextMeasure& measure) {
    std::size_t fit = 0;
    for (std::size_t end = 0; end < text.size();) {
        const std::size_t next = std::min(text.size(), end + SequenceLength(static_cast<unsigned char>(text[end])));
        if (fit > 0 && measure(prefix + std::string(text.substr(0, next))) > width) break;
        fit = next;
        end = next;
    }
    return fit;
}

std::string TrimmedEnd(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace

std::vector<std::string> WrapLabel(std::string_view label, double width, int maxLines, const TextMeasure& measure) {
    maxLines = std::max(maxLines, 1);
    std::size_t limit = 0;
    const auto budget = static_cast<std::size_t>(std::max(width, 1.0)) * static_cast<std::size_t>(maxLines);
    for (std::size_t points = 0; limit < label.size() && points < budget; ++points) {
        limit = std::min(label.size(), limit + SequenceLength(static_cast<unsigned char>(label[limit])));
    }
    const bool cut = limit < label.size();
    std::vector<std::string> lines{std::string()};
    bool overflow = false;
    for (std::string_view piece : Pieces(label.substr(0, limit))) {
        while (!piece.empty()) {
            std::string& line = lines.back();
            if (line.empty() && piece.front() == ' ') {
                piece.remove_prefix(1);
                continue;
            }
            const std::string candidate = line + std::string(piece);
            if (measure(TrimmedEnd(candidate)) <= width) {
                line = candidate;
                piece = {};
                continue;
            }
            if (!line.empty()) {
                if (static_cast<int>(lines.size()) == maxLines) {
                    overflow = true;
                    break;
                }
                line = TrimmedEnd(line);
                lines.emplace_back();
                continue;
            }
            // A piece wider than a whole line: as much of it as fits.
            const std::size_t fit = FittingPrefix(piece, std::string(), width, measure);
            line = std::string(piece.substr(0, fit));
            piece.remove_prefix(fit);
            if (piece.empty()) break;
            if (static_cast<int>(lines.size()) == maxLines) {
                overflow = true;
                break;
            }
            lines.emplace_back();
        }
        if (overflow) break;
    }
    std::string& last = lines.back();
    last = TrimmedEnd(last);
    if (overflow || cut) {
        // As much of the last line as leaves room for the ellipsis.
        const std::string ellipsis(kEllipsis);
        std::string kept = last;
        while (!kept.empty() && measure(kept + ellipsis) > width) {
            std::size_t end = kept.size() - 1;
            while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80) --end;
            kept.resize(end);
        }
        last = TrimmedEnd(kept) + ellipsis;
    }
    return lines;
}

}  // namespace lumgraph
