#pragma once
// A shared library loaded when first needed instead of linked: a linked
// library is loaded, and its symbols bound, at every start of the programs.
#include <span>
#include <string>
#include <string_view>

namespace vsk {

struct WantedCall {
  const char* name;
  void** slot;  // the function pointer to fill, as POSIX's dlsym idiom has it
};

// Loads `soname` (`what` names it in reasons; it stays loaded) and fills
// every slot. False and the reason in `why` when the library cannot be
// loaded or lacks one of the calls; the slots are then of no use.
bool load_library_calls(const char* soname, std::string_view what, std::span<const WantedCall> calls,
                        std::string& why);

}  // namespace vsk
