#include "screens/date_field.h"

#include <cstdio>
#include <string>

#include "kit/editor.h"
#include "model/calendar.h"
#include "screens/dispatchers.h"

namespace vsk {
namespace {

constexpr int kDigitCount = 6;

// Two decimal digits of a number of the record; a number that has no two
// digits (a text read from a file can bring one) shows as 00.
int two(int n) { return n >= 0 && n <= 99 ? n : (n > 99 ? n % 100 : 0); }

int pair_at(std::string_view digits, std::size_t at) {
  auto digit = [&](std::size_t i) {
    const char c = i < digits.size() ? digits[i] : '0';
    return c >= '0' && c <= '9' ? c - '0' : 0;
  };
  return digit(at) * 10 + digit(at + 1);
}

// Home, Left, Right and End move inside the digits before they leave the
// field; true when the cursor moved.
bool move_inside(Editor& e, Field& f, Key k) {
  const int last = kDigitCount - 1;
  int to = f.cursor;
  switch (k) {
    case keys::kHome: to = 0; break;
    case keys::kLeft: to = f.cursor - 1; break;
    case keys::kRight: to = f.cursor + 1; break;
    case keys::kEnd: to = last; break;
    default: return false;
  }
  if (to < 0 || to > last || to == f.cursor) return false;
  e.set_field_cursor(to);
  return true;
}

bool edit_key(Editor& e, Field& f, Key k) {
  const int n = field_number(e, f);
  auto& r = f.record;
  const auto at = static_cast<std::size_t>(f.cursor);
  if (k == keys::kBackspace) {
    r[at] = '0';
    e.draw_field(n);
    e.set_field_cursor(f.cursor - 1);
  } else if (k == keys::kDel) {
    r[at] = '0';
    e.draw_field(n);
  } else if (key_char(k) >= '0' && key_char(k) <= '9') {
    r[at] = static_cast<char>(key_char(k));
    e.draw_field(n);
    e.set_field_cursor(f.cursor + 1);
  } else {
    return false;
  }
  return true;
}

}  // namespace

DateRecord date_record(std::string_view date_text) {
  const std::string text(date_text);
  int day = 0, month = 0, yy = 0;
  // What does not read keeps its 0, as in a cleared record.
  (void)std::sscanf(text.c_str(), "%2d.%2d.%2d", &day, &month, &yy);
  return {day, month, full_year(yy)};
}

std::string date_text_of(const DateRecord& r) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", two(r.day), two(r.month), two(r.year % 100));
  return buf;
}

std::string date_digits(const DateRecord& r) {
  char buf[16];
  if (r.year <= 0 || r.day <= 0) std::snprintf(buf, sizeof buf, "%02d0000", two(r.day));
  else std::snprintf(buf, sizeof buf, "%02d%02d%02d", two(r.day), two(r.month + 1), two(r.year % 100));
  return buf;
}

DateRecord date_from_digits(std::string_view digits) {
  const int dd = pair_at(digits, 0), mm = pair_at(digits, 2), yy = pair_at(digits, 4);
  // Year 00 is 2000 now; only a day or month of 00 leaves the date empty.
  if (dd == 0 || mm == 0) return {0, 0, 1900};
  return {dd, mm - 1, full_year(yy)};
}

bool date_accepted(const DateRecord& r) {
  return r.year >= 0 && is_calendar_date(r.day, r.month + 1, r.year);
}

FieldRoutines date_field(FormContext& form, DateRecord& record) {
  FieldRoutines r;
  r.default_keys = false;
  r.enter = [](Editor& e, Field& f) {
    e.set_prompt(f.prompt);
    // Digits overwrite: the overwrite cursor.
    e.terminal().set_cursor_shape(CursorShape::type5);
  };
  r.screen_enter = [&record](Editor&, Field& f) { set_record(f, date_digits(record)); };
  r.screen_exit = [&record](Editor&, Field& f) { record = date_from_digits(f.record); };
  r.exit = [&record](Editor& e, Field& f) {
    record = date_from_digits(f.record);
    if (!date_accepted(record)) return field_error(e, kBadDateText);
    e.set_prompt("");
    return true;
  };
  r.key = [&form](Editor& e, Field& f, Key k) {
    if (function_keys(form, e, k)) return true;
    if (move_inside(e, f, k)) return true;
    if (navigation_keys(form, e, k) || page_keys(form, e, k)) return true;
    edit_key(e, f, k);
    return true;
  };
  return r;
}

}  // namespace vsk
