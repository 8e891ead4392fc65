#pragma once
// The burn, read, verify, blank check and erase of a whole EPROM over any
// Programmer, shared by vsk and the editor's EPROM menus. Each sequence ends
// in one place, which fills the record (status, reason, address, duration),
// puts the programmer at rest, lets go of one it opened, and hands the record
// to Work::ended.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "eprom/operation_record.h"
#include "eprom/programmer.h"
#include "eprom/programmer_kinds.h"
#include "model/working_image.h"

namespace vsk {

// The steps a caller may show as they begin.
enum class EpromStep { set_up, blank_check, programming, plausibility, reading };

// What a sequence gets from its caller besides the programmer. Only the clock
// is needed.
struct Work {
  explicit Work(Clock& c) : clock(c) {}
  Clock& clock;  // times the operation
  std::function<void(EpromStep)> begin;
  // Cells done so far out of `total`, and the address just handled.
  std::function<void(std::size_t done, std::size_t total, std::uint16_t address)> progress;
  // A signal noted since the work began (the work then stops at its next
  // step), or 0.
  std::function<int()> interruption;
  SetUpTry set_up_try;
  // Every record, as its operation ends.
  std::function<void(const OperationRecord&)> ended;
};

// Where an operation finds its programmer: one its caller holds and keeps
// (the menus), or one the operation opens and lets go of (vsk). A programmer
// that is not ready is set up with `type` first.
class ProgrammerAt {
 public:
  ProgrammerAt(Programmer& held, std::string kind, std::string device, const EpromType& type);
  ProgrammerAt(const ProgrammerKind& kind, std::string device, const EpromType& type, WarningSink warn);

  const EpromType& type() const { return type_; }
  // The record of `operation` with the programmer's names filled in.
  OperationRecord record(EpromOperation operation) const;
  // The held programmer, or one opened into `opened`.
  Programmer& reach(std::unique_ptr<Programmer>& opened, Clock& clock) const;

 private:
  Programmer* held_ = nullptr;
  const ProgrammerKind* kind_ = nullptr;
  std::string kind_name_;
  std::string device_;
  EpromType type_;
  WarningSink warn_;
};

// How much a burn looks at an EPROM that is not blank.
enum class NotBlankDetail { none, first_address };

// Set-up (when not ready), blank check, then every cell; stops at a time-out,
// a line error or a cell that reads back wrong.
OperationRecord burn_eprom(const ProgrammerAt& at, const EpromImage& image, const Work& work,
                           NotBlankDetail detail = NotBlankDetail::first_address);

// Which cells a read takes: every one, or those from the identification's
// byte 0x300 on (the bytes below keep what the image held).
enum class ReadScope { whole, from_identification };

struct ReadChecks {
  // Byte 0x300 names a known software version; tested first, before the
  // rest is read.
  bool software_version = true;
  // After a whole read: the stored checksum and its complement are those
  // the bytes give.
  bool checksum = true;
};

// Set-up (when not ready), the read of byte 0x300 and the test of its
// version, then the rest of the scope. `image` changes only when the read
// went through and passed its checks.
OperationRecord read_eprom(const ProgrammerAt& at, EpromImage& image, ReadScope scope, ReadChecks checks,
                           const Work& work);

// A whole read into `chip`, without the version test, and the comparison with
// `expected`: status different with the first differing address and the
// count. The record holds the chip's checksum; with `checksum`, a chip that
// matches but fails its checksum is refused (bad_checksum).
OperationRecord verify_eprom(const ProgrammerAt& at, const EpromImage& expected, EpromImage& chip, bool checksum,
                             const Work& work);

// The programmer's blank check; for an EPROM that is not blank, the first
// programmed cell and how many there are.
OperationRecord blank_check_eprom(const ProgrammerAt& at, const Work& work);

// Every cell 0xFF on a simulated chip; status cannot_erase on a real one.
OperationRecord erase_eprom(const ProgrammerAt& at, const Work& work);

}  // namespace vsk
