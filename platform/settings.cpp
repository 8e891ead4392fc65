#include "platform/settings.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <optional>

#include "model/cp437.h"
#include "platform/file_read.h"
#include "platform/program_location.h"

namespace vsk {
namespace {

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

std::string home_dir() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

// Each parser stores a valid value and returns nothing, or returns why the
// value was refused.
using Refusal = std::optional<std::string>;

Refusal parse_device(std::string_view value, std::string& out) {
  if (value.empty()) return "empty device";
  if (!is_simulated_device(value) && value.front() != '/') {
    return "expected an absolute device path or 'sim'";
  }
  out = value;
  return {};
}

Refusal parse_printer(std::string_view value, PrinterSetting& out) {
  if (value == "lp") {
    out = {PrinterKind::spooler, ""};
  } else if (value.starts_with("lp:") && value.size() > 3) {
    out = {PrinterKind::spooler, std::string(value.substr(3))};
  } else if (value.starts_with("file:") && value.size() > 5) {
    out = {PrinterKind::file, std::string(value.substr(5))};
  } else if (value.starts_with("/")) {
    out = {PrinterKind::device, std::string(value)};
  } else {
    return "expected 'lp', 'lp:QUEUE', a device path or 'file:PATH'";
  }
  return {};
}

Refusal parse_station(std::string_view value, std::filesystem::path& out) {
  if (value.empty()) return "empty directory";
  if ((value == "~" || value.starts_with("~/")) && home_dir().empty()) return "'~' stands for HOME, which is not set";
  out = expand_home(value, home_dir());
  return {};
}

Refusal parse_text(std::string_view value, std::string& out) {
  auto text = utf8_to_cp437(value);
  if (!text) return "holds a character outside code page 437";
  if (text->size() > kSettingsTextMax) {
    return "longer than " + std::to_string(kSettingsTextMax) + " characters";
  }
  out = *text;
  return {};
}

// Returns nothing for an unknown key.
std::optional<Refusal> apply(Settings& s, std::string_view key, std::string_view value) {
  if (key == "serial_device") return parse_device(value, s.serial_device);
  if (key == "parallel_device") return parse_device(value, s.parallel_device);
  if (key == "printer") return parse_printer(value, s.printer);
  if (key == "station_a") return parse_station(value, s.station_a);
  if (key == "station_b") return parse_station(value, s.station_b);
  if (key == "station_c") return parse_station(value, s.station_c);
  if (key == "producer") return parse_text(value, s.producer);
  if (key == "contact") return parse_text(value, s.contact);
  if (key == "workshop_log") return parse_workshop_log(value, home_dir(), s.workshop_log);
  return std::nullopt;
}

bool readable_by_everyone(const std::filesystem::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 && (st.st_mode & S_IROTH) != 0;
}

// Why a file could not be read, in words ("is a folder", "cannot be opened: ...").
std::string read_failure_text(const Outcome& o) {
  if (o.reason == Reason::cannot_open && o.error_number == EISDIR) return "is a folder, not a file";
  if (o.reason == Reason::not_a_file) return "is " + o.detail + ", not a file";
  return std::string(o.reason == Reason::cannot_open ? "cannot be opened: " : "cannot be read: ") +
         std::strerror(o.error_number);
}

}  // namespace

bool is_simulated_device(std::string_view device) {
  return device == "sim" || device.starts_with("sim:");
}

Settings default_settings() { return Settings{}; }

Settings load_settings(const std::filesystem::path& file, std::vector<std::string>& errors) {
  Settings s = default_settings();
  const std::string name = file.filename().string();
  std::string bytes;
  const Outcome read = read_file(file, kMaxSettingsSize + 1, bytes);
  if (read.reason == Reason::cannot_open && read.error_number == ENOENT) return s;
  if (!read.ok()) {
    errors.push_back(name + ": " + read_failure_text(read) + "; the defaults are used");
    return s;
  }
  if (bytes.size() > kMaxSettingsSize) {
    errors.push_back(name + ": larger than " + std::to_string(kMaxSettingsSize) +
                     " bytes, which no settings file comes near; the defaults are used");
    return s;
  }
  // The first faulty lines are told one by one, the rest only counted, so
  // that a file of nothing but faults still fits a notice.
  const std::size_t errors_before = errors.size();
  std::size_t faults = 0;
  const auto fault = [&](std::string text) {
    if (faults++ < kSettingsErrorsTold) errors.push_back(std::move(text));
  };
  std::string_view rest = bytes;
  for (int number = 1; !rest.empty(); ++number) {
    const auto nl = rest.find('\n');
    const std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    const std::string_view text = trim(line);
    if (text.empty() || text.front() == '#') continue;
    const std::string where = name + ":" + std::to_string(number) + ": ";
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) {
      fault(where + "expected 'key = value'");
      continue;
    }
    const std::string_view key = trim(text.substr(0, eq));
    const std::string_view value = trim(text.substr(eq + 1));
    const auto result = apply(s, key, value);
    if (!result) {
      fault(where + "unknown key '" + std::string(key) + "'");
    } else if (*result) {
      fault(where + "bad value for '" + std::string(key) + "': " + **result);
    }
  }
  if (faults > errors.size() - errors_before) {
    const std::size_t more = faults - (errors.size() - errors_before);
    errors.push_back(name + ": " + std::to_string(more) + " more faulty " + (more == 1 ? "line" : "lines") +
                     " (their keys keep the defaults)");
  }
  // A password must not stand where every user of the machine reads it.
  if (s.workshop_log.kind == LogKind::postgresql && uri_has_password(s.workshop_log.target) &&
      readable_by_everyone(file)) {
    errors.push_back(name + ": the workshop_log URI holds a password, but every user can read " + name +
                     "; the log is kept in " + default_log_file().string() +
                     " instead (put the password in a password file named by PGPASSFILE, or make " + name +
                     " private: chmod o-r)");
    s.workshop_log = {};
  }
  return s;
}

std::vector<std::filesystem::path> settings_folders(const Environment& env,
                                                    const std::vector<std::filesystem::path>& shipped) {
  std::vector<std::filesystem::path> folders{{}};
  if (const UserFolderPath user = user_folder(UserFolder::config, env); user.ok()) folders.push_back(user.path);
  folders.emplace_back(kSystemSettingsFolder);
  folders.insert(folders.end(), shipped.begin(), shipped.end());
  return folders;
}

std::vector<std::filesystem::path> settings_folders() {
  return settings_folders(process_environment(), installed_data_dirs());
}

std::filesystem::path find_settings_file(std::string_view name, const std::vector<std::filesystem::path>& folders) {
  std::error_code ec;
  for (const auto& dir : folders) {
    auto candidate = dir / name;
    if (std::filesystem::exists(candidate, ec)) return candidate;
  }
  return {};
}

std::filesystem::path find_settings_file(const std::filesystem::path& chosen) {
  if (!chosen.empty()) return chosen;
  return find_settings_file(kSettingsFileName, settings_folders());
}

std::string settings_files_report(const std::filesystem::path& chosen, bool with_setup) {
  const auto line = [](const char* what, const std::filesystem::path& file, const char* none) {
    std::error_code ec;
    const auto shown = file.empty() ? std::filesystem::path() : std::filesystem::absolute(file, ec);
    return std::string(what) + ": " + (file.empty() ? none : (ec ? file : shown).string()) + "\n";
  };
  std::string report = line("settings", find_settings_file(chosen), "none found, the defaults hold");
  if (with_setup) report += line("setup", find_settings_file("setup.vsk", settings_folders()), "none found");
  return report;
}

UserFolderPath station_c_folder(const Settings& settings, bool make, const Environment& env) {
  if (!settings.station_c.empty()) return {settings.station_c, {}};
  UserFolderPath folder = make ? make_user_folder(UserFolder::data, "vskdat", env) : user_folder(UserFolder::data, env);
  if (folder.ok() && !make) folder.path /= "vskdat";
  if (!folder.ok()) {
    folder.path.clear();
    folder.error = "station c: has no folder: " + folder.error + "; name one as station_c in vaskor.conf";
  }
  return folder;
}

}  // namespace vsk
