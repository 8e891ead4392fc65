#pragma once
// The working image: the 4096-byte EPROM image followed by the 720-byte
// administrative tail (layout in image/image_layout.h).
#include <array>
#include <cstddef>
#include <cstdint>

namespace vsk {

inline constexpr std::size_t kEpromSize = 4096;
inline constexpr std::size_t kTailSize = 720;
inline constexpr std::size_t kWorkingImageSize = kEpromSize + kTailSize;  // 4816

using WorkingImage = std::array<std::uint8_t, kWorkingImageSize>;
using EpromImage = std::array<std::uint8_t, kEpromSize>;

}  // namespace vsk
