// The channel plan reader on arbitrary bytes, into a set of the band and
// the channel spacing the first byte names: a refusal is fine, a crash is
// not. A plan it takes, exported in either layout and read again, gives the
// same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/channel_plan.h"
#include "formats/chirp_plan.h"
#include "image/image_build.h"
#include "model/working_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  vsk::WorkingData data;
  vsk::reset_parameters(data, "21.11.26");
  data.options.band = static_cast<std::int16_t>(bytes[0] % 5);
  data.options.channel_spacing = static_cast<std::int16_t>(bytes[0] / 5 % 3);
  const std::string_view text(reinterpret_cast<const char*>(bytes + 1), size - 1);
  if (!vsk::read_channel_plan(text, data).ok()) return 0;
  for (const auto style : {vsk::ChannelPlanStyle{}, vsk::kSemicolonStyle}) {
    vsk::WorkingData again = data;
    if (!vsk::read_channel_plan(vsk::channel_plan_csv(data, style), again).ok()) std::abort();
    if (again.channels != data.channels) std::abort();
  }
  vsk::WorkingData again = data;
  again.channels = {};
  if (!vsk::read_channel_plan(vsk::chirp_plan_csv(data, "K{number}"), again).ok()) std::abort();
  if (again.channels != data.channels) std::abort();
  return 0;
}
