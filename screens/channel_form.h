#pragma once
// The channel entry form "Invoer van kanalen" (form 1): a window of rows
// over the 20 entries of the channel table, edited in place.
#include <string_view>

#include "screens/base/shell_context.h"

namespace vsk {

// Rows of entries the form shows on a screen of `screen_rows`: rows - 15, at most 20.
int channel_form_rows(int screen_rows);

// Builds the form, runs it until ESC, packs the table and closes.
void run_channel_form(ShellContext& shell);

// Edit item 4: the form, then the cold-start channel check.
void channel_entry_screen(ShellContext& shell);

inline constexpr std::string_view kChannelFormHelpFirst =
    " ESC = Invoer beindigen  F1 = Hulp.........   F2 = Sorteren. / Packen ";
inline constexpr std::string_view kChannelFormHelpSecond =
    " F7 = Frequentie omhoog.   F8 = Frequentie omlaag.  F9 = Bandgrenzen ";

}  // namespace vsk
