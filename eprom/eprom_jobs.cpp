#include "eprom/eprom_jobs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/interrupt.h"

namespace vsk {
namespace {

// Reports progress and is where a noted signal stops the job: the address
// after the last one reported is the one at work.
struct Steps {
  const JobProgress& progress;
  std::uint16_t at = 0;
  bool programming = false;
  bool at_address = false;  // set-up and checks are over, the cells are at work

  void start_at(std::uint16_t address) {
    at = address;
    at_address = true;
  }
  void done(std::size_t count, std::uint16_t address) {
    at_address = true;
    at = static_cast<std::uint16_t>((address + 1u) & 0xFFF);
    if (progress) progress(count, kEpromSize, address);
    throw_if_interrupted();
  }
  JobResult interrupted(const Interrupted& e) const {
    return {JobStatus::interrupted, at, e.signal, programming, at_address};
  }
};

void report(Steps& steps, std::size_t done, std::uint16_t address) { steps.done(done, address); }

std::string hex3(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%03X", v & 0xFFFF);
  return buf;
}

std::optional<JobResult> read_failure(const SerialReadReport& r) {
  if (r.timeout_at) return JobResult{JobStatus::timeout, *r.timeout_at, 0};
  // A byte that came with a line error is not trusted.
  if (r.line_error_at) return JobResult{JobStatus::timeout, *r.line_error_at, 0};
  return std::nullopt;
}

}  // namespace

std::optional<EpromTypeChoice> parse_eprom_type(std::string_view text) {
  std::string t;
  for (char c : text) {
    if (c != ' ' && c != '\t') t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  for (const auto& e : kEpromTypes) {
    std::string name(e.name);
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    if (t == name) return e;
  }
  return std::nullopt;
}

namespace {

JobResult serial_burn_steps(SerialLink& link, std::uint8_t type_code, const EpromImage& image, Steps& steps) {
  if (!serial_setup(link, type_code)) return {JobStatus::not_ready, 0, 0};
  throw_if_interrupted();
  if (!serial_blank_check(link)) return {JobStatus::not_blank, 0, 0};
  throw_if_interrupted();
  steps.programming = true;
  steps.start_at(0);
  const auto r = serial_program(link, image, [&](std::uint16_t a) { report(steps, a + 1u, a); });
  switch (r.status) {
    case SerialProgramStatus::timeout: return {JobStatus::timeout, r.address, 0};
    case SerialProgramStatus::mismatch: return {JobStatus::mismatch, r.address, 0};
    case SerialProgramStatus::finished: break;
  }
  EpromImage first{};
  if (auto f = read_failure(serial_read_range(link, first, 0, 0, {}))) return *f;
  if (first[0] != image[0]) return {JobStatus::mismatch, 0, 0};
  return {};
}

JobResult serial_read_steps(SerialLink& link, std::uint8_t type_code, EpromImage& image, VersionCheck check,
                            Steps& steps) {
  if (!serial_setup(link, type_code)) return {JobStatus::not_ready, 0, 0};
  throw_if_interrupted();
  steps.start_at(0x300);
  const int answer = serial_read_plausibility(link);
  // Without the version test a byte is still only taken when it came clean.
  if (check == VersionCheck::any_version && (answer < 0 || answer > 0xFF)) return {JobStatus::timeout, 0x300, 0};
  if (check == VersionCheck::known_version && !plausible_version_answer(answer))
    return {JobStatus::refused, 0x300, answer};
  EpromImage read = image;
  read[0x300] = static_cast<std::uint8_t>(answer & 0xFF);
  std::size_t done = 1;
  report(steps, done, 0x300);
  const auto step = [&](std::uint16_t a) { report(steps, ++done, a); };
  if (auto f = read_failure(serial_read_rest(link, read, step))) return *f;
  if (auto f = read_failure(serial_read_range(link, read, 0x000, 0x2FF, step))) return *f;
  image = read;
  return {};
}

JobResult ps852_burn_steps(Ps852Link& link, const EpromImage& image, Steps& steps) {
  ps852_all_off(link);
  if (ps852_link_test(link) != 0) return {JobStatus::not_ready, 0, 0};
  if (ps852_blank_check(link) != 0) {
    ps852_all_off(link);
    return {JobStatus::not_blank, 0, 0};
  }
  throw_if_interrupted();
  ps852_idle(link);
  steps.programming = true;
  steps.start_at(0);
  for (std::uint32_t a = 0; a <= link.type().last_address; ++a) {
    const auto address = static_cast<std::uint16_t>(a);
    const std::uint8_t back = ps852_program_byte(link, address, image[address]);
    report(steps, a + 1, address);
    if (back != image[address]) {
      ps852_all_off(link);
      return {JobStatus::mismatch, address, 0};
    }
  }
  ps852_all_off(link);
  return {};
}

JobResult ps852_read_steps(Ps852Link& link, EpromImage& image, VersionCheck check, Steps& steps) {
  ps852_all_off(link);
  if (ps852_link_test(link) != 0) return {JobStatus::not_ready, 0, 0};
  const std::uint8_t version = ps852_read_byte(link, 0x300);
  if (check == VersionCheck::known_version && !plausible_version_answer(version)) {
    ps852_all_off(link);
    return {JobStatus::refused, 0x300, version};
  }
  EpromImage read = image;
  for (std::uint32_t a = 0; a <= link.type().last_address; ++a) {
    const auto address = static_cast<std::uint16_t>(a);
    read[address] = ps852_read_byte(link, address);
    report(steps, a + 1, address);
  }
  ps852_all_off(link);
  image = read;
  return {};
}

}  // namespace

JobResult serial_burn(SerialLink& link, std::uint8_t type_code, const EpromImage& image,
                      const JobProgress& progress) {
  Steps steps{progress};
  try {
    return serial_burn_steps(link, type_code, image, steps);
  } catch (const Interrupted& e) {
    return steps.interrupted(e);
  }
}

JobResult serial_read(SerialLink& link, std::uint8_t type_code, EpromImage& image, const JobProgress& progress,
                      VersionCheck check) {
  Steps steps{progress};
  try {
    return serial_read_steps(link, type_code, image, check, steps);
  } catch (const Interrupted& e) {
    return steps.interrupted(e);
  }
}

JobResult ps852_burn(Ps852Link& link, const EpromImage& image, const JobProgress& progress) {
  Steps steps{progress};
  try {
    return ps852_burn_steps(link, image, steps);
  } catch (const Interrupted& e) {
    ps852_all_off(link);
    return steps.interrupted(e);
  }
}

JobResult ps852_read(Ps852Link& link, EpromImage& image, const JobProgress& progress, VersionCheck check) {
  Steps steps{progress};
  try {
    return ps852_read_steps(link, image, check, steps);
  } catch (const Interrupted& e) {
    ps852_all_off(link);
    return steps.interrupted(e);
  }
}

std::string describe(const JobResult& result) {
  switch (result.status) {
    case JobStatus::ok: return "done";
    case JobStatus::not_ready: return "the programmer does not answer (switched on and connected?)";
    case JobStatus::not_blank: return "the EPROM is not blank";
    case JobStatus::timeout: return "time-out at address " + hex3(result.address);
    case JobStatus::mismatch: return "the EPROM reads back wrong at address " + hex3(result.address);
    case JobStatus::interrupted:
      return Interrupted(result.answer).what() +
             (result.at_address ? " at address " + hex3(result.address) : std::string(" while setting up")) +
             (result.eprom_changed ? ": the EPROM is partly programmed, and a blank check will refuse it"
                                   : ": the EPROM is unchanged");
    case JobStatus::refused: {
      if (result.answer > 0xFF || result.answer < 0) {
        return "no clean answer to the read of address 0x300";
      }
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(result.answer));
      return std::string("the EPROM holds no known software version (byte 0x300 is ") + byte + ")";
    }
  }
  return "unknown result";
}

}  // namespace vsk
