/*
 * Derives from names the byte strings that a store can index and compare, and the upper bounds
 * that close a prefix range. NaturalKey writes an ordering part, a 0 byte and the name itself, and
 * NameOfNaturalKey walks over the first part to get the name back, so the two must agree on the
 * layout. NaturalKeyStart shares the escaping with NaturalKey, which makes its result a true
 * prefix of the keys.
 */
#include "NameKeys.h"

#include <cstdint>

namespace lumgraph {

namespace {

constexpr char kDigitRun = '0';
// Below every byte that can follow in an ordering part, so "ab" sorts before "abc".
constexpr char kEnd = '\0';
constexpr char kEscape = '\x01';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A byte that is not a digit keeps its place in the order: 0 and 1 become
// two bytes that sort where they did, above the end mark.
void AppendEscaped(std::string& key, char c) {
    if (c == kEnd || c == kEscape) {
        key += kEscape;
        key += static_cast<char>(c + 1);
    } else {
        key += c;
    }
}

// Expects a point of at most 0x10FFFF that is no surrogate, which the caller sees to. For example
// 0xE9 becomes C3 A9.
void AppendCodePoint(std::string& text, std::uint32_t point) {
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (point >> 18));
        text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// The code point of a whole UTF-8 sequence, nullopt when it is not one.
std::optional<std::uint32_t> DecodeCodePoint(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence.front());
    // A continuation byte as lead gives length 0, which never equals the size of the non-empty
    // sequence and so is refused.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length != sequence.size()) return std::nullopt;
    // The shift leaves the lead's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    std::uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return point;
}

}  // namespace

std::string FoldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

std::string NaturalKey(std::string_view name) {
    std::string key;
    key.reserve(2 * name.size() + 8);
    for (std::size_t i = 0; i < name.size();) {
        if (!IsDigit(name[i])) {
            AppendEscaped(key, name[i++]);
            continue;
        }
        while (i < name.size() && name[i] == '0') ++i;
        const std::size_t start = i;
        while (i < name.size() && IsDigit(name[i])) ++i;
        // Leading zeros are not counted, so "7" and "007" order alike and only the name after the
        // end mark separates them. A run of zeros alone has count 0 and no digits.
        const std::uint32_t digits = static_cast<std::uint32_t>(i - start);
        key += kDigitRun;
        // With the high byte first, comparing bytes compares the counts: "a9" (count 1) comes
        // before "a10" (count 2). Runs of equal count are then decided by their digits.
        for (int shift = 24; shift >= 0; shift -= 8) key += static_cast<char>((digits >> shift) & 0xFF);
        key.append(name.substr(start, digits));
    }
    key += kEnd;
    key.append(name);
    return key;
}

std::string NameOfNaturalKey(std::string_view key) {
    std::size_t i = 0;
    // Searching for the first 0 byte would not do, because the digit counts hold 0 bytes too; each
    // run is stepped over whole.
    while (i < key.size() && key[i] != kEnd) {
        if (key[i] == kEscape) {
            i += 2;
        } else if (key[i] == kDigitRun && i + 5 <= key.size()) {
            std::uint32_t digits = 0;
            for (std::size_t b = 1; b <= 4; ++b) digits = (digits << 8) | static_cast<unsigned char>(key[i + b]);
            // One marker byte, four count bytes, then the digits.
            i += 5 + digits;
        } else {
            ++i;
        }
    }
    return i < key.size() ? std::string(key.substr(i + 1)) : std::string();
}

std::string NaturalKeyStart(std::string_view text) {
    std::string start;
    for (const char c : text) AppendEscaped(start, c);
    return start;
}

std::optional<std::string> BytesAfterPrefix(std::string_view prefix) {
    std::string after(prefix);
    while (!after.empty() && static_cast<unsigned char>(after.back()) == 0xFF) after.pop_back();
    if (after.empty()) return std::nullopt;
    after.back() = static_cast<char>(static_cast<unsigned char>(after.back()) + 1);
    return after;
}

std::optional<std::string> TextAfterPrefix(std::string_view prefix) {
    std::string_view rest = prefix;
    while (!rest.empty()) {
        std::size_t start = rest.size() - 1;
        while (start > 0 && Continues(rest[start])) --start;
        const std::optional<std::uint32_t> point = DecodeCodePoint(rest.substr(start));
        // Bytes that are not UTF-8 are raised as bytes.
        if (!point) return BytesAfterPrefix(rest);
        std::uint32_t next = *point + 1;
        // The point after 0xD7FF is 0xE000, as UTF-8 has no surrogates.
        if (next >= 0xD800 && next <= 0xDFFF) next = 0xE000;
        if (next <= 0x10FFFF) {
            std::string after(rest.substr(0, start));
            AppendCodePoint(after, next);
            return after;
        }
        // 0x10FFFF has no successor, so it is dropped and the character before it is raised
        // instead.
        rest = rest.substr(0, start);
    }
    return std::nullopt;
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += Continues(c) ? 0 : 1;
    return count;
}

}  // namespace lumgraph
