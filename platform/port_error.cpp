#include "platform/port_error.h"

#include <grp.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace vsk {
namespace {

std::string owning_group(const std::string& device) {
  struct stat st {};
  if (::stat(device.c_str(), &st) != 0) return {};
  const group* g = ::getgrgid(st.st_gid);
  return g != nullptr ? g->gr_name : std::to_string(st.st_gid);
}

}  // namespace

std::string open_error_message(const std::string& kind, const std::string& device, int err) {
  switch (err) {
    case ENOENT:
      return kind + " " + device + " does not exist";
    case ENXIO:
    case ENODEV:
      return "no hardware behind " + kind + " " + device;
    case EBUSY:
    case EWOULDBLOCK:
      return kind + " " + device + " is in use by another program";
    case EACCES:
    case EPERM: {
      const std::string group = owning_group(device);
      std::string text = "no permission to open " + kind + " " + device;
      if (!group.empty() && group != "root") {
        text += ": add your user to the group '" + group + "' that owns " + device +
                ", then log in again";
      }
      return text;
    }
    default:
      return "cannot open " + kind + " " + device + ": " + std::strerror(err);
  }
}

}  // namespace vsk
