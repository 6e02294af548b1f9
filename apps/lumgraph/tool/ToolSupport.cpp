#include "ToolSupport.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "sources/SourceGraph.h"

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
    } catch (const std::exception& e) {
        std::cerr << "lumgraph: internal error: " << e.what() << "\n";
        status = 1;
    }
    return status;
}

void ReplaceAtomically(const std::string& output, const std::function<void(const std::string& temporary)>& write) {
    const std::string temporary = output + ".tmp" + std::to_string(::getpid());
    std::error_code ignored;
    try {
        write(temporary);
    } catch (...) {
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    std::error_code error;
    std::filesystem::rename(temporary, output, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        throw UsageError(output + ": cannot write it: " + error.message());
    }
}

}  // namespace lumgraph
