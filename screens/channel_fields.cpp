#include "screens/channel_fields.h"

#include <algorithm>
#include <cstdio>

#include "image/channel_block.h"
#include "model/channel_check.h"
#include "model/channel_ops.h"
#include "model/cp437.h"
#include "model/internal_error.h"
#include "screens/dispatchers.h"

namespace vsk {
namespace {

// Places of a frequency field: three integer places, then five decimals.
constexpr int kUnitsPlace = 2;
constexpr int kFirstDecimal = 3;
constexpr int kFrequencyPlaces = 8;

template <class T>
T* var_of(Field& f) {
  auto p = std::get_if<T*>(&f.var);
  return p ? *p : nullptr;
}

bool all_dashes(std::string_view s) { return !s.empty() && s.find_first_not_of('-') == std::string_view::npos; }

bool dispatch(FormContext& form, Editor& e, Key k) {
  return function_keys(form, e, k) || navigation_keys(form, e, k) || page_keys(form, e, k);
}

int entry_of(FormContext& form, Editor& e, const Field& f) {
  const int offset = form.window ? form.window->offset : 0;
  return offset + field_number(e, f) / kChannelFormColumns;
}

bool is_digit(Key k) { return key_char(k) >= '0' && key_char(k) <= '9'; }

// --- channel number ---

bool number_exit(FormContext& form, Editor& e, Field& f) {
  std::int16_t* var = var_of<std::int16_t>(f);
  if (!var) return true;
  if (all_dashes(f.record)) {
    *var = kEmptyChannel;
  } else {
    const auto v = parse_decimal(f.record);
    if (!v) return field_error(e, kIllegalValueText);
    switch (check_channel_number(form.shell.data.channels, entry_of(form, e, f), *v)) {
      case ChannelCheck::number_taken: return field_error(e, kChannelTakenText);
      case ChannelCheck::accepted: break;
      default: return field_error(e, kIllegalValueText);
    }
    *var = static_cast<std::int16_t>(*v);
  }
  e.refresh_field(field_number(e, f));
  e.set_prompt("");
  return true;
}

bool number_key(FormContext& form, Editor& e, Field& f, Key k) {
  if (dispatch(form, e, k)) return true;
  const int n = field_number(e, f);
  if (key_char(k) == ' ') {
    e.set_field_text(n, "--");
    e.set_field_cursor(f.width() - 1);
  } else if (is_digit(k)) {
    if (all_dashes(f.record)) e.set_field_text(n, " 0");
    numeric_edit_key(e, k);
  } else if ((k == keys::kBackspace || k == keys::kDel) && !all_dashes(f.record)) {
    numeric_edit_key(e, k);
  }
  return true;
}

// --- frequencies ---

// The places as a number; 0 for dashes or what cannot be read.
std::int32_t shown_value(std::string_view places) { return frequency_value(places).value_or(0); }

int integer_places(FormContext& form) { return form.shell.data.options.band == 0 ? 2 : 3; }

void frequency_digit(FormContext& form, Editor& e, Field& f, char d) {
  std::string& r = f.record;
  if (all_dashes(r)) {
    r = "  000000";
    f.cursor = kUnitsPlace;
  }
  int c = std::clamp(f.cursor, 0, kFrequencyPlaces - 1);
  if (c >= kFirstDecimal) {
    r[static_cast<std::size_t>(c)] = d;
    e.draw_field(e.current());
    // The last decimal filled: on to the next field, through its exit check.
    if (c == kFrequencyPlaces - 1) navigation_keys(form, e, keys::kRight);
    else e.set_field_cursor(c + 1);
    return;
  }
  const int top = kFirstDecimal - integer_places(form);  // leftmost place a digit may fill
  const bool lone_zero = c == kUnitsPlace && r[kUnitsPlace] == '0' &&
                         r.find_first_not_of(' ') == static_cast<std::size_t>(kUnitsPlace);
  if (lone_zero) {
    r[kUnitsPlace] = d;
  } else {
    if (r[static_cast<std::size_t>(std::max(top, 0))] != ' ' || (top > 0 && r[0] != ' ')) return;
    for (int i = top; i < c; ++i) r[static_cast<std::size_t>(i)] = r[static_cast<std::size_t>(i + 1)];
    r[static_cast<std::size_t>(c)] = d;
  }
  e.draw_field(e.current());
  if (r[static_cast<std::size_t>(top)] != ' ') e.set_field_cursor(kFirstDecimal);
  else e.set_field_cursor(c);
}

// Removes the place at `c`: in the integer part the digits left of it move
// right (none left: a 0 at c); in the decimals the rest moves left and a 0
// comes in at the end.
void remove_place(std::string& r, int c) {
  if (c < kFirstDecimal) {
    for (int i = c; i > 0; --i) r[static_cast<std::size_t>(i)] = r[static_cast<std::size_t>(i - 1)];
    r[0] = ' ';
    if (r.substr(0, kFirstDecimal).find_first_not_of(' ') == std::string::npos) r[static_cast<std::size_t>(c)] = '0';
  } else {
    r.erase(static_cast<std::size_t>(c), 1);
    r.push_back('0');
  }
}

void frequency_step(FormContext& form, Editor& e, Field& f, bool up) {
  const int n = field_number(e, f);
  std::int32_t start = 0;
  if (!all_dashes(f.record)) start = shown_value(f.record);
  else if (n >= kChannelFormColumns) start = shown_value(e.field_text(n - kChannelFormColumns));
  const BandEntry& band = current_band(form.shell.data.bands);
  const std::int32_t v =
      step_frequency(start, spacing_step(form.shell.data.options.channel_spacing), band.lower_limit, band.upper_limit, up);
  e.set_field_text(n, frequency_text(v));
  e.set_field_cursor(kUnitsPlace);
}

bool frequency_key(FormContext& form, Editor& e, Field& f, Key k) {
  if (dispatch(form, e, k)) return true;
  const int c = std::clamp(f.cursor, 0, kFrequencyPlaces - 1);
  const int n = field_number(e, f);
  if (is_digit(k)) {
    frequency_digit(form, e, f, static_cast<char>(key_char(k)));
  } else if (k == keys::kBackspace || k == keys::kDel) {
    if (all_dashes(f.record)) return true;
    int at = c;
    if (k == keys::kBackspace) at = c == kFirstDecimal ? kUnitsPlace : (c > kFirstDecimal ? c - 1 : c);
    remove_place(f.record, at);
    e.draw_field(n);
    e.set_field_cursor(at);
  } else if (key_char(k) == ' ') {
    e.set_field_text(n, std::string(kFrequencyPlaces, '-'));
    e.set_field_cursor(kUnitsPlace);
  } else if (key_char(k) == '.') {
    e.set_field_cursor(c < kFirstDecimal ? kFirstDecimal : kUnitsPlace);
  } else if (k == keys::kF7 || k == keys::kF8) {
    frequency_step(form, e, f, k == keys::kF7);
  }
  return true;
}

// The TX frequency is offered as the RX frequency of a row that has none.
void suggest_rx(Editor& e, int tx_field, std::int32_t value) {
  Field& tx = e.field(tx_field);
  Field& rx = e.field(tx_field + 1);
  if (!all_dashes(rx.record)) return;
  if (rx.width() != tx.width())
    throw InternalError("Suggested RX-Frequency field has different record length", "tx_freq_fexit");
  e.set_field_text(tx_field + 1, tx.record);
  if (std::int32_t* var = var_of<std::int32_t>(rx)) *var = value;
}

bool frequency_exit(FormContext& form, Editor& e, Field& f, bool tx) {
  std::int32_t* var = var_of<std::int32_t>(f);
  if (!var) return true;
  const int n = field_number(e, f);
  if (f.record == frequency_text(*var)) {
    // Not edited: a value kept from wider band limits, or read from a file,
    // is tested only when it is changed, so the field can be passed over.
  } else if (all_dashes(f.record)) {
    *var = 0;
  } else {
    const auto v = frequency_value(f.record);
    if (!v) return field_error(e, kIllegalValueText);
    // The field's range is the current band's working limits.
    switch (check_channel_frequency(*v, current_band(form.shell.data.bands))) {
      case ChannelCheck::off_grid: return field_error(e, cp437(kOffGridUtf8));
      case ChannelCheck::accepted: break;
      default: return field_error(e, kIllegalValueText);
    }
    const std::int32_t before = *var;
    *var = *v;
    if (tx && *v != before) suggest_rx(e, n, *v);
  }
  e.refresh_field(n);
  e.set_prompt("");
  return true;
}

}  // namespace

const ChoiceList& ctcss_choices() {
  static const ChoiceList list = [] {
    ChoiceList l;
    l.texts.emplace_back("      -      ");
    for (int k = 1; k <= kCtcssToneCount; ++k) l.texts.push_back(editor_ctcss_text(k));
    return l;
  }();
  return list;
}

std::string channel_number_text(std::int16_t number) {
  if (number == kEmptyChannel) return "--";
  if (number < 0 || number > 99) return "??";
  char buf[8];
  std::snprintf(buf, sizeof buf, "%2d", number);
  return buf;
}

std::string frequency_text(std::int32_t frequency) {
  if (frequency == 0) return std::string(kFrequencyPlaces, '-');
  if (frequency < 0 || frequency > 99999999) return std::string(kFrequencyPlaces, '?');
  char buf[16];
  std::snprintf(buf, sizeof buf, "%8d", static_cast<int>(frequency));
  return buf;
}

std::optional<std::int32_t> frequency_value(std::string_view places) {
  const auto first = places.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  std::int32_t v = 0;
  for (char c : places.substr(first)) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::int32_t step_frequency(std::int32_t start, std::int32_t step, std::int32_t lower, std::int32_t upper, bool up) {
  const std::int64_t s = start;
  const std::int64_t rest = ((s % step) + step) % step;  // the distance down to the grid
  std::int64_t v;
  if (up) v = rest == 0 ? s + step : s - rest + step;
  else v = rest == 0 ? s - step : s - rest;
  if (v > upper || v < lower) return up ? lower : upper;
  return static_cast<std::int32_t>(v);
}

std::int32_t spacing_step(int channel_spacing) {
  switch (channel_spacing) {
    case 1: return 2000;
    case 2: return 2500;
    default: return 1250;
  }
}

FieldRoutines channel_number_field(FormContext& form) {
  FieldRoutines r;
  r.default_keys = false;
  r.enter = [](Editor& e, Field& f) {
    e.set_prompt(f.prompt);
    e.set_field_cursor(f.width() - 1);
  };
  r.screen_enter = [](Editor&, Field& f) {
    if (auto v = var_of<std::int16_t>(f)) set_record(f, channel_number_text(*v));
  };
  // The store step. An untouched field keeps its entry as it is, also a
  // number it cannot show.
  r.screen_exit = [](Editor&, Field& f) {
    std::int16_t* v = var_of<std::int16_t>(f);
    if (!v || f.record == channel_number_text(*v)) return;
    if (all_dashes(f.record)) *v = kEmptyChannel;
    else if (auto n = parse_decimal(f.record); n && *n >= 0 && *n <= 99) *v = static_cast<std::int16_t>(*n);
  };
  r.key = [&form](Editor& e, Field& f, Key k) { return number_key(form, e, f, k); };
  r.exit = [&form](Editor& e, Field& f) { return number_exit(form, e, f); };
  return r;
}

FieldRoutines frequency_field(FormContext& form, bool tx) {
  FieldRoutines r;
  r.default_keys = false;
  r.enter = [](Editor& e, Field& f) {
    e.set_prompt(f.prompt);
    e.set_field_cursor(kUnitsPlace);
  };
  r.screen_enter = [](Editor&, Field& f) {
    if (auto v = var_of<std::int32_t>(f)) set_record(f, frequency_text(*v));
  };
  r.screen_exit = [](Editor&, Field& f) {
    std::int32_t* v = var_of<std::int32_t>(f);
    if (!v || f.record == frequency_text(*v)) return;
    if (all_dashes(f.record)) *v = 0;
    else if (auto n = frequency_value(f.record)) *v = *n;
  };
  r.key = [&form](Editor& e, Field& f, Key k) { return frequency_key(form, e, f, k); };
  r.exit = [&form, tx](Editor& e, Field& f) { return frequency_exit(form, e, f, tx); };
  return r;
}

}  // namespace vsk
