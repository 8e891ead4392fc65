// vsk read: an EPROM into a .bin image or a .dat data file.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <iostream>

#include "apps/vsk/command.h"
#include "apps/vsk/eprom_command.h"
#include "apps/vsk/parameter_file.h"
#include "formats/data_file.h"
#include "formats/data_folders.h"
#include "formats/eprom_conversion.h"
#include "image/image_build.h"
#include "model/working_data.h"
#include "platform/atomic_file.h"
#include "platform/local_date.h"

namespace vsk::cli {
namespace {

struct ReadOptions {
  ProgrammerOptions programmer;
  std::string out;
};

std::string lower_extension(const std::string& file) {
  std::string ext = std::filesystem::path(file).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

void write_bin(const std::string& out, const EpromImage& image) {
  const auto ec = write_file_atomically(
      out, std::span(reinterpret_cast<const char*>(image.data()), image.size()));
  if (ec) throw CommandFailure(kExitUsage, out + ": cannot be written (" + ec.message() + ")");
}

// As the editor saves right after reading an EPROM.
void write_dat(const std::string& out, const EpromImage& image) {
  WorkingData data;
  reset_parameters(data, local_today());
  std::copy(image.begin(), image.end(), data.image.begin());
  CollectingFeedback feedback;
  decode_image(data, feedback);
  reset_admin_data(data, local_today());
  if (!convert_to_eprom_format(data, DataFolders{}, feedback).ok()) {
    throw CommandFailure(kExitUsage, out + ": " + feedback.last_message);
  }
  if (write_data_file(out, data, feedback) != 0) {
    throw CommandFailure(kExitUsage,
                         out + ": " + (feedback.last_message.empty() ? "cannot be written" : feedback.last_message));
  }
}

void run_read(const ReadOptions& options) {
  const std::string ext = lower_extension(options.out);
  if (ext != ".bin" && ext != ".dat") {
    throw CommandFailure(kExitUsage, options.out + ": the output must end in .bin or .dat");
  }
  EpromImage image{};
  run_on_programmer(
      options.programmer, "reading",
      [&](SerialLink& link, std::uint8_t type, const JobProgress& p) { return serial_read(link, type, image, p); },
      [&](Ps852Link& link, const JobProgress& p) { return ps852_read(link, image, p); });
  if (ext == ".bin") {
    write_bin(options.out, image);
  } else {
    write_dat(options.out, image);
  }
  std::cout << "EPROM read into " << options.out << " (" << programmer_label(options.programmer) << ")\n";
}

}  // namespace

void add_read_command(CLI::App& app) {
  auto options = std::make_shared<ReadOptions>();
  auto* cmd = app.add_subcommand(
      "read",
      "Read an EPROM into a .bin image or a .dat data file. An EPROM without a known software\n"
      "version (low six bits of address 0x300 are 1 or 2) is refused.");
  add_common_flags(*cmd);
  add_programmer_options(*cmd, options->programmer);
  cmd->add_option("-o,--output", options->out, "Output file, .bin or .dat")->required();
  cmd->callback([options] { run_read(*options); });
}

}  // namespace vsk::cli
