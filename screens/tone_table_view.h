#pragma once
// F5 of the device options form: the tone table of the current tone system.
#include <string>
#include <string_view>

#include "screens/base/shell_context.h"

namespace vsk {

inline constexpr std::size_t kToneTableLimit = 415;

struct ToneTableFile {
  std::string_view name;
  std::string title;  // 11 characters
};
// The file and title F5 shows for a tone system: the table of the digits it
// uses, so tone system 3 (ZVEI II extended, which only a decoded image
// brings) shows the ZVEI II table, as does a value outside the tone systems.
ToneTableFile tone_table_for(int tone_system);

// Shows the table in a pop-up at column 50 for an even current field
// number and 10 for an odd one; a box when the file cannot be opened.
void show_tone_table(ShellContext& shell, int current_field);

}  // namespace vsk
