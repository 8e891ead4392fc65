#pragma once
// All working variables of the editor: one plain record created once and
// passed by reference.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "channels/band_table.h"
#include "channels/channel_table.h"
#include "image/admin_data.h"
#include "image/device_options.h"
#include "image/identification.h"
#include "image/working_image.h"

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

// Folders searched for templates and band data files after the current
// directory; by default the installed data directory.
std::vector<std::filesystem::path> default_data_search_path();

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
  // Folders looked at before the current directory (a folder the user named,
  // such as a templates folder), then the current directory, then these.
  std::vector<std::filesystem::path> data_first_path;
  std::vector<std::filesystem::path> data_search_path = default_data_search_path();
  // Today's date as a date text (month counted from 00); tests fix it.
  std::function<std::string()> today = local_today;
};

}  // namespace vsk
