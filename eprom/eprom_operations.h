#pragma once
// The EPROM menus' operations on an opened link, step by step: the caller
// hears when each step begins (to show its box) and each address programmed
// (for the address display), and gets the result. No UI here.
#include <cstdint>
#include <functional>

#include "eprom/eprom_jobs.h"
#include "eprom/ps852_link.h"
#include "eprom/serial_link.h"
#include "model/working_image.h"

namespace vsk {

enum class EpromStep { blank_check, programming, plausibility, reading };

struct EpromSteps {
  std::function<void(EpromStep)> begin;
  std::function<void(std::uint16_t address)> address;
};

// Blank check, then every byte; stops at a time-out (a line error counts as
// one) or a byte that reads back wrong. Status ok, not_blank, timeout or
// mismatch.
[[nodiscard]] JobResult serial_programming(SerialLink& link, const EpromImage& image, const EpromSteps& steps);

// Plausibility read of 0x300, then 0x301..0xFFF. Bytes 0x000..0x2FF keep what
// `image` held. `image` changes only when the whole read went through: a
// time-out or a line error stops it with status timeout at that address.
// Status ok, refused (with the answer word) or timeout.
[[nodiscard]] JobResult serial_reading(SerialLink& link, EpromImage& image, const EpromSteps& steps);

// On an open, tested link: blank check, idle, every byte up to the type's last
// address; all off after each outcome. Status ok, not_blank or mismatch.
[[nodiscard]] JobResult ps852_programming(Ps852Link& link, const EpromImage& image, const EpromSteps& steps);

// On an open, tested link: all off, plausibility read, every byte up to the
// type's last address, all off. `image` changes only when the read passed.
// Status ok or refused.
[[nodiscard]] JobResult ps852_reading(Ps852Link& link, EpromImage& image, const EpromSteps& steps);

}  // namespace vsk
