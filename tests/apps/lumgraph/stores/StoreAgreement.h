#pragma once

#include <gtest/gtest.h>

#include "StoreTargets.h"

namespace lumgraph::test {

// A store's answers against the in-memory store's over generated graphs of
// many names (StoreAgreement.cpp); a test program instantiates it for its
// kind of store, as it does StoreContract.
class StoreAgreement : public ::testing::TestWithParam<StoreTarget> {};

// Graphs imported into a store and read back whole (LoadWholeGraph).
class StoreRoundTrip : public ::testing::TestWithParam<StoreTarget> {};

// Another import at a store's name: refused unless asked to replace, and
// then seen after Refresh().
class StoreReplacement : public ::testing::TestWithParam<StoreTarget> {};

}  // namespace lumgraph::test
