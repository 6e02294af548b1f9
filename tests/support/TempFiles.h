/*
 * Gives a test its own scratch directory: the process id keeps parallel runs apart and the counter
 * keeps instances within one run apart.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// A fresh directory per test, removed afterwards, for fixture files the
// tests write themselves.
class TempFiles {
public:
    TempFiles() {
        static int counter = 0;
        _Dir = std::filesystem::temp_directory_path() /
               ("lumgraph-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(_Dir);
    }
    ~TempFiles() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_Dir, ignored);
    }
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;

    std::string Write(const std::string& name, const std::string& content) const {
        const std::filesystem::path path = _Dir / name;
        // The temporary stream closes when this statement ends, so the content is written before
        // the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::string PathOf(const std::string& name) const { return (_Dir / name).string(); }

private:
    std::filesystem::path _Dir;
};
