/*
 * Works on UTF-8 text while counting and cutting in code points, so positions are found by
 * scanning bytes from the start. Searching and stripping compare whole encoded characters as
 * bytes. This cannot match inside another character of valid UTF-8, because lead and continuation
 * bytes never look alike.
 */
#include "QORUnicodeString.h"

namespace {

// Continuation bytes have the form 10xxxxxx; every other byte starts a code point.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Byte offset of code point `index`, or the string's size past its end.
std::size_t ByteOffset(const std::string& text, int index) {
    std::size_t pos = 0;
    // In "aéb" (61 C3 A9 62), index 2 gives offset 3: 61 and C3 are counted, A9 is skipped, and 62
    // is reached with seen at 2.
    for (int seen = 0; pos < text.size(); ++pos) {
        if (!IsContinuation(static_cast<unsigned char>(text[pos]))) {
            if (seen == index) return pos;
            ++seen;
        }
    }
    return text.size();
}

}  // namespace

std::string QOREncodeUtf8(QORUnicodeChar c) {
    // Surrogates and values past the Unicode range have no valid UTF-8 form and become the
    // replacement character.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

int QORUnicodeString::GetLengthInChar() const {
    int count = 0;
    for (const char byte : _Text) count += IsContinuation(static_cast<unsigned char>(byte)) ? 0 : 1;
    return count;
}

QORUnicodeString QORUnicodeString::SubString(int start, int count) const {
    // ByteOffset would never match a negative index and would give the end of the text.
    if (start < 0) start = 0;
    if (count <= 0) return QORUnicodeString();
    const std::size_t begin = ByteOffset(_Text, start);
    const std::size_t end = ByteOffset(_Text, start + count);
    return QORUnicodeString(_Text.substr(begin, end - begin));
}

int QORUnicodeString::ReplaceSubString(const QORUnicodeString& what, const QORUnicodeString& with) {
    // An empty pattern would match without moving from forward, and the loop would not end.
    if (what._Text.empty()) return 0;
    std::string out;
    int replaced = 0;
    std::size_t from = 0;
    // The search resumes after the hit in the old text, so inserted text is not searched again and
    // hits do not overlap: replacing "aa" by "b" in "aaa" gives "ba".
    for (std::size_t hit; (hit = _Text.find(what._Text, from)) != std::string::npos; from = hit + what._Text.size()) {
        out.append(_Text, from, hit - from);
        out += with._Text;
        ++replaced;
    }
    if (replaced == 0) return 0;
    out.append(_Text, from, std::string::npos);
    // _Text changes only here, so what or with may be this same string.
    _Text = std::move(out);
    return replaced;
}

void QORUnicodeString::Strip(int mode, QORUnicodeChar c) {
    const std::string unit = QOREncodeUtf8(c);
    switch (mode) {
        case StripLeading:
        case StripTrailing:
        case StripBoth: {
            std::size_t begin = 0;
            std::size_t end = _Text.size();
            if (mode != StripTrailing) {
                while (end - begin >= unit.size() && _Text.compare(begin, unit.size(), unit) == 0) begin += unit.size();
            }
            if (mode != StripLeading) {
                // The length test stops this loop at begin. When the leading pass has taken
                // everything, nothing is left to compare and the result is empty.
                while (end - begin >= unit.size() && _Text.compare(end - unit.size(), unit.size(), unit) == 0) {
                    end -= unit.size();
                }
            }
            _Text = _Text.substr(begin, end - begin);
            break;
        }
        case StripAll: ReplaceSubString(QORUnicodeString(unit), QORUnicodeString()); break;
        // An unknown mode leaves the text as it is.
        default: break;
    }
}
