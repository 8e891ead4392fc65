#pragma once
// Code page 437: every text of the system is kept as CP437 bytes (one byte, one
// screen cell). This is the one place that converts between CP437 and Unicode.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vsk {

// The glyph of a CP437 byte as the PC screen shows it (0x00 is a blank).
char32_t cp437_to_unicode(std::uint8_t byte);

// The CP437 byte of a Unicode character, or nothing when CP437 lacks it.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);

// CP437 bytes to UTF-8.
std::string cp437_to_utf8(std::string_view cp437);

// UTF-8 to CP437; nothing when the text is not valid UTF-8 or holds a
// character that CP437 lacks.
std::optional<std::string> utf8_to_cp437(std::string_view utf8);

// UTF-8 from outside (a file name, a system's message) for the screen or a
// log: a character CP437 lacks, or a byte that begins no UTF-8 character,
// becomes "?"; every other character is kept.
std::string utf8_to_cp437_marked(std::string_view utf8);

// A program literal written in UTF-8, turned into CP437. Throws
// std::logic_error for a character CP437 lacks (a fault in the program).
std::string cp437(std::string_view utf8_literal);

// Appends the UTF-8 form of one code point.
void append_utf8(std::string& out, char32_t ch);

}  // namespace vsk
