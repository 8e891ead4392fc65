#pragma once
// What one EPROM operation did, as one plain record that a caller can hand on
// (to the screen, the command line's status, a workshop's log): which
// operation on which programmer, how it ended and why, the address it reached
// and how long it took.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "image/identification_codec.h"
#include "platform/clock.h"

namespace vsk {

enum class EpromOperation { burn, read, verify, blank_check, erase };

enum class OperationStatus {
  ok,
  not_ready,      // the programmer did not answer its set-up or link test
  not_blank,      // address: the first programmed cell, where it was looked for
  timeout,        // address: where the programmer fell silent
  line_error,     // address: the byte that came with a line error
  mismatch,       // address: the cell that read back wrong
  refused,        // byte 0x300 names no known software version (answer)
  bad_checksum,   // the image's stored checksum is not its bytes' sum (checksum)
  different,      // verify: address: the first difference; cells: how many
  interrupted,    // stopped by a signal (answer); address: the cell at work
  cannot_erase,   // a real EPROM: erased under UV light
  unreachable,    // the device cannot be opened, or went away (reason)
  bad_device,     // a device name the simulator refuses (reason)
  device_failed,  // the device failed otherwise, e.g. a simulated chip's file (reason)
};

struct OperationRecord {
  EpromOperation operation = EpromOperation::burn;
  std::string programmer;  // the programmer kind's name: "serial", "ps852"
  std::string port;        // the device: "/dev/ttyUSB0", "sim"
  std::string eprom_type;  // as --type takes it: "2732A"
  OperationStatus status = OperationStatus::ok;
  std::string reason;      // why it did not succeed, in words; empty on success
  std::optional<std::uint16_t> address;  // the address reached (see the statuses)
  Micros duration{0};
  // Details of some statuses.
  int answer = 0;               // refused: byte 0x300 (-1: no clean answer); interrupted: the signal
  bool eprom_changed = false;   // programming had begun
  std::size_t cells = 0;        // not_blank: programmed cells counted; different: differing cells
  ImageChecksum checksum;       // bad_checksum

  bool ok() const { return status == OperationStatus::ok; }
};

// "burn", "read", "verify", "blank check", "erase".
std::string_view operation_name(EpromOperation operation);

// The record's outcome in words, e.g. "time-out at address 0x123"; an
// interrupted burn says that the EPROM is partly programmed.
std::string describe(const OperationRecord& record);

}  // namespace vsk
