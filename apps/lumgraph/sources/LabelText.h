#pragma once

// The lines of text a DOT label shows in a box, for each of Graphviz's three
// label syntaxes. Only the text: justification, fonts, ports and table
// geometry are left to Graphviz's own layout, which the tool does not run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumgraph {

// What the \G, \N, \E, \T and \H escapes of one label stand for. An escape
// whose name the label's object lacks (\N on an edge, \E on a node) keeps its
// letter, as any other escaped character does.
struct LabelNames {
    struct Edge {
        std::string_view tail;
        std::string_view head;
        bool directed = true;  // \E joins the ends with "->", else with "--"
    };

    std::string_view graph;
    std::optional<std::string_view> node = std::nullopt;
    std::optional<Edge> edge = std::nullopt;
};

enum class LabelSyntax {
    Plain,   // an escString
    Record,  // a node of shape record or Mrecord
    Html,    // what cgraph marks with aghtmlstr: the markup between < and >
};

// \n, \l and \r end a line (a break at the very end opens no empty line);
// the names' escapes expand; a backslash before any other character keeps
// that character, so \\ is a backslash and \" a quote.
std::vector<std::string> PlainLabelLines(std::string_view label, const LabelNames& names);

// The fields' text in reading order, one field per line (a field's own \n
// escapes break it further, as in a plain label). Ports (<p1>), the { } and
// | structure and empty fields are dropped; \{ \} \| \< \> and "\ " stay as
// characters. Spaces are collapsed and trimmed as Graphviz lays fields out.
// Unbalanced braces are read as if balanced.
std::vector<std::string> RecordLabelLines(std::string_view label, const LabelNames& names);

// The plain text of the markup: tags dropped, <BR/> (any case, any
// attributes) ends a line, each table cell is a line of its own, entities
// decoded, runs of white space read as one space; no lines when there is no
// text. Broken markup gives the text a lenient HTML reader (libxml2's) makes
// of it; markup nested deeper than that reader goes (256 elements) gives
// the text before the depth was reached.
std::vector<std::string> HtmlLabelLines(std::string_view markup);

std::vector<std::string> LabelLines(std::string_view label, LabelSyntax syntax, const LabelNames& names);

// The lines with `separator` between them.
std::string JoinedLines(const std::vector<std::string>& lines, std::string_view separator);

}  // namespace lumgraph
