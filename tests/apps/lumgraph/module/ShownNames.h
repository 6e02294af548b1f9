#pragma once

#include <set>
#include <string>

#include "module/AppModel.h"

namespace moduletest {

// The first lines of the shown nodes, summaries as their text.
inline std::set<std::string> ShownNames(lumgraph::AppModel& model) {
    std::set<std::string> names;
    QORListValQORBaseUnknown_var nodes;
    model.GetNodes(nodes);
    for (const auto& entry : nodes) {
        QORListValQORUnicodeString lines;
        model.GetNodeTexts(QORIMdgNode_var(entry), lines);
        names.insert(lines[1].Utf8());
    }
    return names;
}

}  // namespace moduletest
