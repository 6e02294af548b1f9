#pragma once

#include <string>
#include <utility>

// Narrow text: names of commands and other identifiers that are never shown.
class QORString {
public:
    QORString() = default;
    QORString(const char* text) : _Text(text ? text : "") {}
    explicit QORString(std::string text) : _Text(std::move(text)) {}

    const char* c_str() const { return _Text.c_str(); }
    bool IsEmpty() const { return _Text.empty(); }
    int GetLength() const { return static_cast<int>(_Text.size()); }

    friend bool operator==(const QORString&, const QORString&) = default;

private:
    std::string _Text;
};
