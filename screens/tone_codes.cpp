#include "screens/tone_codes.h"

#include <algorithm>

#include "kit/field_routines.h"
#include "model/cp437.h"
#include "screens/dispatchers.h"

namespace vsk {
namespace {

bool digit_or_a_to_e(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'E'); }
bool special(char c) { return c >= 'H' && c <= 'L'; }

char upper(std::uint8_t c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

bool dispatch(FormContext& form, Editor& e, Key k) {
  return navigation_keys(form, e, k) || page_keys(form, e, k);
}

// Runs the field's exit and, when it accepts, its enter routine again.
bool exit_then_enter(Editor& e) {
  if (!e.exit_current()) return false;
  e.enter_current();
  return true;
}

void redraw(Editor& e, Field& f) { e.draw_field(field_number(e, f)); }

// Removes the character at `pos`, the rest moving left, "-" appended.
void delete_at(Field& f, int pos) {
  f.record.erase(static_cast<std::size_t>(pos), 1);
  f.record.push_back('-');
}

bool code_key(FormContext& form, CodeKind kind, Editor& e, Field& f, Key k) {
  if (function_keys(form, e, k)) return true;
  const bool strict = kind != CodeKind::encoder;
  const int last = f.width() - 1;
  const int cur = f.cursor;
  switch (k) {
    case keys::kEnter: case keys::kUp: case keys::kDown: case keys::kCtrlEnd: case keys::kCtrlPgDn:
    case keys::kCtrlHome: case keys::kCtrlPgUp:
      if (strict && !exit_then_enter(e)) return true;
      dispatch(form, e, k);
      return true;
    case keys::kHome:
      if (cur > 0) e.set_field_cursor(0);
      else if (!strict || exit_then_enter(e)) navigation_keys(form, e, k);
      return true;
    case keys::kLeft:
      if (cur > 0) e.set_field_cursor(cur - 1);
      else navigation_keys(form, e, k);
      return true;
    case keys::kRight:
      if (cur < last) e.set_field_cursor(cur + 1);
      else if (!strict || exit_then_enter(e)) navigation_keys(form, e, k);
      return true;
    case keys::kEnd: {
      const bool at_end = cur == last || (strict && f.record[static_cast<std::size_t>(cur)] == '-');
      if (!at_end) {
        int p = cur;
        do ++p;
        while (p < last && f.record[static_cast<std::size_t>(p)] != '-');
        e.set_field_cursor(p);
      } else if (!strict || exit_then_enter(e)) {
        navigation_keys(form, e, k);
      }
      return true;
    }
    default: break;
  }
  if (dispatch(form, e, k)) return true;
  const char c = upper(key_char(k));
  if (key_char(k) == ' ') {
    f.record.assign(static_cast<std::size_t>(f.width()), '-');
    redraw(e, f);
    e.set_field_cursor(0);
    if (strict) e.enter_current();
  } else if (k == keys::kBackspace) {
    if (cur > 0) e.set_field_cursor(cur - 1);
    delete_at(f, f.cursor);
    redraw(e, f);
  } else if (k == keys::kDel) {
    if (strict) delete_at(f, cur);
    else if (cur == last) f.record[static_cast<std::size_t>(cur)] = '-';
    redraw(e, f);
  } else if (is_printable(k) && code_char_allowed(kind, c)) {
    f.record[static_cast<std::size_t>(cur)] = c;
    redraw(e, f);
    if (cur < last) {
      e.set_field_cursor(cur + 1);
    } else if (!strict || exit_then_enter(e)) {
      navigation_keys(form, e, keys::kEnter);
    }
  }
  return true;
}

bool tone_key(FormContext& form, ToneKind kind, Editor& e, Field& f, Key k) {
  if (function_keys(form, e, k)) return true;
  if (k == keys::kHome || k == keys::kLeft || k == keys::kRight || k == keys::kEnd) {
    navigation_keys(form, e, k);
    return true;
  }
  if (dispatch(form, e, k)) return true;
  const bool fixed = kind == ToneKind::group_call;
  const char c = upper(key_char(k));
  if (key_char(k) == ' ') {
    if (fixed) return true;
    f.record = "-";
    redraw(e, f);
    if (exit_then_enter(e)) redraw(e, f);
  } else if (k == keys::kBackspace || k == keys::kDel) {
    if (fixed) return true;
    f.record = "-";
    redraw(e, f);
  } else if (is_printable(k) && tone_char_allowed(kind, c)) {
    f.record = std::string(1, c);
    redraw(e, f);
    if (exit_then_enter(e)) navigation_keys(form, e, keys::kEnter);
  }
  return true;
}

}  // namespace

bool code_char_allowed(CodeKind kind, char c) {
  if (digit_or_a_to_e(c) || c == 'V') return true;
  return kind != CodeKind::decoder && special(c);
}

bool tone_char_allowed(ToneKind kind, char c) {
  if (digit_or_a_to_e(c)) return true;
  if (kind == ToneKind::emergency) return special(c);
  if (kind == ToneKind::group_call) return c == 'G';
  return false;
}

bool is_empty_code(std::string_view code) { return !code.empty() && code[0] == '-'; }

bool is_single_tone_code(std::string_view code) {
  return code.size() == kCodeLength && code[0] != '-' && code.substr(1) == "----";
}

std::string code_check_message(CodeKind kind, std::string_view code) {
  const auto dashes = std::count(code.begin(), code.end(), '-');
  const auto variables = std::count(code.begin(), code.end(), 'V');
  const bool single = !code.empty() && code[0] != '-' && dashes == 4;
  if (kind != CodeKind::identifier && single) {
    if (code[0] == 'V') return cp437(code_texts::kSingleVariable);
  } else if (dashes >= 1 && dashes <= 4) {
    return cp437(code_texts::kFiveTones);
  }
  if (variables > 2) return cp437(code_texts::kTwoVariables);
  return {};
}

FieldRoutines code_field(FormContext& form, CodeKind kind, FieldRule rule) {
  FieldRoutines r = text_routines();
  r.default_keys = false;
  r.enter = [](Editor& e, Field& f) { e.set_prompt(f.prompt); };
  r.key = [&form, kind](Editor& e, Field& f, Key k) { return code_key(form, kind, e, f, k); };
  r.exit = [kind, rule](Editor& e, Field& f) {
    if (const std::string m = code_check_message(kind, f.record); !m.empty()) return field_error(e, m);
    if (rule) return rule(e, f);
    e.set_prompt("");
    return true;
  };
  return r;
}

FieldRoutines tone_field(FormContext& form, ToneKind kind, FieldRule rule) {
  FieldRoutines r = text_routines();
  r.default_keys = false;
  r.enter = [](Editor& e, Field& f) { e.set_prompt(f.prompt); };
  r.key = [&form, kind](Editor& e, Field& f, Key k) { return tone_key(form, kind, e, f, k); };
  r.exit = [rule](Editor& e, Field& f) {
    redraw(e, f);
    if (rule && !rule(e, f)) return false;
    e.refresh_field(field_number(e, f));
    e.set_prompt("");
    return true;
  };
  return r;
}

}  // namespace vsk
