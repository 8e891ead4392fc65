// A burn in the editor against `vsk burn` of the same parameter set, on the
// same simulated programmer:
// - serial: the PGS 49 model paced at 9600 baud 8N1 (about 13 s a burn);
// - PS 852: the model with 1 us per register access, type 2764 (1 ms pulses).
// The editor runs in a pseudo-terminal under libvterm and is timed from the
// key that starts the link work (serial: "Verder", which sets the programmer
// up; PS 852: item 2) to its result box; `vsk burn` from its start to its
// exit. The two alternate, Arg times each; counters: the medians editor_s
// and vsk_s, and ratio = editor_s / vsk_s.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/pty_screen.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using vsk::e2e::PtyScreen;
using Seconds = std::chrono::duration<double>;
constexpr std::chrono::seconds kBurnTimeout{120};

void copy_demo(const fs::path& to) {
  for (const auto& e : fs::directory_iterator(VASKOR_DEMO_DIR)) {
    if (e.is_directory())
      fs::copy(e.path(), to / e.path().filename(), fs::copy_options::recursive);
    else
      fs::copy_file(e.path(), to / e.path().filename());
  }
}

void write_settings(const fs::path& folder, const std::string& key, const std::string& device) {
  std::ofstream out(folder / "vaskor.conf");
  out << key << " = " << device << "\nprinter = file:./printed-pages.prn\n";
}

// Runs vsk in `folder`; its wall time in seconds, or a negative value when it failed.
double time_vsk(const fs::path& folder, std::vector<std::string> args) {
  fs::remove(folder / ".sim-eprom.bin");
  args.insert(args.begin(), VSK_BINARY);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  const double s = Seconds(std::chrono::steady_clock::now() - t0).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

struct Editor {
  std::unique_ptr<PtyScreen> screen;
  explicit Editor(const fs::path& folder) {
    fs::remove(folder / ".sim-eprom.bin");
    screen = std::make_unique<PtyScreen>(vsk::e2e::LaunchOptions{VASKOR_BINARY, {}, folder.string(), 25, 80, {}});
  }
  bool to_first_prompt() {
    PtyScreen& s = *screen;
    if (!s.wait_for_text("Willekeurige toets drukken voor start")) return false;
    s.send(" ");
    // The band screen: RETURN on the band shown.
    if (!s.wait_for_text("Bereiks keuze met de toets SPACE  of  TAB")) return false;
    s.send("\r");
    if (!s.wait_for_text("Bewerken van parameters")) return false;
    s.send("3");
    return s.wait_for_text("inschakelen en kiezen !");
  }
  void quit() {
    PtyScreen& s = *screen;
    s.send(" ");
    s.press_escape([&] { return s.screen_contains(" 5.Programma stoppen"); });
    s.send("5");
    s.wait_for_text("Wilt U het programma verlaten?");
    s.send(vsk::e2e::keys::kDown);
    s.send(vsk::e2e::keys::kEnter);
    s.wait_exit();
  }
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void report(benchmark::State& state, const std::vector<double>& editor, const std::vector<double>& vsk_burn) {
  state.counters["editor_s"] = median(editor);
  state.counters["vsk_s"] = median(vsk_burn);
  state.counters["ratio"] = median(editor) / median(vsk_burn);
}

// One burn in the editor: seconds from the key that starts the link work to
// the result box, or a negative value when it failed.
double editor_serial_burn(const fs::path& folder) {
  Editor e(folder);
  if (!e.to_first_prompt()) return -1;
  PtyScreen& s = *e.screen;
  const auto t0 = std::chrono::steady_clock::now();
  s.send(vsk::e2e::keys::kDown);
  s.send(vsk::e2e::keys::kEnter);
  if (!s.wait_for_text(" 3. Eprom lezen", kBurnTimeout)) return -1;
  s.send("2");
  if (!s.wait_for_text(" Programmering klaar", kBurnTimeout)) return -1;
  const double seconds = Seconds(std::chrono::steady_clock::now() - t0).count();
  e.quit();
  return seconds;
}

double editor_ps852_burn(const fs::path& folder) {
  Editor e(folder);
  if (!e.to_first_prompt()) return -1;
  PtyScreen& s = *e.screen;
  s.send(vsk::e2e::keys::kDown);
  s.send(vsk::e2e::keys::kEnter);
  if (!s.wait_for_text(" 3. Eprom lezen")) return -1;
  s.send("13");  // type 2764
  if (!s.wait_for_text("2764 ")) return -1;
  const auto t0 = std::chrono::steady_clock::now();
  s.send("2");
  if (!s.wait_for_text(" Programmierung beendet", kBurnTimeout)) return -1;
  const double seconds = Seconds(std::chrono::steady_clock::now() - t0).count();
  e.quit();
  return seconds;
}

// Editor and vsk in turn, state.range(0) times each.
void compare(benchmark::State& state, const fs::path& folder, double (*editor_burn)(const fs::path&),
             const std::vector<std::string>& vsk_args) {
  std::vector<double> editor, vsk_burn;
  for (auto _ : state) {
    for (int rep = 0; rep < state.range(0); ++rep) {
      editor.push_back(editor_burn(folder));
      if (editor.back() < 0) return state.SkipWithError("the burn in the editor failed");
      vsk_burn.push_back(time_vsk(folder, vsk_args));
      if (vsk_burn.back() < 0) return state.SkipWithError("vsk burn failed");
    }
  }
  report(state, editor, vsk_burn);
}

void BM_SerialBurnEditorVsVsk(benchmark::State& state) {
  vsk::e2e::TempDir dir;
  copy_demo(dir.path());
  write_settings(dir.path(), "serial_device", "sim:paced,eprom=.sim-eprom.bin");
  compare(state, dir.path(), editor_serial_burn,
          {"burn", "hdata4.nvr", "--programmer", "serial", "--port", "sim:paced,eprom=.sim-eprom.bin"});
}
BENCHMARK(BM_SerialBurnEditorVsVsk)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Ps852BurnEditorVsVsk(benchmark::State& state) {
  vsk::e2e::TempDir dir;
  copy_demo(dir.path());
  const fs::path folder = fs::path(dir.path()) / "ps852";
  write_settings(folder, "parallel_device", "sim:access-cost=1,eprom=.sim-eprom.bin");
  compare(state, folder, editor_ps852_burn,
          {"burn", "hdata4.nvr", "--programmer", "ps852", "--type", "2764", "--port",
           "sim:access-cost=1,eprom=.sim-eprom.bin"});
}
BENCHMARK(BM_Ps852BurnEditorVsVsk)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
