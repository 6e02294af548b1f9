/*
 * Checks the text of tooltips and the journal records that tooltips and clicks leave, then plays
 * records back. A scene builds three nodes, paints, and only then starts recording, so the journal
 * holds just what a test does. A record names its node by the first text line alone, and replay
 * turns that line back into a node by searching the model. Two nodes share a line on purpose,
 * which shows that the way from node to id and back need not end at the same node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphViewFixtures.h"
#include "QORJournalReplayer.h"

namespace {

// Two nodes share the first line "Pump 12"; a third has no lines at all.
struct RecordScene {
    RecordScene() {
        f.model->MarkLaidOut();
        // The window is not scrolled, so pointer (50, 30) is in this box and (50, 110) in the
        // second one, whose y runs from 100 to 137.
        first = f.AddNode({"Pump 12", "Type B"}, 20, 15, 120, 52);
        second = f.AddNode({"Pump 12", "Type C"}, 20, 100, 120, 137);
        blank = f.AddNode({}, 200, 15, 250, 26);
        f.Paint();
        f.application.StartRecording();
    }
    const std::vector<QORJournalEntry>& Entries() { return f.application.GetJournal().GetEntries(); }

    GraphViewFixture f{400, 300};
    GraphViewTestNode_var first;
    GraphViewTestNode_var second;
    GraphViewTestNode_var blank;
};

TEST(GraphViewTooltips, TheTooltipUnderThePointerIsCleanedUpAndRecorded) {
    struct Row {
        const char* name;
        const char* text;
        const char* shown;
    };
    const std::vector<Row> rows = {
        {"a tab between two words", "Flow\trate", "Flow  rate"},
        {"carriage returns go everywhere", "Line 1\r\nLine 2\r\n", "Line 1\nLine 2"},
        {"line feeds go at both ends only", "\n\nA\nB\n", "A\nB"},
        {"plain", "Pump 12", "Pump 12"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordScene s;
        s.first->tooltip = row.text;
        // The tooltip is asked for without a position, so the pointer has to be moved over the
        // node first. The move itself leaves no record, as the count of one shows.
        s.f.host->MovePointer(50, 30);
        EXPECT_EQ(QORUnicodeString(row.shown), s.f.host->ShowTooltip());
        ASSERT_EQ(1u, s.Entries().size());
        EXPECT_EQ("OnTooltip", s.Entries()[0].Name);
        EXPECT_EQ(QORUnicodeString("Pump 12"), s.Entries()[0].RecordId);
    }
}

TEST(GraphViewTooltips, OverEmptyCanvasThereIsNoTooltipAndNoRecord) {
    RecordScene s;
    s.f.host->MovePointer(350, 250);
    EXPECT_EQ(QORUnicodeString(), s.f.host->ShowTooltip());
    EXPECT_TRUE(s.Entries().empty());
}

// Asking for an object directly skips the clean-up: the tab and the line end come back as they
// were. It also records where there is nothing to show, so the calls without a model and with a
// null object count too.
TEST(GraphViewTooltips, ATooltipForAGivenObjectIsRecordedAlwaysAndGivenUnchanged) {
    RecordScene s;
    s.first->tooltip = "Flow\trate\r\n";
    EXPECT_EQ(QORUnicodeString("Flow\trate\r\n"), s.f.view->_GetTooltip(QORBaseUnknown_var(s.first.get())));
    s.f.view->SetGraphModel(nullptr);
    EXPECT_EQ(QORUnicodeString(), s.f.view->_GetTooltip(QORBaseUnknown_var(s.first.get())));
    EXPECT_EQ(QORUnicodeString(), s.f.view->_GetTooltip(nullptr));
    ASSERT_EQ(3u, s.Entries().size());
    EXPECT_EQ(QORUnicodeString("Pump 12"), s.Entries()[0].RecordId);
    EXPECT_EQ(QORUnicodeString(), s.Entries()[1].RecordId);  // no model: no id
    for (const QORJournalEntry& entry : s.Entries()) EXPECT_EQ("OnTooltip", entry.Name);
}

TEST(GraphViewTooltips, ARecordIdIsTheFirstTextLineOfANode) {
    RecordScene s;
    EXPECT_EQ(QORUnicodeString("Pump 12"), s.f.view->GetRecordId(QORBaseUnknown_var(s.second.get())));
    EXPECT_EQ(QORUnicodeString(), s.f.view->GetRecordId(QORBaseUnknown_var(s.blank.get())));
    // The application object behind a node is not itself a node, so it has no id.
    EXPECT_EQ(QORUnicodeString(), s.f.view->GetRecordId(QORBaseUnknown_var(s.first->object)));
    EXPECT_EQ(QORUnicodeString(), s.f.view->GetRecordId(nullptr));
    s.f.view->SetGraphModel(nullptr);
    EXPECT_EQ(QORUnicodeString(), s.f.view->GetRecordId(QORBaseUnknown_var(s.first.get())));
}

TEST(GraphViewTooltips, AReplayedIdFindsTheFirstNodeInModelOrderWithThatFirstLine) {
    RecordScene s;
    EXPECT_TRUE(s.f.view->GetReplayObject("Pump 12")->IsEqual(s.first.get()));
    EXPECT_EQ(nullptr, s.f.view->GetReplayObject("Type B").get());  // only first lines count
    EXPECT_EQ(nullptr, s.f.view->GetReplayObject("").get());        // a node without lines has no id
    // The whole line must match; the beginning of "Pump 12" is not enough.
    EXPECT_EQ(nullptr, s.f.view->GetReplayObject("Pump 1").get());
    s.f.view->SetGraphModel(nullptr);
    EXPECT_EQ(nullptr, s.f.view->GetReplayObject("Pump 12").get());
}

// The click lands on the second node, but the record keeps only "Pump 12", and the search in model
// order stops at the first node with that line.
TEST(GraphViewTooltips, AClickOnTheSecondPumpIsReplayedOnTheFirst) {
    RecordScene s;
    s.f.host->Click(50, 110);
    ASSERT_EQ(1u, s.Entries().size());
    EXPECT_EQ("OnClick", s.Entries()[0].Name);
    EXPECT_EQ(QORUnicodeString("Pump 12"), s.Entries()[0].RecordId);
    ASSERT_EQ(1u, s.f.controller->clicked.size());
    EXPECT_TRUE(s.f.controller->clicked[0]->IsEqual(s.second.get()));

    // Recording is still on, so a copy is replayed: the list being read cannot grow if a replayed
    // step adds a record.
    const QORJournal journal = s.f.application.GetJournal();
    QORJournalReplayer replayer(*s.f.view);
    EXPECT_EQ(0, replayer.ReplayAll(journal));
    ASSERT_EQ(2u, s.f.controller->clicked.size());
    EXPECT_TRUE(s.f.controller->clicked[1]->IsEqual(s.first.get()));
}

// A replayed tooltip leaves a new record of its own, while a replayed click reaches the controller
// without one. A name the view does not know gives E_NOTIMPL and has no effect.
TEST(GraphViewTooltips, ReplayAsksForTheTooltipAgainOrLeavesTheRecordToTheFramework) {
    struct Row {
        const char* name;
        HRESULT expected;
        int newRecords;
        int clicks;
    };
    const std::vector<Row> rows = {
        {"OnTooltip", S_OK, 1, 0},
        {"OnClick", S_FALSE, 0, 1},  // what the controller answered
        {"OnScroll", E_NOTIMPL, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordScene s;
        // Differs from the usual S_OK, so the row for the click proves that the controller's own
        // answer is passed on.
        s.f.controller->clickResult = S_FALSE;
        EXPECT_EQ(row.expected, s.f.view->Replay(row.name, QORBaseUnknown_var(s.first.get())));
        EXPECT_EQ(row.newRecords, static_cast<int>(s.Entries().size()));
        EXPECT_EQ(row.clicks, static_cast<int>(s.f.controller->clicked.size()));
    }
}

}  // namespace
