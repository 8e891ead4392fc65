#pragma once
// The printf-like placeholders of the printout template. The template is
// data, so it is never handed to printf: only "%.Ns", "%.Nd", "%.Nx" (the
// precision optional) and "%%" are understood, and anything else is copied
// as it stands.
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vsk {

using FormatArg = std::variant<std::string, long long>;

// Fills the placeholders from `args` in order. %.Ns keeps at most N
// characters, %.Nd and %.Nx write at least N digits (x in upper case). A
// placeholder without an argument stays as it stands; a text given for d or x
// is written as it is, a number given for s in decimal.
std::string format_line(std::string_view format, std::span<const FormatArg> args);

}  // namespace vsk
