#pragma once
// Loading a parameter set from a file for the vsk commands, and a Feedback
// that keeps the format core's messages for the one-line error report.
#include <filesystem>
#include <string>
#include <string_view>

#include "model/feedback.h"

namespace vsk {
struct WorkingData;
}

namespace vsk::cli {

// Keeps the messages the core shows, as UTF-8 with the box padding trimmed.
struct CollectingFeedback : Feedback {
  std::string last_message;
  int error_signals = 0;
  void message(std::string_view cp437_text) override;
  void error_signal() override { ++error_signals; }
  void wait_key() override {}
  void band_limits_changed(std::int32_t, std::int32_t) override {}
};

// Decodes a parameter set from a data file (.DAT, band data files), a 4096-byte
// EPROM image (.BIN) or an Intel HEX image (.INT), as the editor loads a data
// file or reads an EPROM. `data` must be freshly reset. Throws CommandError.
void load_parameter_file(const std::filesystem::path& file, WorkingData& data);

// The whole file, or CommandError naming it.
std::string read_whole_file(const std::filesystem::path& file);

}  // namespace vsk::cli
