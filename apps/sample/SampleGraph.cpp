/*
 * Turns a fixed table of name pairs into a graph, making and sizing a node the first time its name
 * turns up and then linking each pair.
 */
#include "SampleGraph.h"

#include <map>
#include <string>

#include "QORDrawSurface.h"

namespace {

// DrawGraph repeats these two values as literals when it places the name, so change both together.
constexpr float kPaddingX = 8.0f;
constexpr float kPaddingY = 6.0f;

// The cycle is document to undo and back.
const char* const kLinks[][2] = {
    {"editor", "ui"},          {"editor", "document"},    {"editor", "plugins"},
    {"ui", "toolkit"},         {"ui", "fonts"},           {"document", "undo"},
    {"document", "storage"},   {"undo", "document"},      {"storage", "compression"},
    {"storage", "filesystem"}, {"toolkit", "graphics"},   {"fonts", "graphics"},
    {"graphics", "maths"},     {"compression", "maths"},  {"plugins", "scripting"},
    {"scripting", "storage"},
};

}  // namespace

void BuildSampleGraph(QORMdgGraph& graph, QORDrawSurface& metrics) {
    std::map<std::string, QORIMdgNode_var> nodes;
    // A name 40 wide gets a box 56 wide, placed at the origin. The map keeps a reference, so the
    // returned raw pointer stays valid for AddLink.
    auto node = [&](const char* name) {
        QORIMdgNode_var& slot = nodes[name];
        if (!slot) {
            auto* created = new SampleNode(name);
            slot = QORIMdgNode_var::Adopt(created);
            const float width = metrics.GetTextWidth(created->GetName(), 0.0f) + 2 * kPaddingX;
            const float height = metrics.GetTextSize() + 2 * kPaddingY;
            slot->SetPoints(QORMathPoint2D(0.0, 0.0), QORMathPoint2D(width, height));
            graph.AddNode(slot);
        }
        return slot.get();
    };
    for (const auto& link : kLinks) {
        QORIMdgNode* from = node(link[0]);
        QORIMdgNode* to = node(link[1]);
        graph.AddLink(from, to, QORUnicodeString(link[0]) + "->" + link[1]);
    }
}
