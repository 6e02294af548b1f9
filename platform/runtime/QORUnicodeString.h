#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "QORPlatformExport.h"

// One Unicode code point.
using QORUnicodeChar = char32_t;

// Text held as UTF-8. Lengths and positions that a user would count are in
// code points; equality and ordering are by code point (which for UTF-8 is
// the same as by byte).
class QOR_PLATFORM_EXPORT QORUnicodeString {
public:
    QORUnicodeString() = default;
    // Takes UTF-8 text as it is; a null text is the empty one.
    //@{
    QORUnicodeString(const char* utf8) : _Text(utf8 ? utf8 : "") {}
    explicit QORUnicodeString(std::string utf8) : _Text(std::move(utf8)) {}
    //@}

    // The UTF-8 bytes, valid while this string is unchanged.
    //@{
    const char* ConvertToChar() const { return _Text.c_str(); }
    const std::string& Utf8() const { return _Text; }
    //@}
    // True for "".
    bool IsEmpty() const { return _Text.empty(); }
    // The length in bytes.
    int GetLengthInByte() const { return static_cast<int>(_Text.size()); }
    // The length in code points.
    int GetLengthInChar() const;

    // The code points [start, start + count), clamped to the string.
    QORUnicodeString SubString(int start, int count) const;

    // Replaces every occurrence of what by with, left to right, never
    // rescanning replaced text. Gives the number of replacements; an empty
    // `what` replaces nothing.
    int ReplaceSubString(const QORUnicodeString& what, const QORUnicodeString& with);

    // What Strip removes: the numbers it takes for its mode.
    enum StripMode : int { StripLeading = 1, StripTrailing = 2, StripBoth = 3, StripAll = 4 };
    // Removes c: every occurrence at the start (1), at the end (2), at both
    // ends (3), or everywhere (4). Other modes change nothing.
    void Strip(int mode, QORUnicodeChar c);

    // Adds other's text at the end.
    //@{
    QORUnicodeString& Append(const QORUnicodeString& other) {
        _Text += other._Text;
        return *this;
    }
    QORUnicodeString& operator+=(const QORUnicodeString& other) { return Append(other); }
    friend QORUnicodeString operator+(QORUnicodeString a, const QORUnicodeString& b) { return a.Append(b); }
    //@}

    // By code point (the same as by byte for UTF-8).
    //@{
    friend bool operator==(const QORUnicodeString&, const QORUnicodeString&) = default;
    friend auto operator<=>(const QORUnicodeString&, const QORUnicodeString&) = default;
    //@}

private:
    std::string _Text;
};

// UTF-8 encoding of one code point (invalid code points give U+FFFD).
QOR_PLATFORM_EXPORT std::string QOREncodeUtf8(QORUnicodeChar c);
