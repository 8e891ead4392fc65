#include "converter/resources.h"

namespace vsk {

FirmwareTemplates builtin_templates() {
  return {{embedded_resource("HMOBZ1"), embedded_resource("HMOBZ2"), embedded_resource("HMOBC")}};
}

std::string_view builtin_printout() {
  auto bytes = embedded_resource("PRINTOUT");
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace vsk
