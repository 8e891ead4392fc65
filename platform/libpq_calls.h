#pragma once
// The libpq calls of the PostgreSQL log, from the library loaded when a log
// on a server is first used: libpq and what it loads in turn (Kerberos,
// LDAP, TLS) would add milliseconds to every start of the programs, most of
// which never write to a server.
#include <libpq-fe.h>

#include <optional>
#include <string>

namespace vsk {

struct LibpqCalls {
  decltype(&::PQconnectdbParams) connectdbParams;
  decltype(&::PQstatus) status;
  decltype(&::PQsetNoticeProcessor) setNoticeProcessor;
  decltype(&::PQfinish) finish;
  decltype(&::PQexec) exec;
  decltype(&::PQexecParams) execParams;
  decltype(&::PQresultStatus) resultStatus;
  decltype(&::PQresultErrorMessage) resultErrorMessage;
  decltype(&::PQerrorMessage) errorMessage;
  decltype(&::PQclear) clear;
  decltype(&::PQnfields) nfields;
  decltype(&::PQntuples) ntuples;
  decltype(&::PQgetisnull) getisnull;
  decltype(&::PQgetvalue) getvalue;
  decltype(&::PQgetlength) getlength;
};

// The shared library of that name with every call; nothing and the reason
// in `why` when it cannot be loaded or lacks one.
std::optional<LibpqCalls> open_libpq(const char* soname, std::string& why);

// libpq.so.5's calls, loaded once; nothing and the reason as above.
const LibpqCalls* libpq_calls(std::string& why);

}  // namespace vsk
