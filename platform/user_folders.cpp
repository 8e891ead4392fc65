#include "platform/user_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vsk {
namespace {

struct Rule {
  const char* variable;
  const char* below_home;
};

Rule rule_of(UserFolder which) {
  switch (which) {
    case UserFolder::config: return {"XDG_CONFIG_HOME", ".config"};
    case UserFolder::data: return {"XDG_DATA_HOME", ".local/share"};
    case UserFolder::state: return {"XDG_STATE_HOME", ".local/state"};
  }
  return {"XDG_DATA_HOME", ".local/share"};
}

bool absolute(const char* value) { return value != nullptr && value[0] == '/'; }

}  // namespace

Environment process_environment() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

UserFolderPath user_folder(UserFolder which, const Environment& env) {
  const Rule rule = rule_of(which);
  if (const char* set = env(rule.variable); absolute(set)) return {std::filesystem::path(set) / "vaskor", {}};
  const char* home = env("HOME");
  if (home == nullptr || *home == '\0')
    return {{}, std::string("HOME is not set (nor ") + rule.variable + ")"};
  if (!absolute(home)) return {{}, std::string("HOME is not an absolute path: ") + home};
  return {std::filesystem::path(home) / rule.below_home / "vaskor", {}};
}

UserFolderPath make_user_folder(UserFolder which, const std::filesystem::path& sub, const Environment& env) {
  UserFolderPath folder = user_folder(which, env);
  if (!folder.ok()) return folder;
  if (!sub.empty()) folder.path /= sub;
  // The missing levels, outermost first, each made private to the user.
  std::vector<std::filesystem::path> missing;
  for (auto p = folder.path; !p.empty() && p != p.root_path(); p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0) break;
    missing.insert(missing.begin(), p);
  }
  for (const auto& p : missing) {
    if (::mkdir(p.c_str(), 0700) != 0 && errno != EEXIST) {
      folder.error = p.string() + " cannot be made: " + std::strerror(errno);
      return folder;
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(folder.path, ec)) folder.error = folder.path.string() + " is not a folder";
  return folder;
}

std::string expand_home(std::string_view path, std::string_view home) {
  if (path == "~") return std::string(home);
  if (path.starts_with("~/")) return std::string(home) + std::string(path.substr(1));
  return std::string(path);
}

}  // namespace vsk
