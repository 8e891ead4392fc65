#include "platform/libpq_calls.h"

#include <dlfcn.h>

namespace vsk {
namespace {

template <typename Fn>
bool resolve(void* library, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(::dlsym(library, name));
  return fn != nullptr;
}

}  // namespace

std::optional<LibpqCalls> open_libpq(const char* soname, std::string& why) {
  const std::string library = std::string("the PostgreSQL client library ") + soname;
  void* h = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) {
    const char* e = ::dlerror();
    why = library + " cannot be loaded (" + (e ? e : "no reason given") + "; the package libpq5 holds it)";
    return std::nullopt;
  }
  LibpqCalls c{};
  struct Named {
    const char* name;
    bool found;
  };
  const Named calls[] = {
      {"PQconnectdbParams", resolve(h, "PQconnectdbParams", c.connectdbParams)},
      {"PQstatus", resolve(h, "PQstatus", c.status)},
      {"PQsetNoticeProcessor", resolve(h, "PQsetNoticeProcessor", c.setNoticeProcessor)},
      {"PQfinish", resolve(h, "PQfinish", c.finish)},
      {"PQexec", resolve(h, "PQexec", c.exec)},
      {"PQexecParams", resolve(h, "PQexecParams", c.execParams)},
      {"PQresultStatus", resolve(h, "PQresultStatus", c.resultStatus)},
      {"PQresultErrorMessage", resolve(h, "PQresultErrorMessage", c.resultErrorMessage)},
      {"PQerrorMessage", resolve(h, "PQerrorMessage", c.errorMessage)},
      {"PQclear", resolve(h, "PQclear", c.clear)},
      {"PQnfields", resolve(h, "PQnfields", c.nfields)},
      {"PQntuples", resolve(h, "PQntuples", c.ntuples)},
      {"PQgetisnull", resolve(h, "PQgetisnull", c.getisnull)},
      {"PQgetvalue", resolve(h, "PQgetvalue", c.getvalue)},
      {"PQgetlength", resolve(h, "PQgetlength", c.getlength)},
  };
  for (const Named& n : calls) {
    if (n.found) continue;
    why = library + " has no " + n.name;
    ::dlclose(h);
    return std::nullopt;
  }
  // Kept loaded for the rest of the process: connections may outlive any one log.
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
