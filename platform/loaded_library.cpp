#include "platform/loaded_library.h"

#include <dlfcn.h>

namespace vsk {

bool load_library_calls(const char* soname, std::string_view what, std::span<const WantedCall> calls,
                        std::string& why) {
  const std::string library = std::string(what) + " " + soname;
  void* h = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) {
    const char* e = ::dlerror();
    why = library + " cannot be loaded (" + (e ? e : "no reason given") + ")";
    return false;
  }
  for (const WantedCall& c : calls) {
    *c.slot = ::dlsym(h, c.name);
    if (*c.slot == nullptr) {
      why = library + " has no " + c.name;
      ::dlclose(h);
      return false;
    }
  }
  return true;
}

}  // namespace vsk
