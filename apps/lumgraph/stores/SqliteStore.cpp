/*
 * Opens an existing SQLite file as a read-only store. OpenStoreFile checks the path before SQLite
 * sees it, from missing file to wrong header, so that each case gets its own message, and the
 * connection it returns goes to the SqlStore base.
 */
#include "SqliteStore.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "SqliteConnection.h"

namespace lumgraph {

namespace {

// 15 characters and the closing zero byte, which belongs to the header too: sizeof gives the 16
// bytes that are compared.
constexpr char kHeader[] = "SQLite format 3";

std::unique_ptr<SqlConnection> OpenStoreFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) throw StoreError(path + ": no such file");
    if (std::filesystem::is_directory(status)) throw StoreError(path + ": it is a directory, not a store");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw StoreError(path + ": cannot open it: " + std::strerror(errno));
    if (!HasSqliteHeader(path)) throw StoreError(path + ": not a lumgraph store (not an SQLite database)");
    return std::make_unique<SqliteConnection>(path, SqliteConnection::Mode::Read);
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path) : SqlStore(OpenStoreFile(path), path) {}

bool HasSqliteHeader(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char header[sizeof kHeader] = {};
    // A file shorter than 16 bytes fails the read and so counts as no match.
    return file.read(header, sizeof header) && std::memcmp(header, kHeader, sizeof header) == 0;
}

}  // namespace lumgraph
