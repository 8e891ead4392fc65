#include "eprom/eprom_type.h"

#include <cctype>

namespace vsk {

std::string eprom_type_word(const EpromType& type) {
  std::string word(type.name);
  while (!word.empty() && word.back() == ' ') word.pop_back();
  return word;
}

std::optional<EpromType> parse_eprom_type(std::string_view text) {
  std::string t;
  for (char c : text) {
    if (c != ' ' && c != '\t') t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  for (const auto& e : kEpromTypes) {
    if (t == eprom_type_word(e)) return e;
  }
  return std::nullopt;
}

EpromType eprom_type_of_serial_code(int code) {
  for (const auto& e : kEpromTypes)
    if (e.serial_code == code) return e;
  return kEpromTypes[0];
}

EpromType eprom_type_of_ps852_index(int index) {
  for (const auto& e : kEpromTypes)
    if (e.ps852_index == index) return e;
  return kEpromTypes[0];
}

}  // namespace vsk
