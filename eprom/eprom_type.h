#pragma once
// The EPROM types the programmers take, with each link's own code for them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "eprom/serial_link.h"

namespace vsk {

struct EpromType {
  std::string_view name;     // five places, as the type display shows it: "2732 ", "2732A", "2764 "
  std::uint8_t serial_code;  // the serial programmers' type command
  int ps852_index;           // the row of the PS 852's type table
  bool operator==(const EpromType&) const = default;
};

inline constexpr std::array<EpromType, 3> kEpromTypes{{
    {"2732 ", kSerialType2732, 0},
    {"2732A", kSerialType2732A, 1},
    {"2764 ", kSerialType2764, 2},
}};

// "2732", "2732A" or "2764" (case and surrounding blanks ignored).
std::optional<EpromType> parse_eprom_type(std::string_view text);

// The name as --type takes it: "2732", "2732A", "2764".
std::string eprom_type_word(const EpromType& type);

// The type whose serial code is `code`; the first type for any other code.
EpromType eprom_type_of_serial_code(int code);
// The type of PS 852 row `index`; the first type for any other index.
EpromType eprom_type_of_ps852_index(int index);

}  // namespace vsk
