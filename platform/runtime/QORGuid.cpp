/*
 * Converts identifiers to and from text, derives them from names and hashes them. Parsing moves
 * one shared position through the text, and every step must succeed before the next is tried.
 * Formatting writes a spelling that the parser accepts, so an identifier survives the round trip.
 */
#include "QORGuid.h"

#include <cstdio>

namespace {

// Gives -1 for a character that is no hex digit, which ReadHex turns into failure.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits at text[pos], advancing pos.
bool ReadHex(std::string_view text, std::size_t& pos, int digits, std::uint64_t& value) {
    if (pos + static_cast<std::size_t>(digits) > text.size()) return false;
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int v = HexValue(text[pos++]);
        if (v < 0) return false;
        value = (value << 4) | static_cast<std::uint64_t>(v);
    }
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

bool QORParseGuid(std::string_view text, GUID& guid) {
    const bool braced = !text.empty() && text.front() == '{';
    if (braced) {
        // A lone "{" fails here, since its last character is also "{"; the substr below therefore
        // has two characters to drop.
        if (text.back() != '}') return false;
        text = text.substr(1, text.size() - 2);
    }
    GUID parsed;
    std::size_t pos = 0;
    std::uint64_t v = 0;
    if (!ReadHex(text, pos, 8, v)) return false;
    parsed.Data1 = static_cast<std::uint32_t>(v);
    if (!Expect(text, pos, '-') || !ReadHex(text, pos, 4, v)) return false;
    parsed.Data2 = static_cast<std::uint16_t>(v);
    if (!Expect(text, pos, '-') || !ReadHex(text, pos, 4, v)) return false;
    parsed.Data3 = static_cast<std::uint16_t>(v);
    if (!Expect(text, pos, '-')) return false;
    for (int i = 0; i < 8; ++i) {
        // The last hyphen stands after the second byte of Data4.
        if (i == 2 && !Expect(text, pos, '-')) return false;
        if (!ReadHex(text, pos, 2, v)) return false;
        parsed.Data4[i] = static_cast<std::uint8_t>(v);
    }
    // Leftover text is a failure, and guid is written only after this last check.
    if (pos != text.size()) return false;
    guid = parsed;
    return true;
}

std::string QORGuidToString(const GUID& g) {
    // 32 digits, 4 hyphens, 2 braces and the ending null make 39.
    char buffer[39];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.Data1), static_cast<unsigned>(g.Data2), static_cast<unsigned>(g.Data3),
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buffer;
}

GUID QORGuidFromName(std::string_view name) {
    // Two FNV-1a passes with different offsets give 128 well-mixed bits; the
    // identifier only has to be stable and distinct per name, not secret.
    std::uint64_t h1 = 0xcbf29ce484222325ull;
    std::uint64_t h2 = 0x84222325cbf29ce4ull;
    for (const char c : name) {
        // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and
        // the same name would give a different identifier there.
        h1 = (h1 ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        h2 = (h2 ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        h2 ^= h2 >> 29;
    }
    GUID g;
    g.Data1 = static_cast<std::uint32_t>(h1 >> 32);
    g.Data2 = static_cast<std::uint16_t>(h1 >> 16);
    g.Data3 = static_cast<std::uint16_t>((h1 & 0x0fff) | 0x5000);  // version 5: name-based
    for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<std::uint8_t>(h2 >> (8 * i));
    // Forces the top two bits to 10, so this byte lies in 0x80 to 0xBF.
    g.Data4[0] = static_cast<std::uint8_t>((g.Data4[0] & 0x3f) | 0x80);
    return g;
}

std::size_t QORGuidHash::operator()(const GUID& g) const noexcept {
    // The three fields fill separate bit ranges (32-63, 16-31 and 0-15), so none cancels another.
    std::uint64_t h = (static_cast<std::uint64_t>(g.Data1) << 32) ^ (static_cast<std::uint64_t>(g.Data2) << 16) ^
                      g.Data3;
    for (const std::uint8_t b : g.Data4) h = (h ^ b) * 0x100000001b3ull;
    return static_cast<std::size_t>(h);
}
