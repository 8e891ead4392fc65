#include "image/image_build.h"

#include <fstream>

#include "channels/channel_ops.h"
#include "image/channel_area.h"
#include "image/feedback.h"
#include "image/file_messages.h"
#include "image/working_data.h"

namespace vsk {
namespace {

void show_error(Feedback& feedback, const std::string& text) {
  feedback.message("");
  feedback.error_signal();
  feedback.message(text);
  feedback.wait_key();
  feedback.message("");
}

}  // namespace

std::string_view template_file_name(int tone_system) {
  switch (tone_system) {
    case 0: return "hmobz1.nvr";
    case 1: return "hmobz2.nvr";
    case 2: return "hmobc.nvr";
    case 3: return "mobz1.nvr";
    default: return "";
  }
}

std::optional<std::filesystem::path> find_data_file(std::string_view name, const WorkingData& data) {
  std::error_code ec;
  const std::filesystem::path bare(name);
  if (name.empty()) return std::nullopt;
  for (const auto& folder : data.data_first_path) {
    auto candidate = folder / bare;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  if (std::filesystem::is_regular_file(bare, ec)) return bare;
  for (const auto& folder : data.data_search_path) {
    auto candidate = folder / bare;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

int load_template(WorkingData& data, Feedback& feedback) {
  const auto name = template_file_name(data.options.tone_system);
  const auto path = find_data_file(name, data);
  std::ifstream in;
  if (path) in.open(*path, std::ios::binary);
  if (!path || !in) {
    show_error(feedback, cannot_open_text());
    return -1;
  }
  EpromImage bytes{};
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A short template would leave stale firmware behind its end.
  if (static_cast<std::size_t>(in.gcount()) != bytes.size()) {
    show_error(feedback, too_short_text());
    return -1;
  }
  std::copy(bytes.begin(), bytes.end(), data.image.begin());
  return 0;
}

EncodeChannelsResult encode_parameters(WorkingData& data) {
  encode_device_options(data);
  auto channels = encode_channels(data.channels, data.options.band, data.image);
  if (!channels.ok()) return channels;
  encode_identification(data.identification, data.options, data.image);
  encode_admin_data(data.admin, data.image);
  write_checksum(data.image, data.identification);
  return channels;
}

ConversionResult convert_to_eprom_format(WorkingData& data, Feedback& feedback) {
  const WorkingImage before = data.image;
  data.image_current = 1;
  feedback.message(" Ogenblik geduld, data wordt in EPROM-formaat omgezet.    ");
  load_template(data, feedback);
  const auto channels = encode_parameters(data);
  feedback.message("");
  if (channels.ok()) return {};
  // Abandon the half-built image: nothing may burn or save it.
  data.image = before;
  data.image_current = 0;
  ConversionResult result{channels.error, channels.entry, store_error_text(channels.error)};
  show_error(feedback, result.message);
  return result;
}

void decode_image(WorkingData& data, Feedback& feedback) {
  decode_identification(data.image, data.identification, data.options);
  decode_device_options(data, feedback);
  decode_channels(data.image, data.options.band, data.channels);
  decode_admin_data(data.image, data.admin);
}

void reset_admin_data(WorkingData& data) {
  const std::int16_t option_print = data.admin.option_print;
  data.admin = AdminData{};
  data.admin.option_print = option_print;
  data.admin.admin_date = data.today();
  const int ts = data.options.tone_system;
  if (!data.options.decoder_code.empty() && data.options.decoder_code[0] == '-')
    data.admin.receiver_option = 2;
  else
    data.admin.receiver_option = (ts == 2 || ts == 3) ? 1 : 0;
}

void reset_parameters(WorkingData& data) {
  data.options = DeviceOptions{};
  data.group_call_tone.assign(1, 'A');
  data.special_tones = kDefaultSpecialTones;
  data.identification = Identification{};
  data.identification.prom_date = data.today();
  data.admin = AdminData{};
  reset_admin_data(data);
  for (auto& e : data.channels) clear_channel(e);
  data.eprom_type = EpromTypeState{};
  data.image_current = 0;
}

}  // namespace vsk
