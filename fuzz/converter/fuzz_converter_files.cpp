// The converter on a file of any bytes under each of its names, with every
// output and rule: the pipeline logs, refuses or stops, and never faults.
// Outputs are replaced as a set: after a failed conversion no output of the
// input has changed.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "converter/convert_file.h"
#include "fuzz/named_input.h"

namespace {

std::string contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const vsk::ConverterContext base = vsk::make_context(vsk::ConverterSettings{}, vsk::LocalDate{21, 12, 2026});
  static const char* const kNames[] = {"input.dat", "input.bin", "input.int", "input.txt"};
  const std::uint8_t how = data[0];
  const std::string name = vsk::fuzz::with_name(kNames[how & 3], data + 1, size - 1);
  vsk::ConverterContext context = base;
  context.data_files = how & 4 ? vsk::ReservedRule::ff_or_zero : vsk::ReservedRule::ff_only;
  context.keep_differing_data_files = (how & 8) != 0;
  context.raw_images = (how & 16) != 0;
  const std::string outputs[] = {vsk::with_extension(name, ".dat"), vsk::with_extension(name, ".bin"),
                                 vsk::with_extension(name, ".int"), vsk::with_extension(name, ".txt")};
  std::string before[4];
  for (int i = 0; i < 4; ++i) before[i] = outputs[i] == name ? "" : contents(outputs[i]);
  vsk::Log log;
  const vsk::FileConversion r = vsk::convert_file(name, vsk::converter_outputs(), (how & 32) == 0, &log, context);
  if (log.empty()) std::abort();
  if (!r.ok && !(how & 8)) {
    for (int i = 0; i < 4; ++i)
      if (outputs[i] != name && contents(outputs[i]) != before[i]) std::abort();
  }
  return 0;
}
