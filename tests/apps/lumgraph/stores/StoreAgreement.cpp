#include "StoreAgreement.h"

#include <algorithm>
#include <random>
#include <set>

#include "TempFiles.h"
#include "sources/MemoryStore.h"
#include "sources/Sources.h"
#include "stores/NamedStores.h"

namespace lumgraph::test {

namespace {

// Names that differ in case and in their numbers' leading zeros, twins,
// characters that SQL patterns hold special, letters beyond ASCII; a few
// hubs that most links reach, duplicate links and self links.
SourceGraph ManyNames(std::uint32_t seed, std::size_t objects, std::size_t links) {
    static const char* const kWords[] = {"Node", "node", "NODE", "nOde", "Pump", "pump", "Tank", "t\xC3\xA4nk",
                                         "a[b]", "x_y",  "50%",  "Zeta", "n",    "",     "Node-"};
    static const char* const kKinds[] = {"", "pump", "valve", "tank"};
    std::mt19937 random(seed);
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    SourceGraphBuilder builder;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < objects; ++i) {
        std::string name;
        if (!names.empty() && pick(10) == 0) {
            name = names[pick(names.size())];
        } else {
            name = kWords[pick(std::size(kWords))];
            switch (pick(4)) {
                case 0: break;
                case 1: name += " " + std::to_string(pick(200)); break;
                case 2: name += " 0" + std::to_string(pick(30)); break;
                default: name += std::to_string(pick(12)) + "x" + std::to_string(pick(1000)); break;
            }
        }
        names.push_back(name);
        SourceObject object{"o" + std::to_string(i), {name}, kKinds[pick(std::size(kKinds))], "tip " + name};
        if (pick(3) == 0) object.lines.push_back("line two");
        builder.AddObject(std::move(object));
    }
    const auto skewed = [&] {
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        return std::min(objects - 1, static_cast<std::size_t>(static_cast<double>(objects) * u * u * u));
    };
    for (std::size_t i = 0; i < links; ++i) {
        const std::size_t from = pick(2) == 0 ? skewed() : pick(objects);
        const std::size_t to = pick(2) == 0 ? skewed() : pick(objects);
        builder.AddLink(from, to, pick(5) == 0 ? "named" : "");
    }
    return std::move(builder).Build();
}

std::vector<std::size_t> Sample(std::mt19937& random, std::size_t objects, std::size_t count) {
    std::set<std::size_t> sample{0, 1, 2};
    while (sample.size() < std::min(count, objects)) {
        sample.insert(std::uniform_int_distribution<std::size_t>(0, objects - 1)(random));
    }
    return {sample.begin(), sample.end()};
}

void ExpectSameNeighbours(GraphStore& store, GraphStore& memory, const std::vector<std::size_t>& objects) {
    const ObjectFilter none;
    const std::pair<std::size_t, std::size_t> pages[] = {{0, 0}, {0, 25}, {25, 25}, {3, 7}, {5000, 5}};
    for (const std::size_t object : objects) {
        for (const int side : {0, 1}) {
            for (const auto& [offset, count] : pages) {
                EXPECT_EQ(store.Neighbours(object, side, none, offset, count),
                          memory.Neighbours(object, side, none, offset, count))
                    << "object " << object << " side " << side << " page " << offset << "+" << count;
            }
            EXPECT_EQ(store.NeighbourCount(object, side, none), memory.NeighbourCount(object, side, none)) << object;
        }
    }
}

void ExpectSameFiltering(GraphStore& store, GraphStore& memory, const std::vector<std::size_t>& objects) {
    const ObjectFilter filters[] = {
        {{"pump"}, "", {}, std::nullopt},
        {{""}, "node*", {}, std::nullopt},
        {{}, "*[b]*", {}, std::nullopt},
        {{}, "x_y*", {}, std::nullopt},
        {{}, "50%*", {}, std::nullopt},
        {{}, "t?nk*", {}, std::nullopt},
        {{"tank", "valve"}, "*1?", {objects[3], objects[4]}, objects[3]},
        {{}, "", {0, 1, 2}, 1},
    };
    for (const ObjectFilter& filter : filters) {
        SCOPED_TRACE("pattern \"" + filter.pattern + "\"");
        EXPECT_EQ(store.HiddenCount(filter), memory.HiddenCount(filter));
        for (const std::size_t object : objects) {
            for (const int side : {0, 1}) {
                EXPECT_EQ(store.Neighbours(object, side, filter, 0, 0), memory.Neighbours(object, side, filter, 0, 0))
                    << object << " side " << side;
                EXPECT_EQ(store.Neighbours(object, side, filter, 2, 9), memory.Neighbours(object, side, filter, 2, 9))
                    << object << " side " << side;
                EXPECT_EQ(store.NeighbourCount(object, side, filter), memory.NeighbourCount(object, side, filter))
                    << object << " side " << side;
            }
        }
    }
}

// The shown sets the model asks about: a hub with its first neighbours on
// both sides (hubs among them), and samples of ordinary objects.
void ExpectSameLinksAmong(GraphStore& store, GraphStore& memory, std::mt19937& random) {
    std::set<std::size_t> shown{0};
    for (const int side : {0, 1}) {
        for (const std::size_t other : memory.Neighbours(0, side, {}, 0, 25)) shown.insert(other);
    }
    const std::vector<std::size_t> sets[] = {
        {shown.begin(), shown.end()},
        Sample(random, memory.ObjectCount(), 40),
        Sample(random, memory.ObjectCount(), 400),
    };
    for (const std::vector<std::size_t>& objects : sets) {
        EXPECT_EQ(store.LinksAmong(objects), memory.LinksAmong(objects)) << objects.size() << " objects";
    }
}

void ExpectSameNames(GraphStore& store, GraphStore& memory) {
    const char* const prefixes[] = {"",       "n",       "N",     "no",    "node", "NODE ",     "node 1",
                                    "node 0", "Node 01", "node1", "p",     "t",    "t\xC3\xA4", "x_",
                                    "50%",    "a[",      "z",     "Node-", "nope", " ",         "7"};
    const std::size_t limits[] = {0, 1, 3, 10, 300};
    for (const char* prefix : prefixes) {
        for (const std::size_t limit : limits) {
            EXPECT_EQ(store.NamesStartingWith(prefix, limit), memory.NamesStartingWith(prefix, limit))
                << "\"" << prefix << "\" limit " << limit;
        }
    }
    const char* const texts[] = {"", "o", "1", "DE 1", "%", "_", "[", "x", "\xC3\xA4", "none"};
    for (const char* text : texts) {
        for (const std::size_t limit : limits) {
            EXPECT_EQ(store.NamesContaining(text, limit), memory.NamesContaining(text, limit))
                << "\"" << text << "\" limit " << limit;
        }
    }
    for (const char* name : {"node 7", "Node 07", "o12", "Pump", "Tank 1", "missing", ""}) {
        EXPECT_EQ(store.FindByFirstLine(name), memory.FindByFirstLine(name)) << name;
        EXPECT_EQ(store.FindByName(name), memory.FindByName(name)) << name;
        EXPECT_EQ(store.ClosestNames(name, 4), memory.ClosestNames(name, 4)) << name;
    }
}

TEST_P(StoreAgreement, AnswersAsTheMemoryStoreOnGraphsOfManyNames) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const SourceGraph graph = ManyNames(seed, 1500, 6000);
        MemoryStore memory(std::make_shared<const SourceGraph>(graph), "memory");
        const std::unique_ptr<GraphStore> store = MakerOf(GetParam()).make(graph);
        ASSERT_EQ(store->ObjectCount(), graph.Objects().size());
        EXPECT_EQ(store->Kinds(), memory.Kinds());
        std::mt19937 random(seed);
        const std::vector<std::size_t> objects = Sample(random, graph.Objects().size(), 25);
        ExpectSameNeighbours(*store, memory, objects);
        ExpectSameFiltering(*store, memory, objects);
        ExpectSameLinksAmong(*store, memory, random);
        ExpectSameNames(*store, memory);
    }
}

// Every field a source gives, in DOT and JSON, and the sample.
TEST_P(StoreRoundTrip, ImportedGraphsComeBackEqual) {
    TempFiles files;
    const std::string dot = files.Write("plant.gv", R"(digraph plant {
  rankdir=LR;
  p1 [label="Pump 1\nType B", shape=box, width=1.5, height=0.75, pos="10.5,20.25", tooltip="flow\t35 m3/h"];
  v2 [label=<<b>Valve</b> 2>, kind=valve];
  r3 [shape=record, label="{<a> in|Reactor 3|out}"];
  p1 -> v2 [label="feeds"];
  p1 -> v2;
  v2 -> r3 [xlabel="to \E"];
  r3 -> r3;
})");
    const std::string json = files.Write("plant.json", R"({
  "nodes": [
    {"id": "a", "lines": ["Tänk 1", "second", "third"], "kind": "tank", "tooltip": "line one\nline two"},
    {"id": "b", "lines": [], "shape": "ellipse"},
    {"id": "c", "lines": ["Tänk 1"], "kind": ""}
  ],
  "links": [{"from": "a", "to": "b", "name": "x"}, {"from": "b", "to": "a"}, {"from": "c", "to": "c"}]
})");
    for (const std::string& name : {dot, json, std::string("@sample")}) {
        SCOPED_TRACE(name);
        const SourceGraph graph = LoadNamedGraph(name);
        const std::string target = GetParam().fresh();
        const std::unique_ptr<StoreWriter> writer = CreateNamedStore(target, false);
        WriteGraph(graph, *writer);
        writer->Commit();
        EXPECT_EQ(writer->ObjectCount(), graph.Objects().size());
        EXPECT_EQ(writer->LinkCount(), graph.Links().size());
        const SourceGraph back = LoadWholeGraph(target);
        EXPECT_EQ(back.Objects(), graph.Objects());
        EXPECT_EQ(back.Links(), graph.Links());
        EXPECT_EQ(back.Direction(), graph.Direction());
        EXPECT_TRUE(back == graph);
    }
}

TEST_P(StoreReplacement, RefreshShowsWhatAnotherImportPutInItsPlace) {
    const std::string target = GetParam().fresh();
    Import(LoadJsonText(R"({"nodes": [{"id": "a"}, {"id": "b"}, {"id": "c"}],
                            "links": [{"from": "a", "to": "b"}, {"from": "a", "to": "c"}]})",
                        "before.json"),
           target, false);
    const std::unique_ptr<GraphStore> store = OpenNamedStore(target);
    ASSERT_EQ(store->ObjectCount(), 3u);
    ASSERT_EQ(store->Object(0).lines.front(), "a");
    // Another import renames a, drops a link, adds d and links a to it.
    Import(LoadJsonText(R"({"nodes": [{"id": "a", "lines": ["Alpha"]}, {"id": "b"}, {"id": "c"}, {"id": "d"}],
                            "links": [{"from": "a", "to": "c"}, {"from": "a", "to": "d"}, {"from": "d", "to": "a"}]})",
                        "after.json"),
           target, true);
    EXPECT_EQ(store->Object(0).lines.front(), "a") << "kept until Refresh()";
    store->Refresh();
    EXPECT_EQ(store->Object(0).lines.front(), "Alpha");
    EXPECT_EQ(store->ObjectCount(), 3u) << "d came after the store was opened";
    EXPECT_EQ(store->Neighbours(0, 1, {}, 0, 0), (std::vector<std::size_t>{2}));
    EXPECT_EQ(store->Neighbours(0, 0, {}, 0, 0), (std::vector<std::size_t>{}));
    EXPECT_EQ(store->NeighbourCount(0, 1, {}), 1u);
    EXPECT_EQ(store->NeighbourCount(0, 0, {}), 0u);
    EXPECT_EQ(store->LinksAmong(std::vector<std::size_t>{0, 1, 2}), (std::vector<SourceLink>{{0, 2, ""}}));
    EXPECT_EQ(store->FindById("d"), std::nullopt);
    EXPECT_EQ(store->NamesStartingWith("", 0), (std::vector<std::string>{"Alpha", "b", "c"}));
    EXPECT_THROW(store->Object(3), std::out_of_range);
}

TEST_P(StoreReplacement, AnImportIsRefusedWhereAStoreIsUnlessAskedToReplaceIt) {
    const std::string target = GetParam().fresh();
    const SourceGraph sample = LoadBuiltInSample();
    Import(sample, target, false);
    try {
        Import(LoadJsonText(R"({"nodes": [{"id": "x"}]})", "other.json"), target, false);
        ADD_FAILURE() << "the store was replaced";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("only when asked to (--replace)"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(LoadWholeGraph(target) == sample);
    Import(LoadJsonText(R"({"nodes": [{"id": "x"}]})", "other.json"), target, true);
    EXPECT_EQ(OpenNamedStore(target)->ObjectCount(), 1u);
}

}  // namespace

}  // namespace lumgraph::test
