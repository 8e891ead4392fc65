#pragma once
// Fleet builds: one base parameter set and a CSV table with a row per radio
// holding what differs from radio to radio (the EPROM number, the
// identification code, the customer, a remark line, ...: any key of the
// set's JSON by its path as the column's name, "identification.prom_number",
// "id_code", "admin.remarks[1]"). Each radio gets a data file and an EPROM
// image named from a column, and the fleet a manifest that lists them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/data_record.h"
#include "model/outcome.h"
#include "model/working_image.h"
#include "platform/atomic_file.h"

namespace vsk {

struct WorkingData;
struct DataFolders;

inline constexpr std::string_view kFleetManifest = "manifest.csv";
inline constexpr std::string_view kDefaultNameColumn = "name";

struct FleetRadio {
  std::string name;
  std::size_t line = 0;  // of its row in the fleet table
  std::int32_t prom_number = 0;
  std::uint16_t checksum = 0;
  // Where its working image (the EPROM image and the administrative tail
  // the data file holds) differs from the fleet's reference image: the
  // radios of a fleet differ in a few bytes, and thousands of them are kept
  // until the last row passed.
  std::vector<std::uint8_t> changes;
  std::string dat_file() const { return name + ".dat"; }
  std::string bin_file() const { return name + ".bin"; }
};

struct [[nodiscard]] FleetBuild {
  std::vector<FleetRadio> radios;
  // Every refused header cell and row, in file order: where = "line 4,
  // column 2 (id_code)", detail = why.
  std::vector<Outcome> refused;
  // One line per channel plan with columns it does not read.
  std::vector<std::string> notices;
  // The working image of the first radio built, which the others' changes
  // apply to.
  WorkingImage reference{};
  bool ok() const { return refused.empty(); }

  // A radio's working image, its EPROM image and its data file.
  WorkingImage working_image(const FleetRadio& radio) const;
  EpromImage image(const FleetRadio& radio) const;
  DataRecord dat(const FleetRadio& radio) const;
};

// A base set ready for fleets: its values and its keys as JSON, made once
// for any number of fleet tables.
class FleetBase {
 public:
  explicit FleetBase(const WorkingData& base);
  ~FleetBase();
  FleetBase(const FleetBase&) = delete;
  FleetBase& operator=(const FleetBase&) = delete;

  struct Parts;
  const Parts& parts() const { return *parts_; }

 private:
  std::unique_ptr<Parts> parts_;
};

// Builds every radio of the fleet table in memory: the base with the row's
// values, read as the JSON of vsk build is read and converted over the
// firmware template found in `folders`, so that each row is checked as vsk
// build checks a set; an image that vsk burn would refuse as no whole radio
// image (a software version other than 1 or 2) is refused too. A table that
// is not UTF-8 is read as Windows-1252, as spreadsheets on Windows save CSV.
// Blanks around a cell are no part of its value. `name_column` names the
// column that gives the files' names (ASCII letters and digits, '-', '_' and
// '.', told apart without case); it may be a key of the set too. A column
// channels_file names a channel plan per radio (formats/fleet_plans.h) found
// from `plan_folder`, which replaces the base's channels; without a folder
// such plans are refused.
FleetBuild build_fleet(const FleetBase& base, std::string_view fleet_csv, const DataFolders& folders,
                       std::string_view name_column = kDefaultNameColumn,
                       const std::optional<std::filesystem::path>& plan_folder = std::nullopt);
FleetBuild build_fleet(const WorkingData& base, std::string_view fleet_csv, const DataFolders& folders,
                       std::string_view name_column = kDefaultNameColumn,
                       const std::optional<std::filesystem::path>& plan_folder = std::nullopt);

// Whether `dir` can take a fleet: a folder, or nothing yet by that name.
// cannot_create, naming what is wrong in detail (an empty name, a file of
// another kind, a symbolic link to a folder that is not there) or with the
// system's error.
Outcome check_fleet_folder(const std::filesystem::path& dir);

// Writes each radio's .dat and .bin into `dir` (made when missing) and the
// manifest as one set: every file is written before the first replaces its
// old one; when any cannot be written, every old file stays. The manifest is
// replaced last, so that the old one lists its whole fleet until then. The
// files are made again at will from the fleet table: they reach the disk in
// whenever the kernel writes them back unless `durability` asks for it
// before the return.
Outcome write_fleet(const std::filesystem::path& dir, const FleetBuild& fleet,
                    Durability durability = Durability::unsynced);

// The manifest: name, dat, bin, prom_number, checksum ("0x1A2B").
std::string fleet_manifest_csv(const std::vector<FleetRadio>& radios);

struct ManifestEntry {
  std::string name, dat, bin;
  std::int32_t prom_number = 0;
  std::uint16_t checksum = 0;
};

// The entry of radio `name` in the manifest of `dir`; refused (with the
// manifest's path) when there is no manifest, the manifest is broken or
// names no such radio.
Outcome find_fleet_radio(const std::filesystem::path& dir, std::string_view name, ManifestEntry& entry);

}  // namespace vsk
