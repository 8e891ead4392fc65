#pragma once
// Files carried inside the converter: the firmware templates HMOBZ1, HMOBZ2,
// HMOBC and the printout template PRINTOUT, embedded at build time.
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/binary_file.h"

namespace vsk {

// The bytes of an embedded file by name; empty for an unknown name or a file
// that was missing when the program was built.
std::span<const std::uint8_t> embedded_resource(std::string_view name);

// The three firmware templates by tone system.
FirmwareTemplates builtin_templates();

// The printout template (CP437, CRLF line ends).
std::string_view builtin_printout();

}  // namespace vsk
