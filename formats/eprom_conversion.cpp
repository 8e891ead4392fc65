#include "formats/eprom_conversion.h"

#include <algorithm>
#include <string>

#include "formats/data_folders.h"
#include "formats/param_json.h"
#include "image/image_build.h"
#include "model/feedback.h"
#include "model/tone_systems.h"
#include "model/working_data.h"
#include "platform/file_read.h"

namespace vsk {

std::string_view template_file_name(int tone_system) {
  if (tone_system < 0 || tone_system >= kToneSystemCount) return "";
  return kToneSystems[static_cast<std::size_t>(tone_system)].template_file;
}

Outcome read_template(int tone_system, const DataFolders& folders, EpromImage& firmware) {
  const auto name = template_file_name(tone_system);
  const auto path = find_data_file(name, folders);
  if (!path) {
    Outcome o = failure(Reason::template_missing, std::string(name));
    o.detail = searched_folders_text(folders);
    return o;
  }
  std::string bytes;
  if (Outcome read = read_file(*path, kEpromSize + 1, bytes); !read.ok()) return read;
  // A short template would leave stale firmware behind its end, a long one
  // is no firmware of a 4096-byte EPROM.
  if (bytes.size() < kEpromSize) {
    Outcome o = failure(Reason::too_short, *path);
    o.detail = "shorter than a firmware template (" + std::to_string(bytes.size()) + " of 4096 bytes)";
    return o;
  }
  if (bytes.size() > kEpromSize) {
    Outcome o = failure(Reason::too_large, *path);
    o.detail = "larger than a firmware template of 4096 bytes";
    return o;
  }
  std::copy(bytes.begin(), bytes.end(), firmware.begin());
  return {};
}

Outcome load_template(WorkingData& data, const DataFolders& folders) {
  EpromImage firmware;
  if (Outcome o = read_template(data.options.tone_system, folders, firmware); !o.ok()) return o;
  std::copy(firmware.begin(), firmware.end(), data.image.begin());
  return {};
}

namespace {

// The encodings after the template: a receive frequency that cannot be
// stored puts the image `before` back.
Outcome encode_or_abandon(WorkingData& data, const WorkingImage& before) {
  const auto channels = encode_parameters(data);
  if (channels.ok()) return {};
  // Abandon the half-built image: nothing may burn or save it.
  data.image = before;
  data.image_current = 0;
  Outcome o = failure(channels.error == StoreError::n_too_large ? Reason::n_too_large : Reason::no_divider);
  o.entry = channels.entry;
  o.where = "channels[" + std::to_string(channels.entry) + "].rx_frequency";
  o.detail = format_mhz(data.channels[static_cast<std::size_t>(channels.entry)].rx_frequency) + " MHz";
  return o;
}

}  // namespace

ConversionResult convert_to_eprom_format(WorkingData& data, const DataFolders& folders, Feedback& feedback) {
  const WorkingImage before = data.image;
  data.image_current = 1;
  feedback.message(" Ogenblik geduld, data wordt in EPROM-formaat omgezet.    ");
  ConversionResult result;
  result.template_load = load_template(data, folders);
  result.channels = encode_or_abandon(data, before);
  feedback.message("");
  return result;
}

ConversionResult convert_over_template(WorkingData& data, const EpromImage& firmware) {
  const WorkingImage before = data.image;
  data.image_current = 1;
  std::copy(firmware.begin(), firmware.end(), data.image.begin());
  ConversionResult result;
  result.channels = encode_or_abandon(data, before);
  return result;
}

}  // namespace vsk
