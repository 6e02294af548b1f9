/*
 * Keeps journal entries as text: a header line, then one line per entry with tab-separated fields.
 * Write escapes the text fields, so that a tab or line break inside one cannot pass for a
 * separator; Read therefore splits first and unescapes afterwards. Read collects the entries in a
 * list of its own and replaces _Entries only once the whole input has been accepted, so a failure
 * leaves the old entries in place. Save and Load run the two on files opened in binary mode, which
 * keeps line ends as written.
 */
#include "QORJournal.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <utility>

namespace {

// Read compares the whole first line with this, so even a trailing space or carriage return makes
// it refuse the input.
const char* const kHeader = "QORJournal 1";
constexpr int kFields = 4;

// Why path did not open, as the C library says it: number is errno after the
// open that failed. A directory opens for reading and fails at the first
// read, so it is named as what it is.
std::string OpenFailure(const std::string& path, int number, const char* purpose) {
    // With an error code is_directory does not throw, and a check that fails counts as "not a
    // directory".
    std::error_code ignored;
    const char* reason = std::filesystem::is_directory(path, ignored) ? "it is a directory"
                         : number != 0                                ? std::strerror(number)
                                                                      : "unknown reason";
    return path + ": cannot open it" + purpose + ": " + reason;
}

// The backslash is doubled too, so that Unescape can tell an escape from plain text: a tab becomes
// \t, while a backslash followed by the letter t becomes \\t. Bytes of multi-byte UTF-8 characters
// are 0x80 or above and so never match a case here.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// The lead byte gives the length and the top bits, and each continuation byte adds six more. For
// E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
bool IsValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t cp = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, cp = lead & 0x07u;
        } else if (lead >= 0xE0) {
            length = 3, cp = lead & 0x0Fu;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, cp = lead & 0x1Fu;
        } else if (lead >= 0x80) {
            // Stray continuation bytes end up here, and so do 0xC0 and 0xC1, which could only
            // begin overlong two-byte forms.
            return false;
        }
        // Tested before the continuation bytes are read, so a character cut off at the end is
        // refused without reading past the text.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// The text of one field, or false with a description of what is wrong.
bool Unescape(const std::string& field, std::string& text, std::string& problem) {
    text.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // std::getline removes only the '\n', so a line ending in CR LF still has its '\r' in the
        // last field and is refused here.
        if (c == '\r') {
            problem = "holds a raw carriage return (written as \\r)";
            return false;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // Moves on to the character after the backslash, so the loop's own ++i then skips the
        // whole escape.
        if (++i == field.size()) {
            problem = "ends in a lone backslash";
            return false;
        }
        switch (field[i]) {
            case '\\': text += '\\'; break;
            case 't': text += '\t'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            default: problem = std::string("has the unknown escape \\") + field[i]; return false;
        }
    }
    // Checked on the finished text, once the escapes have been replaced. An empty text passes, and
    // Read itself refuses an empty name.
    if (!IsValidUtf8(text)) {
        problem = "is not valid UTF-8";
        return false;
    }
    return true;
}

// Only digits are accepted, so a sign or a space fails and the time is never negative. "42" goes
// from 0 to 4 to 42.
bool ParseTime(const std::string& field, std::int64_t& time) {
    // 18 digits cannot overflow a signed 64-bit count.
    if (field.empty() || field.size() > 18) return false;
    time = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') return false;
        time = time * 10 + (c - '0');
    }
    return true;
}

// The list starts with one empty field, and each tab opens another, so empty fields are kept: an
// empty line gives one field, and "a" followed by a tab gives two. An entry with an empty extra
// therefore still has its full count.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == '\t') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Indexed by the field's position, so the order must match the order in which Write puts the
// fields.
const char* const kFieldNames[kFields] = {"time", "name", "record id", "extra"};

}  // namespace

void QORJournal::Write(std::ostream& out) const {
    out << kHeader << '\n';
    for (const QORJournalEntry& e : _Entries) {
        out << e.TimeMs << '\t' << Escape(e.Name) << '\t' << Escape(e.RecordId.Utf8()) << '\t' << Escape(e.Extra.Utf8())
            << '\n';
    }
}

bool QORJournal::Read(std::istream& in, std::string& error) {
    const auto fail = [&error](int line, const std::string& what) {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    };
    std::string line;
    if (!std::getline(in, line)) return fail(1, std::string("missing the header \"") + kHeader + "\"");
    if (line != kHeader) return fail(1, std::string("expected the header \"") + kHeader + "\"");

    std::vector<QORJournalEntry> entries;
    for (int number = 2; std::getline(in, line); ++number) {
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() != kFields) {
            return fail(number, "expected " + std::to_string(kFields) + " tab-separated fields, found " +
                                    std::to_string(fields.size()));
        }
        QORJournalEntry entry;
        if (!ParseTime(fields[0], entry.TimeMs)) {
            return fail(number, "the time \"" + fields[0] + "\" is not a whole number of milliseconds");
        }
        // Equal times are allowed; only a step back is refused.
        if (!entries.empty() && entry.TimeMs < entries.back().TimeMs) {
            return fail(number, "the time " + fields[0] + " is earlier than the previous entry's " +
                                    std::to_string(entries.back().TimeMs));
        }
        // Indexed like fields; texts[0] stays empty, as the time is parsed above.
        std::string texts[kFields];
        for (int f = 1; f < kFields; ++f) {
            std::string problem;
            if (!Unescape(fields[static_cast<std::size_t>(f)], texts[f], problem)) {
                return fail(number, std::string("the ") + kFieldNames[f] + " " + problem);
            }
        }
        if (texts[1].empty()) return fail(number, "the name is empty");
        entry.Name = texts[1];
        entry.RecordId = QORUnicodeString(texts[2]);
        entry.Extra = QORUnicodeString(texts[3]);
        entries.push_back(std::move(entry));
    }
    if (in.bad()) return fail(static_cast<int>(entries.size()) + 2, "reading failed");
    _Entries = std::move(entries);
    error.clear();
    return true;
}

bool QORJournal::Save(const std::string& path, std::string& error) const {
    // Cleared so that OpenFailure does not report an older error when the failed open sets none.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = OpenFailure(path, errno, " for writing");
        return false;
    }
    Write(out);
    // Forces buffered output out, so that a write error shows in the test below instead of only
    // when the stream closes.
    out.flush();
    if (!out) {
        error = path + ": writing it failed";
        return false;
    }
    return true;
}

bool QORJournal::Load(const std::string& path, std::string& error) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::error_code ignored;
    // If the open failed, || skips the directory test, so errno still comes from the open.
    if (!in || std::filesystem::is_directory(path, ignored)) {
        error = OpenFailure(path, errno, "");
        return false;
    }
    if (Read(in, error)) return true;
    error = path + ": " + error;
    return false;
}
