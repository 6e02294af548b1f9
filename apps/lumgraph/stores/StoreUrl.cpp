/*
 * Finds the secrets in a connection URL by position and blanks them, either in the URL itself or
 * in a message that may quote it. SecretSpans does the parsing for both public functions:
 * RedactedUrl copies the text between its spans, while WithoutSecrets turns the spans into strings
 * to search for. Nothing is kept between calls.
 */
#include "StoreUrl.h"

#include <cstdlib>
#include <vector>

namespace lumgraph {

namespace {

constexpr std::string_view kHidden = "***";

// [start, end) of each secret in url: the password of its user part, the
// values of its password parameters.
std::vector<std::pair<std::size_t, std::size_t>> SecretSpans(std::string_view url) {
    // Spans come out in ascending order without overlap, since the user part ends before the query
    // starts. RedactedUrl relies on this when it copies the gaps between them.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return spans;
    const std::size_t authority = scheme + 3;
    // The user part ends at the first @ before the path, as libpq reads it.
    const std::size_t pathStart = url.find_first_of("/?", authority);
    const std::size_t at = url.find('@', authority);
    if (at != std::string_view::npos && (pathStart == std::string_view::npos || at < pathStart)) {
        const std::size_t colon = url.find(':', authority);
        if (colon != std::string_view::npos && colon < at) spans.emplace_back(colon + 1, at);
    }
    const std::size_t query = url.find('?', authority);
    if (query == std::string_view::npos) return spans;
    for (std::size_t start = query + 1; start < url.size();) {
        std::size_t end = url.find('&', start);
        if (end == std::string_view::npos) end = url.size();
        const std::string_view parameter = url.substr(start, end - start);
        const std::size_t equals = parameter.find('=');
        // Without an equals sign the key is the whole parameter, which the test below then drops.
        const std::string_view key = parameter.substr(0, equals);
        if (equals != std::string_view::npos && (key == "password" || key == "sslpassword")) {
            spans.emplace_back(start + equals + 1, end);
        }
        start = end + 1;
    }
    return spans;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A % without two hex digits after it is kept as written; p%40 becomes p@, as 4 * 16 + 0 is 64.
std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

void ReplaceEvery(std::string& message, const std::string& text, std::string_view by) {
    // An empty text matches at every position, so the loop below would insert without end.
    if (text.empty()) return;
    // The search resumes after the replacement, so a text that occurs in it, such as a single *,
    // is not found again for ever.
    for (std::size_t at = 0; (at = message.find(text, at)) != std::string::npos; at += by.size()) {
        message.replace(at, text.size(), by);
    }
}

}  // namespace

bool IsPostgresUrl(std::string_view name) {
    return name.starts_with("postgresql://") || name.starts_with("postgres://");
}

std::string RedactedUrl(std::string_view url) {
    std::string redacted;
    std::size_t copied = 0;
    for (const auto& [start, end] : SecretSpans(url)) {
        redacted.append(url.substr(copied, start - copied));
        redacted.append(kHidden);
        copied = end;
    }
    redacted.append(url.substr(copied));
    return redacted;
}

std::string WithoutSecrets(std::string message, std::string_view url) {
    std::vector<std::string> secrets;
    for (const auto& [start, end] : SecretSpans(url)) {
        const std::string_view written = url.substr(start, end - start);
        secrets.emplace_back(written);
        secrets.push_back(PercentDecoded(written));
    }
    // getenv gives null when the variable is unset; a value that is set but empty is passed over
    // by ReplaceEvery.
    if (const char* environment = std::getenv("PGPASSWORD")) secrets.emplace_back(environment);
    // The whole URL first, so that its other parts stay readable.
    ReplaceEvery(message, std::string(url), RedactedUrl(url));
    for (const std::string& secret : secrets) ReplaceEvery(message, secret, kHidden);
    return message;
}

}  // namespace lumgraph
