// What the window tests wait on: a file written in a watched directory (the
// window's trace, journal, snapshot), a window mapped or renamed on the
// suite's X server, a watched process's end. A wait returns at the next of
// these or at its deadline, so a test never sleeps for a guessed time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

struct _XDisplay;

namespace windowtest {

class WindowEvents {
public:
    using Clock = std::chrono::steady_clock;

    // display: the X server's, empty for none.
    explicit WindowEvents(const std::string& display);
    ~WindowEvents();
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    // Files created, written or closed in the directory wake a wait.
    void WatchDirectory(const std::string& directory);
    // The process's end wakes a wait (once).
    void WatchProcess(pid_t pid);

    // Waits for the next event; false when the deadline came first.
    bool WaitUntil(Clock::time_point deadline);

private:
    void TakeFileEvents();
    bool TakeWindowEvents();

    int _Files;
    _XDisplay* _Display = nullptr;
    std::vector<int> _Processes;  // pidfds
};

}  // namespace windowtest
