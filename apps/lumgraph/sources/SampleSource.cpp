// The built-in sample: a small feed-heat-react-cool plant. Feed from Tank 1
// is pumped (Pump 11 and Pump 12 in parallel) through the steam-heated
// preheater E-1 into Reactor 1, drawn off by Pump 13 through the cooler E-2,
// whose cooling water runs in its own loop, into product Tank 3. Sensors
// take their reading from the equipment they sit on; controllers act on
// valves. Links point the way material or signals travel.

#include "Sources.h"

#include <stdexcept>

namespace lumgraph {

namespace {

// One row of kObjects, made of string literals so that the whole table is a compile-time constant.
// LoadBuiltInSample copies the texts into the std::string members of a SourceObject, so the graph
// never points back into the table.
struct SampleObject {
    // The key that kLinks refers to. It must be unique within kObjects, since AddObject refuses a
    // taken id and the load then throws.
    const char* id;
    // Used twice: as the object's first line, which FindByName matches, and as the part of the
    // tooltip before the tab.
    const char* name;
    // Becomes the object's second line, so it is text to show and takes no part in any lookup.
    const char* type;
    const char* kind;
    // Reaches the graph only through the tooltip: for t1 that is "Tank 1", a tab, then "Feed
    // storage, 50 m3, Level 72 %".
    const char* detail;
};

// Ends are given by id and not by index, so a row can be inserted into or moved within kObjects
// without renumbering the links. The ids are checked only when the sample is loaded, not by the
// compiler.
struct SampleLink {
    const char* from;
    const char* to;
    // A label and not a key: many links share one, and nothing requires it to be unique.
    const char* name;
};

// A row's position becomes its object's index: t1 is 0, lt1 is 1, v1 is 2. Reordering rows leaves
// the links right, because they are resolved by id, but it changes every index after the move and
// makes the graph unequal to the earlier one, as SourceGraph compares its objects in order.
constexpr SampleObject kObjects[] = {
    {"t1", "Tank 1", "Type Storage", "tank", "Feed storage, 50 m3, Level 72 %"},
    {"lt1", "Level LT-1", "Type Radar", "sensor", "Tank 1 level, Low-level trip at 10 %"},
    {"v1", "Valve 1", "Type Gate", "valve", "Tank 1 outlet, DN100, Open"},
    {"pipe1", "Pipe 1", "Type DN100", "pipe", "Pump suction header, 12 m, carbon steel"},
    {"p11", "Pump 11", "Type A", "pump", "Feed pump, standby, Flow 0 m3/h"},
    {"p12", "Pump 12", "Type B", "pump", "Feed pump, running, Flow 35 m3/h, 2900 rpm"},
    {"v2", "Valve 2", "Type Check", "valve", "Pump 11 discharge, Closed"},
    {"v3", "Valve 3", "Type Check", "valve", "Pump 12 discharge, Open"},
    {"pipe2", "Pipe 2", "Type DN80", "pipe", "Feed discharge header, 6.2 bar"},
    {"pt2", "Pressure PT-2", "Type Gauge", "sensor", "Feed discharge pressure, 6.2 bar"},
    {"ft1", "Flow FT-1", "Type Magnetic", "sensor", "Feed flow, 35 m3/h"},
    {"fc1", "Controller FC-1", "Type PID", "controller", "Feed flow control, Set point 35 m3/h"},
    {"v4", "Valve 4", "Type Control", "valve", "Feed flow control valve, Open 64 %"},
    {"pipe3", "Pipe 3", "Type Steam DN50", "pipe", "Low-pressure steam supply, 4 bar, 152 C"},
    {"v5", "Valve 5", "Type Control", "valve", "Steam control valve, Open 41 %"},
    {"e1", "Exchanger E-1", "Type Plate", "heat exchanger", "Feed preheater, Duty 420 kW"},
    {"pipe4", "Pipe 4", "Type DN80", "pipe", "Preheater to reactor, 85 C"},
    {"tt1", "Temperature TT-1", "Type PT100", "sensor", "Feed temperature, 85 C"},
    {"tc1", "Controller TC-1", "Type PID", "controller", "Preheat temperature control, Set point 85 C"},
    {"r1", "Reactor 1", "Type Stirred Tank", "tank", "Reactor, 10 m3, Level 58 %, 2.1 bar"},
    {"pt1", "Pressure PT-1", "Type Transmitter", "sensor", "Reactor pressure, 2.1 bar"},
    {"lt2", "Level LT-2", "Type Radar", "sensor", "Reactor level, 58 %"},
    {"lc1", "Controller LC-1", "Type PID", "controller", "Reactor level control, Set point 60 %"},
    {"v9", "Valve 9", "Type Relief", "valve", "Reactor relief valve, Set at 6 bar"},
    {"v6", "Valve 6", "Type Control", "valve", "Reactor outlet control valve, Open 52 %"},
    {"p13", "Pump 13", "Type B", "pump", "Reactor discharge pump, Flow 34 m3/h"},
    {"pipe5", "Pipe 5", "Type DN65", "pipe", "Reactor to cooler, 82 C"},
    {"e2", "Exchanger E-2", "Type Shell & Tube", "heat exchanger", "Product cooler, Duty 510 kW"},
    {"t4", "Tank 4", "Type Basin", "tank", "Cooling water basin, 30 m3, 24 C"},
    {"p14", "Pump 14", "Type A", "pump", "Cooling water pump, Flow 60 m3/h"},
    {"pipe6", "Pipe 6", "Type DN100", "pipe", "Cooling water supply, 24 C"},
    {"v7", "Valve 7", "Type Control", "valve", "Cooling water control valve, Open 70 %"},
    {"pipe7", "Pipe 7", "Type DN100", "pipe", "Cooling water return, 31 C"},
    {"pipe8", "Pipe 8", "Type DN65", "pipe", "Cooler to product tank, 30 C"},
    {"tt2", "Temperature TT-2", "Type PT100", "sensor", "Product temperature, 30 C"},
    {"tc2", "Controller TC-2", "Type PID", "controller", "Product temperature control, Set point 30 C"},
    {"ft2", "Flow FT-2", "Type Coriolis", "sensor", "Product flow, 34 m3/h"},
    {"t3", "Tank 3", "Type Storage", "tank", "Product storage, 80 m3, Level 41 %"},
    {"lt3", "Level LT-3", "Type Radar", "sensor", "Tank 3 level, 41 %"},
    {"v8", "Valve 8", "Type Gate", "valve", "Tank 3 outlet, DN80, Closed"},
    {"p15", "Pump 15", "Type C", "pump", "Product transfer pump, Stopped"},
};

// A row's position becomes its link's index, and an object's outgoing and incoming lists follow
// that order: e2 leads to pipe8 first and to pipe7 second. The cooling water is not the only
// cycle. Two control loops close as well: e1, pipe4, tt1, tc1, v5 and back to e1, and e2, pipe8,
// tt2, tc2, v7 and back to e2. Code that walks this graph therefore has to expect cycles.
constexpr SampleLink kLinks[] = {
    // Feed and product, in the order the material travels.
    {"t1", "v1", "flow"},
    {"v1", "pipe1", "flow"},
    {"pipe1", "p11", "flow"},
    {"pipe1", "p12", "flow"},
    {"p11", "v2", "flow"},
    {"p12", "v3", "flow"},
    {"v2", "pipe2", "flow"},
    {"v3", "pipe2", "flow"},
    {"pipe2", "v4", "flow"},
    {"v4", "e1", "flow"},
    {"e1", "pipe4", "flow"},
    {"pipe4", "r1", "flow"},
    {"r1", "v6", "flow"},
    {"v6", "p13", "flow"},
    {"p13", "pipe5", "flow"},
    {"pipe5", "e2", "flow"},
    {"e2", "pipe8", "flow"},
    {"pipe8", "t3", "flow"},
    {"t3", "v8", "flow"},
    {"v8", "p15", "flow"},
    {"r1", "v9", "relief"},
    // Heating steam, and the cooling water loop (a cycle).
    {"pipe3", "v5", "steam"},
    {"v5", "e1", "steam"},
    {"t4", "p14", "cooling water"},
    {"p14", "pipe6", "cooling water"},
    {"pipe6", "v7", "cooling water"},
    {"v7", "e2", "cooling water"},
    {"e2", "pipe7", "cooling water"},
    {"pipe7", "t4", "cooling water"},
    // Measurements: from the equipment to the sensor on it.
    {"t1", "lt1", "level"},
    {"pipe2", "pt2", "pressure"},
    {"pipe2", "ft1", "flow rate"},
    {"pipe4", "tt1", "temperature"},
    {"r1", "pt1", "pressure"},
    {"r1", "lt2", "level"},
    {"pipe8", "tt2", "temperature"},
    {"pipe8", "ft2", "flow rate"},
    {"t3", "lt3", "level"},
    // Control: sensor to controller to the valve it moves; trips.
    {"ft1", "fc1", "signal"},
    {"fc1", "v4", "controls"},
    {"tt1", "tc1", "signal"},
    {"tc1", "v5", "controls"},
    {"lt2", "lc1", "signal"},
    {"lc1", "v6", "controls"},
    {"tt2", "tc2", "signal"},
    {"tc2", "v7", "controls"},
    {"lt1", "p11", "trip"},
    {"lt1", "p12", "trip"},
};

// Turns a link's id into the index AddLink wants. It sees only the objects added so far, so it is
// of use only after the loop over kObjects has ended.
std::size_t IndexOf(const SourceGraphBuilder& builder, const char* id) {
    const auto index = builder.IndexOf(id);
    // A logic_error and not a SourceError, because both tables are compiled in: a failed lookup
    // means a mistyped id in kLinks, not bad input from a user.
    if (!index) throw std::logic_error(std::string("built-in sample: link to unknown object ") + id);
    return *index;
}

}  // namespace

// Fills a builder in two passes, objects and then links, and takes the finished graph out of it.
// Either table being inconsistent ends the load with an exception, so no partial graph is
// returned.
SourceGraph LoadBuiltInSample() {
    SourceGraphBuilder builder;
    // All objects go in before the first link, since a link may name a row anywhere in the table.
    // Box size, position and shape keep their empty defaults, as the sample prescribes none.
    for (const SampleObject& object : kObjects) {
        // The tooltip's first line is the name, then a tab, then the details.
        if (!builder.AddObject(SourceObject{
                object.id, {object.name, object.type}, object.kind, std::string(object.name) + "\t" + object.detail}))
            throw std::logic_error(std::string("built-in sample: duplicate id ") + object.id);
    }
    for (const SampleLink& link : kLinks)
        builder.AddLink(IndexOf(builder, link.from), IndexOf(builder, link.to), link.name);
    // Build can be called only on an rvalue, hence the move. It empties the builder, which is not
    // used again.
    return std::move(builder).Build();
}

}  // namespace lumgraph
