#pragma once
// The disk stations a:, b: and c: of the file screens, as the folders of the
// settings file. What a floppy drive's controller used to tell (a disk in the
// drive, the write-protect tab, free clusters) comes from the folder's file
// system instead.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vsk {

struct Settings;

inline constexpr int kStationCount = 3;  // 0 "a:", 1 "b:", 2 "c:"

struct StationSpace {
  std::uint64_t free_blocks = 0;  // blocks an ordinary program may still fill
  std::uint64_t block_size = 0;   // bytes; one block counts as one cluster
};

class DiskStations {
 public:
  virtual ~DiskStations() = default;
  // The folder that stands for the station; empty outside 0..2.
  virtual std::filesystem::path folder(int station) const = 0;
  // A disk in the drive: the folder is there and can be listed.
  virtual bool readable(int station) = 0;
  // The medium refuses writing: a read-only file system, or no file can be
  // created in the folder (permissions, as the kernel applies them to us).
  virtual bool write_protected(int station) = 0;
  // The folder's file system; nothing when it does not say.
  virtual std::optional<StationSpace> free_space(int station) = 0;
};

// The stations of the settings, read at each call (the settings file is
// read after the context is built).
class FolderStations final : public DiskStations {
 public:
  explicit FolderStations(const Settings& settings) : settings_(settings) {}
  std::filesystem::path folder(int station) const override;
  bool readable(int station) override;
  bool write_protected(int station) override;
  std::optional<StationSpace> free_space(int station) override;

 private:
  const Settings& settings_;
};

// The simulated twin: stations on folders of a test's choosing, each with
// the faults of a drive to inject. Without a fault the folder's own file
// system answers, as in FolderStations.
class SimulatedStations final : public DiskStations {
 public:
  struct Drive {
    std::filesystem::path folder;
    bool no_disk = false;                // the verify step fails
    bool write_protected = false;        // the tab is set
    std::optional<StationSpace> space;   // reported instead of the folder's
  };
  std::array<Drive, kStationCount> drives;
  // Every check asked, in order: "readable 0", "write_protected 1", "free_space 1".
  std::vector<std::string> checks;

  std::filesystem::path folder(int station) const override;
  bool readable(int station) override;
  bool write_protected(int station) override;
  std::optional<StationSpace> free_space(int station) override;
};

// The checks on a folder that both adapters use.
bool folder_readable(const std::filesystem::path& folder);
bool folder_write_protected(const std::filesystem::path& folder);
std::optional<StationSpace> folder_free_space(const std::filesystem::path& folder);

}  // namespace vsk
