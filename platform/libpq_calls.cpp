#include "platform/libpq_calls.h"

#include "platform/loaded_library.h"

namespace vsk {

std::optional<LibpqCalls> open_libpq(const char* soname, std::string& why) {
  LibpqCalls c{};
  const auto slot = [](auto& fn) { return reinterpret_cast<void**>(&fn); };
  const WantedCall calls[] = {
      {"PQconnectdbParams", slot(c.connectdbParams)},
      {"PQstatus", slot(c.status)},
      {"PQsetNoticeProcessor", slot(c.setNoticeProcessor)},
      {"PQfinish", slot(c.finish)},
      {"PQexec", slot(c.exec)},
      {"PQexecParams", slot(c.execParams)},
      {"PQresultStatus", slot(c.resultStatus)},
      {"PQresultErrorMessage", slot(c.resultErrorMessage)},
      {"PQerrorMessage", slot(c.errorMessage)},
      {"PQclear", slot(c.clear)},
      {"PQnfields", slot(c.nfields)},
      {"PQntuples", slot(c.ntuples)},
      {"PQgetisnull", slot(c.getisnull)},
      {"PQgetvalue", slot(c.getvalue)},
      {"PQgetlength", slot(c.getlength)},
  };
  if (!load_library_calls(soname, "the PostgreSQL client library", calls, why)) {
    if (why.find("cannot be loaded") != std::string::npos) why += "; the package libpq5 holds it";
    return std::nullopt;
  }
  return c;
}

const LibpqCalls* libpq_calls(std::string& why) {
  struct Loaded {
    std::optional<LibpqCalls> calls;
    std::string why;
  };
  static const Loaded loaded = [] {
    Loaded l;
    l.calls = open_libpq("libpq.so.5", l.why);
    return l;
  }();
  if (!loaded.calls) why = loaded.why;
  return loaded.calls ? &*loaded.calls : nullptr;
}

}  // namespace vsk
