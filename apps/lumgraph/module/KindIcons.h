#pragma once

#include <string>

#include "QORUnicodeString.h"

namespace lumgraph {

// Icons for the kinds of objects the sources give (pump, valve, tank,
// sensor, heat exchanger, controller, pipe, package, and a generic one),
// drawn in code at the view's icon size (12) and entered in the framework's
// icon registry under "I_Kind_<kind>".
void RegisterKindIcons();

// The registered icon name for a kind; kinds without an icon of their own
// get the generic "I_Kind_object".
QORUnicodeString KindIconName(const std::string& kind);

}  // namespace lumgraph
