/*
 * Loads libpq at run time and fills a table of pointers to its functions. Load opens the library
 * and looks up each entry by name, throwing a StoreError at the first failure, so a caller of
 * LoadLibpq never sees a half-filled table.
 */
#include "Libpq.h"

#include <dlfcn.h>

#include <string>
#include <type_traits>

#include "sources/GraphStore.h"

namespace lumgraph {

namespace {

// libpq's ABI version, the same since PostgreSQL 8.0.
constexpr const char* kLibrary = "libpq.so.5";

std::string LoaderReason() {
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* reason = dlerror();
    return reason ? reason : "no reason given";
}

Libpq Load() {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) throw StoreError(std::string("cannot load ") + kLibrary + ": " + LoaderReason());
    // The cast takes its type from the field, so nothing checks that the symbol named is the one
    // that field is declared for; each pair below must match.
    const auto find = [library](auto& entry, const char* name) {
        void* symbol = dlsym(library, name);
        if (!symbol) throw StoreError(std::string(kLibrary) + " lacks " + name + ": " + LoaderReason());
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(symbol);
    };
    Libpq pq{};
    find(pq.connectdbParams, "PQconnectdbParams");
    find(pq.finish, "PQfinish");
    find(pq.status, "PQstatus");
    find(pq.errorMessage, "PQerrorMessage");
    find(pq.setNoticeProcessor, "PQsetNoticeProcessor");
    find(pq.setClientEncoding, "PQsetClientEncoding");
    find(pq.setSingleRowMode, "PQsetSingleRowMode");
    find(pq.sendPrepare, "PQsendPrepare");
    find(pq.sendQueryPrepared, "PQsendQueryPrepared");
    find(pq.sendQueryParams, "PQsendQueryParams");
    find(pq.exec, "PQexec");
    find(pq.getResult, "PQgetResult");
    find(pq.resultStatus, "PQresultStatus");
    find(pq.resultErrorField, "PQresultErrorField");
    find(pq.clear, "PQclear");
    find(pq.getisnull, "PQgetisnull");
    find(pq.getvalue, "PQgetvalue");
    find(pq.getlength, "PQgetlength");
    find(pq.ftype, "PQftype");
    find(pq.unescapeBytea, "PQunescapeBytea");
    find(pq.freemem, "PQfreemem");
    find(pq.putCopyData, "PQputCopyData");
    find(pq.putCopyEnd, "PQputCopyEnd");
    return pq;
}

}  // namespace

const Libpq& LoadLibpq() {
    // Initialised once, even with concurrent callers. If Load throws, the next call tries again.
    static const Libpq pq = Load();
    return pq;
}

}  // namespace lumgraph
