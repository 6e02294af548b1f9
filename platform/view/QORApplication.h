#pragma once

#include <cstdint>
#include <deque>
#include <map>

#include "QORClock.h"
#include "QORCommandQueue.h"
#include "QORHResult.h"
#include "QORJournal.h"
#include "QORPlatformExport.h"
#include "QORString.h"
#include "QORUnicodeString.h"

class QORCommand;

// The application object: time-outs, delayed destruction of commands and the
// journal of recorded user actions. Single-threaded: everything runs on the
// user-interface thread.
//
// The first application made is the main one until it is destroyed; while
// there is none, MainApplication() is null and nothing can be scheduled. The
// main application is the queue its commands post to (QORCommandQueue): it
// knows its commands, they know only the queue.
class QOR_PLATFORM_EXPORT QORApplication : private QORCommandQueue {
public:
    // What a time-out calls: the command and the data given to AddTimeOut.
    using Callback = void (*)(QORCommand* command, void* data);

    // The clock must outlive the application.
    explicit QORApplication(QORClock& clock);
    QORApplication(const QORApplication&) = delete;
    QORApplication& operator=(const QORApplication&) = delete;
    // Drops every pending time-out and runs the delayed destructions.
    ~QORApplication() override;

    // The main application, or null while there is none.
    static QORApplication* MainApplication();

    // One call of callback(command, data) delayMs after now. E_INVALIDARG for
    // a null command or callback or a negative delay; E_FAIL for a command
    // waiting for delayed destruction.
    HRESULT AddTimeOut(int delayMs, QORCommand* command, void* data, Callback callback);
    // Drops every pending time-out of command that was added with delayMs, so
    // a command that always uses one delay can keep at most one pending.
    // Gives how many were dropped.
    int RemoveTimeOut(int delayMs, QORCommand* command);
    // Drops every pending time-out of command, whatever its delay; gives how
    // many were dropped.
    int RemoveAllTimeOuts(const QORCommand* command);
    // The number of command's pending time-outs.
    int CountTimeOuts(const QORCommand* command) const;

    // Fires, one by one in due order (ties in the order added), every
    // time-out due by the clock's Now(), including those that callbacks add
    // and that are due already. Gives how many fired.
    int RunDueTimeOuts();
    // False when nothing is pending.
    bool GetNextDueTime(std::int64_t& dueMs) const;

    // Releases the commands that asked for delayed destruction, including
    // those that ask while this runs. Gives how many were released.
    int ProcessDelayedDestructions();

    // Journal of user actions, times in ms since StartRecording.
    void StartRecording();
    // Recording stops; the journal keeps what it holds.
    void StopRecording() { _Recording = false; }
    // True between StartRecording and StopRecording.
    bool IsRecording() const { return _Recording; }
    // Appends an entry when recording; S_FALSE when not.
    HRESULT RecordAction(const QORString& name, const QORUnicodeString& recordId,
                         const QORUnicodeString& extra = QORUnicodeString());
    // The actions recorded so far.
    QORJournal& GetJournal() { return _Journal; }

private:
    void PostDestruction(QORCommand* command) override;
    // Drops the command's time-outs and its place in the destruction queue.
    void PostGone(const QORCommand* command) override;
    void WakeClock();

    struct Key {
        std::int64_t due;
        std::uint64_t order;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    struct TimeOut {
        int delay;
        QORCommand* command;
        void* data;
        Callback callback;
    };

    QORClock& _Clock;
    std::map<Key, TimeOut> _TimeOuts;
    std::uint64_t _NextOrder = 0;
    std::deque<QORCommand*> _DestructionQueue;
    QORJournal _Journal;
    bool _Recording = false;
    std::int64_t _RecordingStart = 0;
};
