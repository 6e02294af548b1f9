// The model over a store that changes under it. One that stops answering
// while a neighbourhood is shown (a dropped connection): the change asked
// for is not made, what is shown stays, the model says why, and the same
// change asked for again once the store is back is shown. One that someone
// else replaces: a reload shows the new links.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ShownNames.h"
#include "TempFiles.h"
#include "sources/MemoryStore.h"
#include "sources/Sources.h"
#include "stores/NamedStores.h"
#include "tool/Session.h"

namespace {

using lumgraph::GraphStore;
using lumgraph::ObjectFilter;
using lumgraph::SourceLink;
using lumgraph::StoreError;

// The sample in memory, failing every read of neighbours while `down`. Its
// objects stay readable, as a store keeps what it has read.
class FlakyStore final : public lumgraph::MemoryStore {
public:
    FlakyStore() : MemoryStore(std::make_shared<const lumgraph::SourceGraph>(lumgraph::LoadBuiltInSample()), "flaky") {}

    bool down = false;

    std::vector<std::size_t> Neighbours(std::size_t object, int side, const ObjectFilter& filter, std::size_t offset,
                                        std::size_t count) override {
        Check();
        return MemoryStore::Neighbours(object, side, filter, offset, count);
    }
    std::size_t NeighbourCount(std::size_t object, int side, const ObjectFilter& filter) override {
        Check();
        return MemoryStore::NeighbourCount(object, side, filter);
    }
    std::vector<SourceLink> LinksAmong(std::span<const std::size_t> objects) override {
        Check();
        return MemoryStore::LinksAmong(objects);
    }

private:
    void Check() const {
        if (down) throw StoreError("flaky: the connection to the server was lost");
    }
};

struct Fixture {
    std::shared_ptr<FlakyStore> store = std::make_shared<FlakyStore>();
    std::unique_ptr<lumgraph::Session> session =
        std::make_unique<lumgraph::Session>(std::static_pointer_cast<GraphStore>(store), lumgraph::Session::Options{});

    std::size_t Index(const char* name) { return *store->FindByName(name); }
    std::string Active() {
        const auto index = session->Model().IndexOf(session->Model().GetActiveObject());
        return index ? store->Object(*index).lines.front() : "";
    }
};

TEST(StoreFaults, AClickWhileTheStoreIsDownKeepsWhatIsShownAndTheNextOneAfterItWorks) {
    Fixture f;
    f.session->Activate(f.Index("Pump 12"));
    const std::set<std::string> before = moduletest::ShownNames(f.session->Model());
    ASSERT_TRUE(before.count("Valve 3"));

    f.store->down = true;
    f.session->Click(f.Index("Valve 3"));
    EXPECT_EQ("Pump 12", f.Active());
    EXPECT_EQ(before, moduletest::ShownNames(f.session->Model()));
    EXPECT_EQ("flaky: the connection to the server was lost", f.session->Model().StoreProblem());

    f.store->down = false;
    ASSERT_TRUE(f.session->Click(f.Index("Valve 3")));
    EXPECT_EQ("Valve 3", f.Active());
    EXPECT_NE(before, moduletest::ShownNames(f.session->Model()));
    EXPECT_TRUE(f.session->Model().StoreProblem().empty());
}

TEST(StoreFaults, AnExpansionWhileTheStoreIsDownShowsNothingNewAndTheNextOneWorks) {
    Fixture f;
    f.session->Activate(f.Index("Pump 12"));
    lumgraph::AppModel& model = f.session->Model();
    const std::set<std::string> before = moduletest::ShownNames(model);
    const auto valve = model.ObjectAt(f.Index("Valve 3"));

    f.store->down = true;
    model.Expand(QORBaseUnknown_var(valve.get()), 1);
    EXPECT_EQ(before, moduletest::ShownNames(model));
    EXPECT_FALSE(model.StoreProblem().empty());

    f.store->down = false;
    model.Expand(QORBaseUnknown_var(valve.get()), 1);
    const std::set<std::string> after = moduletest::ShownNames(model);
    EXPECT_GT(after.size(), before.size());
    EXPECT_TRUE(model.StoreProblem().empty());
}

}  // namespace

namespace {

// Someone replaces the store while it is shown (a new import): F5's reload
// shows the new links; before it, the window goes on with what it read.
TEST(StoreReload, ShowsWhatAnotherImportChangedWhileTheNeighbourhoodWasShown) {
    TempFiles files;
    const std::string path = files.PathOf("plant.db");
    const auto import = [&](const std::string& json) {
        const lumgraph::SourceGraph graph = lumgraph::LoadJsonText(json, "plant.json");
        const std::unique_ptr<lumgraph::StoreWriter> writer = lumgraph::CreateNamedStore(path, true);
        lumgraph::WriteGraph(graph, *writer);
        writer->Commit();
    };
    const std::string nodes = R"("nodes": [{"id": "p", "lines": ["Pump"]}, {"id": "v", "lines": ["Valve"]},
                                           {"id": "t", "lines": ["Tank"]}])";
    import("{" + nodes + R"(, "links": [{"from": "p", "to": "v"}]})");
    auto store = std::shared_ptr<GraphStore>(lumgraph::OpenNamedStore(path));
    lumgraph::Session session(store, lumgraph::Session::Options{});
    session.Activate(*store->FindByName("Pump"));
    lumgraph::AppModel& model = session.Model();
    EXPECT_EQ(moduletest::ShownNames(model), (std::set<std::string>{"Pump", "Valve"}));

    import("{" + nodes + R"(, "links": [{"from": "p", "to": "v"}, {"from": "p", "to": "t"}]})");
    EXPECT_EQ(moduletest::ShownNames(model), (std::set<std::string>{"Pump", "Valve"}));
    model.Reload();
    EXPECT_TRUE(model.StoreProblem().empty()) << model.StoreProblem();
    EXPECT_EQ(moduletest::ShownNames(model), (std::set<std::string>{"Pump", "Valve", "Tank"}));
}

}  // namespace
