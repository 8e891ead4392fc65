#pragma once
// What an operation of the core did: nothing went wrong, or the reason it
// failed with the file, the system's error number and the place concerned.
// The editor shows each reason in its own box; the command line and the
// converter say it in plain words. Program faults are InternalError instead.
#include <cstdint>
#include <filesystem>
#include <string>

namespace vsk {

enum class Reason : std::uint8_t {
  none,
  cannot_open,        // a file cannot be opened for reading (errno)
  cannot_create,      // a file cannot be created (errno, or detail: why)
  cannot_write,       // the disk refused the bytes: full, quota, I/O error (errno)
  cannot_read,        // reading an opened file failed (errno)
  not_a_file,         // a named pipe, a device, a socket where a file belongs (detail: what it is)
  too_large,          // a file longer than its format allows (detail: its size and the limit)
  unknown_version,    // a data file whose first 16 bytes name no known version
  too_short,          // a file that ends before its format does (detail: what and how long)
  reserved_byte,      // a data file whose reserved byte 993 the rule refuses (detail)
  template_missing,   // no firmware template (path: its name, detail: the folders searched)
  not_an_image,       // not a 4096-byte EPROM image (detail: its size)
  malformed,          // a text of records (Intel HEX, S-record) that is refused (where: the line, detail: why)
  bad_hex_digit,      // a character where a hexadecimal digit belongs (where, detail)
  bad_date,           // a date that is no calendar date (detail)
  bad_value,          // a value of a parameter set that is refused (where: its key, detail)
  n_too_large,        // a receive frequency whose N divider would exceed 1020 (entry)
  no_divider,         // a receive frequency no reference divider reaches within 900 Hz (entry)
  printout_template,  // a printout template of other than 75 lines
  file_differs,       // an existing data file with other content, kept (path)
  bad_checksum,       // an image whose stored checksum is not the sum of its bytes (detail)
  unknown_software,   // an image whose byte 0x300 fails the EPROM read's test (detail)
};

struct [[nodiscard]] Outcome {
  Reason reason = Reason::none;
  std::filesystem::path path;  // the file concerned; empty when none
  int error_number = 0;        // errno, when the system gave one
  std::string where;           // a place inside the file: a JSON key, an Intel HEX line
  std::string detail;          // further words, UTF-8
  int entry = -1;              // channel table index, for the two frequency reasons

  bool ok() const { return reason == Reason::none; }
};

inline Outcome failure(Reason reason, std::filesystem::path path = {}, int error_number = 0) {
  Outcome o;
  o.reason = reason;
  o.path = std::move(path);
  o.error_number = error_number;
  return o;
}

}  // namespace vsk
