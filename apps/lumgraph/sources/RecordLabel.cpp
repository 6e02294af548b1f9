// Record labels: fields separated by |, grouped (and turned) by { }, each
// with an optional <port> before its text. Only the text is wanted, so the
// grouping needs no tree: every brace and bar just ends a field.

#include "LabelText.h"

namespace lumgraph {

namespace {

bool IsRecordControl(char c) { return c == '{' || c == '}' || c == '|' || c == '<' || c == '>'; }

class RecordFields {
public:
    explicit RecordFields(const LabelNames& names) : _Names(names) {}

    // Leading spaces go and a run of spaces is one, as Graphviz lays them out.
    void AddSpace() {
        if (_Text.empty() || _EndsWithSoftSpace) return;
        _Text += ' ';
        _EndsWithSoftSpace = true;
    }
    void Add(char c) {
        _Text += c;
        _EndsWithSoftSpace = false;
    }
    void Add(char first, char second) {
        Add(first);
        Add(second);
    }

    void EndField() {
        if (_EndsWithSoftSpace) _Text.pop_back();
        if (!_Text.empty()) {
            for (std::string& line : PlainLabelLines(_Text, _Names)) _Lines.push_back(std::move(line));
        }
        _Text.clear();
        _EndsWithSoftSpace = false;
    }

    std::vector<std::string> Lines() && {
        EndField();
        return std::move(_Lines);
    }

private:
    const LabelNames& _Names;
    std::vector<std::string> _Lines;
    std::string _Text;  // still with the escapes a plain label reads
    bool _EndsWithSoftSpace = false;
};

// Past the port that starts at `at` (its '<'): after its '>', or at the
// brace or bar that ends a port left open.
std::size_t PastPort(std::string_view label, std::size_t at) {
    for (++at; at < label.size(); ++at) {
        const char c = label[at];
        if (c == '\\' && at + 1 < label.size())
            ++at;
        else if (c == '>')
            return at + 1;
        else if (c == '{' || c == '}' || c == '|')
            return at;
    }
    return at;
}

}  // namespace

std::vector<std::string> RecordLabelLines(std::string_view label, const LabelNames& names) {
    RecordFields fields(names);
    std::size_t at = 0;
    while (at < label.size()) {
        const char c = label[at];
        if (c == '<') {
            at = PastPort(label, at);
            continue;
        }
        if (c == '{' || c == '}' || c == '|') {
            fields.EndField();
        } else if (c == ' ') {
            fields.AddSpace();
        } else if (c == '\\' && at + 1 < label.size()) {
            const char escaped = label[++at];
            if (IsRecordControl(escaped) || escaped == ' ')
                fields.Add(escaped);
            else
                fields.Add('\\', escaped);
        } else if (c != '>') {
            fields.Add(c);
        }
        ++at;
    }
    return std::move(fields).Lines();
}

}  // namespace lumgraph
