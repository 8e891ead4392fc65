#include "kit/field_routines.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <type_traits>

#include "kit/display.h"
#include "kit/editor.h"

namespace vsk {

namespace {

template <class T>
T* var_as(Field& f) {
  auto p = std::get_if<T*>(&f.var);
  return p ? *p : nullptr;
}

long long read_number(const Field& f) {
  return std::visit(
      [](auto p) -> long long {
        using P = decltype(p);
        if constexpr (std::is_same_v<P, std::monostate> || std::is_same_v<P, std::string*>) {
          return 0;
        } else {
          return p ? static_cast<long long>(*p) : 0;
        }
      },
      f.var);
}

void write_number(Field& f, long long v) {
  std::visit(
      [v](auto p) {
        using P = decltype(p);
        if constexpr (std::is_same_v<P, std::string*>) {
          if (p) *p = std::to_string(v);
        } else if constexpr (!std::is_same_v<P, std::monostate>) {
          if (p) *p = static_cast<std::remove_pointer_t<P>>(v);
        }
      },
      f.var);
}

std::string right_aligned(std::string digits, int width) {
  if (static_cast<int>(digits.size()) >= width) return digits.substr(digits.size() - width);
  return std::string(width - digits.size(), ' ') + digits;
}

bool clear_prompt(Editor& e, Field&) {
  e.set_prompt("");
  return true;
}

FieldRoutines decimal_routines() {
  FieldRoutines r;
  r.enter = [](Editor& e, Field& f) {
    e.set_prompt(f.prompt);
    e.set_field_cursor(f.width() - 1);
  };
  r.exit = clear_prompt;
  r.screen_enter = [](Editor&, Field& f) {
    set_record(f, right_aligned(std::to_string(read_number(f)), f.width()));
  };
  r.screen_exit = [](Editor&, Field& f) {
    if (auto v = parse_decimal(f.record)) write_number(f, *v);
    else write_number(f, 0);
  };
  return r;
}

}  // namespace

FieldRoutines text_routines() {
  FieldRoutines r;
  r.enter = [](Editor& e, Field& f) {
    e.set_prompt(f.prompt);
    e.terminal().set_cursor_shape(insert_cursor_shape(e.terminal()));
  };
  r.exit = clear_prompt;
  r.screen_enter = [](Editor&, Field& f) {
    auto s = var_as<std::string>(f);
    set_record(f, s ? *s : std::string());
  };
  r.screen_exit = [](Editor&, Field& f) {
    if (auto s = var_as<std::string>(f)) {
      std::string t = f.record;
      while (!t.empty() && t.back() == ' ') t.pop_back();
      *s = t;
    }
  };
  return r;
}

FieldRoutines int16_routines() { return decimal_routines(); }
FieldRoutines int32_routines() { return decimal_routines(); }

FieldRoutines hex_routines() {
  FieldRoutines r = decimal_routines();
  r.screen_enter = [](Editor&, Field& f) {
    const unsigned long long v = static_cast<unsigned long long>(read_number(f));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llX", f.width(), v);
    std::string s = buf;
    set_record(f, s.substr(s.size() - std::min<std::size_t>(s.size(), f.width())));
  };
  r.screen_exit = [](Editor&, Field& f) {
    std::string t;
    for (char c : f.record)
      if (c != ' ') t += c;
    unsigned long long v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 16);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) v = 0;
    write_number(f, static_cast<long long>(v));
  };
  return r;
}

}  // namespace vsk
