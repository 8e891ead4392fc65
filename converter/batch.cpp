#include "converter/batch.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <ostream>
#include <set>
#include <thread>

#include "formats/outcome_text.h"
#include "model/cp437.h"

namespace vsk {
namespace {

struct Converted {
  Log log;
  std::string error;  // what ended the conversion at once, in words
  bool ok = false;
};

Converted convert_one(const std::string& file, OutputSet outputs, bool printout_wanted, const ConverterContext& context) {
  Converted c;
  const FileConversion result = convert_file(file, outputs, printout_wanted, &c.log, context);
  c.ok = result.ok;
  if (!result.stopped.ok()) c.error = describe(result.stopped);
  return c;
}

// Inputs may run side by side only when no two of them share their outputs
// (X.dat and X.bin both write X.int) and none is the output of another.
bool independent(const std::vector<std::string>& files) {
  std::set<std::filesystem::path> stems;
  for (const auto& f : files) {
    std::error_code ec;
    auto stem = std::filesystem::weakly_canonical(std::filesystem::path(f), ec);
    if (ec) return false;
    if (!stems.insert(stem.replace_extension()).second) return false;
  }
  return true;
}

unsigned worker_count(std::size_t files) {
  constexpr std::size_t kFilesPerWorker = 16;  // below this a thread costs more than it saves
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<std::size_t>({cores, 8, files / kFilesPerWorker}));
}

}  // namespace

int run_batch(const std::vector<std::string>& files, OutputSet outputs, bool printout_wanted,
              const ConverterContext& context, std::ostream& out, std::ostream& err, std::string_view program) {
  // Files convert in parallel when they are independent; the report keeps
  // their order.
  std::vector<std::promise<Converted>> promises(files.size());
  std::vector<std::future<Converted>> results;
  for (auto& p : promises) results.push_back(p.get_future());
  std::vector<std::jthread> workers;
  std::atomic<std::size_t> next{0};
  const unsigned count = worker_count(files.size());
  if (count > 1 && independent(files)) {
    for (unsigned w = 0; w < count; ++w) {
      workers.emplace_back([&] {
        for (std::size_t i = next++; i < files.size(); i = next++)
          promises[i].set_value(convert_one(files[i], outputs, printout_wanted, context));
      });
    }
  }

  int status = 0;
  std::string text;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const Converted o = workers.empty() ? convert_one(files[i], outputs, printout_wanted, context)
                                      : results[i].get();
    text.clear();
    for (const auto& line : o.log) (text += cp437_to_utf8(line)) += '\n';
    out << text;
    if (!o.error.empty()) {
      out.flush();
      err << program << ": " << o.error << std::endl;
    }
    if (!o.ok) status = 1;
  }
  out.flush();
  return status;
}

}  // namespace vsk
