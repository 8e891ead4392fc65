#pragma once
// The one table of the files a parameter set lives in: each format's name,
// extensions, what it holds, reader, writer and size bounds. The loader, the
// converter, vsk's output checks and its help read it. A new format is its
// reader and writer in a file of its own and one row here.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/outcome.h"
#include "model/working_image.h"

namespace vsk {

// The formats, in the order of the table.
enum class Format : std::uint8_t { data, image, intel_hex, srec, json };

// What a file of a format holds.
enum class Holds : std::uint8_t {
  data_file,      // the parameter areas and the job data, as the editor saves them
  image,          // the 4096-byte EPROM image
  parameter_set,  // the working variables, without an image
};

// An image format's bytes into the image, up to its highest byte written,
// and an image into its bytes (`file` names the output, for a format whose
// extensions tell variants apart).
using ImageReader = Outcome (*)(std::string_view bytes, std::vector<std::uint8_t>& image);
using ImageWriter = void (*)(std::span<const std::uint8_t> image, const std::filesystem::path& file,
                             std::string& out);
// Whether a file's first bytes (and its size) are those of the format.
using ContentTest = bool (*)(std::string_view start, std::uintmax_t size);

struct FileFormat {
  Format id;
  std::string_view name;      // "S-record", in help texts
  std::string_view a_name;    // "an S-record image", in messages
  std::string_view log_name;  // the converter's log: "VASKOR Binary file load ..."
  std::array<std::string_view, 3> extensions;  // lower case; the first names outputs, empty ones are unused
  Holds holds;
  bool binary;            // bytes, not text: never written to a terminal
  std::string_view what;  // what a file holds, for --help and the manual
  std::size_t min_size;   // of the file, in bytes
  std::size_t max_size;
  std::string_view too_large;  // why a larger file is refused, after "larger than "
  ImageReader read_image;      // an image format's reader and writer; null for the others
  ImageWriter write_image;
  ContentTest recognises;        // how a file whose name says no format is known as one
  std::string_view recognised_by;  // the same in words: "it begins with ':'"
  std::string_view build_option;   // the option of vsk build that writes it, or empty
  bool converter_output;           // the converter writes it beside an input of another format
};

// Every format, in the order of Format.
std::span<const FileFormat> file_formats();
const FileFormat& file_format(Format id);

// The format of an extension (".s19", any case), or null.
const FileFormat* format_by_extension(std::string_view extension);
// The format the name's extension says (any case), or null.
const FileFormat* format_by_name(const std::filesystem::path& file);
// The format a file's first bytes and size show, or null: a data file begins
// with its mark, a record text with its first record, JSON with '{', and a
// file of exactly 4096 other bytes is an image.
const FileFormat* format_by_content(std::string_view start, std::uintmax_t size);
// As many first bytes as format_by_content looks at.
inline constexpr std::size_t kContentStart = 256;

// The format a file was read as, and whether its content told it.
struct FormatTaken {
  const FileFormat* format = nullptr;
  bool by_content = false;
};
// The format of a file named `file` whose bytes are `bytes`: the one its
// name says, else the one its content shows, else the data file, whose
// reader then says what is wrong.
FormatTaken format_of(const std::filesystem::path& file, std::string_view bytes);
// Words for a format other than the data file that the content told:
// "TEST1: read as an Intel HEX image (its name says no format; it begins with
// ':')". Empty otherwise.
// A stream without a name (the standard input) is said to have none.
std::string format_note(const std::filesystem::path& file, const FormatTaken& taken, bool named = true);

// The largest file of any format, for a reader that does not know the format
// before it has read the file.
std::size_t largest_format_size();

// Refuses bytes of `file` outside the format's size bounds: too_large,
// too_short with the size in the detail.
Outcome check_format_size(const FileFormat& format, const std::filesystem::path& file, std::size_t size);
// Reads `file` within the format's size bounds.
Outcome read_format_file(const std::filesystem::path& file, const FileFormat& format, std::string& bytes);

// The EPROM image in bytes of an image format, cells no record covers
// erased (0xFF); the outcome names `file`.
Outcome image_from_bytes(const FileFormat& format, const std::filesystem::path& file, std::string_view bytes,
                         EpromImage& image);

// ".int, .hex": the extensions for texts.
std::string extensions_text(const FileFormat& format, std::string_view separator = ", ");
// Those of every format: ".dat, .bin, .int, ...".
std::string all_extensions_text();

}  // namespace vsk
