#include "converter/batch.h"

#include <ostream>

#include "image/cp437.h"

namespace vsk {

int run_batch(const std::vector<std::string>& files, OutputSet outputs, bool printout_wanted,
              const ConverterContext& context, std::ostream& out, std::ostream& err, std::string_view program) {
  int status = 0;
  std::string text;
  for (const auto& file : files) {
    Log log;
    std::string error;
    bool ok = false;
    try {
      ok = convert_file(file, outputs, printout_wanted, &log, context);
    } catch (const std::exception& e) {
      error = e.what();
    }
    text.clear();
    for (const auto& line : log) (text += cp437_to_utf8(line)) += '\n';
    out << text;
    if (!error.empty()) {
      out.flush();
      err << program << ": " << error << std::endl;
    }
    if (!ok) status = 1;
  }
  out.flush();
  return status;
}

}  // namespace vsk
