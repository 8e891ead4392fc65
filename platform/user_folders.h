#pragma once
// The user's own folders of the toolset, by the XDG base directory rules:
// settings in $XDG_CONFIG_HOME, data in $XDG_DATA_HOME, state (such as the
// simulated programmer's chip) in $XDG_STATE_HOME, each in a folder "vaskor"
// and each defaulting to its folder in $HOME. Every part of the toolset that
// keeps a file of the user's asks here.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vsk {

enum class UserFolder { config, data, state };

// One environment variable; nullptr when unset. Tests pass their own.
using Environment = std::function<const char*(const char*)>;
Environment process_environment();

struct [[nodiscard]] UserFolderPath {
  std::filesystem::path path;  // empty when the folder cannot be named
  std::string error;           // why not, e.g. "HOME is not set"
  bool ok() const { return error.empty(); }
};

// "$XDG_DATA_HOME/vaskor", or "$HOME/.local/share/vaskor" when that variable
// is unset, empty or not an absolute path (the rules pass over such a value);
// likewise ~/.config and ~/.local/state. Without a usable HOME the error says
// so instead of falling back to the root folder.
UserFolderPath user_folder(UserFolder which, const Environment& env = process_environment());

// The same folder, with `sub` below it (when given), created with its
// parents when missing (mode 0700, as the rules ask); the error names the
// folder that could not be made.
UserFolderPath make_user_folder(UserFolder which, const std::filesystem::path& sub = {},
                                const Environment& env = process_environment());

// A leading "~" or "~/" replaced by `home`; other texts unchanged.
std::string expand_home(std::string_view path, std::string_view home);

}  // namespace vsk
