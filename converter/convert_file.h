#pragma once
// The conversion pipeline: one input file, its outputs beside it, one log
// line per step.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "converter/printout.h"
#include "formats/binary_file.h"
#include "formats/file_formats.h"
#include "platform/atomic_file.h"
#include "platform/local_date.h"

namespace vsk {

// Outputs to write, one bit per format of the table of file formats.
using OutputSet = std::uint8_t;
constexpr OutputSet output_bit(Format format) { return static_cast<OutputSet>(1u << static_cast<unsigned>(format)); }
// Every format the converter writes beside an input of another: the data
// file, the .BIN and the .INT.
OutputSet converter_outputs();

// The name of a format in the log ("Binary"), "Unknown" for none.
std::string_view kind_name(const FileFormat* format);

// The format the converter reads a file as by its extension (from the last
// '.' of the file name, any case): a data file or an image format; null for
// any other name.
const FileFormat* file_kind(std::string_view file_name);

// The file name with its extension replaced (or `ext` appended when it has none).
std::string with_extension(std::string_view file_name, std::string_view ext);

// The log: CP437 lines, only ever appended to.
using Log = std::vector<std::string>;

// Appends one line; without a log it does nothing.
void log_line(Log* log, std::string_view text);

// Producer and contact texts of reproduced data and the printout header.
struct ConverterSettings {
  std::string producer = "vaskor toolset";
  std::string contact = "Service: see README";
};

// Everything a conversion needs besides the file.
struct ConverterContext {
  FirmwareTemplates templates;
  PrintoutTemplate printout_template;
  Reproduction reproduction;  // producer and contact texts, date of today
  std::string header_contact;
  // The window takes only data files of its own kind; vsk convert also those
  // of the editor.
  ReservedRule data_files = ReservedRule::ff_only;
  // An existing data file with other content is kept (vsk convert without
  // --force); otherwise outputs replace what was there.
  bool keep_differing_data_files = false;
  // An image whose byte 0x300 fails the EPROM read's plausibility test (an
  // erased or foreign image) gives no data file, unless taken as it stands
  // (--raw); `raw_hint` is added to the reason, to say how.
  bool raw_images = false;
  std::string raw_hint;
  // A file whose name says no format is read by its content (vsk convert);
  // the window goes by the name alone.
  bool formats_by_content = false;
  // Outputs are made again from their inputs at will: they reach the disk
  // when the kernel writes them back, unless asked to before the conversion
  // ends.
  Durability durability = Durability::unsynced;
};

// The built-in templates, the given texts and the date of the reproductions.
ConverterContext make_context(const ConverterSettings& settings, const LocalDate& today);
// The same with today's local date.
ConverterContext make_context(const ConverterSettings& settings);

struct [[nodiscard]] FileConversion {
  bool ok = false;  // the load and the last save that ran succeeded
  // A file that cannot be opened or created, a bad hexadecimal digit or a
  // date that is no calendar date ended the conversion at once: the window
  // shows it in its error box, the batch on stderr. The lines logged so far
  // stay in the log.
  Outcome stopped;
  // A failure the log tells, in one line of words naming the file (UTF-8),
  // for the batch's error stream; empty when `ok` or `stopped` says it.
  std::string failure;
};

// Converts one file: its outputs beside it, one log line per step, and the
// reason of a refused load or save logged before its line.
FileConversion convert_file(const std::string& file_name, OutputSet outputs, bool printout_wanted, Log* log,
                            const ConverterContext& context);

// Every file the conversions of `inputs` may write (each converter output
// and the .txt beside each).
std::vector<std::filesystem::path> output_files(const std::vector<std::string>& inputs);

// The failures that end a conversion at once instead of being logged.
bool stops_the_conversion(const Outcome& outcome);

}  // namespace vsk
