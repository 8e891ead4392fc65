#include "converter/batch.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <ostream>
#include <set>
#include <thread>

#include "formats/outcome_text.h"
#include "model/cp437.h"
#include "platform/atomic_file.h"

namespace vsk {
namespace {

struct Converted {
  Log log;
  std::string error;  // what ended the conversion at once, or made it fail, in words
  bool ok = false;
};

Converted convert_one(const std::string& file, OutputSet outputs, bool printout_wanted, const ConverterContext& context) {
  Converted c;
  const FileConversion result = convert_file(file, outputs, printout_wanted, &c.log, context);
  c.ok = result.ok;
  c.error = result.stopped.ok() ? result.failure : describe(result.stopped);
  return c;
}

// Inputs may run side by side only when no two of them share their outputs
// (X.dat and X.bin both write X.int) and none is the output of another. The
// folders are resolved once each, links and all; names within them compare
// as they are, since the outputs are named after the input's name.
bool independent(const std::vector<std::string>& files, std::size_t& folders) {
  std::map<std::filesystem::path, std::filesystem::path> resolved;
  std::set<std::filesystem::path> stems;
  for (const auto& f : files) {
    const std::filesystem::path file(f);
    auto [at, fresh] = resolved.try_emplace(file.parent_path());
    if (fresh) {
      std::error_code ec;
      at->second = std::filesystem::canonical(file.parent_path().empty() ? "." : file.parent_path(), ec);
      if (ec) return false;
    }
    if (!stems.insert(at->second / file.stem()).second) return false;
  }
  folders = resolved.size();
  return true;
}

// Threads that write into one folder wait on that folder's lock for every
// create and rename: a few per folder give the whole gain.
unsigned worker_count(std::size_t files, std::size_t folders) {
  constexpr std::size_t kFilesPerWorker = 16;  // below this a thread costs more than it saves
  constexpr std::size_t kWorkersPerFolder = 3;
  const std::size_t wanted = std::min<std::size_t>({8, files / kFilesPerWorker, kWorkersPerFolder * folders});
  if (wanted < 2) return 1;
  return static_cast<unsigned>(std::min<std::size_t>(wanted, std::max(1u, std::thread::hardware_concurrency())));
}

}  // namespace

int run_batch(const std::vector<std::string>& files, OutputSet outputs, bool printout_wanted,
              const ConverterContext& context, std::ostream& out, std::ostream& err, std::string_view program) {
  remove_stale_temporaries(output_files(files));
  // Files convert in parallel when they are independent; the report keeps
  // their order.
  std::vector<std::promise<Converted>> promises(files.size());
  std::vector<std::future<Converted>> results;
  for (auto& p : promises) results.push_back(p.get_future());
  // Declared before the workers, which are joined when they go out of scope
  // and read it until then.
  std::atomic<std::size_t> next{0};
  std::vector<std::jthread> workers;
  std::size_t folders = 0;
  const bool parallel = files.size() >= 32 && independent(files, folders);
  const unsigned count = parallel ? worker_count(files.size(), folders) : 1;
  if (count > 1) {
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
