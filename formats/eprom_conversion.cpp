#include "formats/eprom_conversion.h"

#include <fstream>

#include "formats/data_folders.h"
#include "formats/file_messages.h"
#include "image/image_build.h"
#include "model/feedback.h"
#include "model/working_data.h"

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

int load_template(WorkingData& data, const DataFolders& folders, Feedback& feedback) {
  const auto name = template_file_name(data.options.tone_system);
  const auto path = find_data_file(name, folders);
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

ConversionResult convert_to_eprom_format(WorkingData& data, const DataFolders& folders, Feedback& feedback) {
  const WorkingImage before = data.image;
  data.image_current = 1;
  feedback.message(" Ogenblik geduld, data wordt in EPROM-formaat omgezet.    ");
  load_template(data, folders, feedback);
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

}  // namespace vsk
