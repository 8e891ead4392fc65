#pragma once
// Which programmer a command-line operation runs on: the kind from the
// command line or the setup record, the device from the command line or the
// settings, the EPROM type.
#include <string>
#include <string_view>

#include "eprom/eprom_type.h"
#include "eprom/programmer_kinds.h"
#include "model/working_data.h"
#include "platform/settings.h"

namespace vsk {

struct ProgrammerChoice {
  const ProgrammerKind* kind = nullptr;
  std::string device;  // a device path, or "sim[:options]"
  EpromType type = kEpromTypes[0];
};

// `kind` names a row of `kinds` or is empty (then the setup record's word
// decides); an empty `port` takes the kind's device of the settings. Nothing
// of `kind` for a name no row has.
ProgrammerChoice choose_programmer(const ProgrammerKinds& kinds, std::string_view kind, std::string_view port,
                                   const EpromType& type, const SetupRecord& setup, const Settings& settings);

// "2732 on the serial programmer at /dev/ttyUSB0".
std::string programmer_label(const ProgrammerChoice& choice);

}  // namespace vsk
