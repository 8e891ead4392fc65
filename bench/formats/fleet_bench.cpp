// vsk fleet of 1000 radios: the table read, every row checked and converted,
// and the 2000 files and the manifest written into a folder of the page
// cache (/dev/shm where there is one). Target: under 1 s for the whole.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "formats/data_folders.h"
#include "formats/fleet.h"
#include "formats/param_json.h"
#include "image/image_build.h"
#include "model/working_data.h"

namespace {

using namespace vsk;
namespace fs = std::filesystem;

constexpr int kRadios = 1000;

const char* kBase = R"({"band": "2m-146-162", "tone_system": "zvei1",
  "admin": {"customer": "Stadtwerke", "admin_date": "05.10.26"},
  "identification": {"prom_date": "05.10.26"},
  "channels": [
    {"number": 1, "tx_frequency": "146.01250", "rx_frequency": "146.61250", "tx_tone": 1},
    {"number": 2, "tx_frequency": "147.02500", "rx_frequency": "147.62500", "rx_tone": 5},
    {"number": 3, "tx_frequency": "148.00000", "rx_frequency": "148.60000"},
    {"number": 4, "tx_frequency": "150.01000", "rx_frequency": "150.61000"},
    {"number": 5, "tx_frequency": "155.50000", "rx_frequency": "156.10000"},
    {"number": 6, "tx_frequency": "160.01250", "rx_frequency": "160.61250"}]})";

// Rows with their own EPROM number, identification code, customer and remark.
std::string fleet_table() {
  std::string t = "name;identification.prom_number;id_code;admin.customer;admin.remarks[0]\r\n";
  for (int i = 0; i < kRadios; ++i) {
    char row[160];
    std::snprintf(row, sizeof row, "R%04d;%d;%05d;\"Feuerwehr; Wache %d\";Wagen %d\r\n", i, 1000 + i,
                  (i * 7919) % 100000, i % 17, i);
    t += row;
  }
  return t;
}

struct Setup {
  WorkingData base;
  DataFolders folders;
  std::string table = fleet_table();
  fs::path out;
  Setup() {
    reset_parameters(base, "21.11.26");
    if (!read_param_json(kBase, base).ok()) throw std::runtime_error("base refused");
    folders.first = {VSK_BENCH_DATA};
    folders.installed.clear();
    const fs::path shm = "/dev/shm";
    out = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) / ("vsk-bench-fleet-" + std::to_string(::getpid()));
  }
  ~Setup() { fs::remove_all(out); }
};

void BM_FleetBuild(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    FleetBuild fleet = build_fleet(s.base, s.table, s.folders);
    if (!fleet.ok() || fleet.radios.size() != kRadios) state.SkipWithError("fleet refused");
    benchmark::DoNotOptimize(fleet);
  }
  state.SetItemsProcessed(state.iterations() * kRadios);
}
BENCHMARK(BM_FleetBuild)->Unit(benchmark::kMillisecond);

// What the command does after reading its two files: build and write.
void BM_FleetBuildAndWrite(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    FleetBuild fleet = build_fleet(s.base, s.table, s.folders);
    if (!fleet.ok() || !write_fleet(s.out, fleet).ok()) state.SkipWithError("fleet not written");
  }
  state.SetItemsProcessed(state.iterations() * kRadios);
}
BENCHMARK(BM_FleetBuildAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace
