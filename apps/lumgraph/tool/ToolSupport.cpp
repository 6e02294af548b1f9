#include "ToolSupport.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "sources/GraphStore.h"

namespace lumgraph {

int Guarded(const std::function<void()>& body) {
    int status = 0;
    try {
        body();
    } catch (const UsageError& e) {
        std::cerr << "lumgraph: " << e.what() << "\n";
        status = 2;
    } catch (const SourceError& e) {
        std::cerr << "lumgraph: " << e.what() << "\n";
        status = 2;
    } catch (const StoreError& e) {
        std::cerr << "lumgraph: " << e.what() << "\n";
        status = 2;
    } catch (const std::exception& e) {
        std::cerr << "lumgraph: internal error: " << e.what() << "\n";
        status = 1;
    }
    return status;
}

void ReplaceAtomically(const std::string& output, const std::function<void(const std::string& temporary)>& write) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::file_status status = fs::status(output, ignored);
    // A device, a pipe or a socket (/dev/null, /dev/stdout, a FIFO) takes the
    // bytes where it is: a rename would put a plain file in its place.
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status)) {
        write(output);
        return;
    }
    // Through a symbolic link the file it names is replaced, not the link.
    std::string target = output;
    if (fs::is_symlink(fs::symlink_status(output, ignored))) {
        const fs::path resolved = fs::canonical(output, ignored);
        if (!resolved.empty()) target = resolved.string();
    }
    const std::string temporary = target + ".tmp" + std::to_string(::getpid());
    try {
        write(temporary);
    } catch (...) {
        fs::remove(temporary, ignored);
        throw;
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, ignored);
        throw UsageError(output + ": cannot write it: " + error.message());
    }
}

}  // namespace lumgraph
