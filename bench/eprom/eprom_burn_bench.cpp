// A whole 4096-byte burn on each simulator, against the floor the line sets:
// - serial at 9600 baud 8N1: the wire time of every byte that must cross,
//   one after another on the half-duplex exchange (first command 4 bytes out,
//   then 2 out per byte; one answer byte back each);
// - PS 852: the pulses alone (4096 times the type's pulse time).
// Reported as counters: seconds, floor seconds, ratio; for the PS 852 also
// the pulses the model found shorter than their minimum.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "eprom/ps852_link.h"
#include "eprom/serial_link.h"
#include "eprom/sim/ps852_programmer.h"
#include "eprom/sim/serial_programmer.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vsk {
namespace {

EpromImage bench_image() {
  EpromImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 7);
  return image;
}

void report(benchmark::State& state, double seconds, double floor_seconds) {
  state.counters["seconds"] = seconds;
  state.counters["floor_s"] = floor_seconds;
  state.counters["ratio"] = seconds / floor_seconds;
}

// Arg 1: paced at 9600 baud; 0: as fast as the pseudo-terminal goes, which
// shows the round-trip cost that pacing adds to the floor.
void BM_SerialBurn(benchmark::State& state) {
  const bool paced = state.range(0) != 0;
  const EpromImage image = bench_image();
  constexpr double kByte = 10.0 / 9600.0;
  const double floor_seconds = (4 + 1 + (kEpromSize - 1) * 3.0) * kByte;
  double seconds = 0;
  for (auto _ : state) {
    sim::SimEprom chip;
    sim::PtySerialSimulator sim(chip, {}, paced);
    TermiosSerialPort port(sim.device(), {});
    sim::LineEnd line(port, sim);  // as vsk holds the simulated line
    SystemClock clock;
    SerialLink link{line, clock};
    const Micros start = clock.now();
    const auto r = serial_program(link, image, {});
    seconds = std::chrono::duration<double>(clock.now() - start).count();
    if (r.status != SerialProgramStatus::finished) state.SkipWithError("burn failed");
  }
  report(state, seconds, floor_seconds);
  state.counters["us_per_byte_over_floor"] = (seconds - floor_seconds) / kEpromSize * 1e6;
}

void ps852_burn(benchmark::State& state, int type_index, Micros access_cost) {
  const EpromImage image = bench_image();
  const Ps852Type& type = kPs852Types.at(static_cast<std::size_t>(type_index));
  const double floor_seconds = kEpromSize * std::chrono::duration<double>(type.pulse).count();
  double seconds = 0;
  sim::Ps852Stats stats;
  for (auto _ : state) {
    sim::SimEprom chip;
    SystemClock clock;
    sim::Ps852Model model(chip, clock, {.access_cost = access_cost});
    Ps852Link link{clock};
    link.type_index = type_index;
    ps852_open(link, model);
    ps852_idle(link);
    const Micros start = clock.now();
    for (std::uint16_t a = 0; a <= type.last_address; ++a) {
      if (ps852_program_byte(link, a, image[a]) != image[a]) state.SkipWithError("read-back differs");
    }
    seconds = std::chrono::duration<double>(clock.now() - start).count();
    ps852_all_off(link);
    ps852_close(link);
    stats = model.stats();
  }
  report(state, seconds, floor_seconds);
  state.counters["short_pulses"] = static_cast<double>(stats.short_pulses);
  state.counters["shortest_pulse_us"] = static_cast<double>(stats.shortest_pulse.count());
  state.counters["accesses_per_byte"] = static_cast<double>(stats.accesses) / kEpromSize;
}

void BM_Ps852Burn2764(benchmark::State& state) { ps852_burn(state, 2, Micros{state.range(0)}); }
void BM_Ps852Burn2732(benchmark::State& state) { ps852_burn(state, 0, Micros{state.range(0)}); }

BENCHMARK(BM_SerialBurn)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
// Register access cost in microseconds: none, and about one ppdev ioctl.
BENCHMARK(BM_Ps852Burn2764)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Two minutes of pulses: only on request.
const bool kRun2732 = [] {
  if (std::getenv("VSK_BENCH_2732") != nullptr) {
    benchmark::RegisterBenchmark("BM_Ps852Burn2732", BM_Ps852Burn2732)
        ->Arg(1)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
}  // namespace vsk
