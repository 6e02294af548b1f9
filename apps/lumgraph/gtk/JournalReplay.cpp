/*
 * Plays the journal through one-shot GLib timeouts on the main loop. Start fixes the time that all
 * entries are measured from; PlayDue then plays what is due and arms one timeout for the next
 * entry, which calls PlayDue again until _Next reaches the end. The controller is in its replaying
 * state from Start until then.
 */
#include "JournalReplay.h"

#include <algorithm>

#include "QORJournalReplayer.h"
#include "ViewTrace.h"

namespace lumgraph {

JournalReplay::JournalReplay(const QORJournal& journal, GLibClock& clock, AppView& view, AppController& controller,
                             TextHook onReport, TextHook onStatus, std::function<void()> onStep)
    : _Journal(journal),
      _Clock(clock),
      _View(view),
      _Controller(controller),
      _OnReport(std::move(onReport)),
      _OnStatus(std::move(onStatus)),
      _OnStep(std::move(onStep)) {}

JournalReplay::~JournalReplay() {
    // A pending timeout carries a bare pointer to this object.
    if (_Source) g_source_remove(_Source);
}

void JournalReplay::Start() {
    // _Start stays -1 until the first call, so a later one changes nothing.
    if (_Start >= 0) return;
    _Start = _Clock.Now();
    _Controller.SetReplaying(true);
    PlayDue();
}

void JournalReplay::PlayDue() {
    const std::vector<QORJournalEntry>& entries = _Journal.GetEntries();
    // Every entry whose time has come plays now, in order.
    while (_Next < entries.size() && _Start + entries[_Next].TimeMs <= _Clock.Now()) {
        const QORJournalEntry& entry = entries[_Next++];
        QORJournalReplayer replayer(_View);
        replayer.ReplayEntry(entry);
        _OnReport("replayed " + entry.Name + " " + ViewTrace::OneLine(entry.RecordId.ConvertToChar()));
    }
    _OnStep();
    // An empty journal gets here straight from Start and reports a count of 0.
    if (_Next >= entries.size()) {
        _Controller.SetReplaying(false);
        _OnReport("replay-done " + std::to_string(entries.size()));
        _OnStatus("Replayed " + std::to_string(entries.size()) + " entries");
        return;
    }
    // The clock is read again because playing takes time. With a start of 1000, an entry at 250
    // and a clock at 1300 the wait is -50; unless raised to 0 it would turn into a huge unsigned
    // delay.
    const std::int64_t wait = _Start + entries[_Next].TimeMs - _Clock.Now();
    _Source = g_timeout_add(
        static_cast<guint>(std::max<std::int64_t>(wait, 0)),
        +[](gpointer self) -> gboolean {
            auto* replay = static_cast<JournalReplay*>(self);
            // Cleared before PlayDue, which may store the id of the next timeout here.
            replay->_Source = 0;
            replay->PlayDue();
            return G_SOURCE_REMOVE;
        },
        this);
}

}  // namespace lumgraph
