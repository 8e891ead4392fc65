#pragma once
// How the EPROM menus reach their programmer: the table of programmer kinds,
// the settings that name each kind's device ("sim" names the simulated
// twin), the clock the links wait on, and where the port's own notices go.
#include "eprom/programmer_kinds.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/settings.h"

namespace vsk {

struct ProgrammerAccess {
  const ProgrammerKinds& kinds;
  const Settings& settings;
  Clock& clock;
  WarningSink warn;
};

}  // namespace vsk
