#include "eprom/programmer_kinds.h"

#include <algorithm>

#include "eprom/ps852_programmer.h"
#include "eprom/serial_programmer.h"
#include "model/internal_error.h"

namespace vsk {

bool ProgrammerKind::takes(const EpromType& type) const {
  return std::find(types.begin(), types.end(), type) != types.end();
}

const ProgrammerKind* ProgrammerKinds::find(std::string_view name) const {
  for (const auto& k : rows_)
    if (k.name == name) return &k;
  return nullptr;
}

const ProgrammerKind& ProgrammerKinds::for_setup(std::uint16_t word) const {
  if (rows_.empty()) throw InternalError("No programmer kinds", "for_setup");
  for (const auto& k : rows_)
    if (k.setup_word == word) return k;
  return rows_.front();
}

ProgrammerKinds builtin_programmer_kinds() {
  const std::vector<EpromType> all(kEpromTypes.begin(), kEpromTypes.end());
  ProgrammerKind serial{"serial",
                        "serial programmer",
                        "PGS 49 or PROM 1000 on a serial port",
                        all,
                        0,
                        EpromMenuStyle::serial,
                        [](const Settings& s) { return s.serial_device; },
                        [](const std::string& device, Clock& clock, const WarningSink& warn) {
                          return open_serial_programmer(device, clock, warn);
                        }};
  ProgrammerKind ps852{"ps852",
                       "PS 852",
                       "PS 852 on a parallel port",
                       all,
                       1,
                       EpromMenuStyle::ps852,
                       [](const Settings& s) { return s.parallel_device; },
                       [](const std::string& device, Clock& clock, const WarningSink&) {
                         return open_ps852_programmer(device, clock);
                       }};
  return ProgrammerKinds({std::move(serial), std::move(ps852)});
}

std::string type_words(const ProgrammerKind& kind, std::string_view separator) {
  std::string words;
  for (const auto& t : kind.types) words += (words.empty() ? "" : std::string(separator)) + eprom_type_word(t);
  return words;
}

}  // namespace vsk
