#include <gtest/gtest.h>

#include "QORCairoCaches.h"

namespace {

// Frees the font caches after the last test, as a program using the surface
// would before it ends, so that LeakSanitizer sees only our own leaks.
class FontCaches : public ::testing::Environment {
public:
    void TearDown() override { QORCairoReleaseCaches(); }
};

[[maybe_unused]] ::testing::Environment* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

}  // namespace
