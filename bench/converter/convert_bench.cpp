// One process converting 1000 distinct .DAT files into .bin, .int and .txt.
// The folder is TMPDIR (or the system's temporary folder); put it on tmpfs to
// leave the disk's flush time out.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "converter/batch.h"
#include "converter/convert_file.h"
#include "converter/printout.h"
#include "converter/resources.h"
#include "formats/intel_hex.h"

namespace {

constexpr int kFiles = 1000;

// A record per file: the reproduction of a template, with its own prom
// number, tone system and channels.
vsk::DataRecord make_record(int i, const vsk::ConverterContext& context) {
  vsk::DataRecord r{};
  if (!vsk::record_from_image(context.templates.by_tone_system[static_cast<std::size_t>(i % 3)], context.reproduction, r)
           .ok())
    std::abort();
  r[vsk::rec::of_image(768)] = static_cast<std::uint8_t>((i % 3) << 6 | 2);
  r[vsk::rec::of_image(769)] = static_cast<std::uint8_t>(i >> 8);
  r[vsk::rec::of_image(770)] = static_cast<std::uint8_t>(i);
  r[vsk::rec::of_image(771)] = 0x01, r[vsk::rec::of_image(772)] = 0x41, r[vsk::rec::of_image(773)] = 0x24;
  for (int s = 0; s < i % 21; ++s) r[vsk::rec::of_image(823 + 10 * static_cast<std::size_t>(s))] = static_cast<std::uint8_t>(s);
  return r;
}

struct Folder {
  std::filesystem::path path;
  std::vector<std::string> files;
  vsk::ConverterContext context = vsk::make_context({});

  Folder() {
    path = std::filesystem::temp_directory_path() / ("vsk-convert-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    for (int i = 0; i < kFiles; ++i) {
      const auto r = make_record(i, context);
      files.push_back((path / ("job" + std::to_string(i) + ".dat")).string());
      std::ofstream(files.back(), std::ios::binary).write(reinterpret_cast<const char*>(r.data()), r.size());
    }
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

void BM_ConvertThousandDataFiles(benchmark::State& state) {
  Folder folder;
  vsk::Log log;
  for (auto _ : state) {
    for (const auto& file : folder.files) {
      log.clear();
      if (!vsk::convert_file(file, vsk::kAllOutputs, true, &log, folder.context).ok) state.SkipWithError("failed");
    }
  }
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kFiles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertThousandDataFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same into a folder without the outputs yet, as for a first conversion.
void BM_ConvertThousandDataFilesFirstTime(benchmark::State& state) {
  Folder folder;
  vsk::Log log;
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& file : folder.files)
      for (const char* ext : {".bin", ".int", ".txt"}) std::filesystem::remove(vsk::with_extension(file, ext));
    state.ResumeTiming();
    for (const auto& file : folder.files) {
      log.clear();
      if (!vsk::convert_file(file, vsk::kAllOutputs, true, &log, folder.context).ok) state.SkipWithError("failed");
    }
  }
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kFiles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertThousandDataFilesFirstTime)->Unit(benchmark::kMillisecond)->UseRealTime();

// The batch runner of `vsk convert`, which spreads the files over threads.
void BM_BatchThousandDataFiles(benchmark::State& state) {
  Folder folder;
  std::ostringstream out, err;
  for (auto _ : state) {
    out.str({});
    if (vsk::run_batch(folder.files, vsk::kAllOutputs, true, folder.context, out, err, "bench") != 0)
      state.SkipWithError("failed");
  }
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kFiles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchThousandDataFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work without the files: image, Intel HEX text and printout.
void BM_ConvertThousandRecordsInMemory(benchmark::State& state) {
  const vsk::ConverterContext context = vsk::make_context({});
  std::vector<vsk::DataRecord> records;
  for (int i = 0; i < kFiles; ++i) records.push_back(make_record(i, context));
  vsk::EpromImage image{};
  std::vector<std::string> lines;
  for (auto _ : state) {
    for (const auto& r : records) {
      if (!vsk::build_eprom_image(r, context.templates, image).ok()) state.SkipWithError("no template");
      benchmark::DoNotOptimize(vsk::intel_hex_text(image));
      if (!vsk::build_printout(r, context.printout_template, context.header_contact, lines).ok())
        state.SkipWithError("no printout");
      benchmark::DoNotOptimize(vsk::join_crlf(lines));
    }
  }
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kFiles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertThousandRecordsInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
