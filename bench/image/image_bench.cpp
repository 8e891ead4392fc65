// The conversion into EPROM format with a full table of searched receive
// frequencies, and the decode back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "data/stand_in_data.h"
#include "formats/data_folders.h"
#include "formats/eprom_conversion.h"
#include "image/channel_block.h"
#include "image/image_build.h"
#include "image/rx_divider.h"
#include "image/synth.h"
#include "model/channel_ops.h"
#include "model/feedback.h"
#include "model/working_data.h"

namespace {

using namespace vsk;

// A folder with the templates, so the conversion reads a real file as it does
// in the program.
struct Templates {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "vsk-bench-templates";
  Templates() {
    std::filesystem::create_directories(dir);
    for (int ts = 0; ts < 4; ++ts) {
      auto t = stand_in_template(ts);
      std::ofstream(dir / std::string(template_file_name(ts)), std::ios::binary)
          .write(reinterpret_cast<const char*>(t.data()), static_cast<std::streamsize>(t.size()));
    }
  }
  ~Templates() { std::filesystem::remove_all(dir); }
};

// Twenty channels on band 3 whose receive frequencies all lie in the search
// window (f mod 333300 below 80000 Hz), spread over the window.
WorkingData searched_table() {
  WorkingData d;
  SilentFeedback quiet;
  reset_parameters(d, "21.11.26");
  d.options.band = 3;
  switch_to_band(d.bands, 4, 0, quiet);
  int made = 0;
  for (std::int64_t hz = 400000000; made < 20; hz += 1250 * 10 * 7) {
    if (!in_search_window(hz)) continue;
    ChannelEntry e{static_cast<std::int16_t>(made + 1), static_cast<std::int32_t>(hz / 10),
                   static_cast<std::int32_t>(hz / 10), 0, 0, 1};
    std::array<std::uint8_t, 10> block{};
    if (encode_channel_block(e, 3, block) != StoreError::none) continue;
    d.channels[static_cast<std::size_t>(made++)] = e;
  }
  return d;
}

void BM_ConvertToEpromFormat(benchmark::State& state) {
  Templates t;
  WorkingData d = searched_table();
  const DataFolders folders{{}, {t.dir}};
  SilentFeedback quiet;
  for (auto _ : state) {
    auto r = convert_to_eprom_format(d, folders, quiet);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(d.image);
  }
}
BENCHMARK(BM_ConvertToEpromFormat)->Unit(benchmark::kMicrosecond);

void BM_DecodeImage(benchmark::State& state) {
  Templates t;
  WorkingData d = searched_table();
  SilentFeedback quiet;
  if (!convert_to_eprom_format(d, {{}, {t.dir}}, quiet).complete()) state.SkipWithError("conversion failed");
  for (auto _ : state) {
    decode_image(d, quiet);
    benchmark::DoNotOptimize(d.channels);
  }
}
BENCHMARK(BM_DecodeImage)->Unit(benchmark::kMicrosecond);

// The receive divider search alone: one searched frequency of each band.
void BM_RxDividerSearch(benchmark::State& state) {
  const int band = static_cast<int>(state.range(0));
  const std::int64_t hz = kStandardBandTable[static_cast<std::size_t>(band)].lower_limit * std::int64_t{10} + 12500;
  const double osc = static_cast<double>(oscillator_above(band) ? hz + kIntermediateHz : hz - kIntermediateHz);
  for (auto _ : state) benchmark::DoNotOptimize(search_rx_dividers(osc, prescaler(band)));
}
BENCHMARK(BM_RxDividerSearch)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The longest a search can take: every tolerance and every R (68.6875 MHz on
// band 0 meets none). Twenty of these bound a conversion from above.
void BM_RxDividerSearchExhaustive(benchmark::State& state) {
  const double osc = 68687500.0 + static_cast<double>(vsk::kIntermediateHz);
  for (auto _ : state) benchmark::DoNotOptimize(vsk::search_rx_dividers(osc, vsk::prescaler(0)));
}
BENCHMARK(BM_RxDividerSearchExhaustive)->Unit(benchmark::kMicrosecond);

}  // namespace
