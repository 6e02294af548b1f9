#include "WindowEvents.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace windowtest {

namespace {

// A window can be gone by the time the tests ask for its events: nothing
// to stop the suite for.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

WindowEvents::WindowEvents(const std::string& display) : _Files(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (display.empty()) return;
    _Display = ::XOpenDisplay(display.c_str());
    if (!_Display) return;
    ::XSetErrorHandler(&IgnoreError);
    // Toplevel windows are the root's children: their creation and mapping
    // reach the root's substructure.
    ::XSelectInput(_Display, DefaultRootWindow(_Display), SubstructureNotifyMask);
}

WindowEvents::~WindowEvents() {
    if (_Display) ::XCloseDisplay(_Display);
    for (const int process : _Processes) ::close(process);
    if (_Files >= 0) ::close(_Files);
}

void WindowEvents::WatchDirectory(const std::string& directory) {
    ::inotify_add_watch(_Files, directory.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
}

void WindowEvents::WatchProcess(pid_t pid) {
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (process >= 0) _Processes.push_back(process);
}

bool WindowEvents::WaitUntil(Clock::time_point deadline) {
    if (TakeWindowEvents()) return true;
    std::vector<pollfd> sources{{_Files, POLLIN, 0}};
    if (_Display) sources.push_back({ConnectionNumber(_Display), POLLIN, 0});
    const std::size_t firstProcess = sources.size();
    for (const int process : _Processes) sources.push_back({process, POLLIN, 0});
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    if (::poll(sources.data(), sources.size(), static_cast<int>(left.count())) <= 0) return false;
    TakeFileEvents();
    TakeWindowEvents();
    // An ended process's descriptor stays readable: it has woken its one wait.
    for (std::size_t i = firstProcess; i < sources.size(); ++i) {
        if ((sources[i].revents & (POLLIN | POLLHUP)) == 0) continue;
        ::close(sources[i].fd);
        _Processes.erase(std::find(_Processes.begin(), _Processes.end(), sources[i].fd));
    }
    return true;
}

void WindowEvents::TakeFileEvents() {
    std::array<char, 4096> buffer;
    while (::read(_Files, buffer.data(), buffer.size()) > 0) {
    }
}

// Whether any X event was queued; a new window's title changes are events
// too, for a test that looks for a window by its title.
bool WindowEvents::TakeWindowEvents() {
    if (!_Display) return false;
    bool any = false;
    while (::XPending(_Display) > 0) {
        XEvent event;
        ::XNextEvent(_Display, &event);
        if (event.type == CreateNotify) ::XSelectInput(_Display, event.xcreatewindow.window, PropertyChangeMask);
        any = true;
    }
    return any;
}

}  // namespace windowtest
