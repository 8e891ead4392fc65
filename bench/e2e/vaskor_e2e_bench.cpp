// vaskor as a user meets it, through a pseudo-terminal under libvterm:
// start to start screen, and a menu key to the updated screen.
// Each benchmark reports the median and the 90th and 99th percentiles in ms.
// The timed waits end when the screen shows what they wait for (at once,
// not once it is quiet: that would add the quiet time to every figure).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "e2e/pty_screen.h"

namespace {

using vsk::e2e::PtyScreen;
using Ms = std::chrono::duration<double, std::milli>;
constexpr auto kAtOnce = vsk::e2e::Settle::at_once;

// Every text on the screen, seen as soon as they are.
bool shows_all(PtyScreen& s, std::initializer_list<std::string_view> texts) {
  return s.wait_until(
      [&] {
        for (auto t : texts)
          if (!s.screen_contains(t)) return false;
        return true;
      },
      vsk::e2e::kGenerousTimeout, kAtOnce);
}

void copy_demo(const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  for (const auto& e : fs::directory_iterator(VASKOR_DEMO_DIR)) {
    if (e.is_directory())
      fs::copy(e.path(), to / e.path().filename(), fs::copy_options::recursive);
    else
      fs::copy_file(e.path(), to / e.path().filename());
  }
}

vsk::e2e::LaunchOptions launch(const std::string& dir) { return {VASKOR_BINARY, {}, dir, 25, 80, {}}; }

// Start screen, band screen (RETURN on the band shown), main menu.
bool to_main_menu(PtyScreen& s) {
  if (!s.wait_for_text("Willekeurige toets drukken voor start")) return false;
  s.send(" ");
  if (!s.wait_for_text("Bereiks keuze met de toets SPACE  of  TAB")) return false;
  s.send("\r");
  return s.wait_for_text("Bewerken van parameters");
}

void report(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
  state.counters["median_ms"] = at(0.5);
  state.counters["p90_ms"] = at(0.9);
  state.counters["p99_ms"] = at(0.99);
}

void BM_StartToStartScreen(benchmark::State& state) {
  vsk::e2e::TempDir dir;
  copy_demo(dir.path());
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    PtyScreen s(launch(dir.path()));
    // The programmer line is the last of the start screen to be drawn.
    if (!shows_all(s, {"Willekeurige toets drukken voor start", "EPROM-Programmer PGS 49 und PROM 1000"})) {
      state.SkipWithError("no start screen");
      break;
    }
    ms.push_back(Ms(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    s.send(" \r5\x1b[B\r");
    s.wait_exit();
    state.ResumeTiming();
  }
  report(state, ms);
}
BENCHMARK(BM_StartToStartScreen)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MenuKeystroke(benchmark::State& state) {
  vsk::e2e::TempDir dir;
  copy_demo(dir.path());
  PtyScreen s(launch(dir.path()));
  if (!to_main_menu(s)) return state.SkipWithError("no main menu");
  // Down and Up in turn; the screen has answered when the item's help line shows.
  const char* help_lines[] = {"Aktuele gegevens afdrukken", "Bewerken van parameters"};
  const std::string_view moves[] = {vsk::e2e::keys::kDown, vsk::e2e::keys::kUp};
  std::vector<double> ms;
  int i = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    s.send(moves[i % 2]);
    if (!s.wait_for_text(help_lines[i % 2], vsk::e2e::kGenerousTimeout, kAtOnce)) {
      state.SkipWithError("no answer to a key");
      break;
    }
    ms.push_back(Ms(std::chrono::steady_clock::now() - t0).count());
    ++i;
  }
  report(state, ms);
}
BENCHMARK(BM_MenuKeystroke)->Iterations(400)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Edit menu open; "3" until the device options form shows, ESC and the
// cold-start hint's key back to the menu between the runs.
void BM_DeviceOptionsFormOpens(benchmark::State& state) {
  vsk::e2e::TempDir dir;
  copy_demo(dir.path());
  PtyScreen s(launch(dir.path()));
  if (!to_main_menu(s)) return state.SkipWithError("no main menu");
  s.send("1");
  if (!s.wait_for_text(" 5.Freq.band")) return state.SkipWithError("no edit menu");
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    s.send("3");
    if (!shows_all(s, {"Gerätespezifische Optionen", "Pause A-B:", "Modus der Anzeige mittels"})) {
      state.SkipWithError("no form");
      break;
    }
    ms.push_back(Ms(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    s.press_escape([&] { return !s.screen_contains("Gerätespezifische Optionen"); });
    if (s.screen_contains("Hinweise")) {
      s.send(" ");
      s.wait_for_text_gone("Hinweise");
    }
    state.ResumeTiming();
  }
  report(state, ms);
}
BENCHMARK(BM_DeviceOptionsFormOpens)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// SPACE on Anzeige in turn to "Kanal" and back to "Status".
void BM_DeviceOptionsKeystroke(benchmark::State& state) {
  vsk::e2e::TempDir dir;
  copy_demo(dir.path());
  PtyScreen s(launch(dir.path()));
  if (!to_main_menu(s)) return state.SkipWithError("no main menu");
  s.send("13");
  if (!s.wait_for_text("Modus der Anzeige mittels")) return state.SkipWithError("no form");
  const char* shown[] = {"Anzeige: Kanal", "Anzeige: Status"};
  std::vector<double> ms;
  int i = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    s.send(" ");
    if (!s.wait_for_text(shown[i % 2], vsk::e2e::kGenerousTimeout, kAtOnce)) {
      state.SkipWithError("no answer to a key");
      break;
    }
    ms.push_back(Ms(std::chrono::steady_clock::now() - t0).count());
    ++i;
  }
  report(state, ms);
}
BENCHMARK(BM_DeviceOptionsKeystroke)->Iterations(400)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The channel entry form on the 4 m band with all 20 entries used: the band
// file's channel 1 and channels 2..20 typed, stepped with F7 from the row
// above. The cursor ends on the TSQ Geber field of the bottom row.
bool to_full_channel_form(PtyScreen& s) {
  if (!to_main_menu(s)) return false;
  s.send("14");
  if (!s.wait_for_text("Invoer van kanalen")) return false;
  std::string keys;
  for (int n = 2; n <= 20; ++n)
    keys += std::string(vsk::e2e::keys::kDown) + std::string(vsk::e2e::keys::kHome) + std::to_string(n) + "\r" +
            std::string(vsk::e2e::keys::kF7) + "\r";
  s.send(keys);
  // Entries 10..19 in the window, channel 20 on the bottom row.
  if (!s.wait_until([&] { return s.row_text(18).find("│ 20    │   78.23750  │   78.23750  │") != std::string::npos; }))
    return false;
  s.send("\r");
  return s.wait_for_text("TSQ Geber anw");
}

// SPACE and TAB in turn on a TSQ field: the tone text comes and goes.
void BM_ChannelFormKeystroke(benchmark::State& state) {
  vsk::e2e::TempDir dir;
  copy_demo(dir.path());
  PtyScreen s(launch(dir.path()));
  if (!to_full_channel_form(s)) return state.SkipWithError("no full channel form");
  std::vector<double> ms;
  int i = 0;
  for (auto _ : state) {
    const bool on = i % 2 == 0;
    auto t0 = std::chrono::steady_clock::now();
    s.send(on ? " " : "\t");
    if (!s.wait_until([&] { return (s.row_text(18).find("1 ( 67.0 Hz)") != std::string::npos) == on; },
                      vsk::e2e::kGenerousTimeout, kAtOnce)) {
      state.SkipWithError("no answer to a key");
      break;
    }
    ms.push_back(Ms(std::chrono::steady_clock::now() - t0).count());
    ++i;
  }
  report(state, ms);
}
BENCHMARK(BM_ChannelFormKeystroke)->Iterations(400)->Unit(benchmark::kMicrosecond)->UseRealTime();

// PgUp and PgDn in turn over 20 entries: the window moves by 9 and every row
// is drawn again; timed until the top and the bottom row both show their
// new entries.
void BM_ChannelFormPageDown(benchmark::State& state) {
  vsk::e2e::TempDir dir;
  copy_demo(dir.path());
  PtyScreen s(launch(dir.path()));
  if (!to_full_channel_form(s)) return state.SkipWithError("no full channel form");
  // From entries 10..19 PgUp gives 1..10 and PgDn 10..19 again.
  const char* tops[] = {"│ ▲│  2    │", "│ ▲│ 11    │"};
  const char* bottoms[] = {"│ ▼│ 11    │", "│  │ 20    │"};
  std::vector<double> ms;
  int i = 0;
  for (auto _ : state) {
    const int k = i % 2;
    auto t0 = std::chrono::steady_clock::now();
    s.send(k == 0 ? vsk::e2e::keys::kPageUp : vsk::e2e::keys::kPageDown);
    if (!s.wait_until([&] {
          return s.row_text(9).find(tops[k]) != std::string::npos && s.row_text(18).find(bottoms[k]) != std::string::npos;
        }, vsk::e2e::kGenerousTimeout, kAtOnce)) {
      state.SkipWithError("no answer to a key");
      break;
    }
    ms.push_back(Ms(std::chrono::steady_clock::now() - t0).count());
    ++i;
  }
  report(state, ms);
}
BENCHMARK(BM_ChannelFormPageDown)->Iterations(400)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
