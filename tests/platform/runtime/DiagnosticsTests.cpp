/*
 * Checks where diagnostic lines go: to standard error with a newline added, or to an installed
 * sink without one. The sink is shared by the whole process, so a test that installs one has to
 * put the former one back, or later tests would write into it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORDiagnostics.h"

namespace {

// Installs a sink that keeps the lines for the test's length, and puts back
// whatever sink was there before.
class KeptDiagnostics {
public:
    // The sink captures this, which is why the class cannot be copied. The vector is declared
    // before _Previous and so already exists when the sink is installed.
    KeptDiagnostics() : _Previous(QORSetDiagnosticSink([this](std::string_view line) { lines.emplace_back(line); })) {}
    ~KeptDiagnostics() { QORSetDiagnosticSink(std::move(_Previous)); }
    KeptDiagnostics(const KeptDiagnostics&) = delete;
    KeptDiagnostics& operator=(const KeptDiagnostics&) = delete;

    std::vector<std::string> lines;

private:
    QORDiagnosticSink _Previous;
};

TEST(Diagnostics, ByDefaultEachLineGoesToStandardErrorWithItsNewline) {
    testing::internal::CaptureStderr();
    QORDiagnostic("layout minX:%d offsetX:%f", -3, 20.0);
    QORWriteDiagnostic("second");
    EXPECT_EQ("layout minX:-3 offsetX:20.000000\nsecond\n", testing::internal::GetCapturedStderr());
}

TEST(Diagnostics, AnInstalledSinkReceivesTheLinesInsteadOfStandardError) {
    testing::internal::CaptureStderr();
    {
        KeptDiagnostics kept;
        QORDiagnostic("width:%d", 150);
        QORWriteDiagnostic("");
        const std::string wide(5000, 'w');
        QORDiagnostic("%s|%d", wide.c_str(), 7);
        ASSERT_EQ(3u, kept.lines.size());
        EXPECT_EQ("width:150", kept.lines[0]);
        EXPECT_EQ("", kept.lines[1]);
        EXPECT_EQ(wide + "|7", kept.lines[2]);  // no length limit of a buffer
    }
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST(Diagnostics, InstallingGivesThePreviousSinkAndAnEmptyOneRestoresTheDefault) {
    std::vector<std::string> first;
    EXPECT_FALSE(QORSetDiagnosticSink([&](std::string_view line) { first.emplace_back(line); }));
    QORDiagnostic("to the first");
    // The sink handed back stays callable after it is uninstalled, as the direct call below shows.
    QORDiagnosticSink previous = QORSetDiagnosticSink({});
    ASSERT_TRUE(previous);
    previous("handed back");
    EXPECT_EQ((std::vector<std::string>{"to the first", "handed back"}), first);

    testing::internal::CaptureStderr();
    QORDiagnostic("restored");
    EXPECT_EQ("restored\n", testing::internal::GetCapturedStderr());
    // Still the two earlier lines, so the restored default did not also feed the old sink.
    EXPECT_EQ(2u, first.size());
}

}  // namespace
