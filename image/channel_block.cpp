#include "image/channel_block.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "image/bcd.h"
#include "image/rx_divider.h"
#include "image/synth.h"

namespace vsk {
namespace {

struct Tone {
  std::int16_t tenths_hz;
  std::uint8_t code;
};

// Index 0 (no tone) then the 37 CTCSS tones in rising order.
constexpr std::array<Tone, kCtcssToneCount + 1> kTones = {{
    {0, 62},    {670, 63},  {719, 47},  {744, 55},  {770, 15},  {797, 59},  {825, 39},  {854, 51},
    {885, 7},   {915, 61},  {948, 43},  {1000, 11}, {1035, 35}, {1072, 3},  {1109, 45}, {1148, 13},
    {1188, 37}, {1230, 5},  {1273, 41}, {1318, 9},  {1365, 33}, {1413, 1},  {1462, 46}, {1514, 14},
    {1567, 38}, {1622, 6},  {1679, 42}, {1738, 10}, {1799, 34}, {1862, 2},  {1928, 44}, {2035, 12},
    {2107, 36}, {2181, 4},  {2257, 40}, {2336, 8},  {2418, 32}, {2503, 0},
}};

// A double in 10 Hz units as a frequency; 0 for what no int32 holds.
std::int64_t to_frequency(double value) {
  if (!std::isfinite(value)) return 0;
  double t = std::trunc(value);
  if (t < std::numeric_limits<std::int32_t>::min() || t > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int64_t>(t);
}

std::int32_t clamp32(std::int64_t v) {
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(v);
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::uint8_t ctcss_code(int tone_index) {
  if (tone_index < 0 || tone_index > kCtcssToneCount) tone_index = 0;
  return kTones[static_cast<std::size_t>(tone_index)].code;
}

std::optional<int> ctcss_index_of_code(std::uint8_t code) {
  for (std::size_t i = 0; i < kTones.size(); ++i)
    if (kTones[i].code == code) return static_cast<int>(i);
  return std::nullopt;
}

int ctcss_tenths_hz(int tone_index) {
  if (tone_index < 1 || tone_index > kCtcssToneCount) return 0;
  return kTones[static_cast<std::size_t>(tone_index)].tenths_hz;
}

int editor_ctcss_tenths_hz(int tone_index) {
  if (tone_index == 5) return 799;
  if (tone_index == 7) return 855;
  return ctcss_tenths_hz(tone_index);
}

std::string editor_ctcss_text(int tone_index) {
  const int t = editor_ctcss_tenths_hz(tone_index);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%2d (%3d.%d Hz)", tone_index, t / 10, t % 10);
  return buf;
}

StoreError encode_channel_block(const ChannelEntry& entry, int band, std::span<std::uint8_t, 10> block) {
  const int p = prescaler(band);
  const std::int64_t f = std::int64_t{entry.rx_frequency} * 10;
  const std::int64_t osc = oscillator_above(band) ? f + kIntermediateHz : f - kIntermediateHz;
  const bool rx_fine = raster_of(f) == 12500;

  RxDividers rx;
  if (in_search_window(f)) {
    auto found = search_rx_dividers(static_cast<double>(osc), p);
    if (found.error != StoreError::none) return found.error;
    rx = found.dividers;
  } else {
    rx = plain_dividers(osc, raster_of(f), p);
  }
  const Dividers tx = tx_dividers(std::int64_t{entry.tx_frequency} * 10, p);

  const std::uint8_t tx_code = ctcss_code(entry.tx_tone);
  const std::uint8_t rx_code = ctcss_code(entry.rx_tone);
  const auto rx_n = static_cast<std::uint32_t>(rx.n), rx_a = static_cast<std::uint32_t>(rx.a);
  const auto tx_n = static_cast<std::uint32_t>(tx.n), tx_a = static_cast<std::uint32_t>(tx.a);

  std::uint8_t flags = 0x04;
  if (rx.searched) flags |= 0x80;
  if (oscillator_above(band)) flags |= 0x40;
  if (rx_fine) flags |= 0x10;
  if (entry.tx_power == 0) flags |= 0x01;

  std::uint8_t b7 = static_cast<std::uint8_t>((rx_code & 0x0F) << 2);
  if (tx_a & 0x40) b7 |= 0x80;
  if (rx_a & 0x40) b7 |= 0x40;
  if (rx.searched) b7 |= 0x02;
  if (tx.fine) b7 |= 0x01;

  const auto word = static_cast<std::uint16_t>(2 * rx.r + 1);
  block[0] = to_bcd(entry.number);
  block[1] = static_cast<std::uint8_t>(rx_n >> 2);
  block[2] = static_cast<std::uint8_t>(((rx_n & 3) << 6) | (rx_a & 0x3F));
  block[3] = static_cast<std::uint8_t>(tx_n >> 2);
  block[4] = static_cast<std::uint8_t>(((tx_n & 3) << 6) | (tx_a & 0x3F));
  block[5] = flags;
  block[6] = static_cast<std::uint8_t>(((rx_code & 0x30) << 2) | tx_code);
  block[7] = b7;
  block[8] = static_cast<std::uint8_t>(word >> 8);
  block[9] = static_cast<std::uint8_t>(word & 0xFF);
  return StoreError::none;
}

void decode_channel_block(std::span<const std::uint8_t, 10> block, int band, ChannelEntry& entry) {
  const int p = prescaler(band);
  entry.number = static_cast<std::int16_t>(from_bcd(block[0]));
  entry.tx_power = (block[5] & 0x01) ? 0 : 1;

  // Receive: the reference divider word is signed in the image.
  const bool searched = block[7] & 0x02;
  const auto w = static_cast<std::int16_t>((block[8] << 8) | block[9]);
  const int r_div = (w - 1) / 2;
  const int rx_n = block[1] * 4 + (block[2] >> 6);
  const int rx_a = (block[2] & 0x3F) + (block[7] & 0x40);
  std::int64_t l = 0;  // a zero divider has no frequency
  if (r_div != 0) {
    const double r = (searched ? kSearchReferenceHz : kMainReferenceHz) / static_cast<double>(r_div);
    const double osc = (rx_n * p + rx_a) * r;
    l = to_frequency((oscillator_above(band) ? osc - kIntermediateHz : osc + kIntermediateHz) / 10);
  }
  if (block[5] & 0x10)
    l = floor_div(l + 125, 250) * 250;  // nearest 2.5 kHz step, so a re-encode keeps the channel
  else
    l = ((l + 50) / 100) * 100;
  entry.rx_frequency = clamp32(l);

  const std::int64_t raster = (block[7] & 0x01) ? 12500 : 10000;
  const int tx_n = block[3] * 4 + (block[4] >> 6);
  const int tx_a = (block[4] & 0x3F) + ((block[7] & 0x80) >> 1);
  entry.tx_frequency = clamp32((std::int64_t{tx_n} * p + tx_a) * raster / 10);

  if (auto t = ctcss_index_of_code(block[6] & 0x3F)) entry.tx_tone = static_cast<std::int16_t>(*t);
  const auto rx_code = static_cast<std::uint8_t>(((block[6] & 0xC0) >> 2) + ((block[7] & 0x3C) >> 2));
  if (auto t = ctcss_index_of_code(rx_code)) entry.rx_tone = static_cast<std::int16_t>(*t);
}

}  // namespace vsk
