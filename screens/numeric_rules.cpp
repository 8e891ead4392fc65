#include "screens/numeric_rules.h"

#include <cstdio>
#include <optional>

#include "screens/special_tones_form.h"

namespace vsk {
namespace {

std::string formatted(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%*d", width, value);
  return buf;
}

// The stored value of another field (its variable, not its text).
int stored(Editor& e, int field) {
  const auto* p = std::get_if<std::int16_t*>(&e.field(field).var);
  return p && *p ? **p : 0;
}

// Leaving one of the three status fields keeps lower <= preselect <= upper,
// taking the other field's stored value where the entered one crosses it.
std::optional<int> status_limit(Editor& e, int field, int v) {
  using namespace device_field;
  const int lower = stored(e, status_lower), upper = stored(e, status_upper), pre = stored(e, preselect_status);
  int r = v;
  if (field == status_upper) {
    if (r < lower) r = lower;
    if (r < pre) r = pre;
  } else if (field == preselect_status) {
    if (r < lower) r = lower;
    if (r > upper) r = upper;
  } else if (field == status_lower) {
    if (r > upper) r = upper;
    if (r > pre) r = pre;
  } else {
    return std::nullopt;
  }
  return r;
}

bool is_millisecond_field(int field) {
  using namespace device_field;
  return field == tx_lead_time || field == first_tone_a || field == first_tone_b || field == pause_a_b;
}

}  // namespace

void apply_numeric_rules(FormContext& form, Editor& e, Field& f, int value) {
  const int n = field_number(e, f);
  if (form.number == form_number::device_options) {
    if (auto v = status_limit(e, n, value); v && *v != value) {
      value = *v;
      set_record(f, formatted(value, f.width()));
    }
  }
  if (form.number != form_number::special_tones && is_millisecond_field(n) && value % 10 != 0) {
    value -= value % 10;
    set_record(f, formatted(value, 4));
  }
  if (form.number == form_number::special_tones) special_tone_storage_check(form.shell, e, f, value);
}

}  // namespace vsk
