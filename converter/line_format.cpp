#include "converter/line_format.h"

#include <algorithm>
#include <cstdint>

namespace vsk {
namespace {

// Appends a number: a minus sign for a negative decimal, then at least
// `precision` digits. A hexadecimal number is the value's low 32 bits.
void append_number(std::string& out, long long value, char conversion, std::size_t precision) {
  const bool negative = value < 0 && conversion == 'd';
  const unsigned base = conversion == 'x' ? 16 : 10;
  unsigned long long magnitude = 0;
  if (conversion == 'x')
    magnitude = static_cast<std::uint32_t>(value);
  else
    magnitude = negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char digits[24];
  std::size_t n = 0;
  do {
    digits[n++] = "0123456789ABCDEF"[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  if (negative) out.push_back('-');
  if (n < precision) out.append(precision - n, '0');
  while (n > 0) out.push_back(digits[--n]);
}

void append_argument(std::string& out, const FormatArg& arg, char conversion, std::size_t precision,
                     bool has_precision) {
  if (const auto* text = std::get_if<std::string>(&arg)) {
    if (conversion != 's' || !has_precision) out += *text;
    else out.append(*text, 0, precision);
    return;
  }
  const long long value = std::get<long long>(arg);
  if (conversion == 's') append_number(out, value, 'd', 1);
  else append_number(out, value, conversion, has_precision ? precision : 1);
}

}  // namespace

LineFormat parse_line_format(std::string_view format) {
  LineFormat parsed;
  auto literal = [&](std::size_t from, std::size_t to) {
    if (to == from) return;
    // Adjacent literal text joins into one piece.
    auto& pieces = parsed.pieces;
    if (!pieces.empty() && pieces.back().conversion == 0 &&
        pieces.back().text.data() + pieces.back().text.size() == format.data() + from)
      pieces.back().text = std::string_view(pieces.back().text.data(), pieces.back().text.size() + (to - from));
    else pieces.push_back({format.substr(from, to - from)});
  };
  std::size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      const std::size_t next = std::min(format.find('%', i), format.size());
      literal(i, next);
      i = next;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      literal(i, i + 1);  // one '%' of the two
      i += 2;
      continue;
    }
    std::size_t j = i + 1;
    LineFormat::Piece piece;
    if (j < format.size() && format[j] == '.') {
      piece.has_precision = true;
      ++j;
      // Bounded so that a hostile template cannot ask for huge padding.
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
        if (piece.precision < 1000) piece.precision = piece.precision * 10 + static_cast<std::size_t>(format[j] - '0');
        ++j;
      }
    }
    const char conversion = j < format.size() ? format[j] : '\0';
    if (conversion != 's' && conversion != 'd' && conversion != 'x') {
      literal(i, i + 1);  // a '%' that starts nothing is copied; what follows is text
      ++i;
      continue;
    }
    piece.conversion = conversion;
    piece.text = format.substr(i, j + 1 - i);
    parsed.pieces.push_back(piece);
    i = j + 1;
  }
  return parsed;
}

void format_line_into(std::string& out, const LineFormat& format, std::span<const FormatArg> args) {
  std::size_t next_arg = 0;
  for (const auto& piece : format.pieces) {
    if (piece.conversion == 0 || next_arg >= args.size())
      out += piece.text;  // a placeholder without an argument stays as it stands
    else append_argument(out, args[next_arg++], piece.conversion, piece.precision, piece.has_precision);
  }
}

std::string format_line(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 64);
  format_line_into(out, parse_line_format(format), args);
  return out;
}

}  // namespace vsk
