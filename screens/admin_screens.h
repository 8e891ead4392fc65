#pragma once
// The two edit screens of the job and the EPROM: "Administratieve Data"
// (form 12) and "Identificatie-gegevens" (form 9). Both edit the working
// variables in place; ESC keeps every change the fields accepted.
#include <string_view>

#include "screens/base/shell_context.h"

namespace vsk {

// Edit item 1.
void run_admin_screen(ShellContext& shell);
// Edit item 2.
void run_identification_screen(ShellContext& shell);

inline constexpr std::string_view kAdminHelpFirst =
    " ESC = invoer stoppen                                    F1 = Helpfunctie   ";
inline constexpr std::string_view kIdentificationHelpFirst =
    " ESC = Stoppen invoer                                    F1 = Helpfunctie   ";

}  // namespace vsk
