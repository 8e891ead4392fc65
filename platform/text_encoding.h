#pragma once
// Text from other programs: UTF-8 as it is, or the Windows code page that
// spreadsheets on Windows save their CSV files in.
#include <optional>
#include <string>
#include <string_view>

namespace vsk {

// Well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
bool is_utf8(std::string_view bytes);

// `bytes` as UTF-8: unchanged when they are UTF-8 already, else read as
// Windows-1252. Nothing when they are neither (a byte that Windows-1252
// leaves undefined).
std::optional<std::string> utf8_or_windows1252(std::string_view bytes);

}  // namespace vsk
