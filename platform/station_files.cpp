#include "platform/station_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "model/cp437.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;

bool is_regular(const fs::directory_entry& e) {
  std::error_code ec;
  return e.is_regular_file(ec);
}

// A name a file list can show, as CP437.
std::optional<std::string> listable_name(const std::string& utf8) {
  if (utf8.empty() || utf8.front() == '.') return std::nullopt;
  auto name = utf8_to_cp437(utf8);
  if (!name || name->size() > kStationNameWidth) return std::nullopt;
  for (unsigned char c : *name)
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  return name;
}

std::string ascii_lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

std::vector<std::string> station_file_names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return names;
  for (const auto& entry : it) {
    if (!is_regular(entry)) continue;
    if (auto name = listable_name(entry.path().filename().string())) names.push_back(std::move(*name));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  });
  if (names.size() > kStationListMax) names.resize(kStationListMax);
  return names;
}

std::optional<fs::path> station_file(const fs::path& folder, std::string_view cp437_name) {
  if (folder.empty() || cp437_name.empty() || cp437_name == "." || cp437_name == "..") return std::nullopt;
  for (unsigned char c : cp437_name)
    if (c == '/' || c == '\\' || c == 0) return std::nullopt;
  const std::string name = cp437_to_utf8(cp437_name);
  const fs::path exact = folder / name;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  const std::string wanted = ascii_lower(name);
  std::optional<fs::path> match;
  fs::directory_iterator it(folder, ec);
  if (ec) return exact;
  for (const auto& entry : it) {
    if (!is_regular(entry) || ascii_lower(entry.path().filename().string()) != wanted) continue;
    if (match) return exact;  // more than one: none is meant more than another
    match = entry.path();
  }
  return match ? *match : exact;
}

bool can_read_file(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  // Without blocking, should the name have become a pipe in between.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

int probe_create(const fs::path& folder) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path probe =
        folder / (".vsk-probe-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(probe.c_str());
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

bool can_replace_file(const fs::path& file) {
  std::error_code ec;
  const fs::path folder = file.parent_path();
  if (!fs::is_directory(folder, ec)) return false;
  const auto st = fs::status(file, ec);
  if (fs::exists(st)) {
    if (!fs::is_regular_file(st)) return false;
    // A file that is protected against writing stays so; the kernel applies
    // the mode bits as it would to an open for writing.
    if (::access(file.c_str(), W_OK) != 0) return false;
  }
  return probe_create(folder) == 0;
}

}  // namespace vsk
