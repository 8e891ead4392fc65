#pragma once
// A parameter set from any of its files and into any of them: data files
// (.DAT and the band data files), 4096-byte EPROM images (.BIN), Intel HEX
// images (.INT, .HEX) and JSON parameter sets (.JSON).
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "model/outcome.h"
#include "model/working_image.h"

namespace vsk {

struct WorkingData;
struct DataFolders;

enum class ParameterFile { data, image, intel_hex, json };

// The kind of a file by its extension, in any case: .bin, .int or .hex,
// .json; any other name is a data file.
ParameterFile parameter_file_kind(const std::filesystem::path& file);
// The name ends in one of .dat, .bin, .int, .hex, .json (any case).
bool has_parameter_file_extension(const std::filesystem::path& file);

// Loads a parameter set into `data`, which the caller has reset with `today`:
// a data file as the editor loads one, an image as the editor reads an EPROM
// (its job data reset to `today`), JSON over the defaults. A data file name
// holding a bare 4096-byte image without the data file mark is an image.
Outcome load_parameter_set(const std::filesystem::path& file, WorkingData& data, std::string_view today);

// Converts `data` into EPROM format over the template found in `folders`, as
// vsk build does: template_missing, or a channel that cannot be stored.
Outcome convert_parameter_set(WorkingData& data, const DataFolders& folders);

// An image read from an EPROM into `data`, as the editor reads one: decoded,
// the job data reset to `today`.
void decode_eprom(const EpromImage& image, WorkingData& data, std::string_view today);

// The EPROM image of a file: an image as it stands (bytes no Intel HEX record
// covers are 0xFF, as on an erased EPROM), a data file or JSON converted as
// the editor converts before burning. The firmware template must be found in
// `folders`.
Outcome eprom_image_of(const std::filesystem::path& file, const DataFolders& folders, std::string_view today,
                       EpromImage& image);

// A whole radio image: its stored checksum (819-822) is the sum of its 4096
// bytes, and byte 0x300 names a known software version. bad_checksum or
// unknown_software say which test failed.
Outcome check_radio_image(const EpromImage& image);

// Converts `data` into EPROM format over the template found in `folders` and
// writes it as a file of `kind`: the data file, the 4096-byte image, its
// Intel HEX or the parameter set as JSON. Nothing is written when the
// template is missing or a channel cannot be stored.
Outcome save_parameter_set(const std::filesystem::path& file, ParameterFile kind, WorkingData& data,
                           const DataFolders& folders);
// The bytes save_parameter_set writes, for a caller that writes several
// files as one set.
Outcome parameter_set_bytes(ParameterFile kind, WorkingData& data, const DataFolders& folders, std::string& bytes);

// One output of a set of files written from one parameter set.
struct ParameterOutput {
  std::filesystem::path file;
  ParameterFile kind;
};

// Writes every output as one set: stale temporaries of the targets that dead
// processes left are removed, each file's bytes are made and written as a
// temporary, and only when all are written are they renamed. On a failure
// `replaced` counts the targets renamed before it (0 unless the rename of a
// later one failed); nothing else is touched.
[[nodiscard]] Outcome save_parameter_files(std::span<const ParameterOutput> outputs, WorkingData& data,
                                           const DataFolders& folders, std::size_t& replaced);

// Writes an image read from an EPROM as a file of `kind`: as it stands (.BIN,
// Intel HEX), or decoded with its job data reset to `today` (JSON), and saved
// as the editor saves right after the read (data file; without a template the
// image keeps the firmware it was read with).
Outcome save_eprom_image(const std::filesystem::path& file, ParameterFile kind, const EpromImage& image,
                         const DataFolders& folders, std::string_view today);

}  // namespace vsk
