/*
 * Keeps pending time-outs in a map ordered by due time and then by a running number, so the first
 * entry is the next to fire. The clock is asked to wake the application at that entry's due time,
 * and RunDueTimeOuts then fires what is due. Commands enter the destruction queue through the
 * private queue interface, and ProcessDelayedDestructions drains it.
 */
#include "QORApplication.h"

#include <algorithm>

#include "QORCommand.h"

namespace {
QORApplication* g_Main = nullptr;
}

QORApplication::QORApplication(QORClock& clock) : _Clock(clock) {
    if (!g_Main) {
        g_Main = this;
        SetMain(this);
    }
    if (!_Clock._Application) _Clock._Application = this;
}

QORApplication::~QORApplication() {
    // The main registration is given up last, so a command destroyed by the drain can still post
    // PostGone here.
    _TimeOuts.clear();
    ProcessDelayedDestructions();
    if (_Clock._Application == this) _Clock._Application = nullptr;
    if (g_Main == this) {
        g_Main = nullptr;
        SetMain(nullptr);
    }
}

QORApplication* QORApplication::MainApplication() { return g_Main; }

HRESULT QORApplication::AddTimeOut(int delayMs, QORCommand* command, void* data, Callback callback) {
    if (!command || !callback || delayMs < 0) return E_INVALIDARG;
    if (command->IsDestructionRequested()) return E_FAIL;
    // The running number keeps keys unique: two calls at Now() 100 with delay 50 both fall due at
    // 150 and fire in the order added.
    _TimeOuts.emplace(Key{_Clock.Now() + delayMs, _NextOrder++}, TimeOut{delayMs, command, data, callback});
    WakeClock();
    return S_OK;
}

int QORApplication::RemoveTimeOut(int delayMs, QORCommand* command) {
    const auto removed = std::erase_if(
        _TimeOuts, [&](const auto& entry) { return entry.second.command == command && entry.second.delay == delayMs; });
    return static_cast<int>(removed);
}

int QORApplication::RemoveAllTimeOuts(const QORCommand* command) {
    const auto removed = std::erase_if(_TimeOuts, [&](const auto& entry) { return entry.second.command == command; });
    return static_cast<int>(removed);
}

int QORApplication::CountTimeOuts(const QORCommand* command) const {
    return static_cast<int>(std::count_if(_TimeOuts.begin(), _TimeOuts.end(),
                                          [&](const auto& entry) { return entry.second.command == command; }));
}

bool QORApplication::GetNextDueTime(std::int64_t& dueMs) const {
    if (_TimeOuts.empty()) return false;
    dueMs = _TimeOuts.begin()->first.due;
    return true;
}

int QORApplication::RunDueTimeOuts() {
    int fired = 0;
    // Re-read the earliest entry each time: a callback may add or remove any.
    while (!_TimeOuts.empty() && _TimeOuts.begin()->first.due <= _Clock.Now()) {
        // Copied and erased before the call, since the callback may change the map; a time-out
        // fires once.
        const TimeOut due = _TimeOuts.begin()->second;
        _TimeOuts.erase(_TimeOuts.begin());
        due.callback(due.command, due.data);
        ++fired;
    }
    WakeClock();
    return fired;
}

void QORApplication::WakeClock() {
    if (!_TimeOuts.empty()) _Clock.ScheduleAt(_TimeOuts.begin()->first.due);
}

void QORApplication::PostDestruction(QORCommand* command) {
    RemoveAllTimeOuts(command);
    _DestructionQueue.push_back(command);
}

void QORApplication::PostGone(const QORCommand* command) {
    RemoveAllTimeOuts(command);
    // Without this, a command destroyed while queued would be released again through a dangling
    // pointer.
    std::erase(_DestructionQueue, command);
}

int QORApplication::ProcessDelayedDestructions() {
    int released = 0;
    // One at a time from the live queue: a destruction may queue further
    // commands, or end one that is queued.
    while (!_DestructionQueue.empty()) {
        QORCommand* command = _DestructionQueue.front();
        // Popped before Release, because the command's destructor may call PostGone, which erases
        // from this same queue.
        _DestructionQueue.pop_front();
        command->Release();
        ++released;
    }
    return released;
}

void QORApplication::StartRecording() {
    _Recording = true;
    // Only the time origin moves; earlier journal entries stay. Started at 1000, an action at 1250
    // is recorded as 250.
    _RecordingStart = _Clock.Now();
}

HRESULT QORApplication::RecordAction(const QORString& name, const QORUnicodeString& recordId,
                                     const QORUnicodeString& extra) {
    if (!_Recording) return S_FALSE;
    _Journal.Append(QORJournalEntry{_Clock.Now() - _RecordingStart, name.c_str(), recordId, extra});
    return S_OK;
}
