#include "image/image_build.h"

#include "image/admin_tail.h"
#include "image/channel_area.h"
#include "image/device_options_codec.h"
#include "image/identification_codec.h"
#include "model/channel_ops.h"
#include "model/working_data.h"

namespace vsk {

EncodeChannelsResult encode_parameters(WorkingData& data) {
  encode_device_options(data);
  auto channels = encode_channels(data.channels, data.options.band, data.image);
  if (!channels.ok()) return channels;
  encode_identification(data.identification, data.options, data.image);
  encode_admin_data(data.admin, data.image);
  write_checksum(data.image, data.identification);
  return channels;
}

void decode_image(WorkingData& data, Feedback& feedback) {
  decode_identification(data.image, data.identification, data.options);
  decode_device_options(data, feedback);
  decode_channels(data.image, data.options.band, data.channels);
  decode_admin_data(data.image, data.admin);
}

void reset_admin_data(WorkingData& data, std::string_view today) {
  const std::int16_t option_print = data.admin.option_print;
  data.admin = AdminData{};
  data.admin.option_print = option_print;
  data.admin.admin_date = std::string(today);
  const int ts = data.options.tone_system;
  if (!data.options.decoder_code.empty() && data.options.decoder_code[0] == '-')
    data.admin.receiver_option = 2;
  else
    data.admin.receiver_option = (ts == 2 || ts == 3) ? 1 : 0;
}

void reset_parameters(WorkingData& data, std::string_view today) {
  data.options = DeviceOptions{};
  data.group_call_tone.assign(1, 'A');
  data.special_tones = kDefaultSpecialTones;
  data.identification = Identification{};
  data.identification.prom_date = std::string(today);
  data.admin = AdminData{};
  reset_admin_data(data, today);
  for (auto& e : data.channels) clear_channel(e);
  data.eprom_type = EpromTypeState{};
  data.image_current = 0;
}

}  // namespace vsk
