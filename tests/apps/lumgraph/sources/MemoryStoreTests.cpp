// The in-memory store, held to the contract every store is held to.

#include "StoreContract.h"

#include "sources/MemoryStore.h"

namespace lumgraph::test {

INSTANTIATE_TEST_SUITE_P(Memory, StoreContract,
                         ::testing::Values(StoreMaker{"Memory",
                                                      [](const SourceGraph& graph) {
                                                          return std::make_unique<MemoryStore>(
                                                              std::make_shared<const SourceGraph>(graph), "memory");
                                                      }}),
                         StoreMakerName);

}  // namespace lumgraph::test
