#pragma once
// A shell on the memory terminal whose screens only note that they ran.
#include <ostream>
#include <string>
#include <vector>

#include "model/feedback.h"
#include "screens/screen_fixture.h"
#include "shell/screen_table.h"

namespace vsk::testing {

struct ScreenCall {
  std::string name;
  int image_current;  // when the screen opened
  bool operator==(const ScreenCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const ScreenCall& c) {
  return os << c.name << "(image_current " << c.image_current << ")";
}

// Screens that log their calls.
inline ShellScreens logging_screens(std::vector<ScreenCall>& log) {
  auto note = [&log](std::string name) {
    return [&log, name](ShellContext& shell) { log.push_back({name, shell.data.image_current}); };
  };
  ShellScreens s;
  s.admin_data = note("admin");
  s.identification = note("identification");
  s.device_options = note("device_options");
  s.channel_entry = note("channel_entry");
  s.band_screen = note("band");
  s.printing = note("printing");
  s.eprom_menu = note("eprom");
  s.save_screen = note("save");
  s.load_screen = note("load");
  return s;
}

}  // namespace vsk::testing
