#include "platform/disk_stations.h"

#include <dirent.h>
#include <sys/statvfs.h>

#include <cerrno>

#include "platform/settings.h"
#include "platform/station_files.h"

namespace vsk {

bool folder_readable(const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  errno = 0;
  const bool read = ::readdir(dir) != nullptr || errno == 0;
  ::closedir(dir);
  return read;
}

bool folder_write_protected(const std::filesystem::path& folder) {
  struct statvfs vfs {};
  if (::statvfs(folder.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0) return true;
  // A full medium is no write protection: the free-space check tells it.
  const int refused = probe_create(folder);
  return refused == EROFS || refused == EACCES || refused == EPERM;
}

std::optional<StationSpace> folder_free_space(const std::filesystem::path& folder) {
  struct statvfs vfs {};
  if (::statvfs(folder.c_str(), &vfs) != 0) return std::nullopt;
  const std::uint64_t block = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
  if (block == 0) return std::nullopt;
  return StationSpace{static_cast<std::uint64_t>(vfs.f_bavail), block};
}

std::filesystem::path FolderStations::folder(int station) const {
  switch (station) {
    case 0: return settings_.station_a;
    case 1: return settings_.station_b;
    // The default folder is made on first use; without it the station has
    // no folder, and the file screens say the directory is not there.
    case 2: {
      const UserFolderPath c = station_c_folder(settings_, true);
      return c.ok() ? c.path : std::filesystem::path{};
    }
    default: return {};
  }
}

bool FolderStations::readable(int station) { return folder_readable(folder(station)); }
bool FolderStations::write_protected(int station) { return folder_write_protected(folder(station)); }
std::optional<StationSpace> FolderStations::free_space(int station) { return folder_free_space(folder(station)); }

std::filesystem::path SimulatedStations::folder(int station) const {
  if (station < 0 || station >= kStationCount) return {};
  return drives[static_cast<std::size_t>(station)].folder;
}

bool SimulatedStations::readable(int station) {
  checks.push_back("readable " + std::to_string(station));
  if (station < 0 || station >= kStationCount || drives[static_cast<std::size_t>(station)].no_disk) return false;
  return folder_readable(folder(station));
}

bool SimulatedStations::write_protected(int station) {
  checks.push_back("write_protected " + std::to_string(station));
  if (station < 0 || station >= kStationCount) return true;
  return drives[static_cast<std::size_t>(station)].write_protected || folder_write_protected(folder(station));
}

std::optional<StationSpace> SimulatedStations::free_space(int station) {
  checks.push_back("free_space " + std::to_string(station));
  if (station < 0 || station >= kStationCount) return std::nullopt;
  const Drive& d = drives[static_cast<std::size_t>(station)];
  return d.space ? d.space : folder_free_space(d.folder);
}

}  // namespace vsk
