#pragma once
// .BIN EPROM images and the converter's move of parameter areas between a
// data record and an EPROM image. The converter never encodes parameters: it
// lays the record's areas into a firmware template and takes them back out.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/data_record.h"
#include "model/outcome.h"
#include "model/working_image.h"

namespace vsk {

// The firmware templates by tone system 0..2 (tone system 3 has none). An
// entry that is not exactly 4096 bytes counts as missing.
struct FirmwareTemplates {
  std::array<std::span<const std::uint8_t>, 3> by_tone_system;
};

// What a data record reproduced from an EPROM image carries besides the
// image's areas: the producer's texts and the date of the reproduction.
struct Reproduction {
  std::string producer;  // CP437, at most 49 characters are used
  std::string contact;   // CP437, at most 49 characters are used
  int day = 1, month = 1, year = 2000;
};

// A .BIN (or memory image) shorter than this cannot be loaded: byte 3292 is
// the last one the record needs.
inline constexpr std::size_t kMinImageSize = 3293;

// The one size rule of a .BIN, for every program that reads one: at least
// kMinImageSize bytes and at most the 4096 of an EPROM. too_short or
// too_large, with the size in the detail.
Outcome check_image_file_size(std::size_t size);

// The table of file formats' reader, writer and content test of a .BIN:
// its bytes as they are, and a file of exactly 4096 bytes.
Outcome read_bin_image(std::string_view bytes, std::vector<std::uint8_t>& image);
void write_bin(std::span<const std::uint8_t> image, const std::filesystem::path& file, std::string& out);
bool looks_like_bin(std::string_view start, std::uintmax_t size);

// Reads a .BIN under that rule; cells past the end of a shorter file are
// erased (0xFF), as the cells no Intel HEX record covers are.
Outcome read_image_file(const std::filesystem::path& file, EpromImage& image);

// Tone system of a record: bits 7-6 of image byte 768.
inline int tone_system_of(const DataRecord& record) { return record[rec::kParameterBlock] >> 6; }

// Lays the record's parameter areas into the template of its tone system.
// template_missing when there is none (tone system 3, or a missing one).
Outcome build_eprom_image(const DataRecord& record, const FirmwareTemplates& templates, EpromImage& image);

// Fills a record from an EPROM image: parameter areas from the image, the
// administrative part reproduced. too_short for an image shorter than
// kMinImageSize.
Outcome record_from_image(std::span<const std::uint8_t> image, const Reproduction& repro, DataRecord& record);

// Writes the administrative part (offsets 0-15 and 287-1006) of a record
// reproduced from an EPROM image; offsets 16-286 must already be set.
void reproduce_admin_data(const Reproduction& repro, DataRecord& record);

// Writes `bytes` to `file` through a temporary file, never leaving a partial
// file in place of a good one.
Outcome write_output_file(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// The 4096-byte .BIN of the record; nothing is written without a template.
Outcome save_binary_file(const std::filesystem::path& file, const DataRecord& record,
                         const FirmwareTemplates& templates);

// Loads a .BIN into a reproduced record.
Outcome load_binary_file(const std::filesystem::path& file, const Reproduction& repro, DataRecord& record);

}  // namespace vsk
