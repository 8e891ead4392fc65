#include "converter/line_format.h"

#include <algorithm>
#include <cstdint>

namespace vsk {
namespace {

std::string digits(unsigned long long value, unsigned base) {
  std::string out;
  do {
    out.insert(out.begin(), "0123456789ABCDEF"[value % base]);
    value /= base;
  } while (value != 0);
  return out;
}

std::string number_text(long long value, char conversion, std::size_t precision) {
  const bool negative = value < 0 && conversion == 'd';
  unsigned long long magnitude = 0;
  if (conversion == 'x')
    magnitude = static_cast<std::uint32_t>(value);
  else
    magnitude = negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string text = digits(magnitude, conversion == 'x' ? 16 : 10);
  if (text.size() < precision) text.insert(0, precision - text.size(), '0');
  return negative ? "-" + text : text;
}

std::string argument_text(const FormatArg& arg, char conversion, std::size_t precision, bool has_precision) {
  if (const auto* text = std::get_if<std::string>(&arg)) {
    if (conversion != 's' || !has_precision) return *text;
    return text->substr(0, precision);
  }
  const long long value = std::get<long long>(arg);
  if (conversion == 's') return number_text(value, 'd', 1);
  return number_text(value, conversion, has_precision ? precision : 1);
}

}  // namespace

std::string format_line(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  std::size_t next_arg = 0;
  std::size_t i = 0;
  out.reserve(format.size() + 64);
  while (i < format.size()) {
    if (format[i] != '%') {
      const std::size_t next = std::min(format.find('%', i), format.size());
      out.append(format, i, next - i);
      i = next;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out.push_back('%');
      i += 2;
      continue;
    }
    std::size_t j = i + 1;
    bool has_precision = false;
    std::size_t precision = 0;
    if (j < format.size() && format[j] == '.') {
      has_precision = true;
      ++j;
      // Bounded so that a hostile template cannot ask for huge padding.
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
        if (precision < 1000) precision = precision * 10 + static_cast<std::size_t>(format[j] - '0');
        ++j;
      }
    }
    const char conversion = j < format.size() ? format[j] : '\0';
    if ((conversion != 's' && conversion != 'd' && conversion != 'x') || next_arg >= args.size()) {
      out.push_back(format[i++]);
      continue;
    }
    out += argument_text(args[next_arg++], conversion, precision, has_precision);
    i = j + 1;
  }
  return out;
}

}  // namespace vsk
