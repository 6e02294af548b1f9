#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace lumgraph {

// Bad input to a command: the message goes to standard error and the exit
// status is 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs a command's body and gives its exit status: 0, 2 after a UsageError,
// a graph file's SourceError or a store's StoreError, 1 after any other
// failure (as an internal error).
int Guarded(const std::function<void()>& body);

// Has write make the output under a temporary name beside it, then renames
// it into place; on any failure nothing is left under either name. Through a
// symbolic link the file it names is replaced; a device or a pipe (such as
// /dev/null or /dev/stdout) is written directly.
void ReplaceAtomically(const std::string& output, const std::function<void(const std::string& temporary)>& write);

}  // namespace lumgraph
