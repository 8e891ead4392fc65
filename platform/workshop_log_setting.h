#pragma once
// Where the workshop's log is kept: the `workshop_log` setting of
// vaskor.conf. "sqlite:PATH" names a database file, "postgresql://..." (or
// "postgres://...") a server by a libpq connection URI, "off" no log. The
// default is the file workshop.sqlite in the user's data folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vsk {

enum class LogKind { off, sqlite, postgresql };

struct WorkshopLogSetting {
  LogKind kind = LogKind::sqlite;
  // The SQLite file (empty: default_log_file()), or the connection URI.
  std::string target;
  bool operator==(const WorkshopLogSetting&) const = default;
};

// Stores the setting of `value`, or returns why it is refused. A leading "~"
// of a file is the home folder `home`.
std::optional<std::string> parse_workshop_log(std::string_view value, std::string_view home,
                                              WorkshopLogSetting& out);

// $XDG_DATA_HOME/vaskor/workshop.sqlite, with ~/.local/share for an unset or
// relative $XDG_DATA_HOME; empty when neither it nor $HOME is set.
std::filesystem::path default_log_file();

// Whether a connection URI carries a password (in its user part or as a
// "password" parameter).
bool uri_has_password(std::string_view uri);

// The URI with its password, wherever it stands, replaced by "****".
std::string redact_uri(std::string_view uri);

// `text` with every occurrence of the URI's password (as it stands and
// %-decoded) replaced by "****".
std::string redact_password(std::string text, std::string_view uri);

}  // namespace vsk
