// HTML-like labels through libxml2's HTML reader: it knows HTML's named
// entities and makes a tree of any markup, broken or not, without stopping
// at the first fault as an XML reader would.

#include "LabelText.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace lumgraph {

namespace {

struct DocumentFreer {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using DocumentPtr = std::unique_ptr<xmlDoc, DocumentFreer>;

bool IsNamed(const xmlNode* node, const char* name) {
    return std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The reader names elements in lower case. A table's parts end the line
// before and after them, as does the paragraph it puts around loose text.
bool EndsLines(const xmlNode* node) {
    for (const char* name : {"table", "tr", "td", "th", "p", "hr"}) {
        if (IsNamed(node, name)) return true;
    }
    return false;
}

class HtmlLines {
public:
    void AddText(const char* text) {
        for (; *text != '\0'; ++text) {
            const char c = *text;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                _SpacePending = true;
                continue;
            }
            if (_SpacePending && !_Line.empty()) _Line += ' ';
            _SpacePending = false;
            _Line += c;
        }
    }

    // A break ends its line even when empty; a block only a line with text.
    void Break() {
        _Lines.push_back(std::move(_Line));
        _Line.clear();
        _SpacePending = false;
    }
    void EndBlock() {
        if (!_Line.empty()) Break();
        _SpacePending = false;
    }

    // Breaks alone are no text to show.
    std::vector<std::string> Lines() && {
        EndBlock();
        if (std::all_of(_Lines.begin(), _Lines.end(), [](const std::string& line) { return line.empty(); }))
            _Lines.clear();
        return std::move(_Lines);
    }

private:
    std::vector<std::string> _Lines;
    std::string _Line;
    bool _SpacePending = false;
};

void Enter(const xmlNode* node, HtmlLines& lines) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
        if (node->content != nullptr) lines.AddText(reinterpret_cast<const char*>(node->content));
    } else if (node->type == XML_ELEMENT_NODE) {
        if (IsNamed(node, "br"))
            lines.Break();
        else if (EndsLines(node))
            lines.EndBlock();
    }
}

void Leave(const xmlNode* node, HtmlLines& lines) {
    if (node->type == XML_ELEMENT_NODE && EndsLines(node)) lines.EndBlock();
}

// Depth first without recursion, though the reader stops at libxml2's
// depth limit (256 elements) and keeps only what came before it.
void Walk(const xmlNode* first, HtmlLines& lines) {
    const xmlNode* node = first;
    while (node != nullptr) {
        Enter(node, lines);
        if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
            node = node->children;
            continue;
        }
        Leave(node, lines);
        while (node != nullptr && node->next == nullptr) {
            node = node->parent;
            if (node == nullptr || node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE) return;
            Leave(node, lines);
        }
        if (node != nullptr) node = node->next;
    }
}

}  // namespace

std::vector<std::string> HtmlLabelLines(std::string_view markup) {
    HtmlLines lines;
    if (markup.empty()) return std::move(lines).Lines();
    const int size = static_cast<int>(std::min<std::size_t>(markup.size(), INT_MAX));
    const DocumentPtr document(htmlReadMemory(markup.data(), size, nullptr, "UTF-8",
                                              HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                                  HTML_PARSE_NONET | HTML_PARSE_NODEFDTD));
    if (document) Walk(document->children, lines);
    return std::move(lines).Lines();
}

}  // namespace lumgraph
