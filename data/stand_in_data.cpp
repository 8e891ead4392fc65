#include "data/stand_in_data.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "formats/data_file.h"
#include "formats/eprom_conversion.h"
#include "image/image_build.h"
#include "image/image_layout.h"
#include "model/working_data.h"

namespace vsk {
namespace {

WorkingData defaults() {
  WorkingData d;
  reset_parameters(d, kStandInDate);
  return d;
}

// The firmware areas get a ramp that differs per tone system and a banner at
// the start of each area, so a stand-in is known at a glance in a hex dump.
void fill_firmware(int tone_system, WorkingImage& image) {
  const auto name = template_file_name(tone_system);
  const std::string banner = "STAND-IN FIRMWARE TEMPLATE " + std::string(name);
  for (std::size_t i = 0; i < kEpromSize; ++i)
    image[i] = static_cast<std::uint8_t>((i & 0xFF) ^ (0x10u * static_cast<unsigned>(tone_system + 1)));
  for (std::size_t at : {std::size_t{0}, std::size_t{1024}, std::size_t{2403}, std::size_t{3295}})
    std::copy(banner.begin(), banner.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

EpromImage stand_in_template(int tone_system) {
  WorkingData d = defaults();
  d.options.tone_system = static_cast<std::int16_t>(tone_system);
  fill_firmware(tone_system, d.image);
  if (!encode_parameters(d).ok()) throw std::logic_error("defaults must encode");
  const std::uint8_t checksum[] = {0x00, 0x00, 0xFF, 0xFF};
  std::copy(std::begin(checksum), std::end(checksum), d.image.begin() + off::kChecksum);
  EpromImage out{};
  std::copy_n(d.image.begin(), kEpromSize, out.begin());
  return out;
}

DataRecord band_data_file(int band) {
  WorkingData d = defaults();
  d.options.band = static_cast<std::int16_t>(band);
  const std::int32_t f = kStandardBandTable[static_cast<std::size_t>(band)].default_frequency;
  d.channels[0] = {1, f, f, 0, 0, 1};
  const EpromImage t = stand_in_template(0);
  std::copy(t.begin(), t.end(), d.image.begin());
  if (!encode_parameters(d).ok()) throw std::logic_error("band default must encode");
  std::fill(d.image.begin() + off::kReserved, d.image.end(), 0xFF);
  return data_file_bytes(d.image);
}

}  // namespace vsk
