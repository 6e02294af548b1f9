#pragma once

#include <string>
#include <utility>

// Narrow text: names of commands and other identifiers that are never shown.
class QORString {
public:
    QORString() = default;
    // A null text is the empty one.
    QORString(const char* text) : _Text(text ? text : "") {}
    // Takes text as it is.
    explicit QORString(std::string text) : _Text(std::move(text)) {}

    // The text, valid while this string is unchanged.
    const char* c_str() const { return _Text.c_str(); }
    // True for "".
    bool IsEmpty() const { return _Text.empty(); }
    // The length in bytes.
    int GetLength() const { return static_cast<int>(_Text.size()); }

    // Equal when the texts are byte for byte.
    friend bool operator==(const QORString&, const QORString&) = default;

private:
    std::string _Text;
};
