#pragma once
// The field prompt table: prompt lines and range texts of the parameter
// forms, built once at start-up. Only the two frequency rows of the channel
// block change afterwards (band_prompts).
#include <array>
#include <cstdint>
#include <string>

namespace vsk {

inline constexpr std::size_t prompt_row_width = 80;
inline constexpr std::size_t range_row_width = 40;

struct PromptRow {
  std::string prompt;  // at most 80 characters, CP437
  std::string range;   // at most 40 characters; empty: none
};

struct FieldPromptTable {
  std::array<PromptRow, 5> channel;          // C0..C4
  std::array<PromptRow, 31> device_options;  // D0..D30
  std::array<PromptRow, 5> identification;   // I0..I4
  // The administrative data screen's own prompts.
  PromptRow customer, client, device_count, material, hardware_options, alternative, programmer;
  // Groepsoproepnr.. of the device options form.
  PromptRow group_call_tone;
};

// Every row, formatted.
FieldPromptTable build_field_prompts();

// Rows C1 and C2 for a band's working limits (10 Hz units).
void band_prompts(FieldPromptTable& table, std::int32_t lower, std::int32_t upper);

}  // namespace vsk
