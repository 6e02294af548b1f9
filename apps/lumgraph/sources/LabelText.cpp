/*
 * Turns a label into lines of text: LabelLines picks the reader for the syntax, plain labels are
 * read here in one pass, and NameEscape supplies the names that escapes such as \N expand to. The
 * record reader hands each field back to PlainLabelLines, so a change to the escapes there changes
 * both syntaxes. JoinedLines puts lines back into one text.
 */
#include "LabelText.h"

namespace lumgraph {

namespace {

// The text an escape stands for, or nothing when it stands for its letter.
std::optional<std::string> NameEscape(char letter, const LabelNames& names) {
    switch (letter) {
        case 'G': return std::string(names.graph);
        case 'N':
            if (names.node) return std::string(*names.node);
            break;
        case 'T':
            if (names.edge) return std::string(names.edge->tail);
            break;
        case 'H':
            if (names.edge) return std::string(names.edge->head);
            break;
        case 'E':
            if (names.edge)
                return std::string(names.edge->tail) + (names.edge->directed ? "->" : "--") +
                       std::string(names.edge->head);
            break;
        default: break;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> PlainLabelLines(std::string_view label, const LabelNames& names) {
    // Starting with one line keeps back() valid and makes an empty label one empty line, not none.
    std::vector<std::string> lines(1);
    bool endsWithBreak = false;
    for (std::size_t i = 0; i < label.size(); ++i) {
        endsWithBreak = false;
        // A backslash at the very end has nothing to escape and stays as text.
        if (label[i] != '\\' || i + 1 == label.size()) {
            lines.back() += label[i];
            continue;
        }
        const char escaped = label[++i];
        if (escaped == 'n' || escaped == 'l' || escaped == 'r') {
            lines.emplace_back();
            endsWithBreak = true;
        } else if (const std::optional<std::string> name = NameEscape(escaped, names)) {
            // The name goes in unread, so a backslash inside it starts no escape.
            lines.back() += *name;
        } else {
            lines.back() += escaped;
        }
    }
    // "a\n" gives just "a", while "a\n\n" gives "a" and one empty line.
    if (endsWithBreak) lines.pop_back();
    return lines;
}

std::vector<std::string> LabelLines(std::string_view label, LabelSyntax syntax, const LabelNames& names) {
    switch (syntax) {
        case LabelSyntax::Record: return RecordLabelLines(label, names);
        case LabelSyntax::Html: return HtmlLabelLines(label);
        case LabelSyntax::Plain: break;
    }
    return PlainLabelLines(label, names);
}

std::string JoinedLines(const std::vector<std::string>& lines, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) text += separator;
        text += lines[i];
    }
    return text;
}

}  // namespace lumgraph
