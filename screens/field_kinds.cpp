#include "screens/field_kinds.h"

#include <algorithm>
#include <any>
#include <memory>
#include <optional>

#include "kit/display.h"
#include "kit/field_routines.h"
#include "model/cp437.h"
#include "screens/dispatchers.h"
#include "screens/range_test.h"

namespace vsk {
namespace {

std::int16_t* index_var(Field& f) {
  auto p = std::get_if<std::int16_t*>(&f.var);
  return p ? *p : nullptr;
}

const ChoiceList* list_of(const Field& f) {
  if (auto p = std::any_cast<const ChoiceList*>(&f.data)) return *p;
  return nullptr;
}

std::string trimmed(std::string_view s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  const auto b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

std::string centred(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text.substr(0, static_cast<std::size_t>(width));
  const int pad = width - static_cast<int>(text.size());
  return std::string(static_cast<std::size_t>(pad / 2), ' ') + text +
         std::string(static_cast<std::size_t>(pad - pad / 2), ' ');
}

bool is_move_key(Key k, ChoiceExits exits) {
  switch (k) {
    case keys::kEnter: case keys::kRight: case keys::kEnd: case keys::kCtrlEnd: case keys::kCtrlPgDn:
      return true;
    case keys::kHome: case keys::kUp: case keys::kLeft: case keys::kDown: case keys::kCtrlHome:
    case keys::kCtrlPgUp:
      return exits == ChoiceExits::all_moves;
    default: return false;
  }
}

bool dispatch(FormContext& form, Editor& e, Key k) {
  return navigation_keys(form, e, k) || page_keys(form, e, k);
}

}  // namespace

ChoiceList choice_list(std::span<const std::string_view> utf8_texts) {
  ChoiceList list;
  for (std::string_view t : utf8_texts) list.texts.push_back(cp437(t));
  return list;
}

std::string choice_text(const Field& f) {
  const ChoiceList* list = list_of(f);
  const std::int16_t* idx = std::visit(
      [](auto p) -> const std::int16_t* {
        if constexpr (std::is_same_v<decltype(p), std::int16_t*>) return p;
        else return nullptr;
      },
      f.var);
  const int i = idx ? *idx : 0;
  std::string text;
  if (list && i >= 0 && i <= list->highest()) text = trimmed(list->texts[static_cast<std::size_t>(i)]);
  else text = "?" + std::to_string(i);
  return centred(text, f.width());
}

FieldRoutines choice_field(FormContext& form, ChoiceExits exits, std::function<bool(Editor&, Field&)> extra_exit) {
  FieldRoutines r;
  r.default_keys = false;
  // The cursor shape the field found; a field left without entering it
  // (a rule refreshing it) finds nothing to restore.
  auto saved = std::make_shared<std::optional<CursorShape>>();
  r.enter = [saved](Editor& e, Field& f) {
    e.set_prompt(f.prompt);
    if (e.terminal().cursor_shape() != CursorShape::hidden) *saved = e.terminal().cursor_shape();
    e.terminal().set_cursor_shape(CursorShape::hidden);
  };
  r.screen_enter = [](Editor&, Field& f) { set_record(f, choice_text(f)); };
  r.exit = [extra_exit, saved](Editor& e, Field& f) {
    if (extra_exit && !extra_exit(e, f)) return false;
    e.set_prompt("");
    if (*saved) e.terminal().set_cursor_shape(**saved);
    e.refresh_field(field_number(e, f));
    return true;
  };
  r.key = [&form, exits](Editor& e, Field& f, Key k) {
    if (function_keys(form, e, k)) return true;
    if (is_move_key(k, exits)) {
      if (!e.exit_current()) return true;
      e.enter_current();
      dispatch(form, e, k);
      return true;
    }
    if (dispatch(form, e, k)) return true;
    std::int16_t* idx = index_var(f);
    const ChoiceList* list = list_of(f);
    if (!idx || !list || list->texts.empty()) return true;
    const bool outside = *idx < 0 || *idx > list->highest();
    if (key_char(k) == ' ') *idx = static_cast<std::int16_t>(outside || *idx >= list->highest() ? 0 : *idx + 1);
    else if (k == keys::kTab) *idx = static_cast<std::int16_t>(outside || *idx <= 0 ? list->highest() : *idx - 1);
    else return true;
    set_record(f, choice_text(f));
    e.draw_field(field_number(e, f));
    return true;
  };
  return r;
}

bool numeric_edit_key(Editor& e, Key k) {
  if (e.current() < 0) return false;
  Field& f = e.current_field();
  const int n = f.width();
  const int cur = std::clamp(f.cursor, 0, n - 1);
  std::string& r = f.record;
  auto no_digit_left = [&] { return r.find_first_not_of(' ') == std::string::npos; };
  if (k == keys::kBackspace || k == keys::kDel) {
    for (int i = cur; i > 0; --i) r[static_cast<std::size_t>(i)] = r[static_cast<std::size_t>(i - 1)];
    r[0] = ' ';
    if (no_digit_left()) r[static_cast<std::size_t>(cur)] = '0';
  } else if (key_char(k) == ' ') {
    r.assign(static_cast<std::size_t>(n), ' ');
    r[static_cast<std::size_t>(cur)] = '0';
  } else if (key_char(k) >= '0' && key_char(k) <= '9') {
    if (r[0] != ' ') return true;
    if (r[static_cast<std::size_t>(cur)] == '0' && r.find_first_not_of(' ') == static_cast<std::size_t>(cur) &&
        (cur == n - 1 || r.find_first_not_of(' ', static_cast<std::size_t>(cur) + 1) == std::string::npos)) {
      r[static_cast<std::size_t>(cur)] = static_cast<char>(key_char(k));
    } else {
      for (int i = 0; i < cur; ++i) r[static_cast<std::size_t>(i)] = r[static_cast<std::size_t>(i + 1)];
      r[static_cast<std::size_t>(cur)] = static_cast<char>(key_char(k));
    }
  } else {
    return false;
  }
  e.draw_field(e.current());
  return true;
}

namespace {

FieldRoutines number_kind(FormContext& form, bool wide, NumericRule rule) {
  FieldRoutines r = wide ? int32_routines() : int16_routines();
  r.default_keys = false;
  r.key = [&form](Editor& e, Field&, Key k) {
    if (function_keys(form, e, k) || dispatch(form, e, k)) return true;
    numeric_edit_key(e, k);
    return true;
  };
  r.exit = [wide, rule = std::move(rule)](Editor& e, Field& f) {
    const auto v = parse_decimal(f.record);
    if (!v || (!f.range.empty() && !range_accepts(*v, f.range)) || (!wide && (*v < -32768 || *v > 32767)))
      return field_error(e, kIllegalValueText);
    if (rule) rule(e, f, static_cast<int>(*v));
    e.refresh_field(field_number(e, f));
    e.set_prompt("");
    return true;
  };
  return r;
}

}  // namespace

FieldRoutines numeric_field(FormContext& form, NumericRule rule) { return number_kind(form, false, std::move(rule)); }
FieldRoutines long_numeric_field(FormContext& form) { return number_kind(form, true, {}); }

FieldRoutines text_field(FormContext& form) {
  FieldRoutines r = text_routines();
  r.default_keys = false;
  r.key = [&form](Editor& e, Field& f, Key k) {
    if (function_keys(form, e, k)) return true;
    const int last = f.width() - 1;
    switch (k) {
      case keys::kHome:
        if (f.cursor > 0) { e.set_field_cursor(0); return true; }
        break;
      case keys::kLeft:
        if (f.cursor > 0) { e.set_field_cursor(f.cursor - 1); return true; }
        break;
      case keys::kRight:
        if (f.cursor < last) { e.set_field_cursor(f.cursor + 1); return true; }
        break;
      case keys::kEnd: {
        const auto end = f.record.find_last_not_of(' ');
        const int target = end == std::string::npos ? 0 : std::min(last, static_cast<int>(end) + 1);
        if (f.cursor != target) { e.set_field_cursor(target); return true; }
        break;
      }
      default: break;
    }
    if (dispatch(form, e, k)) return true;
    switch (k) {
      case keys::kBackspace:
        if (f.cursor > 0) {
          e.set_field_cursor(f.cursor - 1);
          e.delete_char();
        }
        return true;
      case keys::kDel: e.delete_char(); return true;
      case keys::kIns: e.terminal().set_cursor_shape(insert_cursor_shape(e.terminal())); return true;
      default: break;
    }
    if (is_printable(k)) {
      if (e.terminal().insert_state()) e.insert_char(key_char(k));
      else e.put_char(key_char(k));
    }
    return true;
  };
  return r;
}

}  // namespace vsk
