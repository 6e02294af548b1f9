#pragma once

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "GLibClock.h"
#include "QORJournal.h"
#include "module/AppController.h"
#include "module/AppView.h"

namespace lumgraph {

// Plays a recorded journal back on the view, each entry at its recorded
// time after the start. Reports go to the report hook as trace lines:
// "replayed NAME ID" per entry, "replay-done COUNT" at the end, when the
// status hook also says how many entries played.
class JournalReplay {
public:
    using TextHook = std::function<void(const std::string& text)>;

    // The journal, clock, view and controller must outlive the replay;
    // onStep runs after every step that played entries.
    JournalReplay(const QORJournal& journal, GLibClock& clock, AppView& view, AppController& controller,
                  TextHook onReport, TextHook onStatus, std::function<void()> onStep);
    ~JournalReplay();
    JournalReplay(const JournalReplay&) = delete;
    JournalReplay& operator=(const JournalReplay&) = delete;

    // Starts the replay now, the first time it is called.
    void Start();

private:
    void PlayDue();

    const QORJournal& _Journal;
    GLibClock& _Clock;
    AppView& _View;
    AppController& _Controller;
    TextHook _OnReport;
    TextHook _OnStatus;
    std::function<void()> _OnStep;
    std::size_t _Next = 0;
    std::int64_t _Start = -1;
    guint _Source = 0;
};

}  // namespace lumgraph
