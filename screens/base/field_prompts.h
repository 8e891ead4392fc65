#pragma once
// The field prompt table: the prompt line and range text of every field of
// the parameter forms, found by the field's name, built once at start-up.
// Only the two frequency rows of the channel entry change afterwards
// (band_prompts).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace vsk {

inline constexpr std::size_t kPromptRowWidth = 80;
inline constexpr std::size_t kRangeRowWidth = 40;

struct PromptRow {
  std::string prompt;  // at most 80 characters, CP437
  std::string range;   // at most 40 characters; empty: none
};

// Names are those of the working variables: a device option's key, a
// member of the channel entry, of the identification or of the
// administrative record.
struct FieldPromptTable {
  std::map<std::string, PromptRow, std::less<>> rows;

  // The row of a field; a name without one is a program fault.
  const PromptRow& row(std::string_view name) const;
  PromptRow& row(std::string_view name);
};

// Every row, formatted; the ranges of the device options from their rows
// of the byte table.
FieldPromptTable build_field_prompts();

// The rows of the channel entry's two frequencies for a band's working
// limits (10 Hz units).
void band_prompts(FieldPromptTable& table, std::int32_t lower, std::int32_t upper);

}  // namespace vsk
