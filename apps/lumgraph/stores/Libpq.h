#pragma once

#include <libpq-fe.h>

namespace lumgraph {

// The libpq calls the PostgreSQL store makes, looked up in the library once
// the first connection is made. Linked in, libpq and what it brings (GnuTLS,
// Kerberos, LDAP) cost every run of the tool 7 to 8 ms of start-up, more than
// a layout of sized boxes's time, though only a postgresql:// URL needs them
// (bench/layout/LAYERED_NOTES.md).
struct Libpq {
    decltype(&::PQconnectdbParams) connectdbParams;
    decltype(&::PQfinish) finish;
    decltype(&::PQstatus) status;
    decltype(&::PQerrorMessage) errorMessage;
    decltype(&::PQsetNoticeProcessor) setNoticeProcessor;
    decltype(&::PQsetClientEncoding) setClientEncoding;
    decltype(&::PQsetSingleRowMode) setSingleRowMode;
    decltype(&::PQsendPrepare) sendPrepare;
    decltype(&::PQsendQueryPrepared) sendQueryPrepared;
    decltype(&::PQsendQueryParams) sendQueryParams;
    decltype(&::PQexec) exec;
    decltype(&::PQgetResult) getResult;
    decltype(&::PQresultStatus) resultStatus;
    decltype(&::PQresultErrorField) resultErrorField;
    decltype(&::PQclear) clear;
    decltype(&::PQgetisnull) getisnull;
    decltype(&::PQgetvalue) getvalue;
    decltype(&::PQgetlength) getlength;
    decltype(&::PQftype) ftype;
    decltype(&::PQunescapeBytea) unescapeBytea;
    decltype(&::PQfreemem) freemem;
    decltype(&::PQputCopyData) putCopyData;
    decltype(&::PQputCopyEnd) putCopyEnd;
};

// The calls, the library loaded on the first call; a StoreError naming the
// library and the loader's reason when it cannot be loaded. It stays loaded
// until the process ends.
const Libpq& LoadLibpq();

}  // namespace lumgraph
