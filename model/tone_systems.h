#pragma once
// The selective-call tone systems, in the order of the device option
// tone_system: their names, the firmware each image starts from, and the
// table of tone frequencies the device options form shows.
#include <array>
#include <string_view>

namespace vsk {

inline constexpr int kToneSystemCount = 4;

struct ToneSystem {
  std::string_view text;           // on screen and paper
  std::string_view template_file;  // the radio's firmware for this tone system
  std::string_view tone_table;     // the frequencies of its tone digits
  std::string_view digits_of;      // the tone system whose digits the table lists
};

inline constexpr std::array<ToneSystem, kToneSystemCount> kToneSystems = {{
    {"ZVEI I", "hmobz1.nvr", "helpz1.txt", "ZVEI I"},
    {"ZVEI II", "hmobz2.nvr", "helpz2.txt", "ZVEI II"},
    {"CCIR", "hmobc.nvr", "helpc.txt", "CCIR"},
    // Its digits are those of ZVEI II.
    {"ZVEI II erw", "mobz1.nvr", "helpz2.txt", "ZVEI II"},
}};

// The names alone, as choice texts.
inline constexpr std::array<std::string_view, kToneSystemCount> kToneSystemTexts = [] {
  std::array<std::string_view, kToneSystemCount> texts{};
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = kToneSystems[i].text;
  return texts;
}();

// The tone systems a user chooses among; the extended ZVEI II only comes
// with a decoded image.
inline constexpr int kChoosableToneSystems = 3;

}  // namespace vsk
