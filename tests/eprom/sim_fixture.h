#pragma once
// Images and scratch folders for the programmer tests.
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "formats/data_file.h"
#include "formats/data_folders.h"
#include "eprom/eprom_sequences.h"
#include "eprom/ps852_link.h"
#include "eprom/ps852_programmer.h"
#include "eprom/serial_programmer.h"
#include "eprom/sim/ps852_programmer.h"
#include "eprom/sim/serial_programmer.h"
#include "formats/eprom_conversion.h"
#include "image/image_build.h"
#include "model/feedback.h"
#include "model/working_data.h"
#include "model/working_image.h"
#include "platform/clock.h"
#include "support/test_paths.h"

namespace vsk::test {

// A converted image: the 2 m band data file of `source` through the
// editor's load and conversion, as `vaskor` burns it.
inline EpromImage converted_image(const std::filesystem::path& source = source_data()) {
  WorkingData data;
  reset_parameters(data, "21.11.26");
  SilentFeedback feedback;
  if (!read_data_file(source / "hdata2u.nvr", data).ok()) {
    throw std::runtime_error("cannot read hdata2u.nvr");
  }
  decode_image(data, feedback);
  if (!convert_to_eprom_format(data, {{}, {source}}, feedback).complete()) throw std::runtime_error("conversion failed");
  EpromImage image{};
  std::copy(data.image.begin(), data.image.begin() + kEpromSize, image.begin());
  return image;
}

// A PS 852 model of EPROM type `type` on a virtual clock, and the programmer
// on it, set up (link opened and tested).
struct Ps852Bench {
  explicit Ps852Bench(int type_index, sim::Ps852Options options = {})
      : type(kEpromTypes.at(static_cast<std::size_t>(type_index))), model(chip, clock, options) {
    (void)programmer.set_up(type, {});
  }
  EpromType type;
  sim::SimEprom chip;
  VirtualClock clock;
  sim::Ps852Model model;
  Ps852Programmer programmer{model, clock};
};

// The serial programmer model in the test's thread on a virtual clock, and
// the programmer on it, not yet set up.
struct SerialBench {
  explicit SerialBench(sim::SerialFaults faults = {}) : model(chip, std::move(faults)) {}
  sim::SimEprom chip;
  sim::SerialProgrammerModel model;
  sim::SimSerialPort port{model};
  VirtualClock clock;
  SerialProgrammer programmer{port, clock};
};

// Where an operation finds a bench's programmer.
inline ProgrammerAt held(Programmer& p, const EpromType& type = kEpromTypes[0]) {
  return ProgrammerAt(p, "bench", "bench", type);
}

inline bool chip_holds(const sim::SimEprom& chip, const EpromImage& image) {
  return std::equal(image.begin(), image.end(), chip.cells.begin());
}

struct ScratchDir {
  ScratchDir() {
    path = std::filesystem::temp_directory_path() /
           ("vsk-eprom-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path path;
};

}  // namespace vsk::test
