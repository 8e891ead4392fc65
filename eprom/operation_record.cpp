#include "eprom/operation_record.h"

#include <cstdio>

#include "platform/interrupt.h"

namespace vsk {
namespace {

std::string hex(unsigned v, int digits) {
  char buf[12];
  std::snprintf(buf, sizeof buf, "0x%0*X", digits, v & 0xFFFFu);
  return buf;
}

std::string at(const OperationRecord& r) { return r.address ? " at address " + hex(*r.address, 3) : std::string(); }

std::string not_blank(const OperationRecord& r) {
  std::string text = "EPROM is not blank";
  if (!r.address) return text;
  if (r.cells > 0)
    return text + ": " + std::to_string(r.cells) + (r.cells == 1 ? " cell is" : " cells are") +
           " programmed, the first at address " + hex(*r.address, 3);
  return text + ": the first programmed cell is at address " + hex(*r.address, 3);
}

std::string interrupted(const OperationRecord& r) {
  return Interrupted(r.answer).what() + (r.address ? at(r) : std::string(" while setting up")) +
         (r.eprom_changed ? ": the EPROM is partly programmed, and a blank check will refuse it"
                          : ": the EPROM is unchanged");
}

std::string refused(const OperationRecord& r) {
  if (r.answer < 0 || r.answer > 0xFF) return "no clean answer to the read of address 0x300";
  return "the EPROM holds no known software version (byte 0x300 is " + hex(static_cast<unsigned>(r.answer), 2) + ")";
}

}  // namespace

std::string_view operation_name(EpromOperation operation) {
  switch (operation) {
    case EpromOperation::burn: return "burn";
    case EpromOperation::read: return "read";
    case EpromOperation::verify: return "verify";
    case EpromOperation::blank_check: return "blank check";
    case EpromOperation::erase: return "erase";
  }
  return "operation";
}

std::string describe(const OperationRecord& r) {
  switch (r.status) {
    case OperationStatus::ok: return "done";
    case OperationStatus::not_ready: return "the programmer does not answer (switched on and connected?)";
    case OperationStatus::not_blank: return not_blank(r);
    case OperationStatus::timeout: return "time-out" + at(r);
    case OperationStatus::line_error: return "a line error" + at(r);
    case OperationStatus::mismatch: return "the EPROM reads back wrong" + at(r);
    case OperationStatus::refused: return refused(r);
    case OperationStatus::bad_checksum:
      return "the image read fails its checksum: stored " + hex(r.checksum.stored, 4) + " (complement " +
             hex(r.checksum.complement, 4) + "), computed from its 4096 bytes " + hex(r.checksum.computed, 4);
    case OperationStatus::different:
      return "the EPROM differs at " + std::to_string(r.cells) + (r.cells == 1 ? " address" : " addresses") +
             (r.address ? ", first at " + hex(*r.address, 3) : std::string());
    case OperationStatus::interrupted: return interrupted(r);
    case OperationStatus::cannot_erase:
      return "a real EPROM cannot be erased in its programmer: erase it under UV light";
    case OperationStatus::unreachable:
    case OperationStatus::bad_device:
    case OperationStatus::device_failed: return r.reason;
  }
  return "unknown result";
}

}  // namespace vsk
