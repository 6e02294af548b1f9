// The keyboard focus every view has: arrows move it where the view says,
// Enter hands it to the controller as a click (and records one), + and -
// ask for more or fewer of its side, Escape clears it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountingObjects.h"
#include "QORApplication.h"
#include "QORBasicViewController.h"
#include "QORHeadlessHost.h"
#include "QORKey.h"
#include "QORManualClock.h"
#include "QORScrollableView.h"

namespace {

using namespace QORKey;

// Two objects: the first arrow focuses a; from a, Up and Right lead to b;
// from b, Down leads back to a.
class TwoObjectView : public QORScrollableView {
public:
    TwoObjectView(QORBaseUnknown* first, QORBaseUnknown* second)
        : QORScrollableView(nullptr, "Two", StyleBothAxes), a(first), b(second) {}
    QORBaseUnknown_var GetFocusTarget(const QORBaseUnknown_var& from, int key) override {
        if (!from) return a;
        if (from->IsEqual(a) && (key == KeyUp || key == KeyRight)) return b;
        if (from->IsEqual(b) && key == KeyDown) return a;
        return QORBaseUnknown_var();
    }
    QORUnicodeString GetRecordId(QORBaseUnknown_var object) override {
        return QORUnicodeString(object && object->IsEqual(a) ? "a" : "b");
    }
    QORBaseUnknown_var a;
    QORBaseUnknown_var b;
};

// Writes what the keys asked of it: "activate a", "expand b 0", "collapse a 1".
class KeyController : public QORBasicViewController {
public:
    HRESULT HandleActivate(const QORBaseUnknown_var& object) override {
        calls.push_back("activate " + Name(object));
        return S_OK;
    }
    HRESULT HandleExpand(const QORBaseUnknown_var& object, int side, int collapse) override {
        calls.push_back((collapse ? "collapse " : "expand ") + Name(object) + " " + std::to_string(side));
        return S_OK;
    }
    std::string Name(const QORBaseUnknown_var& object) const { return object && object->IsEqual(a) ? "a" : "b"; }
    QORBaseUnknown_var a;
    std::vector<std::string> calls;
};

TEST(KeyFocus, KeysMoveTheFocusAndHandItToTheController) {
    struct Case {
        std::vector<int> keys;
        const char* focus;  // "-" for none
        std::vector<int> used;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {{KeyEnter, KeyPlus, KeyMinus, KeyEscape}, "-", {0, 0, 0, 0}, {}},
        {{KeyLeft}, "a", {1}, {}},
        {{KeyLeft, KeyLeft}, "a", {1, 1}, {}},  // nowhere to go: the key is still the focus's
        {{KeyLeft, KeyRight}, "b", {1, 1}, {}},
        {{KeyLeft, KeyEnter}, "a", {1, 1}, {"activate a"}},
        // + and - act on the side the focus last went towards, outgoing at first.
        {{KeyLeft, KeyPlus, KeyMinus}, "a", {1, 1, 1}, {"expand a 1", "collapse a 1"}},
        {{KeyLeft, KeyUp, KeyPlus}, "b", {1, 1, 1}, {"expand b 0"}},
        {{KeyLeft, KeyUp, KeyDown, KeyPlus}, "a", {1, 1, 1, 1}, {"expand a 1"}},
        {{KeyLeft, KeyEscape, KeyEscape, KeyEnter}, "-", {1, 1, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        auto* a = new TestSquare;
        auto* b = new TestSquare;
        auto* controller = new KeyController;
        controller->a = a;
        {
            TwoObjectView view(a, b);
            view.SetController(controller);
            QORHeadlessHost host(view);
            std::vector<int> used;
            std::string keys;
            for (const int key : c.keys) {
                keys += std::to_string(key) + " ";
                used.push_back(host.PressKey(key));
            }
            const QORBaseUnknown_var focused = view.GetFocusedObject();
            EXPECT_EQ(std::string(c.focus), focused ? controller->Name(focused) : "-") << "keys " << keys;
            EXPECT_EQ(c.used, used) << "keys " << keys;
            EXPECT_EQ(c.calls, controller->calls) << "keys " << keys;
            view.SetController(nullptr);
        }
        controller->Release();
        a->Release();
        b->Release();
    }
}

TEST(KeyFocus, AFocusChangeRepaintsAndEnterIsRecordedAsAClick) {
    QORManualClock clock;
    QORApplication application(clock);
    auto* a = new TestSquare;
    auto* b = new TestSquare;
    auto* controller = new KeyController;
    {
        TwoObjectView view(a, b);
        view.SetController(controller);
        QORHeadlessHost host(view);
        const int requests = host.GetRepaintRequests();
        host.PressKey(KeyLeft);
        EXPECT_EQ(requests + 1, host.GetRepaintRequests());
        host.PressKey(KeyLeft);
        EXPECT_EQ(requests + 1, host.GetRepaintRequests()) << "the same focus: no repaint";
        application.StartRecording();
        host.PressKey(KeyRight);
        host.PressKey(KeyEnter);
        const auto& entries = application.GetJournal().GetEntries();
        ASSERT_EQ(1u, entries.size());
        EXPECT_EQ("OnClick", entries[0].Name);
        EXPECT_EQ(QORUnicodeString("b"), entries[0].RecordId);
        view.SetController(nullptr);
    }
    controller->Release();
    a->Release();
    b->Release();
}

}  // namespace
