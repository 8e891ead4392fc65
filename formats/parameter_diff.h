#pragma once
// Two parameter sets compared field by field: the values the screens show,
// channels matched by their numbers, then the EPROM bytes that no field
// explains: the firmware outside the parameter areas, summarised.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/outcome.h"
#include "formats/file_formats.h"
#include "model/working_data.h"
#include "model/working_image.h"

namespace vsk {

struct DataFolders;

// One side of a comparison.
struct DiffSide {
  std::string name;  // for the output: the file, or the EPROM and its programmer (UTF-8)
  WorkingData data;
  // What an EPROM holds or would be burnt with; nothing when no image could
  // be made (the reason in `no_image`).
  std::optional<EpromImage> image;
  std::string no_image;
  bool job_data = true;  // an EPROM image holds no job data
  FormatTaken taken;     // the format a file side was read as
};

// A side from a file: an image (.bin, .int, ...) as it stands, a data file or
// JSON as the conversion builds its image over the firmware template found
// in `folders`.
Outcome load_diff_side(const std::filesystem::path& file, const DataFolders& folders, std::string_view today,
                       DiffSide& side);
// The same on the bytes of a file already read; `file` names it.
Outcome load_diff_side(const std::filesystem::path& file, std::string_view bytes, const DataFolders& folders,
                       std::string_view today, DiffSide& side);
// A side from an EPROM read.
DiffSide eprom_diff_side(std::string name, const EpromImage& image, std::string_view today);

struct FieldDifference {
  std::string section;  // titles, labels and values in code page 437
  std::string key;      // "id_code", "admin.remarks[2]", "channels.tx_frequency"
  std::string label;
  int channel = -1;                // the channel number, for a channel's field or a channel only one side has
  std::optional<std::string> a, b;  // nothing: that side has no such channel
};

struct ByteDifference {
  std::size_t count = 0;
  std::size_t first = 0;
};

struct ParameterDiff {
  std::vector<FieldDifference> fields;
  bool images_compared = false;
  ByteDifference firmware;         // outside the parameter areas
  ByteDifference parameter_bytes;  // inside them, counted only when every field reads the same
  bool job_data_compared = false;
  std::vector<std::string> notes;  // what was not compared, and why (UTF-8)
  bool equal() const { return fields.empty() && firmware.count == 0 && parameter_bytes.count == 0; }
};

ParameterDiff diff_parameter_sets(const DiffSide& a, const DiffSide& b);

// The differences as aligned text under a header naming both sides (UTF-8);
// "no differences" when there are none; the notes last.
std::string diff_text(const ParameterDiff& diff, const DiffSide& a, const DiffSide& b);
// The same as JSON for scripts.
std::string diff_json(const ParameterDiff& diff, const DiffSide& a, const DiffSide& b);

}  // namespace vsk
