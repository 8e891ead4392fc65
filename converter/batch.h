#pragma once
// Converting files without a window: the log on one stream, errors on another.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "converter/convert_file.h"

namespace vsk {

// Converts each file. Log lines go to `out` (UTF-8, one per line) in the
// order of the files; each conversion that fails, or is stopped, also gets
// one line on `err`: "PROGRAM: FILE: TEXT". Many files whose outputs cannot meet convert on several
// threads. Returns 0 when every conversion succeeded, 1 otherwise.
int run_batch(const std::vector<std::string>& files, OutputSet outputs, bool printout_wanted,
              const ConverterContext& context, std::ostream& out, std::ostream& err, std::string_view program);

}  // namespace vsk
