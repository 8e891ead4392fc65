#pragma once
// The table of programmer kinds: each row names a kind, the EPROM types it
// takes, where its device is set and how it is opened. `vsk --programmer`,
// `vsk types`, the bash completion (through `vsk types`) and the editor's
// choice of its EPROM menu all read it; a new programmer is one
// implementation of Programmer and one row here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eprom/eprom_type.h"
#include "eprom/programmer.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/settings.h"

namespace vsk {

// Which of the editor's two EPROM menus drives a kind: the serial one (a
// set-up that the programmer answers, a type it confirms) or the PS 852 one
// (a link test when the menu opens).
enum class EpromMenuStyle { serial, ps852 };

// Opens the kind's programmer on `device`, its waits on `clock`; what the
// device says about itself on the way goes to `warn`. Throws PortError,
// sim::BadSimOption or another DeviceError.
using ProgrammerOpener =
    std::function<std::unique_ptr<Programmer>(const std::string& device, Clock& clock, const WarningSink& warn)>;

struct ProgrammerKind {
  std::string name;         // as --programmer takes it: "serial", "ps852"
  std::string title;        // in messages: "serial programmer", "PS 852"
  std::string description;  // for vsk types and --help: "PGS 49 or PROM 1000 on a serial port"
  std::vector<EpromType> types;
  // The setup record's programmer kind word that chooses this kind; the
  // first row is taken for a word no row names.
  std::uint16_t setup_word = 0;
  EpromMenuStyle menu = EpromMenuStyle::serial;
  // The device of vaskor.conf.
  std::function<std::string(const Settings&)> settings_device;
  ProgrammerOpener open;

  bool takes(const EpromType& type) const;
};

class ProgrammerKinds {
 public:
  explicit ProgrammerKinds(std::vector<ProgrammerKind> rows) : rows_(std::move(rows)) {}
  const std::vector<ProgrammerKind>& rows() const { return rows_; }
  // The kind named `name`; nothing for a name no row has.
  const ProgrammerKind* find(std::string_view name) const;
  // The kind the setup record's word chooses: the row with that word, else
  // the first row.
  const ProgrammerKind& for_setup(std::uint16_t word) const;
  void add(ProgrammerKind kind) { rows_.push_back(std::move(kind)); }

 private:
  std::vector<ProgrammerKind> rows_;
};

// The serial programmers (first: the setup record's default) and the PS 852.
ProgrammerKinds builtin_programmer_kinds();

// The types a kind takes as --type takes them, joined by `separator`: "2732 2732A 2764".
std::string type_words(const ProgrammerKind& kind, std::string_view separator = " ");

}  // namespace vsk
