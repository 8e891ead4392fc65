#include "kit/layout.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "kit/fatal.h"

namespace vsk {

namespace {
constexpr int kMaxPosition = 1000;
constexpr int kMaxRepeat = 10000;
}  // namespace

std::string layout_error_text(int number, int offset) {
  return "C-scape: Error Number " + std::to_string(number) + " in menu_Printf() " +
         std::to_string(offset) + ".";
}

// One pass over a format: codes act on the layout, conversions only ever
// produce literal text.
struct LayoutParser {
  Layout& out;
  std::string_view fmt;
  std::span<const LayoutArg> args;
  bool conversions;  // false: raw text
  bool links = false;
  std::size_t pos = 0;
  std::size_t next_arg = 0;

  [[noreturn]] void fail(int number) const {
    throw FatalStop(layout_error_text(number, static_cast<int>(pos)));
  }
  bool at_end() const { return pos >= fmt.size(); }
  char peek() const { return at_end() ? '\0' : fmt[pos]; }
  void expect(char c) {
    if (peek() != c) fail(layout_error::kMissingBracket);
    ++pos;
  }

  const LayoutArg& take_arg() {
    if (!conversions || next_arg >= args.size()) fail(layout_error::kMissingArgument);
    return args[next_arg++];
  }
  long long take_int() {
    const auto* v = std::get_if<long long>(&take_arg());
    if (!v) fail(layout_error::kWrongArgument);
    return *v;
  }

  // Digits, or a conversion taking an int argument.
  long long number() {
    if (peek() == '%' && conversions) {
      ++pos;
      if (peek() == 'l') ++pos;
      if (peek() != 'd' && peek() != 'c' && peek() != 'u') fail(layout_error::kBadConversion);
      ++pos;
      return take_int();
    }
    if (!std::isdigit(static_cast<unsigned char>(peek()))) fail(layout_error::kBadNumber);
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(peek()))) {
      v = v * 10 + (fmt[pos++] - '0');
      if (v > kMaxRepeat) fail(layout_error::kTooLarge);
    }
    return v;
  }

  // The character of "@[n,x]": one byte, or "%c".
  std::uint8_t repeat_char() {
    if (peek() == '%' && conversions && pos + 1 < fmt.size() && fmt[pos + 1] == 'c') {
      pos += 2;
      return static_cast<std::uint8_t>(take_int());
    }
    if (at_end() || peek() == ']') fail(layout_error::kBadNumber);
    return static_cast<std::uint8_t>(fmt[pos++]);
  }

  // "@[n,x]" after the "@[" was read.
  std::string repeat() {
    const long long n = number();
    expect(',');
    const std::uint8_t ch = repeat_char();
    expect(']');
    return std::string(static_cast<std::size_t>(n), static_cast<char>(ch));
  }

  void run() {
    if (out.closed_) fail(layout_error::kClosed);
    const std::string_view specials = conversions ? "@%\n" : "@\n";
    while (!at_end()) {
      // Plain text up to the next code goes in at once.
      const std::size_t end = std::min(fmt.find_first_of(specials, pos), fmt.size());
      if (end > pos) {
        out.put_run(fmt.substr(pos, end - pos));
        pos = end;
        continue;
      }
      const char c = fmt[pos++];
      if (c == '@') {
        code();
      } else if (c == '%') {
        out.put_run(conversion());
      } else {
        ++out.row_;
        out.col_ = 0;
      }
    }
  }

  void code() {
    const char c = peek();
    ++pos;
    switch (c) {
      case '@': out.put('@'); return;
      case 'p': position(); return;
      case 'c': {
        expect('[');
        const long long a = number();
        if (a > 0xFF) fail(layout_error::kTooLarge);
        expect(']');
        out.attr_ = static_cast<int>(a);
        return;
      }
      case '[':
        for (unsigned char ch : repeat()) out.put(ch);
        return;
      case 'f':
        if (!links) {
          field();
          return;
        }
        break;
      default: break;
    }
    --pos;
    if (!links) fail(layout_error::kUnknownCode);
    if (!link()) out.put('@');
  }

  // "@12[text]" after the "@"; false (nothing read) when it is not one.
  bool link() {
    std::size_t p = pos;
    long long number = 0;
    while (p < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[p])) && number <= kMaxRepeat)
      number = number * 10 + (fmt[p++] - '0');
    const auto close = fmt.find(']', p);
    if (p == pos || number > kMaxRepeat || p >= fmt.size() || fmt[p] != '[' ||
        close == std::string_view::npos || fmt.substr(p + 1, close - p - 1).find('\n') != std::string_view::npos)
      return false;
    const std::string_view text = fmt.substr(p + 1, close - p - 1);
    pos = close + 1;
    if (text.empty()) return true;
    Field f;
    f.row = out.row_;
    f.col = out.col_;
    f.picture.assign(text.size(), '#');
    f.record = std::string(text);
    f.user = static_cast<int>(number);
    for (char ch : text) out.put(static_cast<std::uint8_t>(ch));
    out.fields_.push_back(std::move(f));
    return true;
  }

  void position() {
    expect('[');
    const long long r = number();
    long long col = 0;
    if (peek() == ',') {
      ++pos;
      col = number();
    }
    expect(']');
    if (r >= kMaxPosition || col >= kMaxPosition) fail(layout_error::kTooLarge);
    out.row_ = static_cast<int>(r);
    out.col_ = static_cast<int>(col);
  }

  void field() {
    bool is_protected = false, prompt = false, second = false;
    for (;;) {
      if (peek() == 'p' && !is_protected) is_protected = true;
      else if (peek() == 'd' && !prompt) prompt = true;
      else if (peek() == '2' && !second) second = true;
      else break;
      ++pos;
    }
    expect('[');
    std::string picture;
    while (peek() != ']') {
      if (at_end()) fail(layout_error::kMissingBracket);
      const char ch = fmt[pos++];
      if (ch == '@') {
        if (peek() == '[') {
          ++pos;
          picture += repeat();
        } else if (peek() == '@') {
          ++pos;
          picture += '@';
        } else {
          fail(layout_error::kUnknownCode);
        }
      } else {
        picture += ch;
      }
    }
    ++pos;
    const auto inputs = std::count(picture.begin(), picture.end(), '#');
    if (inputs == 0) fail(layout_error::kEmptyPicture);

    const auto* bind = std::get_if<FieldBind>(&take_arg());
    if (!bind) fail(layout_error::kWrongArgument);
    const std::string* prompt_text = nullptr;
    if (prompt) {
      prompt_text = std::get_if<std::string>(&take_arg());
      if (!prompt_text) fail(layout_error::kWrongArgument);
    }
    const LayoutArg* datum = second ? &take_arg() : nullptr;
    if (datum && !std::holds_alternative<std::string>(*datum) && !std::holds_alternative<Datum>(*datum))
      fail(layout_error::kWrongArgument);
    // Made in place: a form has dozens of fields, each with five routines.
    Field& f = out.fields_.emplace_back();
    f.row = out.row_;
    f.col = out.col_;
    f.record.assign(static_cast<std::size_t>(inputs), ' ');
    f.is_protected = is_protected;
    f.var = bind->var;
    f.routines = bind->routines;
    if (prompt_text) f.prompt = *prompt_text;
    if (datum) {
      if (const auto* s = std::get_if<std::string>(datum)) f.range = *s;
      else f.data = std::get<Datum>(*datum).value;
    }
    f.picture = std::move(picture);
    // The literal characters of the picture show through the layout.
    std::string shown = f.picture;
    std::replace(shown.begin(), shown.end(), '#', ' ');
    out.put_run(shown);
  }

  // After a "%": flags, width, precision, length, conversion.
  std::string conversion() {
    if (peek() == '%') {
      ++pos;
      return "%";
    }
    bool left = false, zero = false;
    for (; peek() == '-' || peek() == '0'; ++pos) (peek() == '-' ? left : zero) = true;
    int width = 0, precision = -1;
    while (std::isdigit(static_cast<unsigned char>(peek()))) width = width * 10 + (fmt[pos++] - '0');
    if (peek() == '.') {
      ++pos;
      precision = 0;
      while (std::isdigit(static_cast<unsigned char>(peek())))
        precision = precision * 10 + (fmt[pos++] - '0');
    }
    if (width > kMaxPosition || precision > kMaxRepeat) fail(layout_error::kTooLarge);
    while (peek() == 'l' || peek() == 'h') ++pos;
    const char conv = peek();
    ++pos;
    std::string body;
    switch (conv) {
      case 'd': case 'i': body = std::to_string(take_int()); break;
      case 'u': body = std::to_string(static_cast<unsigned long long>(take_int())); break;
      case 'x': case 'X': {
        char buf[24];
        std::snprintf(buf, sizeof buf, conv == 'x' ? "%llx" : "%llX",
                      static_cast<unsigned long long>(take_int()));
        body = buf;
        break;
      }
      case 'c': body = std::string(1, static_cast<char>(take_int())); break;
      case 's': {
        const auto* s = std::get_if<std::string>(&take_arg());
        if (!s) fail(layout_error::kWrongArgument);
        body = precision >= 0 ? s->substr(0, static_cast<std::size_t>(precision)) : *s;
        break;
      }
      default: --pos; fail(layout_error::kBadConversion);
    }
    if (static_cast<int>(body.size()) >= width) return body;
    const std::size_t pad = width - body.size();
    if (left) return body + std::string(pad, ' ');
    if (zero && conv != 's' && conv != 'c') {
      const std::size_t sign = (!body.empty() && body[0] == '-') ? 1 : 0;
      return body.insert(sign, pad, '0');
    }
    return std::string(pad, ' ') + body;
  }
};

Layout& Layout::print(std::string_view format, std::initializer_list<LayoutArg> args) {
  return print(format, std::span<const LayoutArg>(args.begin(), args.size()));
}

Layout& Layout::print(std::string_view format, const std::vector<LayoutArg>& args) {
  return print(format, std::span<const LayoutArg>(args));
}

Layout& Layout::print(std::string_view format, std::span<const LayoutArg> args) {
  LayoutParser p{*this, format, args, true};
  p.run();
  if (p.next_arg != args.size()) {
    p.pos = format.size();
    p.fail(layout_error::kWrongArgument);
  }
  return *this;
}

Layout& Layout::raw(std::string_view text) {
  LayoutParser{*this, text, {}, false}.run();
  return *this;
}

Layout& Layout::raw_with_links(std::string_view text) {
  LayoutParser{*this, text, {}, false, true}.run();
  return *this;
}

int Layout::width() const {
  std::size_t w = 0;
  for (const auto& r : rows_) w = std::max(w, r.size());
  return static_cast<int>(w);
}

std::span<const LayoutCell> Layout::row(int row) const {
  if (row < 0 || row >= height()) return {};
  return rows_[static_cast<std::size_t>(row)];
}

LayoutCell Layout::at(int row, int col) const {
  if (row < 0 || row >= height() || col < 0 || col >= static_cast<int>(rows_[row].size()))
    return {};
  return rows_[row][col];
}

void Layout::put(std::uint8_t ch) {
  const char c = static_cast<char>(ch);
  put_run(std::string_view(&c, 1));
}

void Layout::put_run(std::string_view text) {
  if (text.empty()) return;
  if (static_cast<int>(rows_.size()) <= row_) rows_.resize(row_ + 1);
  auto& r = rows_[row_];
  const std::size_t end = static_cast<std::size_t>(col_) + text.size();
  if (r.size() < end) r.resize(end);
  for (std::size_t i = 0; i < text.size(); ++i)
    r[static_cast<std::size_t>(col_) + i] = {static_cast<std::uint8_t>(text[i]), attr_};
  col_ = static_cast<int>(end);
}

}  // namespace vsk
