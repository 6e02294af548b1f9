#include <gtest/gtest.h>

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
    LoggingCommand(QORCommand* father, const char* name, std::vector<std::string>& log, int& alive)
        : QORCommand(father, name), _Log(log), _Alive(alive) {
        ++_Alive;
    }
    ~LoggingCommand() override { --_Alive; }

    static void Fire(QORCommand* command, void* data) {
        auto* self = static_cast<LoggingCommand*>(command);
        const auto* clock = static_cast<QORManualClock*>(data);
        self->_Log.push_back(std::string(self->GetName().c_str()) + "@" + std::to_string(clock->Now()));
    }

private:
    std::vector<std::string>& _Log;
    int& _Alive;
};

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

TEST_F(TimeOuts, FireInDueOrderWithTiesInInsertionOrder) {
    LoggingCommand* a = Make("a");
    LoggingCommand* b = Make("b");
    ASSERT_EQ(S_OK, Add(30, a));
    ASSERT_EQ(S_OK, Add(10, b));
    ASSERT_EQ(S_OK, Add(30, b));
    ASSERT_EQ(S_OK, Add(10, a));
    EXPECT_EQ(10, clock.GetWakeUp());

    clock.AdvanceBy(9);
    EXPECT_TRUE(log.empty());
    clock.AdvanceBy(25);
    EXPECT_EQ((std::vector<std::string>{"b@10", "a@10", "a@30", "b@30"}), log);
    EXPECT_EQ(34, clock.Now());
    a->Release();
    b->Release();
}

// Each firing re-arms a time-out of 60 ms, like an animation's next frame.
void Rearm(QORCommand* command, void* data) {
    LoggingCommand::Fire(command, data);
    QORApplication::MainApplication()->AddTimeOut(60, command, data, &Rearm);
}

TEST_F(TimeOuts, TimeOutsAddedByACallbackFireWithinTheSameAdvance) {
    LoggingCommand* a = Make("a");
    LoggingCommand* b = Make("b");
    Add(60, a, &Rearm);
    Add(100, b);
    clock.AdvanceBy(200);
    EXPECT_EQ((std::vector<std::string>{"a@60", "b@100", "a@120", "a@180"}), log);
    EXPECT_EQ(1, app.CountTimeOuts(a));
    std::int64_t due = 0;
    ASSERT_TRUE(app.GetNextDueTime(due));
    EXPECT_EQ(240, due);
    a->RequestDelayedDestruction();
    b->Release();
}

TEST_F(TimeOuts, RemoveTimeOutDropsOnlyThatCommandsTimeOutsOfThatDelay) {
    LoggingCommand* a = Make("a");
    LoggingCommand* b = Make("b");
    Add(60, a);
    Add(60, a);
    Add(20, a);
    Add(60, b);
    EXPECT_EQ(2, app.RemoveTimeOut(60, a));
    EXPECT_EQ(0, app.RemoveTimeOut(60, a));
    clock.AdvanceBy(100);
    EXPECT_EQ((std::vector<std::string>{"a@20", "b@60"}), log);
    a->Release();
    b->Release();
}

TEST_F(TimeOuts, InvalidRequestsAreRefused) {
    LoggingCommand* a = Make("a");
    EXPECT_EQ(E_INVALIDARG, Add(10, nullptr));
    EXPECT_EQ(E_INVALIDARG, Add(-1, a));
    EXPECT_EQ(E_INVALIDARG, Add(10, a, nullptr));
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
    EXPECT_EQ(E_FAIL, Add(5, a));
    EXPECT_EQ(2, alive);  // not yet: a may still be on the stack of its caller

    clock.AdvanceBy(100);
    EXPECT_EQ((std::vector<std::string>{"b@20"}), log);
    EXPECT_EQ(1, alive);
    b->Release();
    EXPECT_EQ(0, alive);
}

// A callback that ends its own command and then, in the same call, asks for
// another time-out that must never arrive.
void EndItself(QORCommand* command, void* data) {
    LoggingCommand::Fire(command, data);
    command->RequestDelayedDestruction();
    QORApplication::MainApplication()->AddTimeOut(0, command, data, &LoggingCommand::Fire);
}

TEST_F(TimeOuts, ACommandEndingItselfInItsCallbackGetsNoFurtherCallback) {
    LoggingCommand* a = Make("a");
    Add(10, a, &EndItself);
    Add(10, a);
    clock.AdvanceBy(50);
    EXPECT_EQ((std::vector<std::string>{"a@10"}), log);
    EXPECT_EQ(0, alive);
}

TEST_F(TimeOuts, ChildrenOutliveTheirFatherWithoutOne) {
    LoggingCommand* father = Make("father");
    LoggingCommand* child = Make("child", father);
    LoggingCommand* other = Make("other", father);
    EXPECT_EQ(father, child->GetFather());
    EXPECT_EQ((std::vector<QORCommand*>{child, other}), father->GetChildren());

    other->Release();
    EXPECT_EQ((std::vector<QORCommand*>{child}), father->GetChildren());
    child->RequestDelayedDestruction();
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
            EXPECT_EQ(&first, QORApplication::MainApplication());  // the first stays the main one
        }
        first.AddTimeOut(10, a, &clock, &LoggingCommand::Fire);
        b->RequestDelayedDestruction();
    }
    EXPECT_EQ(nullptr, QORApplication::MainApplication());
    EXPECT_EQ(1, alive);

    QORApplication next(clock);
    clock.AdvanceBy(20);
    EXPECT_TRUE(log.empty());
    a->Release();
}

TEST(TimeOutsWithoutApplication, NothingIsScheduledAndDelayedDestructionIsImmediate) {
    ASSERT_EQ(nullptr, QORApplication::MainApplication());
    std::vector<std::string> log;
    int alive = 0;
    auto* a = new LoggingCommand(nullptr, "a", log, alive);
    QORManualClock clock;
    clock.AdvanceBy(100);
    a->RequestDelayedDestruction();
    EXPECT_EQ(0, alive);
    EXPECT_EQ(-1, clock.GetWakeUp());
}

TEST(BusyCursor, LastsUntilTheHostIsIdle) {
    QORApplicationFrame::OnIdle();
    ASSERT_FALSE(QORApplicationFrame::IsBusy());
    QORApplicationFrame::SetBusyCursor();
    QORApplicationFrame::SetBusyCursor();
    EXPECT_TRUE(QORApplicationFrame::IsBusy());
    QORApplicationFrame::OnIdle();
    EXPECT_FALSE(QORApplicationFrame::IsBusy());
}

}  // namespace
