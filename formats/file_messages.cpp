#include "formats/file_messages.h"

#include "model/cp437.h"

namespace vsk {

std::string cannot_open_text() { return "       File kan niet geopend worden   !        "; }

std::string unknown_version_text() {
  return "  File entspricht nicht der aktuellen Version !           Willekeurige toets verder..         ";
}

std::string too_short_text() {
  return cp437("  File ist unvollständig (zu kurz) !                      Willekeurige toets verder..         ");
}

std::string cannot_write_text() { return "     File kan niet geschreven worden  !        "; }

}  // namespace vsk
