#pragma once
// The field kinds of the channel entry form: the channel number and the two
// frequencies. Each row of the form holds five fields bound to one channel
// entry; the entry of a field is the window's offset + its row.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screens/field_kinds.h"
#include "screens/form_context.h"

namespace vsk {

// The 38 CTCSS texts of the tone fields: "      -      ", " 1 ( 67.0 Hz)" .. "37 (250.3 Hz)".
const ChoiceList& ctcss_choices();

// Two places: the number right-aligned, "--" for the empty mark, "??" for a
// number no two places can show (a decoded image can bring one).
std::string channel_number_text(std::int16_t number);
// The 8 input places of "###.#####" for a frequency in 10 Hz units: the
// digits right-aligned, dashes for 0, question marks for what eight places
// cannot hold.
std::string frequency_text(std::int32_t frequency);
// The value of a frequency field's places; nothing for dashes or anything
// but digits after leading blanks.
std::optional<std::int32_t> frequency_value(std::string_view places);

// F7 (up) and F8 (down) from `start`: off the step grid to the next
// multiple in that direction, on it one step further; F7 past either limit
// gives the lower limit, F8 the upper one.
std::int32_t step_frequency(std::int32_t start, std::int32_t step, std::int32_t lower, std::int32_t upper, bool up);
// The step of the device option channel_spacing (0 12.5 kHz, 1 20 kHz, 2 25 kHz).
std::int32_t spacing_step(int channel_spacing);

// Digits shift in from the right; Space marks the channel for deletion;
// exit refuses a number another entry holds.
FieldRoutines channel_number_field(FormContext& form);
// Integer part (two places on the 4 m band) and decimals, F7/F8 steps;
// exit checks the band limits and the grid; the TX field suggests itself as
// the RX frequency of a row without one.
FieldRoutines frequency_field(FormContext& form, bool tx);

inline constexpr std::string_view kChannelTakenText = " Kanalnummer bereits vergeben!";
inline constexpr std::string_view kOffGridUtf8 = " Frequenz ist außerhalb des erlaubten Rasters!";

}  // namespace vsk
