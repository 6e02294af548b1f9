/*
 * Checks the journal of user actions from its text form to its replay. The first tests write
 * entries, read them back and refuse damaged input with an exact message. The later ones record
 * through a view into the application's journal, timed by a manual clock, and replay entries by
 * turning each record id back into an object for the controller. The view's label map serves both
 * directions, so a recorded click can be followed to the same object again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CountingObjects.h"
#include "QORApplication.h"
#include "QORBasicViewController.h"
#include "QORJournal.h"
#include "QORJournalReplayer.h"
#include "QORManualClock.h"
#include "QORScrollableView.h"

namespace {

// Entries chosen to strain the format: two with the same time, every character that needs
// escaping, a backslash followed by a plain "t", empty fields, and a time too large for 32 bits.
QORJournal Sample() {
    QORJournal journal;
    journal.Append({0, "OnClick", "Pump 12", ""});
    journal.Append({60, "OnTooltip", "tab\there\nnew line\r\\ back", "Extra \\t is not a tab"});
    // The literal is split before "ber" because b and e are hex digits and would otherwise be read
    // as part of the \x escape.
    journal.Append({60, "OnClick",
                    "\xC3\x9C"
                    "ber \xE2\x82\xAC \xF0\x9F\x94\xA7",
                    "\t"});
    journal.Append({1234567890123, "Name\twith tab", "", ""});
    return journal;
}

std::string Written(const QORJournal& journal) {
    std::ostringstream out;
    journal.Write(out);
    return out.str();
}

// Real tabs separate the four fields, so a tab inside a field is written as a backslash and a "t",
// and a backslash is doubled. A reader can therefore split a line at its tabs before undoing the
// escapes.
TEST(Journal, WritesOneEscapedLinePerEntryAfterTheHeader) {
    QORJournal journal;
    journal.Append({12, "OnClick", "Pump\t12", "a\\b"});
    EXPECT_EQ("QORJournal 1\n12\tOnClick\tPump\\t12\ta\\\\b\n", Written(journal));
}

TEST(Journal, SaveAndLoadGiveBackEveryEntryExactly) {
    const QORJournal original = Sample();
    const std::string path = (std::filesystem::temp_directory_path() / "qor_journal_round_trip.txt").string();
    std::string error;
    ASSERT_TRUE(original.Save(path, error)) << error;
    QORJournal loaded;
    ASSERT_TRUE(loaded.Load(path, error)) << error;
    std::remove(path.c_str());
    EXPECT_EQ(original.GetEntries(), loaded.GetEntries());
    // A successful save and load leave the error text empty.
    EXPECT_EQ("", error);
}

// The message starts with the path and ends with the reason. A directory is tested separately from
// a missing file and has its own wording. The journal holds one entry beforehand to show that a
// failed load does not clear it.
TEST(Journal, AFileThatCannotBeOpenedIsNamedWithTheReason) {
    const std::string directory = testing::TempDir();
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {"/nonexistent/dir/journal.txt", "/nonexistent/dir/journal.txt: cannot open it: No such file or directory"},
        {directory, directory + ": cannot open it: it is a directory"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        QORJournal journal;
        journal.Append(QORJournalEntry{0, "OnClick", QORUnicodeString("kept"), QORUnicodeString()});
        std::string error;
        EXPECT_FALSE(journal.Load(row.path, error));
        EXPECT_EQ(row.error, error);
        EXPECT_EQ(1, journal.Size()) << "the entries stay as they were";
    }
    QORJournal journal;
    std::string error;
    EXPECT_FALSE(journal.Save("/nonexistent/dir/journal.txt", error));
    EXPECT_EQ("/nonexistent/dir/journal.txt: cannot open it for writing: No such file or directory", error);
}

TEST(Journal, LoadingABrokenFileNamesItAndTheLine) {
    const std::string path = testing::TempDir() + "broken-journal.txt";
    {
        // The inner block closes the stream, which flushes the file before Load opens it. Binary
        // mode keeps the line ends as written.
        std::ofstream out(path, std::ios::binary);
        out << "QORJournal 1\n0\tOnClick\n";
    }
    QORJournal journal;
    std::string error;
    EXPECT_FALSE(journal.Load(path, error));
    std::remove(path.c_str());
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // wording of each fault is left to the table of broken cases below.
    EXPECT_EQ(0u, error.rfind(path + ": line 2: ", 0)) << error;
}

// One broken text with the exact message it must give. The name becomes part of the test's name.
struct BrokenCase {
    const char* name;
    const char* text;
    const char* error;
};

class BrokenJournal : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenJournal, IsRefusedWithTheLineAndTheFaultAndLeavesTheJournalAlone) {
    const BrokenCase& c = GetParam();
    QORJournal journal = Sample();
    std::istringstream in(c.text);
    std::string error;
    EXPECT_FALSE(journal.Read(in, error));
    EXPECT_EQ(c.error, error);
    EXPECT_EQ(Sample().GetEntries(), journal.GetEntries());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenJournal,
    ::testing::Values(
        BrokenCase{"Empty", "", "line 1: missing the header \"QORJournal 1\""},
        BrokenCase{"WrongHeader", "QORJournal 2\n", "line 1: expected the header \"QORJournal 1\""},
        BrokenCase{"TooFewFields", "QORJournal 1\n0\tOnClick\tid\t\n5\tOnClick\tid\n",
                   "line 3: expected 4 tab-separated fields, found 3"},
        BrokenCase{"TooManyFields", "QORJournal 1\n0\tOnClick\ta\tb\tc\n",
                   "line 2: expected 4 tab-separated fields, found 5"},
        BrokenCase{"BlankLine", "QORJournal 1\n0\tOnClick\tid\t\n\n",
                   "line 3: expected 4 tab-separated fields, found 1"},
        BrokenCase{"TimeNotANumber", "QORJournal 1\n-5\tOnClick\tid\t\n",
                   "line 2: the time \"-5\" is not a whole number of milliseconds"},
        BrokenCase{"TimeEmpty", "QORJournal 1\n\tOnClick\tid\t\n",
                   "line 2: the time \"\" is not a whole number of milliseconds"},
        BrokenCase{"TimeTooLarge", "QORJournal 1\n9999999999999999999\tOnClick\tid\t\n",
                   "line 2: the time \"9999999999999999999\" is not a whole number of milliseconds"},
        BrokenCase{"TimeGoesBack", "QORJournal 1\n60\tOnClick\tid\t\n59\tOnClick\tid\t\n",
                   "line 3: the time 59 is earlier than the previous entry's 60"},
        BrokenCase{"EmptyName", "QORJournal 1\n0\t\tid\t\n", "line 2: the name is empty"},
        BrokenCase{"UnknownEscape", "QORJournal 1\n0\tOnClick\tP\\x\t\n",
                   "line 2: the record id has the unknown escape \\x"},
        BrokenCase{"LoneBackslash", "QORJournal 1\n0\tOnClick\tid\tend\\\n",
                   "line 2: the extra ends in a lone backslash"},
        BrokenCase{"RawCarriageReturn", "QORJournal 1\n0\tOnClick\tid\t\r\n",
                   "line 2: the extra holds a raw carriage return (written as \\r)"},
        BrokenCase{"InvalidUtf8", "QORJournal 1\n0\tOnClick\t\xC3(\t\n", "line 2: the record id is not valid UTF-8"},
        BrokenCase{"Surrogate", "QORJournal 1\n0\tOn\xED\xA0\x80\tid\t\n", "line 2: the name is not valid UTF-8"}),
    [](const ::testing::TestParamInfo<BrokenCase>& row) { return std::string(row.param.name); });

// Names objects by a label: the record id of an object is its label, and
// replay finds the object by it.
class LabelledView : public QORScrollableView {
public:
    LabelledView() : QORScrollableView(nullptr, "Labelled", StyleBothAxes) {}

    // Counts each request before looking anything up, so a test can tell whether the id was asked
    // for at all. The search compares by identity, and a null or unknown object gives an empty id.
    QORUnicodeString GetRecordId(QORBaseUnknown_var object) override {
        ++idRequests;
        for (const auto& [label, known] : objects) {
            if (object && object->IsEqual(known)) return label;
        }
        return QORUnicodeString();
    }
    // An unknown id gives an empty handle rather than an error, which lets replay pass "nothing"
    // on to the controller.
    QORBaseUnknown_var GetReplayObject(const QORUnicodeString& id) override {
        const auto it = objects.find(id);
        return it == objects.end() ? QORBaseUnknown_var() : it->second;
    }

    std::map<QORUnicodeString, QORBaseUnknown_var> objects;
    int idRequests = 0;
};

// Logs clicks instead of changing the selection. Clicks on nothing are logged too, as empty
// handles, so positions in the list match the clicks in order.
class ClickLog : public QORBasicViewController {
public:
    HRESULT HandleClick(const QORBaseUnknown_var& object) override {
        clicked.push_back(object);
        return S_OK;
    }
    std::vector<QORBaseUnknown_var> clicked;
};

// The clock is declared before the application because members are initialised in that order and
// the application is built from it.
class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        pump = new TestSquare;
        view.objects["Pump 12"] = pump;
        controller = new ClickLog;
        view.SetController(controller);
    }
    // The view lets go of the controller before the fixture releases it, and the map drops its
    // handle before the pump's own reference goes.
    void TearDown() override {
        view.SetController(nullptr);
        controller->Release();
        view.objects.clear();
        pump->Release();
    }

    QORManualClock clock;
    QORApplication app{clock};
    LabelledView view;
    TestSquare* pump = nullptr;
    ClickLog* controller = nullptr;
};

// The clock reads 5 when recording starts, yet the entries show 60 and 67, not 65 and 72, so times
// are relative to the start. Outside a recording, Record returns S_FALSE without asking for an id.
// A null object is recorded with an empty id, and the entries can still be read after
// StopRecording.
TEST_F(Recording, RecordAsksForTheIdOnlyWhileRecordingAndTimesFromTheStart) {
    EXPECT_EQ(S_FALSE, view.Record("OnClick", pump));
    EXPECT_EQ(0, view.idRequests);

    clock.AdvanceBy(5);
    app.StartRecording();
    clock.AdvanceBy(60);
    EXPECT_EQ(S_OK, view.Record("OnClick", pump));
    clock.AdvanceBy(7);
    EXPECT_EQ(S_OK, view.Record("OnTooltip", nullptr));
    app.StopRecording();
    EXPECT_EQ(S_FALSE, view.Record("OnClick", pump));

    const std::vector<QORJournalEntry> expected = {{60, "OnClick", "Pump 12", ""}, {67, "OnTooltip", "", ""}};
    EXPECT_EQ(expected, app.GetJournal().GetEntries());
}

// ReplayAll returns how many entries could not be replayed. The click with the unknown id is not
// among them: it still reaches the controller, with an empty handle.
TEST_F(Recording, ReplayHandsTheResolvedObjectOfEachClickToTheController) {
    QORJournal journal;
    journal.Append({0, "OnClick", "Pump 12", ""});
    journal.Append({10, "OnClick", "No such pump", ""});
    journal.Append({20, "OnTooltip", "Pump 12", ""});
    QORJournalReplayer replayer(view);
    EXPECT_EQ(1, replayer.ReplayAll(journal));  // the base view replays no tooltips

    ASSERT_EQ(2u, controller->clicked.size());
    EXPECT_EQ(pump, controller->clicked[0].get());
    EXPECT_EQ(nullptr, controller->clicked[1].get());

    view.SetController(nullptr);
    // A click entry needs a controller to receive it, so without one the replay of that entry
    // fails.
    EXPECT_EQ(E_FAIL, replayer.ReplayEntry(journal.GetEntries()[0]));
}

// The click at a point records itself with an empty id, and the explicit Record adds the pump,
// which makes two entries. They pass through the text form, so the replay depends on nothing but
// what was written.
TEST_F(Recording, ARecordedClickReplaysToTheSameObject) {
    app.StartRecording();
    view.OnClick(3.0f, 4.0f);  // the base view finds nothing at a point
    view.Record("OnClick", pump);
    std::ostringstream out;
    app.GetJournal().Write(out);

    QORJournal loaded;
    std::istringstream in(out.str());
    std::string error;
    ASSERT_TRUE(loaded.Read(in, error)) << error;
    // Emptied so that the list holds just the clicks delivered by the replay.
    controller->clicked.clear();
    EXPECT_EQ(0, QORJournalReplayer(view).ReplayAll(loaded));
    ASSERT_EQ(2u, controller->clicked.size());
    EXPECT_EQ(nullptr, controller->clicked[0].get());
    EXPECT_EQ(pump, controller->clicked[1].get());
}

}  // namespace
