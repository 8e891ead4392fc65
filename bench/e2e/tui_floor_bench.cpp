// vaskor's screens against their floor, tui_floor: a bare ncurses program
// that paints the same screens, captured from vaskor, with one refresh each:
// the start screen from its start; for a menu key only the cells that change
// (its key echo); for a form opened from the edit menu every cell (its full
// repaint). Both run in a pseudo-terminal under libvterm, get the same keys,
// and are timed until the whole screen's text is the captured one. They run in turn, pair by pair (the one
// that goes first alternates), so a load that comes and goes meets both.
// Counters, medians over the pairs:
//   ratio             wall time (key sent or program started, to the screen)
//                     of vaskor over the floor's, pair by pair;
//   cpu_ratio         the same for the CPU time the program itself used, up to
//                     the screen and its waiting for the next key;
//   vaskor_ms, floor_ms, vaskor_cpu_ms, floor_cpu_ms   the times themselves.
//
//   taskset -c 2,3 bench_tui_floors
//
// VASKOR_BENCH_BINARY names another vaskor to time (an older build); the
// screens are captured from it too.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/pty_screen.h"

namespace {

namespace fs = std::filesystem;
using vsk::e2e::PtyScreen;
using Ms = std::chrono::duration<double, std::milli>;
using Clock = std::chrono::steady_clock;
namespace keys = vsk::e2e::keys;

std::string vaskor_binary() {
  const char* other = std::getenv("VASKOR_BENCH_BINARY");
  return other && *other ? other : VASKOR_BINARY;
}

void copy_demo(const fs::path& to) {
  for (const auto& e : fs::directory_iterator(VASKOR_DEMO_DIR)) {
    if (e.is_directory())
      fs::copy(e.path(), to / e.path().filename(), fs::copy_options::recursive);
    else
      fs::copy_file(e.path(), to / e.path().filename());
  }
}

std::unique_ptr<PtyScreen> start_vaskor(const std::string& dir) {
  return std::make_unique<PtyScreen>(vsk::e2e::LaunchOptions{vaskor_binary(), {}, dir, 25, 80, {}});
}

std::unique_ptr<PtyScreen> start_floor(const std::string& dir, bool changed, const std::vector<fs::path>& screens) {
  std::vector<std::string> args;
  if (changed) args.emplace_back("--changed");
  for (const auto& p : screens) args.push_back(p.string());
  return std::make_unique<PtyScreen>(vsk::e2e::LaunchOptions{TUI_FLOOR_BINARY, args, dir, 25, 80, {}});
}

// The first character of a cell's UTF-8 text.
std::uint32_t first_code_point(std::string_view utf8) {
  if (utf8.empty()) return U' ';
  const auto b = [&](std::size_t i) { return i < utf8.size() ? static_cast<std::uint32_t>(utf8[i] & 0x3F) : 0u; };
  const auto lead = static_cast<unsigned char>(utf8[0]);
  if (lead < 0x80) return lead;
  if (lead < 0xE0) return (lead & 0x1Fu) << 6 | b(1);
  if (lead < 0xF0) return (lead & 0x0Fu) << 12 | b(1) << 6 | b(2);
  return (lead & 0x07u) << 18 | b(1) << 12 | b(2) << 6 | b(3);
}

// The screen as tui_floor reads it (see there).
void write_screen(const PtyScreen& s, const fs::path& to) {
  std::ofstream out(to, std::ios::binary);
  const std::int32_t size[2] = {s.rows(), s.cols()};
  out.write(reinterpret_cast<const char*>(size), sizeof size);
  for (int r = 0; r < s.rows(); ++r) {
    for (int c = 0; c < s.cols(); ++c) {
      const auto cell = s.cell(r, c);
      const std::uint32_t code = first_code_point(cell.text);
      const std::int8_t colours[2] = {static_cast<std::int8_t>(cell.fg.is_default ? -1 : cell.fg.index),
                                      static_cast<std::int8_t>(cell.bg.is_default ? -1 : cell.bg.index)};
      const std::uint8_t flags[2] = {static_cast<std::uint8_t>((cell.bold ? 1 : 0) | (cell.reverse ? 2 : 0)), 0};
      out.write(reinterpret_cast<const char*>(&code), sizeof code);
      out.write(reinterpret_cast<const char*>(colours), sizeof colours);
      out.write(reinterpret_cast<const char*>(flags), sizeof flags);
    }
  }
}

// A captured screen: its file for the floor and its text to wait for.
struct Shot {
  fs::path file;
  std::string text;
};

Shot capture(const PtyScreen& s, const fs::path& file) {
  write_screen(s, file);
  return {file, s.screen_text()};
}

// Until the screen is quiet and shows what `ready` wants.
bool settle(PtyScreen& s, const std::function<bool()>& ready) { return s.wait_until(ready); }

// The CPU time the program has used, once it sleeps (waits for a key): the
// scheduler's own count, in ns.
std::optional<double> cpu_ms_when_waiting(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  const auto deadline = Clock::now() + std::chrono::seconds(2);
  for (;;) {
    std::ifstream stat(proc + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the command's closing parenthesis.
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return std::nullopt;
    if (line[close + 2] == 'S') break;
    if (Clock::now() > deadline) return std::nullopt;
    sched_yield();
  }
  std::ifstream sched(proc + "/schedstat");
  double ns = 0;
  if (!(sched >> ns)) return std::nullopt;
  return ns / 1e6;
}

struct Took {
  double wall_ms = -1;
  double cpu_ms = -1;
};

// From `start` (the program's start or the key sent) to the screen `shown`.
Took until_shown(PtyScreen& s, Clock::time_point start, double cpu_before, const std::string& shown) {
  if (!s.wait_until([&] { return s.screen_text() == shown; }, vsk::e2e::kGenerousTimeout, vsk::e2e::Settle::at_once))
    return {};
  const double wall = Ms(Clock::now() - start).count();
  const auto cpu = cpu_ms_when_waiting(s.pid());
  if (!cpu) return {};
  return {wall, *cpu - cpu_before};
}

Took after_keys(PtyScreen& s, std::string_view keys_to_send, const std::string& shown) {
  const auto cpu = cpu_ms_when_waiting(s.pid());
  if (!cpu) return {};
  const auto t0 = Clock::now();
  s.send(keys_to_send);
  return until_shown(s, t0, *cpu, shown);
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs `one_vaskor` and `one_floor` in turn and reports their medians and
// the medians of the pairs' ratios.
void pairs(benchmark::State& state, const std::function<Took()>& one_vaskor, const std::function<Took()>& one_floor) {
  std::vector<double> v, f, ratio, v_cpu, f_cpu, cpu_ratio;
  bool vaskor_first = true;
  for (auto _ : state) {
    Took a, b;
    if (vaskor_first) {
      a = one_vaskor();
      b = one_floor();
    } else {
      b = one_floor();
      a = one_vaskor();
    }
    vaskor_first = !vaskor_first;
    if (a.wall_ms < 0) return state.SkipWithError("vaskor did not show the screen");
    if (b.wall_ms < 0) return state.SkipWithError("the floor did not show the screen");
    v.push_back(a.wall_ms);
    f.push_back(b.wall_ms);
    ratio.push_back(a.wall_ms / b.wall_ms);
    v_cpu.push_back(a.cpu_ms);
    f_cpu.push_back(b.cpu_ms);
    cpu_ratio.push_back(a.cpu_ms / b.cpu_ms);
  }
  state.counters["vaskor_ms"] = median(v);
  state.counters["floor_ms"] = median(f);
  state.counters["ratio"] = median(ratio);
  state.counters["vaskor_cpu_ms"] = median(v_cpu);
  state.counters["floor_cpu_ms"] = median(f_cpu);
  state.counters["cpu_ratio"] = median(cpu_ratio);
}

bool at_start_screen(const PtyScreen& s) {
  return s.screen_contains("Willekeurige toets drukken voor start") &&
         s.screen_contains("EPROM-Programmer PGS 49 und PROM 1000");
}

// Start screen, band screen (RETURN on the band shown), main menu.
bool to_main_menu(PtyScreen& s) {
  if (!s.wait_until([&] { return at_start_screen(s); })) return false;
  s.send(" ");
  if (!s.wait_for_text("Bereiks keuze met de toets SPACE  of  TAB")) return false;
  s.send("\r");
  return settle(s, [&] { return s.screen_contains("Bewerken van parameters"); });
}

bool quit_from_start_screen(PtyScreen& s) {
  s.send(" \r5\x1b[B\r");
  return s.wait_exit().has_value();
}

// From the program's start to the start screen, and out again.
Took started(std::unique_ptr<PtyScreen> (*start)(const Shot&, const std::string&), const Shot& shot,
             const std::string& dir, const std::function<bool(PtyScreen&)>& quit) {
  const auto t0 = Clock::now();
  auto s = start(shot, dir);
  const Took took = until_shown(*s, t0, 0, shot.text);
  return quit(*s) ? took : Took{};
}

void BM_StartScreenVsFloor(benchmark::State& state) {
  vsk::e2e::TempDir dir;
  copy_demo(dir.path());
  Shot start;
  {
    auto s = start_vaskor(dir.path());
    if (!settle(*s, [&] { return at_start_screen(*s); })) return state.SkipWithError("no start screen");
    start = capture(*s, fs::path(dir.path()) / "start.screen");
    quit_from_start_screen(*s);
  }
  pairs(
      state,
      [&] {
        return started([](const Shot&, const std::string& d) { return start_vaskor(d); }, start, dir.path(),
                       quit_from_start_screen);
      },
      [&] {
        return started([](const Shot& shot, const std::string& d) { return start_floor(d, false, {shot.file}); },
                       start, dir.path(), [](PtyScreen& s) {
                         s.send("q");
                         return s.wait_exit().has_value();
                       });
      });
}
BENCHMARK(BM_StartScreenVsFloor)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

// Down and Up in turn in the main menu; the floor paints the cells that
// change. Both get the keys as the terminal sends them in the keypad mode
// curses sets, so that both read each as one key.
void BM_MenuKeyVsFloorEcho(benchmark::State& state) {
  vsk::e2e::TempDir dir;
  copy_demo(dir.path());
  auto s = start_vaskor(dir.path());
  if (!to_main_menu(*s)) return state.SkipWithError("no main menu");
  const std::string up = s->up_key();
  const std::string down = up == "\x1bOA" ? "\x1bOB" : std::string(keys::kDown);
  const Shot first = capture(*s, fs::path(dir.path()) / "menu1.screen");
  s->send(down);
  if (!settle(*s, [&] { return s->screen_text() != first.text; })) return state.SkipWithError("no answer to Down");
  const Shot second = capture(*s, fs::path(dir.path()) / "menu2.screen");
  auto floor = start_floor(dir.path(), true, {first.file, second.file});
  if (!floor->wait_until([&] { return floor->screen_text() == first.text; })) return state.SkipWithError("no floor");
  int i = 1;  // vaskor shows the second item, the floor the first
  int j = 0;
  pairs(
      state,
      [&] {
        const bool back = i++ % 2 == 1;
        return after_keys(*s, back ? up : down, back ? first.text : second.text);
      },
      [&] {
        const bool back = j++ % 2 == 1;
        return after_keys(*floor, back ? up : down, back ? first.text : second.text);
      });
}
BENCHMARK(BM_MenuKeyVsFloorEcho)->Iterations(400)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A form opened from the edit menu by `key` and closed with ESC; the floor
// repaints the whole screen from the menu to the form and back. The first
// close may bring the cold-start hint; the menu as the form leaves it (its
// item current) is the one timed from.
void form_vs_floor(benchmark::State& state, std::string_view key) {
  vsk::e2e::TempDir dir;
  copy_demo(dir.path());
  auto s = start_vaskor(dir.path());
  if (!to_main_menu(*s)) return state.SkipWithError("no main menu");
  s->send("1");
  if (!settle(*s, [&] { return s->screen_contains(" 5.Freq.band"); })) return state.SkipWithError("no edit menu");
  const std::string before = s->screen_text();
  s->send(key);
  if (!settle(*s, [&] { return s->screen_text() != before; })) return state.SkipWithError("no form");
  const std::string form_first = s->screen_text();
  s->press_escape([&] { return s->screen_text() != form_first; });
  settle(*s, [] { return true; });
  if (s->screen_contains("Hinweise")) {
    s->send(" ");
    settle(*s, [&] { return !s->screen_contains("Hinweise"); });
  }
  const Shot menu = capture(*s, fs::path(dir.path()) / "menu.screen");
  s->send(key);
  if (!settle(*s, [&] { return s->screen_text() != menu.text; })) return state.SkipWithError("no form");
  const Shot form = capture(*s, fs::path(dir.path()) / "form.screen");
  auto close_form = [&] { return s->press_escape([&] { return s->screen_text() == menu.text; }); };
  if (!close_form()) return state.SkipWithError("the form did not close");
  auto floor = start_floor(dir.path(), false, {menu.file, form.file});
  if (!floor->wait_until([&] { return floor->screen_text() == menu.text; })) return state.SkipWithError("no floor");
  pairs(
      state,
      [&] {
        const Took took = after_keys(*s, key, form.text);
        return took.wall_ms >= 0 && close_form() ? took : Took{};
      },
      [&] {
        const Took took = after_keys(*floor, key, form.text);
        return took.wall_ms >= 0 && after_keys(*floor, " ", menu.text).wall_ms >= 0 ? took : Took{};
      });
}

void BM_DeviceOptionsFormVsFloor(benchmark::State& state) { form_vs_floor(state, "3"); }
BENCHMARK(BM_DeviceOptionsFormVsFloor)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChannelFormVsFloor(benchmark::State& state) { form_vs_floor(state, "4"); }
BENCHMARK(BM_ChannelFormVsFloor)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
