#pragma once
// Where each part of the working image lies: byte offsets from its start.
// The device options' bytes are in image/device_option_table.h.
#include <cstddef>

#include "model/working_image.h"

namespace vsk {

namespace off {
// Parameter block and channel area.
inline constexpr std::size_t kParameterBlock = 768;  // 768..1023 travel in a .DAT
inline constexpr std::size_t kParameterBlockSize = 256;
inline constexpr std::size_t kIdentVersion = 768;  // bits 5-0; bits 7-6 are the tone system
inline constexpr std::size_t kPromNumber = 769;
inline constexpr std::size_t kDateDay = 771;
inline constexpr std::size_t kDateMonth = 772;  // bits 5-0; bits 7-6 are the channel spacing
inline constexpr std::size_t kDateYear = 773;
inline constexpr std::size_t kChecksum = 819;
inline constexpr std::size_t kChecksumComplement = 821;
inline constexpr std::size_t kChannelArea = 823;
inline constexpr std::size_t kChannelSlots = 20;
inline constexpr std::size_t kChannelBlockSize = 10;
inline constexpr std::size_t kChannelAreaEnd = 1023;  // always 0xFF after a conversion
// The type byte and its companions.
inline constexpr std::size_t kTypeByte = 3292;
inline constexpr std::size_t kTypeCompanion1 = 3293;
inline constexpr std::size_t kTypeCompanion2 = 3294;
// Administrative tail.
inline constexpr std::size_t kTail = 4096;
inline constexpr std::size_t kCustomer = 4096;      // 50
inline constexpr std::size_t kClient = 4146;        // 50
inline constexpr std::size_t kDeviceCount = 4196;   // 2, big-endian
inline constexpr std::size_t kMaterial = 4198;      // 15
inline constexpr std::size_t kReceiverOption = 4213;
inline constexpr std::size_t kTailOptionPrint = 4214;
inline constexpr std::size_t kAccordingTo = 4215;   // 50
inline constexpr std::size_t kAdminDate = 4265;     // 8
inline constexpr std::size_t kMadeBy = 4273;        // 29
inline constexpr std::size_t kRemarks = 4302;       // 10 x 50
inline constexpr std::size_t kReserved = 4802;      // 14
}  // namespace off

}  // namespace vsk
