#include "eprom/eprom_sequences.h"

#include "eprom/sim/sim_device.h"
#include "image/identification_codec.h"
#include "image/image_layout.h"
#include "platform/interrupt.h"
#include "platform/port_error.h"

namespace vsk {
namespace {

constexpr auto kVersionByte = static_cast<std::uint16_t>(off::kIdentVersion);
constexpr auto kLastCell = static_cast<std::uint16_t>(kEpromSize - 1);
// A not-blank EPROM is looked at in runs of this many cells, so that a burn
// that only names the first programmed cell stops soon.
constexpr std::uint16_t kSurveyRun = 256;

void stop_if_interrupted(const Work& work) {
  if (!work.interruption) return;
  if (const int signal = work.interruption()) throw Interrupted(signal);
}

void begin(const Work& work, EpromStep step) {
  if (work.begin) work.begin(step);
}

// Counts the cells done, tells the caller, and is where a noted signal stops
// the work: the cell after the one done is then the one at work.
class Cells {
 public:
  Cells(const Work& work, OperationRecord& record, std::size_t total) : work_(work), record_(record), total_(total) {}
  CellDone callback() {
    return [this](std::uint16_t address) {
      ++done_;
      record_.address = static_cast<std::uint16_t>((address + 1u) & kLastCell);
      if (work_.progress) work_.progress(done_, total_, address);
      stop_if_interrupted(work_);
    };
  }

 private:
  const Work& work_;
  OperationRecord& record_;
  std::size_t total_;
  std::size_t done_ = 0;
};

// A run that ended before its last cell, in the record; false then.
bool took(const CellRun& run, OperationRecord& r) {
  r.address = run.address;
  switch (run.status) {
    case CellRun::Status::done: return true;
    case CellRun::Status::timeout: r.status = OperationStatus::timeout; break;
    case CellRun::Status::line_error: r.status = OperationStatus::line_error; break;
    case CellRun::Status::mismatch: r.status = OperationStatus::mismatch; break;
  }
  return false;
}

bool ready(Programmer& p, const ProgrammerAt& at, const Work& work, OperationRecord& r) {
  if (p.ready()) return true;
  begin(work, EpromStep::set_up);
  if (p.set_up(at.type(), work.set_up_try)) return true;
  r.status = OperationStatus::not_ready;
  return false;
}

// The programmed cells of a chip that is not blank: the first one, and with
// `count_all` how many there are.
void survey(Programmer& p, bool count_all, const CellDone& told, OperationRecord& r) {
  EpromImage cells{};
  std::optional<std::uint16_t> first;
  std::size_t count = 0;
  for (std::uint32_t from = 0; from < kEpromSize; from += kSurveyRun) {
    const auto to = static_cast<std::uint16_t>(from + kSurveyRun - 1);
    if (p.read(cells, static_cast<std::uint16_t>(from), to, told).status != CellRun::Status::done) break;
    for (std::uint32_t a = from; a <= to; ++a) {
      if (cells[a] == 0xFF) continue;
      if (!first) first = static_cast<std::uint16_t>(a);
      ++count;
    }
    if (first && !count_all) break;
  }
  r.address = first;
  r.cells = count_all ? count : 0;
}

template <class Steps>
OperationRecord run_operation(EpromOperation operation, const ProgrammerAt& at, const Work& work, Steps&& steps) {
  OperationRecord r = at.record(operation);
  const Micros start = work.clock.now();
  std::unique_ptr<Programmer> opened;
  try {
    Programmer& p = at.reach(opened, work.clock);
    try {
      stop_if_interrupted(work);
      steps(p, r);
    } catch (const Interrupted& e) {
      r.status = OperationStatus::interrupted;
      r.answer = e.signal;
    }
    p.rest();
    if (opened) opened->finish();
  } catch (const Interrupted& e) {
    // Before the programmer could be reached.
    r.status = OperationStatus::interrupted;
    r.answer = e.signal;
    r.address.reset();
  } catch (const sim::BadSimOption& e) {
    r.status = OperationStatus::bad_device;
    r.reason = e.what();
  } catch (const PortError& e) {
    r.status = OperationStatus::unreachable;
    r.reason = e.what();
  } catch (const DeviceError& e) {
    r.status = OperationStatus::device_failed;
    r.reason = e.what();
  }
  // Where every operation ends.
  r.duration = work.clock.now() - start;
  if (r.ok()) r.reason.clear();
  else if (r.reason.empty()) r.reason = describe(r);
  if (work.ended) work.ended(r);
  return r;
}

void burn_steps(Programmer& p, const ProgrammerAt& at, const EpromImage& image, const Work& work,
                NotBlankDetail detail, OperationRecord& r) {
  if (!ready(p, at, work, r)) return;
  stop_if_interrupted(work);
  begin(work, EpromStep::blank_check);
  if (!p.blank_check()) {
    r.status = OperationStatus::not_blank;
    if (detail == NotBlankDetail::first_address) survey(p, false, {}, r);
    return;
  }
  stop_if_interrupted(work);
  begin(work, EpromStep::programming);
  r.eprom_changed = true;
  r.address = 0;
  Cells cells(work, r, kEpromSize);
  took(p.program(image, cells.callback()), r);
}

// The version byte's read and test; false when the read ends there.
bool version_read(Programmer& p, EpromImage& image, ReadChecks checks, Cells& cells, OperationRecord& r) {
  r.address = kVersionByte;
  const CellRun run = p.read(image, kVersionByte, kVersionByte, cells.callback());
  if (checks.software_version && (run.status != CellRun::Status::done || !is_known_software_version(image[kVersionByte]))) {
    r.status = OperationStatus::refused;
    r.answer = run.status == CellRun::Status::done ? image[kVersionByte] : -1;
    r.address = kVersionByte;
    return false;
  }
  return took(run, r);
}

void read_steps(Programmer& p, const ProgrammerAt& at, EpromImage& image, ReadScope scope, ReadChecks checks,
                const Work& work, OperationRecord& r) {
  if (!ready(p, at, work, r)) return;
  stop_if_interrupted(work);
  begin(work, EpromStep::plausibility);
  const std::uint16_t first = scope == ReadScope::whole ? 0 : kVersionByte + 1;
  Cells cells(work, r, 1 + kEpromSize - first);
  EpromImage read = image;
  if (!version_read(p, read, checks, cells, r)) return;
  stop_if_interrupted(work);
  begin(work, EpromStep::reading);
  if (!took(p.read(read, first, kLastCell, cells.callback()), r)) return;
  if (scope == ReadScope::whole && checks.checksum) {
    if (const ImageChecksum c = image_checksum(read); !c.holds()) {
      r.status = OperationStatus::bad_checksum;
      r.checksum = c;
      return;
    }
  }
  image = read;
}

}  // namespace

ProgrammerAt::ProgrammerAt(Programmer& held, std::string kind, std::string device, const EpromType& type)
    : held_(&held), kind_name_(std::move(kind)), device_(std::move(device)), type_(type) {}

ProgrammerAt::ProgrammerAt(const ProgrammerKind& kind, std::string device, const EpromType& type, WarningSink warn)
    : kind_(&kind), kind_name_(kind.name), device_(std::move(device)), type_(type), warn_(std::move(warn)) {}

OperationRecord ProgrammerAt::record(EpromOperation operation) const {
  OperationRecord r;
  r.operation = operation;
  r.programmer = kind_name_;
  r.port = device_;
  r.eprom_type = eprom_type_word(type_);
  return r;
}

Programmer& ProgrammerAt::reach(std::unique_ptr<Programmer>& opened, Clock& clock) const {
  if (held_) return *held_;
  opened = kind_->open(device_, clock, warn_);
  return *opened;
}

OperationRecord burn_eprom(const ProgrammerAt& at, const EpromImage& image, const Work& work, NotBlankDetail detail) {
  return run_operation(EpromOperation::burn, at, work,
                       [&](Programmer& p, OperationRecord& r) { burn_steps(p, at, image, work, detail, r); });
}

OperationRecord read_eprom(const ProgrammerAt& at, EpromImage& image, ReadScope scope, ReadChecks checks,
                           const Work& work) {
  return run_operation(EpromOperation::read, at, work, [&](Programmer& p, OperationRecord& r) {
    read_steps(p, at, image, scope, checks, work, r);
  });
}

OperationRecord verify_eprom(const ProgrammerAt& at, const EpromImage& expected, EpromImage& chip, bool checksum,
                             const Work& work) {
  return run_operation(EpromOperation::verify, at, work, [&](Programmer& p, OperationRecord& r) {
    read_steps(p, at, chip, ReadScope::whole, {false, false}, work, r);
    if (!r.ok()) return;
    r.checksum = image_checksum(chip);
    std::size_t differences = 0;
    std::optional<std::uint16_t> first;
    for (std::size_t a = 0; a < kEpromSize; ++a) {
      if (chip[a] == expected[a]) continue;
      ++differences;
      if (!first) first = static_cast<std::uint16_t>(a);
    }
    if (differences != 0) {
      r.status = OperationStatus::different;
      r.cells = differences;
      r.address = first;
    } else if (checksum && !r.checksum.holds()) {
      // The same bytes as expected, but no radio's image.
      r.status = OperationStatus::bad_checksum;
    }
  });
}

OperationRecord blank_check_eprom(const ProgrammerAt& at, const Work& work) {
  return run_operation(EpromOperation::blank_check, at, work, [&](Programmer& p, OperationRecord& r) {
    if (!ready(p, at, work, r)) return;
    stop_if_interrupted(work);
    begin(work, EpromStep::blank_check);
    if (p.blank_check()) return;
    r.status = OperationStatus::not_blank;
    begin(work, EpromStep::reading);
    Cells cells(work, r, kEpromSize);
    survey(p, true, cells.callback(), r);
  });
}

OperationRecord erase_eprom(const ProgrammerAt& at, const Work& work) {
  return run_operation(EpromOperation::erase, at, work, [&](Programmer& p, OperationRecord& r) {
    if (!p.erase()) r.status = OperationStatus::cannot_erase;
  });
}

}  // namespace vsk
