#pragma once
// The 1007-byte data file (.DAT) as the converter holds it: a byte-for-byte mirror.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "image/device_option_table.h"
#include "image/image_layout.h"
#include "model/outcome.h"

namespace vsk {

inline constexpr std::size_t kDataFileSize = 1007;
inline constexpr std::size_t kOldDataFileSize = 1006;
inline constexpr char kDataMagic[] = "VASKOR-1.21.FILE";     // 16 characters
inline constexpr char kOldDataMagic[] = "VASKOR-1.2.FILE ";  // 16 characters

using DataRecord = std::array<std::uint8_t, kDataFileSize>;

namespace rec {
inline constexpr std::size_t kParameterBlock = 16;  // image 768..1023
inline constexpr std::size_t kSpecialTones = 272;   // image 1907..1916
inline constexpr std::size_t kPauseAB = 282;        // image 2076
inline constexpr std::size_t kEncoderAPlusB = 283;  // image 2077
inline constexpr std::size_t kFirstToneA = 284;     // image 2401
inline constexpr std::size_t kFirstToneB = 285;     // image 2402
inline constexpr std::size_t kTypeByte = 286;       // image 3292
inline constexpr std::size_t kTail = 287;           // image 4096..4815
inline constexpr std::size_t kCustomer = 287;
inline constexpr std::size_t kClient = 337;
inline constexpr std::size_t kDeviceCount = 387;
inline constexpr std::size_t kMaterial = 389;
inline constexpr std::size_t kReceiverOption = 404;
inline constexpr std::size_t kOptionPrint = 405;
inline constexpr std::size_t kAccordingTo = 406;
inline constexpr std::size_t kAdminDate = 456;
inline constexpr std::size_t kMadeBy = 464;
inline constexpr std::size_t kRemarks = 493;
inline constexpr std::size_t kReserved = 993;
// Record offset of EPROM image byte m, 768 <= m <= 1023.
constexpr std::size_t of_image(std::size_t m) { return m - 752; }
}  // namespace rec

// The image areas a current-version data file carries, in file order from
// offset 16; the older version lacks the type byte, the last of them.
struct ParameterArea {
  std::size_t image;
  std::size_t size;
  std::size_t record;
};
inline constexpr ParameterArea kParameterAreas[] = {
    {off::kParameterBlock, off::kParameterBlockSize, rec::kParameterBlock},
    {option_offset("special_tones"), device_option("special_tones").width, rec::kSpecialTones},
    {option_offset("pause_a_b"), 1, rec::kPauseAB},
    {option_offset("encoder_a_plus_b"), 1, rec::kEncoderAPlusB},
    {option_offset("first_tone_a"), 1, rec::kFirstToneA},
    {option_offset("first_tone_b"), 1, rec::kFirstToneB},
    {off::kTypeByte, 1, rec::kTypeByte},
};
static_assert(rec::kTypeByte + 1 == rec::kTail, "the areas fill the record up to the tail");

// The record offset of EPROM image byte m; nothing for a byte no data file carries.
constexpr std::optional<std::size_t> record_offset_of(std::size_t m) {
  for (const auto& a : kParameterAreas)
    if (m >= a.image && m < a.image + a.size) return a.record + (m - a.image);
  return std::nullopt;
}

// What reserved byte 993 of a data file may hold. The converter window takes
// only files of its own kind (0xFF); the editor writes zeros there.
enum class ReservedRule { ff_only, ff_or_zero };

// Loads a current-version data file with the converter's checks (exact magic,
// all 1007 bytes, reserved byte 993 by `rule`). Clears the record first.
Outcome load_data_file(const std::filesystem::path& file, DataRecord& record,
                       ReservedRule rule = ReservedRule::ff_only);

// Writes the 1007 bytes. Never leaves a partial file in place of a good one.
Outcome save_data_file(const std::filesystem::path& file, const DataRecord& record);

}  // namespace vsk
