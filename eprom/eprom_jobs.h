#pragma once
// Whole-EPROM jobs on either link, for the command-line tools: set-up or link
// test, blank check, programming, reading. Results in words for the caller;
// progress through a callback.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "eprom/ps852_link.h"
#include "eprom/serial_link.h"
#include "model/working_image.h"

namespace vsk {

struct EpromTypeChoice {
  std::string_view name;  // "2732 ", "2732A", "2764 "
  std::uint8_t serial_code;
  int ps852_index;
};

inline constexpr EpromTypeChoice kEpromTypes[] = {
    {"2732 ", kSerialType2732, 0},
    {"2732A", kSerialType2732A, 1},
    {"2764 ", kSerialType2764, 2},
};

// "2732", "2732A" or "2764" (case and surrounding blanks ignored).
std::optional<EpromTypeChoice> parse_eprom_type(std::string_view text);

enum class JobStatus { ok, not_ready, not_blank, timeout, mismatch, refused, interrupted };

struct JobResult {
  JobStatus status = JobStatus::ok;
  std::uint16_t address = 0;  // timeout, mismatch; interrupted: the address at work
  int answer = 0;             // refused: the answer word for 0x300; interrupted: the signal
  bool eprom_changed = false; // interrupted: programming had begun
  bool at_address = false;    // interrupted: after the set-up, at `address`
};

// Addresses done so far out of `total`, and the address just handled.
using JobProgress = std::function<void(std::size_t done, std::size_t total, std::uint16_t address)>;

// Each job stops with status interrupted at its next step once a signal was
// noted (see platform/interrupt.h); the PS 852 is switched all off first.

// Set-up with the type, blank check, programming; cell 0, whose answer the
// programming command leaves unchecked, is read back at the end.
JobResult serial_burn(SerialLink& link, std::uint8_t type_code, const EpromImage& image,
                      const JobProgress& progress);
// Whether a read refuses an EPROM whose byte 0x300 names no known software
// version (a read for use), or takes every byte as it is (a comparison).
enum class VersionCheck { known_version, any_version };

// Set-up, plausibility read, then every cell: 0x301..0xFFF as the menu reads
// them and 0x000..0x2FF after. `image` changes only when the read passes.
JobResult serial_read(SerialLink& link, std::uint8_t type_code, EpromImage& image, const JobProgress& progress,
                      VersionCheck check = VersionCheck::known_version);

// On an opened link: all off, link test, blank check, idle, each byte, all off.
JobResult ps852_burn(Ps852Link& link, const EpromImage& image, const JobProgress& progress);
// On an opened link: all off, link test, plausibility read, every cell, all off.
JobResult ps852_read(Ps852Link& link, EpromImage& image, const JobProgress& progress,
                     VersionCheck check = VersionCheck::known_version);

// The result in words, e.g. "time-out at address 0x123"; an interrupted
// burn says that the EPROM is partly programmed.
std::string describe(const JobResult& result);

}  // namespace vsk
