// One process converting 1000 distinct .DAT files into .bin, .int and .txt,
// and the same beside the bare system calls the files need.
// The folder is TMPDIR (or the system's temporary folder); put it on tmpfs to
// leave the disk's flush time out.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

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
      if (!vsk::convert_file(file, vsk::converter_outputs(), true, &log, folder.context).ok) state.SkipWithError("failed");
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
      if (!vsk::convert_file(file, vsk::converter_outputs(), true, &log, folder.context).ok) state.SkipWithError("failed");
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
    if (vsk::run_batch(folder.files, vsk::converter_outputs(), true, folder.context, out, err, "bench") != 0)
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
  std::string text;
  for (auto _ : state) {
    for (const auto& r : records) {
      if (!vsk::build_eprom_image(r, context.templates, image).ok()) state.SkipWithError("no template");
      benchmark::DoNotOptimize(vsk::intel_hex_text(image));
      if (!vsk::print_record(r, context.printout_template, context.header_contact, text).ok())
        state.SkipWithError("no printout");
      benchmark::DoNotOptimize(text);
    }
  }
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kFiles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertThousandRecordsInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of the work in memory, each alone.
void BM_IntelHexOfAnImage(benchmark::State& state) {
  const vsk::ConverterContext context = vsk::make_context({});
  vsk::EpromImage image{};
  if (!vsk::build_eprom_image(make_record(7, context), context.templates, image).ok()) state.SkipWithError("no image");
  for (auto _ : state) benchmark::DoNotOptimize(vsk::intel_hex_text(image));
}
BENCHMARK(BM_IntelHexOfAnImage)->Unit(benchmark::kMicrosecond);

void BM_PrintoutOfARecord(benchmark::State& state) {
  const vsk::ConverterContext context = vsk::make_context({});
  const vsk::DataRecord record = make_record(20, context);
  std::string text;
  for (auto _ : state) {
    if (!vsk::print_record(record, context.printout_template, context.header_contact, text).ok())
      state.SkipWithError("no printout");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_PrintoutOfARecord)->Unit(benchmark::kMicrosecond);

// The floor: only the system calls that reading a .dat and replacing its
// three outputs atomically need (open, read, close the input; for each output
// create a temporary file beside it, look up the old one's mode, write the
// bytes, close, rename), with bytes of the outputs' sizes and no work between.
struct Floor {
  std::vector<char> input = std::vector<char>(vsk::kDataFileSize);
  std::vector<char> bin = std::vector<char>(vsk::kEpromSize);
  std::vector<char> hex = std::vector<char>(9869);
  std::vector<char> txt = std::vector<char>(4504);
  unsigned serial = 0;

  bool replace(const std::string& target, const std::vector<char>& bytes) {
    const std::string temp = target + ".floor" + std::to_string(serial++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st {};
    ::stat(target.c_str(), &st);
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return (::close(fd) == 0) & written && ::rename(temp.c_str(), target.c_str()) == 0;
  }

  bool file(const std::string& dat) {
    const int fd = ::open(dat.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool read = ::read(fd, input.data(), input.size()) == static_cast<ssize_t>(input.size());
    ::close(fd);
    return read && replace(vsk::with_extension(dat, ".bin"), bin) && replace(vsk::with_extension(dat, ".int"), hex) &&
           replace(vsk::with_extension(dat, ".txt"), txt);
  }
};

// vsk convert's work per file beside the floor, file by file in turns so that
// a busy machine slows both alike; "ratio" is the convert's time over the
// floor's (1.0 would be the system calls alone).
void BM_ConvertAgainstTheFloor(benchmark::State& state) {
  Folder folder;
  vsk::Log log;
  Floor floor;
  for (const auto& file : folder.files) (void)vsk::convert_file(file, vsk::converter_outputs(), true, &log, folder.context);
  double convert_s = 0, floor_s = 0;
  for (auto _ : state) {
    for (const auto& file : folder.files) {
      const auto t0 = std::chrono::steady_clock::now();
      if (!floor.file(file)) state.SkipWithError("floor failed");
      const auto t1 = std::chrono::steady_clock::now();
      log.clear();
      if (!vsk::convert_file(file, vsk::converter_outputs(), true, &log, folder.context).ok) state.SkipWithError("failed");
      const auto t2 = std::chrono::steady_clock::now();
      floor_s += std::chrono::duration<double>(t1 - t0).count();
      convert_s += std::chrono::duration<double>(t2 - t1).count();
    }
  }
  const double files = static_cast<double>(state.iterations() * kFiles);
  state.counters["convert_us"] = convert_s / files * 1e6;
  state.counters["floor_us"] = floor_s / files * 1e6;
  state.counters["ratio"] = convert_s / floor_s;
}
BENCHMARK(BM_ConvertAgainstTheFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
