#pragma once
// All working variables of the editor: one plain record created once and
// passed by reference. Data only: the date of today and the folders of the
// data files reach the code that needs them as parameters.
#include <array>
#include <cstdint>
#include <string>

#include "model/admin_data.h"
#include "model/band_table.h"
#include "model/channel_table.h"
#include "model/device_options.h"
#include "model/identification.h"
#include "model/working_image.h"

namespace vsk {

// The 16 bytes of setup.vsk (words little-endian in the file).
struct SetupRecord {
  std::uint16_t drive_code = 0;       // 'A', 'B' or 'C'; other values act as 'C'
  std::array<char, 12> folder{};      // program folder on C:, NUL-terminated
  std::uint16_t programmer_kind = 0;  // 1 = PS 852, else PGS 49 / PROM 1000
  bool operator==(const SetupRecord&) const = default;
};
static_assert(sizeof(SetupRecord) == 16);

struct EpromTypeState {
  std::string name = "2732";       // "2732" at start, then "2732 ", "2732A" or "2764 "
  int serial_type_code = 4;        // 4, 7 or 20
  int ps852_type_index = 0;        // 0, 1 or 2
  bool operator==(const EpromTypeState&) const = default;
};

struct WorkingData {
  WorkingImage image{};  // all zero at creation
  DeviceOptions options;
  std::string group_call_tone = "A";  // one tone digit or "G"
  SpecialTones special_tones = kDefaultSpecialTones;
  Identification identification;
  AdminData admin;
  ChannelTable channels{};
  BandTables bands;
  SetupRecord setup;
  EpromTypeState eprom_type;
  std::int16_t image_current = 0;
};

}  // namespace vsk
