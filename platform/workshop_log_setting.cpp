#include "platform/workshop_log_setting.h"

#include <vector>

#include "platform/user_folders.h"

namespace vsk {
namespace {

constexpr std::string_view kMask = "****";

// The parts of "scheme://userinfo@hosts/db?params" that may hold a password:
// where the userinfo's password begins and ends, and the query.
struct UriParts {
  std::size_t password_begin = std::string_view::npos;
  std::size_t password_end = std::string_view::npos;
  std::size_t query_begin = std::string_view::npos;  // after '?'
};

UriParts split_uri(std::string_view uri) {
  UriParts parts;
  const auto scheme_end = uri.find("://");
  if (scheme_end == std::string_view::npos) return parts;
  const std::size_t authority = scheme_end + 3;
  const auto authority_end = uri.find_first_of("/?", authority);
  const std::string_view auth = uri.substr(authority, authority_end == std::string_view::npos
                                                          ? std::string_view::npos
                                                          : authority_end - authority);
  const auto at = auth.rfind('@');
  if (at != std::string_view::npos) {
    const auto colon = auth.find(':');
    if (colon != std::string_view::npos && colon < at) {
      parts.password_begin = authority + colon + 1;
      parts.password_end = authority + at;
    }
  }
  const auto q = uri.find('?', authority);
  if (q != std::string_view::npos) parts.query_begin = q + 1;
  return parts;
}

// The [begin, end) ranges of "password=VALUE" values in the query.
std::vector<std::pair<std::size_t, std::size_t>> password_params(std::string_view uri, std::size_t query) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  if (query == std::string_view::npos) return out;
  std::size_t at = query;
  while (at <= uri.size()) {
    auto end = uri.find('&', at);
    if (end == std::string_view::npos) end = uri.size();
    const std::string_view param = uri.substr(at, end - at);
    if (param.starts_with("password=")) out.emplace_back(at + 9, end);
    at = end + 1;
  }
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::string> passwords_of(std::string_view uri) {
  std::vector<std::string> out;
  const UriParts parts = split_uri(uri);
  if (parts.password_begin != std::string_view::npos && parts.password_end > parts.password_begin)
    out.emplace_back(uri.substr(parts.password_begin, parts.password_end - parts.password_begin));
  for (const auto& [b, e] : password_params(uri, parts.query_begin))
    if (e > b) out.emplace_back(uri.substr(b, e - b));
  return out;
}

void replace_all(std::string& text, const std::string& what) {
  if (what.empty()) return;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + kMask.size()))
    text.replace(at, what.size(), kMask);
}

}  // namespace

std::optional<std::string> parse_workshop_log(std::string_view value, std::string_view home,
                                              WorkshopLogSetting& out) {
  if (value == "off") {
    out = {LogKind::off, ""};
  } else if (value.starts_with("sqlite:")) {
    const std::string_view file = value.substr(7);
    if (file.empty()) return "expected a file after 'sqlite:'";
    out = {LogKind::sqlite, expand_home(file, home)};
  } else if (value.starts_with("postgresql://") || value.starts_with("postgres://")) {
    out = {LogKind::postgresql, std::string(value)};
  } else {
    return "expected 'sqlite:PATH', 'postgresql://...' or 'off'";
  }
  return std::nullopt;
}

std::filesystem::path default_log_file() {
  const UserFolderPath data = user_folder(UserFolder::data);
  return data.ok() ? data.path / "workshop.sqlite" : std::filesystem::path{};
}

bool uri_has_password(std::string_view uri) { return !passwords_of(uri).empty(); }

std::string redact_uri(std::string_view uri) {
  const UriParts parts = split_uri(uri);
  std::vector<std::pair<std::size_t, std::size_t>> ranges = password_params(uri, parts.query_begin);
  if (parts.password_begin != std::string_view::npos) ranges.insert(ranges.begin(), {parts.password_begin, parts.password_end});
  std::string out;
  std::size_t at = 0;
  for (const auto& [b, e] : ranges) {
    out.append(uri.substr(at, b - at));
    out.append(kMask);
    at = e;
  }
  out.append(uri.substr(at));
  return out;
}

std::string redact_password(std::string text, std::string_view uri) {
  for (const std::string& password : passwords_of(uri)) {
    replace_all(text, password);
    replace_all(text, percent_decoded(password));
  }
  return text;
}

}  // namespace vsk
