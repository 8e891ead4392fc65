#include "formats/outcome_text.h"

#include <cstring>

namespace vsk {
namespace {

std::string with_errno(const char* what, const Outcome& o) {
  std::string text = what;
  if (o.error_number != 0) text += std::string(": ") + std::strerror(o.error_number);
  return text;
}

std::string or_default(const std::string& detail, const char* fallback) { return detail.empty() ? fallback : detail; }

}  // namespace

std::string reason_text(const Outcome& o) {
  switch (o.reason) {
    case Reason::none: return "done";
    case Reason::cannot_open: return with_errno("cannot be opened", o);
    case Reason::cannot_create:
      return o.detail.empty() ? with_errno("cannot be created", o) : "cannot be created: " + o.detail;
    case Reason::cannot_write: return with_errno("cannot be written", o);
    case Reason::cannot_read: return with_errno("cannot be read", o);
    case Reason::not_a_file: return "not a regular file but " + or_default(o.detail, "something else");
    case Reason::too_large: return or_default(o.detail, "too large");
    case Reason::unknown_version: return "not a data file (no known version mark in its first 16 bytes)";
    case Reason::too_short: return or_default(o.detail, "too short");
    case Reason::reserved_byte: return or_default(o.detail, "reserved byte 993 is refused");
    case Reason::template_missing:
      if (o.path.empty()) return "no firmware template for " + or_default(o.detail, "this tone system") + " in the converter";
      return "firmware template " + o.path.string() + " not found (looked in " + o.detail + ")";
    case Reason::not_an_image: return "not a 4096-byte EPROM image (" + o.detail + ")";
    case Reason::malformed:
    case Reason::bad_hex_digit:
    case Reason::bad_date:
    case Reason::bad_value:
    case Reason::file_differs: return or_default(o.detail, "refused");
    case Reason::n_too_large:
      return or_default(o.detail, "the frequency") + " cannot be stored (its N divider would be larger than 1020)";
    case Reason::no_divider:
      return or_default(o.detail, "the frequency") + " cannot be stored (no reference divider comes within 900 Hz of it)";
    case Reason::printout_template: return "the printout template does not have 75 lines";
    case Reason::bad_checksum:
    case Reason::unknown_software: return "not a whole radio image: " + o.detail;
  }
  return "failed";
}

std::string describe(const Outcome& o) {
  std::string text;
  // A template's name is part of its own sentence.
  if (!o.path.empty() && o.reason != Reason::template_missing && o.reason != Reason::file_differs)
    text = o.path.string() + ": ";
  if (!o.where.empty()) text += o.where + ": ";
  return text + reason_text(o);
}

}  // namespace vsk
