// Our JSON graph format; FORMAT.md beside this file describes it:
//
//   {"nodes": [{"id": "p12", "lines": ["Pump 12", "Type B"], "kind": "pump",
//               "tooltip": "Pump 12\tFlow 35 m3/h"}],
//    "links": [{"from": "p12", "to": "v3", "name": "feeds"}]}
//
// "nodes" is required, "links" may be left out; in a node only "id" is
// required, in a link "from" and "to". Unknown keys are errors, so that a
// misspelt key does not silently lose data. Problems are reported with the
// path of the offending value, e.g. links[3].to.

#include "FileText.h"
#include "Sources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>

namespace lumgraph {

namespace {

using nlohmann::json;

class JsonReader {
public:
    explicit JsonReader(const std::string& name) : _Name(name) {}

    SourceGraph Read(const json& document) {
        if (!document.is_object())
            Fail("(top level)", "expected an object with \"nodes\" and \"links\", got " + TypeOf(document));
        CheckKeys(document, "(top level)", {"nodes", "links"});
        const json* nodes = Member(document, "nodes", "nodes", true);
        if (!nodes->is_array()) Fail("nodes", "expected an array, got " + TypeOf(*nodes));
        for (std::size_t i = 0; i < nodes->size(); ++i) ReadNode((*nodes)[i], "nodes[" + std::to_string(i) + "]");
        if (const json* links = Member(document, "links", "links", false)) {
            if (!links->is_array()) Fail("links", "expected an array, got " + TypeOf(*links));
            for (std::size_t i = 0; i < links->size(); ++i) ReadLink((*links)[i], "links[" + std::to_string(i) + "]");
        }
        return std::move(_Builder).Build();
    }

private:
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw SourceError(_Name, path + ": " + problem);
    }

    static std::string TypeOf(const json& value) {
        switch (value.type()) {
            case json::value_t::null: return "null";
            case json::value_t::boolean: return "a boolean";
            case json::value_t::string: return "a string";
            case json::value_t::array: return "an array";
            case json::value_t::object: return "an object";
            case json::value_t::binary:
            case json::value_t::discarded: return "binary data";
            default: return "a number";
        }
    }

    void CheckKeys(const json& object, const std::string& path, std::initializer_list<std::string_view> known) const {
        for (const auto& item : object.items()) {
            if (std::find(known.begin(), known.end(), item.key()) == known.end())
                Fail(path, "unknown key \"" + item.key() + "\"");
        }
    }

    const json* Member(const json& object, const char* key, const std::string& path, bool required) const {
        const auto found = object.find(key);
        if (found == object.end()) {
            if (required) Fail(path, "missing");
            return nullptr;
        }
        return &*found;
    }

    std::string String(const json& object, const char* key, const std::string& owner, bool required) const {
        const std::string path = owner + "." + key;
        const json* value = Member(object, key, path, required);
        if (value == nullptr) return {};
        if (!value->is_string()) Fail(path, "expected a string, got " + TypeOf(*value));
        return value->get<std::string>();
    }

    void ReadNode(const json& node, const std::string& path) {
        if (!node.is_object()) Fail(path, "expected an object, got " + TypeOf(node));
        CheckKeys(node, path, {"id", "lines", "kind", "tooltip", "shape"});
        SourceObject object;
        object.id = String(node, "id", path, true);
        if (object.id.empty()) Fail(path + ".id", "empty");
        if (const json* lines = Member(node, "lines", path + ".lines", false)) {
            if (!lines->is_array()) Fail(path + ".lines", "expected an array of strings, got " + TypeOf(*lines));
            for (std::size_t i = 0; i < lines->size(); ++i) {
                if (!(*lines)[i].is_string())
                    Fail(path + ".lines[" + std::to_string(i) + "]", "expected a string, got " + TypeOf((*lines)[i]));
                object.lines.push_back((*lines)[i].get<std::string>());
            }
        }
        object.kind = String(node, "kind", path, false);
        object.tooltip = String(node, "tooltip", path, false);
        object.shape = String(node, "shape", path, false);
        const std::string id = object.id;
        if (!_Builder.AddObject(std::move(object))) Fail(path + ".id", "duplicate id \"" + id + "\"");
    }

    std::size_t End(const json& link, const char* key, const std::string& owner) const {
        const std::string id = String(link, key, owner, true);
        const auto index = _Builder.IndexOf(id);
        if (!index) Fail(owner + "." + key, "unknown node \"" + id + "\"");
        return *index;
    }

    void ReadLink(const json& link, const std::string& path) {
        if (!link.is_object()) Fail(path, "expected an object, got " + TypeOf(link));
        CheckKeys(link, path, {"from", "to", "name"});
        const std::size_t from = End(link, "from", path);
        const std::size_t to = End(link, "to", path);
        _Builder.AddLink(from, to, String(link, "name", path, false));
    }

    std::string _Name;
    SourceGraphBuilder _Builder;
};

// nlohmann gives the byte offset (1-based) of the character it stopped at;
// we report that character's line and column, counting bytes.
SourceError SyntaxError(const std::string& name, const std::string& text, const json::parse_error& error) {
    const std::size_t offset = std::min<std::size_t>(error.byte == 0 ? 0 : error.byte - 1, text.size());
    const std::string_view before(text.data(), offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    // what() reads "[json.exception.parse_error.N] parse error at line L, column C: PROBLEM".
    std::string problem = error.what();
    const std::size_t column = problem.find("column ");
    const std::size_t colon = column == std::string::npos ? std::string::npos : problem.find(": ", column);
    if (colon != std::string::npos) problem.erase(0, colon + 2);
    return SourceError(name, line, offset - lineStart + 1, "JSON " + problem);
}

}  // namespace

SourceGraph LoadJsonText(const std::string& text, const std::string& name) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& error) {
        throw SyntaxError(name, text, error);
    } catch (const json::exception& error) {
        // Not a syntax error, so without a position: a number too large for
        // a double ("1e999") is the one nlohmann reports this way.
        throw SourceError(name, std::string("JSON value out of range: ") + error.what());
    }
    return JsonReader(name).Read(document);
}

SourceGraph LoadJsonFile(const std::string& path) { return LoadJsonText(ReadFileText(path), path); }

}  // namespace lumgraph
