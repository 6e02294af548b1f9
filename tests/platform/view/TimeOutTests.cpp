/*
 * Schedules time-outs for commands on an application driven by a manual clock, then advances the
 * clock and compares what fired, and when, with an expected log. A shared counter of living
 * commands shows when each one is really destroyed. Destruction comes in two forms: Release acts
 * at once, while RequestDelayedDestruction drops the command's time-outs immediately and destroys
 * it at the next idle step, which advancing the clock runs, even by 0 ms. The application
 * registers itself as the main one, so the cases that need none, or a particular one, control its
 * lifetime with scopes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "QORApplication.h"
#include "QORApplicationFrame.h"
#include "QORCommand.h"
#include "QORManualClock.h"

namespace {

// A command that writes "<name>@<ms>" into a shared log each time one of its
// time-outs fires. Reading its members in the callback is what ASan would
// catch if a callback ever reached a destroyed command.
class LoggingCommand : public QORCommand {
public:
    // Holds references to the log and the counter, so both must outlive the command.
    LoggingCommand(QORCommand* father, const char* name, std::vector<std::string>& log, int& alive)
        : QORCommand(father, name), _Log(log), _Alive(alive) {
        ++_Alive;
    }
    ~LoggingCommand() override { --_Alive; }

    // The casts are unchecked: the command must be a LoggingCommand and data must be the
    // QORManualClock, so whoever schedules this callback has to pass the clock as data.
    static void Fire(QORCommand* command, void* data) {
        auto* self = static_cast<LoggingCommand*>(command);
        const auto* clock = static_cast<QORManualClock*>(data);
        self->_Log.push_back(std::string(self->GetName().c_str()) + "@" + std::to_string(clock->Now()));
    }

private:
    std::vector<std::string>& _Log;
    int& _Alive;
};

// The order of the members matters. The application uses the clock, and its destructor can still
// destroy waiting commands, which write to the counter; being declared last, it is destroyed
// first, while the others still exist.
class TimeOuts : public ::testing::Test {
protected:
    LoggingCommand* Make(const char* name, QORCommand* father = nullptr) {
        return new LoggingCommand(father, name, log, alive);
    }
    HRESULT Add(int delay, QORCommand* command, QORApplication::Callback callback = &LoggingCommand::Fire) {
        return app.AddTimeOut(delay, command, &clock, callback);
    }

    std::vector<std::string> log;
    int alive = 0;
    QORManualClock clock;
    QORApplication app{clock};
};

// Each firing re-arms a time-out of 60 ms, like an animation's next frame.
void Rearm(QORCommand* command, void* data) {
    LoggingCommand::Fire(command, data);
    // Counted from the time of the firing, not from the end of the advance: a first time-out at 60
    // leads to 120, 180 and so on, even inside one long AdvanceBy.
    QORApplication::MainApplication()->AddTimeOut(60, command, data, &Rearm);
}

// A callback that ends its own command and then, in the same call, asks for
// another time-out that must never arrive.
void EndItself(QORCommand* command, void* data) {
    LoggingCommand::Fire(command, data);
    // The command stays alive until the idle step, so it is still valid to pass on the next line,
    // but from here on it is refused new time-outs.
    command->RequestDelayedDestruction();
    QORApplication::MainApplication()->AddTimeOut(0, command, data, &LoggingCommand::Fire);
}

// Time-outs of the commands a and b asked for, some taken back, then the
// clock moved on: what fired when, and what is left.
struct ScheduleCase {
    struct Request {
        int delay;
        char command;  // 'a' or 'b'
        QORApplication::Callback callback = &LoggingCommand::Fire;
    };
    struct Removal {
        int delay;
        char command;
        int removed;  // how many time-outs RemoveTimeOut gives
    };
    const char* name;  // of the test
    std::vector<Request> requests;
    std::vector<Removal> removals;
    int quiet;    // ms during which nothing fires
    int advance;  // ms after those
    std::vector<std::string> log;
    int pendingOfA;                   // time-outs of a left
    std::optional<std::int64_t> due;  // the next one's, none when none is left
    // When true, a is destroyed during the advance and its pointer must not be used afterwards;
    // pendingOfA is then not looked at.
    bool aEndsItself;
};

// GoogleTest finds this by its name and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const ScheduleCase& c, std::ostream* out) { *out << c.name; }

class Schedules : public TimeOuts, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(Schedules, FireInDueOrderAsAskedForAndTakenBack) {
    const ScheduleCase& c = GetParam();
    LoggingCommand* a = Make("a");
    LoggingCommand* b = Make("b");
    const auto command = [&](char name) { return name == 'a' ? a : b; };
    // The clock starts at 0, so the smallest delay is also the first due time.
    int first = c.requests.front().delay;
    for (const ScheduleCase::Request& request : c.requests) {
        ASSERT_EQ(S_OK, Add(request.delay, command(request.command), request.callback));
        first = std::min(first, request.delay);
    }
    for (const ScheduleCase::Removal& removal : c.removals) {
        EXPECT_EQ(removal.removed, app.RemoveTimeOut(removal.delay, command(removal.command)));
    }
    // Checked after the removals, against the earliest of all requests. A row must therefore not
    // take back its earliest time-out: the removal row drops those at 60 but keeps the one at 20.
    EXPECT_EQ(first, clock.GetWakeUp());
    // Each row stops 1 ms before its first due time, for example 9 for a delay of 10, which shows
    // that nothing fires early.
    clock.AdvanceBy(c.quiet);
    EXPECT_TRUE(log.empty());
    // The clock halts at each due time on the way, so a callback reads its own due time from Now()
    // and not the end of the advance.
    clock.AdvanceBy(c.advance);
    EXPECT_EQ(c.log, log);
    EXPECT_EQ(c.quiet + c.advance, clock.Now());
    // The -1 shows that GetNextDueTime leaves its argument alone when nothing is pending; the
    // row's missing value is compared as -1 too.
    std::int64_t due = -1;
    EXPECT_EQ(c.due.has_value(), app.GetNextDueTime(due));
    EXPECT_EQ(c.due.value_or(-1), due);
    EXPECT_EQ(c.aEndsItself ? 1 : 2, alive);
    if (!c.aEndsItself) {
        EXPECT_EQ(c.pendingOfA, app.CountTimeOuts(a));
        a->RequestDelayedDestruction();
    }
    b->RequestDelayedDestruction();
    // No time passes, but the idle step still runs and destroys the commands waiting for it.
    clock.AdvanceBy(0);
    EXPECT_EQ(0, alive);
}

// In the re-arming row the clock ends at 59 + 141 = 200: a fires at 60, 120 and 180, b at 100, and
// a's next is left pending at 240. In the removal row the first call takes back both of a's
// time-outs of 60 ms, so the second finds 0, while a's 20 and b's 60 remain. In the last row a's
// second time-out is due at the same moment as the first, yet is dropped because the first
// callback ended the command.
INSTANTIATE_TEST_SUITE_P(Cases, Schedules,
                         ::testing::Values(ScheduleCase{"DueOrderWithTiesInInsertionOrder",
                                                        {{30, 'a'}, {10, 'b'}, {30, 'b'}, {10, 'a'}},
                                                        {},
                                                        9,
                                                        25,
                                                        {"b@10", "a@10", "a@30", "b@30"},
                                                        0,
                                                        std::nullopt,
                                                        false},
                                           ScheduleCase{"TimeOutsAddedByACallbackFireWithinTheSameAdvance",
                                                        {{60, 'a', &Rearm}, {100, 'b'}},
                                                        {},
                                                        59,
                                                        141,
                                                        {"a@60", "b@100", "a@120", "a@180"},
                                                        1,
                                                        240,
                                                        false},
                                           ScheduleCase{"RemoveTimeOutDropsOnlyThatCommandsTimeOutsOfThatDelay",
                                                        {{60, 'a'}, {60, 'a'}, {20, 'a'}, {60, 'b'}},
                                                        {{60, 'a', 2}, {60, 'a', 0}},
                                                        19,
                                                        81,
                                                        {"a@20", "b@60"},
                                                        0,
                                                        std::nullopt,
                                                        false},
                                           ScheduleCase{"ACommandEndingItselfInItsCallbackGetsNoFurtherCallback",
                                                        {{10, 'a', &EndItself}, {10, 'a'}},
                                                        {},
                                                        9,
                                                        41,
                                                        {"a@10"},
                                                        0,
                                                        std::nullopt,
                                                        true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TimeOuts, InvalidRequestsAreRefused) {
    LoggingCommand* a = Make("a");
    EXPECT_EQ(E_INVALIDARG, Add(10, nullptr));
    EXPECT_EQ(E_INVALIDARG, Add(-1, a));
    EXPECT_EQ(E_INVALIDARG, Add(10, a, nullptr));
    // A refused request leaves nothing behind, not even for the valid command it named.
    EXPECT_EQ(0, app.CountTimeOuts(a));
    a->Release();
}

TEST_F(TimeOuts, DelayedDestructionDropsPendingTimeOutsAtOnceAndDestroysAtTheIdleStep) {
    LoggingCommand* a = Make("a");
    LoggingCommand* b = Make("b");
    Add(10, a);
    Add(50, a);
    Add(20, b);
    a->RequestDelayedDestruction();
    a->RequestDelayedDestruction();  // once only: a second release would be a double free
    EXPECT_EQ(0, app.CountTimeOuts(a));
    // A command that is waiting for its destruction cannot be scheduled again, otherwise a
    // callback could reach it after it is gone.
    EXPECT_EQ(E_FAIL, Add(5, a));
    EXPECT_EQ(2, alive);  // not yet: a may still be on the stack of its caller

    clock.AdvanceBy(100);
    // The two time-outs of a, at 10 and 50, are passed without a call; only b's fires.
    EXPECT_EQ((std::vector<std::string>{"b@20"}), log);
    EXPECT_EQ(1, alive);
    b->Release();
    EXPECT_EQ(0, alive);
}

TEST_F(TimeOuts, ChildrenOutliveTheirFatherWithoutOne) {
    LoggingCommand* father = Make("father");
    LoggingCommand* child = Make("child", father);
    LoggingCommand* other = Make("other", father);
    EXPECT_EQ(father, child->GetFather());
    EXPECT_EQ((std::vector<QORCommand*>{child, other}), father->GetChildren());

    // A child that is destroyed takes itself out of its father's list, so the father keeps no
    // dangling pointer.
    other->Release();
    EXPECT_EQ((std::vector<QORCommand*>{child}), father->GetChildren());
    child->RequestDelayedDestruction();
    // The father goes while the child still waits for its idle step. The child is not destroyed
    // with it; its father pointer is cleared instead.
    father->Release();
    EXPECT_EQ(nullptr, child->GetFather());
    EXPECT_EQ(1, alive);
    clock.AdvanceBy(0);
    EXPECT_EQ(0, alive);
}

// Released outright rather than at the idle step: none of its time-outs
// reaches it afterwards, and the others keep their order.
TEST_F(TimeOuts, ACommandReleasedOutrightTakesItsTimeOutsWithIt) {
    LoggingCommand* a = Make("a");
    LoggingCommand* b = Make("b");
    Add(10, a);
    Add(20, b);
    Add(30, a);
    a->Release();
    EXPECT_EQ(1, alive);
    clock.AdvanceBy(50);
    EXPECT_EQ((std::vector<std::string>{"b@20"}), log);
    b->Release();
}

// Ends its helper from its destructor, as a view ends its animation.
class OwningCommand : public LoggingCommand {
public:
    OwningCommand(LoggingCommand* helper, std::vector<std::string>& log, int& alive)
        : LoggingCommand(nullptr, "owner", log, alive), _Helper(helper) {}
    // Runs in the middle of the idle step that destroys the owner, so the helper joins the waiting
    // commands while they are being worked through.
    ~OwningCommand() override { _Helper->RequestDelayedDestruction(); }

private:
    LoggingCommand* _Helper;
};

TEST_F(TimeOuts, ADestructionThatEndsAnotherCommandEndsItInTheSameIdleStep) {
    LoggingCommand* helper = Make("helper");
    auto* owner = new OwningCommand(helper, log, alive);
    Add(10, helper);
    owner->RequestDelayedDestruction();
    EXPECT_EQ(2, alive);
    // Returns the number destroyed: the owner, and the helper that was added meanwhile. A pass
    // over only those waiting at the start would give 1 and leave the helper alive.
    EXPECT_EQ(2, app.ProcessDelayedDestructions());
    EXPECT_EQ(0, alive);
    clock.AdvanceBy(50);
    EXPECT_TRUE(log.empty());
}

TEST(ApplicationLifetime, DestroyingTheApplicationDropsItsTimeOutsAndRunsItsDelayedDestructions) {
    std::vector<std::string> log;
    int alive = 0;
    QORManualClock clock;
    auto* a = new LoggingCommand(nullptr, "a", log, alive);
    auto* b = new LoggingCommand(nullptr, "b", log, alive);
    {
        QORApplication first(clock);
        {
            QORApplication second(clock);
            // Destroying the second application must not clear the main pointer either, since b's
            // request below relies on finding the first.
            EXPECT_EQ(&first, QORApplication::MainApplication());  // the first stays the main one
        }
        first.AddTimeOut(10, a, &clock, &LoggingCommand::Fire);
        // Goes to the main application, whose destructor at the end of this scope destroys b; a
        // had only a time-out there and survives.
        b->RequestDelayedDestruction();
    }
    EXPECT_EQ(nullptr, QORApplication::MainApplication());
    EXPECT_EQ(1, alive);

    QORApplication next(clock);
    // Passes the 10 ms at which a's time-out was due. The new application shares the clock but has
    // not inherited the request.
    clock.AdvanceBy(20);
    EXPECT_TRUE(log.empty());
    a->Release();
}

TEST(TimeOutsWithoutApplication, NothingIsScheduledAndDelayedDestructionIsImmediate) {
    // Every case before this one must have destroyed its application, as the main pointer is
    // shared by the whole process.
    ASSERT_EQ(nullptr, QORApplication::MainApplication());
    std::vector<std::string> log;
    int alive = 0;
    auto* a = new LoggingCommand(nullptr, "a", log, alive);
    QORManualClock clock;
    clock.AdvanceBy(100);
    // With no application there is no idle step to wait for, so the command is destroyed inside
    // this call.
    a->RequestDelayedDestruction();
    EXPECT_EQ(0, alive);
    EXPECT_EQ(-1, clock.GetWakeUp());
}

TEST(BusyCursor, LastsUntilTheHostIsIdle) {
    // The busy state is static and may be left over from elsewhere, so it is cleared first.
    QORApplicationFrame::OnIdle();
    ASSERT_FALSE(QORApplicationFrame::IsBusy());
    QORApplicationFrame::SetBusyCursor();
    // Set twice but cleared by a single OnIdle: it is a flag and not a counter.
    QORApplicationFrame::SetBusyCursor();
    EXPECT_TRUE(QORApplicationFrame::IsBusy());
    QORApplicationFrame::OnIdle();
    EXPECT_FALSE(QORApplicationFrame::IsBusy());
}

}  // namespace
