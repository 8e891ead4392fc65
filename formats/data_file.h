#pragma once
// The editor's data file reader and writer (1007-byte current version, the
// 1006-byte older version is read too).
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "formats/data_record.h"
#include "model/outcome.h"
#include "model/working_image.h"

namespace vsk {

struct WorkingData;

// Reads the parameter areas and the administrative tail of a data file into
// the working image. Refuses a file that cannot be opened, whose magic names
// no known version or that is shorter than its version; the working image is
// unchanged then.
Outcome read_data_file(const std::filesystem::path& file, WorkingData& data);
// The same on the bytes of a file already read (`file` names it in the outcome).
Outcome read_data_file_bytes(const std::filesystem::path& file, std::string_view bytes, WorkingData& data);

// The first bytes of a data file: the mark of either version.
bool looks_like_data_file(std::string_view start, std::uintmax_t size);

// Writes the parameter areas and the tail as a current-version data file,
// atomically; on failure any previous file of that name is unchanged.
Outcome write_data_file(const std::filesystem::path& file, const WorkingData& data);

// The 1007 bytes of a current-version data file holding this image's areas.
DataRecord data_file_bytes(const WorkingImage& image);

}  // namespace vsk
