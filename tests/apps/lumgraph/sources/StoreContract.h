#pragma once

#include <functional>
#include <ostream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "sources/GraphStore.h"

namespace lumgraph::test {

// Makes a store that holds graph; each kind of store instantiates the
// contract's tests (StoreContract.cpp) with its own maker, so that every
// store is held to the in-memory store's answers.
struct StoreMaker {
    std::string name;
    std::function<std::unique_ptr<GraphStore>(const SourceGraph& graph)> make;
};

// Names the maker in failures instead of dumping its bytes.
inline void PrintTo(const StoreMaker& maker, std::ostream* out) { *out << maker.name; }

// The contract's tests (StoreContract.cpp), on a small graph made into a
// store by the maker; a test program instantiates them with
// INSTANTIATE_TEST_SUITE_P(Kind, StoreContract, ...) for its kind of store.
class StoreContract : public ::testing::TestWithParam<StoreMaker> {
protected:
    void SetUp() override;

    SourceGraph _Graph;
    std::unique_ptr<GraphStore> _Store;
};

inline std::string StoreMakerName(const ::testing::TestParamInfo<StoreMaker>& info) { return info.param.name; }

}  // namespace lumgraph::test
