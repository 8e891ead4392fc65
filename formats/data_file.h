#pragma once
// The editor's data file reader and writer (1007-byte current version, the
// 1006-byte older version is read too).
#include <filesystem>

#include "formats/data_record.h"
#include "model/working_image.h"

namespace vsk {

struct WorkingData;
struct Feedback;

// Reads the parameter areas and the administrative tail of a data file into
// the working image. 0 on success, -1 after telling the user (cannot open,
// unknown version, too short); on -1 the working image is unchanged.
int read_data_file(const std::filesystem::path& file, WorkingData& data, Feedback& feedback);

// Writes the parameter areas and the tail as a current-version data file,
// atomically. 0 on success, -1 after telling the user; on -1 any previous file
// of that name is unchanged.
int write_data_file(const std::filesystem::path& file, const WorkingData& data, Feedback& feedback);

// The 1007 bytes of a current-version data file holding this image's areas.
DataRecord data_file_bytes(const WorkingImage& image);

}  // namespace vsk
