#include "eprom/programmer_choice.h"

namespace vsk {

ProgrammerChoice choose_programmer(const ProgrammerKinds& kinds, std::string_view kind, std::string_view port,
                                   const EpromType& type, const SetupRecord& setup, const Settings& settings) {
  ProgrammerChoice choice;
  choice.kind = kind.empty() ? &kinds.for_setup(setup.programmer_kind) : kinds.find(kind);
  choice.type = type;
  if (!port.empty()) choice.device = std::string(port);
  else if (choice.kind) choice.device = choice.kind->settings_device(settings);
  return choice;
}

std::string programmer_label(const ProgrammerChoice& choice) {
  const std::string title = choice.kind ? choice.kind->title : "programmer";
  return eprom_type_word(choice.type) + " on the " + title + " at " + choice.device;
}

}  // namespace vsk
