#pragma once
// A parameter set from any of its files and into any of them, by the table
// of file formats: data files (.DAT and the band data files), EPROM images
// (.BIN, Intel HEX, S-record) and JSON parameter sets.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "formats/file_formats.h"
#include "model/outcome.h"
#include "model/working_image.h"

namespace vsk {

struct WorkingData;
struct DataFolders;

// The name ends in the extension of a format of the table (any case).
bool has_format_extension(const std::filesystem::path& file);

// Loads a parameter set into `data`, which the caller has reset with `today`:
// a data file as the editor loads one, an image as the editor reads an EPROM
// (its job data reset to `today`), JSON over the defaults. The format is the
// one the name says; a name that says none is read by its content (see
// format_of), and `taken` (when given) says which format was read. A data
// file name holding a bare 4096-byte image without the data file mark is an
// image.
Outcome load_parameter_set(const std::filesystem::path& file, WorkingData& data, std::string_view today,
                           FormatTaken* taken = nullptr);
// The same on the bytes of a file already read; `file` names it.
Outcome load_parameter_bytes(const std::filesystem::path& file, std::string_view bytes, WorkingData& data,
                             std::string_view today, FormatTaken* taken = nullptr);

// Converts `data` into EPROM format over the template found in `folders`, as
// vsk build does: template_missing, or a channel that cannot be stored.
Outcome convert_parameter_set(WorkingData& data, const DataFolders& folders);

// An image read from an EPROM into `data`, as the editor reads one: decoded,
// the job data reset to `today`.
void decode_eprom(const EpromImage& image, WorkingData& data, std::string_view today);

// The EPROM image of a file: an image as it stands (bytes no record covers
// are 0xFF, as on an erased EPROM), a data file or JSON converted as the
// editor converts before burning. The firmware template must be found in
// `folders`. The format is chosen as load_parameter_set chooses it.
Outcome eprom_image_of(const std::filesystem::path& file, const DataFolders& folders, std::string_view today,
                       EpromImage& image, FormatTaken* taken = nullptr);
// The same on the bytes of a file already read; `file` names it.
Outcome eprom_image_of_bytes(const std::filesystem::path& file, std::string_view bytes, const DataFolders& folders,
                             std::string_view today, EpromImage& image, FormatTaken* taken = nullptr);

// Reads a file whose format is not known before: at most as many bytes as
// the format its name says (any format when it says none) takes.
Outcome read_parameter_file(const std::filesystem::path& file, std::string& bytes);

// A whole radio image: its stored checksum (819-822) is the sum of its 4096
// bytes, and byte 0x300 names a known software version. bad_checksum or
// unknown_software say which test failed.
Outcome check_radio_image(const EpromImage& image);

// Converts `data` into EPROM format over the template found in `folders` and
// writes it as a file of `format`: the data file, the image in one of the
// image formats or the parameter set as JSON. Nothing is written when the
// template is missing or a channel cannot be stored.
Outcome save_parameter_set(const std::filesystem::path& file, Format format, WorkingData& data,
                           const DataFolders& folders);
// The bytes save_parameter_set writes, for a caller that writes several
// files as one set.
Outcome parameter_set_bytes(const std::filesystem::path& file, Format format, WorkingData& data,
                            const DataFolders& folders, std::string& bytes);

// One output of a set of files written from one parameter set.
struct ParameterOutput {
  std::filesystem::path file;
  Format format;
};

// Writes every output as one set: stale temporaries of the targets that dead
// processes left are removed, each file's bytes are made and written as a
// temporary, and only when all are written are they renamed. On a failure
// `replaced` counts the targets renamed before it (0 unless the rename of a
// later one failed); nothing else is touched.
[[nodiscard]] Outcome save_parameter_files(std::span<const ParameterOutput> outputs, WorkingData& data,
                                           const DataFolders& folders, std::size_t& replaced);

// Writes an image read from an EPROM as a file of `format`: as it stands (an
// image format), or decoded with its job data reset to `today` (JSON), and saved
// as the editor saves right after the read (data file; without a template the
// image keeps the firmware it was read with).
Outcome save_eprom_image(const std::filesystem::path& file, Format format, const EpromImage& image,
                         const DataFolders& folders, std::string_view today);

}  // namespace vsk
