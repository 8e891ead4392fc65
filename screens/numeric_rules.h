#pragma once
// The steps of the numeric field's exit that depend on the form and the
// field: status limits and millisecond rounding in the device options form,
// the storage check in the special tone table.
#include "screens/form_context.h"

namespace vsk {

// Runs after the range test accepted `value`; may rewrite the field's text.
void apply_numeric_rules(FormContext& form, Editor& e, Field& f, int value);

// Field numbers of the device options form the rules name.
namespace device_field {
inline constexpr int tx_lead_time = 4;
inline constexpr int first_tone_a = 10;
inline constexpr int first_tone_b = 11;
inline constexpr int pause_a_b = 15;
inline constexpr int status_lower = 30;
inline constexpr int status_upper = 31;
inline constexpr int preselect_status = 32;
}  // namespace device_field

}  // namespace vsk
