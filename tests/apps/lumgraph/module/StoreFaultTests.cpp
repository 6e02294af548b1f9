// A store that stops answering while a neighbourhood is shown (a dropped
// connection): the change asked for is not made, what is shown stays, the
// model says why, and the same change asked for again once the store is back
// is shown.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ShownNames.h"
#include "sources/MemoryStore.h"
#include "sources/Sources.h"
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
