#include "eprom/eprom_operations.h"

namespace vsk {
namespace {

void begin(const EpromSteps& steps, EpromStep step) {
  if (steps.begin) steps.begin(step);
}

}  // namespace

JobResult serial_programming(SerialLink& link, const EpromImage& image, const EpromSteps& steps) {
  begin(steps, EpromStep::blank_check);
  if (!serial_blank_check(link)) return {JobStatus::not_blank, 0, 0};
  begin(steps, EpromStep::programming);
  const auto r = serial_program(link, image, steps.address);
  switch (r.status) {
    case SerialProgramStatus::timeout: return {JobStatus::timeout, r.address, 0};
    case SerialProgramStatus::mismatch: return {JobStatus::mismatch, r.address, 0};
    case SerialProgramStatus::finished: break;
  }
  return {};
}

JobResult serial_reading(SerialLink& link, EpromImage& image, const EpromSteps& steps) {
  begin(steps, EpromStep::plausibility);
  const int answer = serial_read_plausibility(link);
  if (!plausible_version_answer(answer)) return {JobStatus::refused, 0x300, answer};
  EpromImage read = image;
  read[0x300] = static_cast<std::uint8_t>(answer & 0xFF);
  begin(steps, EpromStep::reading);
  const SerialReadReport report = serial_read_rest(link, read, {});
  // A byte that came with a line error is not trusted, as in programming.
  if (report.timeout_at) return {JobStatus::timeout, *report.timeout_at, 0};
  if (report.line_error_at) return {JobStatus::timeout, *report.line_error_at, 0};
  image = read;
  return {};
}

JobResult ps852_programming(Ps852Link& link, const EpromImage& image, const EpromSteps& steps) {
  begin(steps, EpromStep::blank_check);
  if (ps852_blank_check(link) != 0) {
    ps852_all_off(link);
    return {JobStatus::not_blank, 0, 0};
  }
  begin(steps, EpromStep::programming);
  ps852_idle(link);
  for (std::uint32_t a = 0; a <= link.type().last_address; ++a) {
    const auto address = static_cast<std::uint16_t>(a);
    const std::uint8_t back = ps852_program_byte(link, address, image[address]);
    if (steps.address) steps.address(address);
    if (back != image[address]) {
      ps852_all_off(link);
      return {JobStatus::mismatch, address, 0};
    }
  }
  ps852_all_off(link);
  return {};
}

JobResult ps852_reading(Ps852Link& link, EpromImage& image, const EpromSteps& steps) {
  ps852_all_off(link);
  begin(steps, EpromStep::plausibility);
  const std::uint8_t version = ps852_read_byte(link, 0x300);
  if (!plausible_version_answer(version)) {
    ps852_all_off(link);
    return {JobStatus::refused, 0x300, version};
  }
  begin(steps, EpromStep::reading);
  EpromImage read = image;
  for (std::uint32_t a = 0; a <= link.type().last_address; ++a) {
    const auto address = static_cast<std::uint16_t>(a);
    read[address] = ps852_read_byte(link, address);
  }
  ps852_all_off(link);
  image = read;
  return {};
}

}  // namespace vsk
