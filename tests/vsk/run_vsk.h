#pragma once
// Runs the built programs with arguments and collects their output.
#include <fcntl.h>
#include <spawn.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_paths.h"

extern char** environ;

namespace vsk::test {

// The status of a program that did not end within a minute.
inline constexpr int kHung = -2;

struct RunResult {
  int status = -1;  // exit status, -1 when the program did not exit normally, kHung
  std::string out;
  std::string err;
};

inline std::filesystem::path vsk_binary() { return program("vsk"); }

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A program started and not yet waited for; its output goes to files.
struct Started {
  pid_t pid = -1;
  std::filesystem::path out, err;
  bool out_collected = true;
};

// Where a program's standard input comes from and its standard output goes,
// instead of the test's own input and a file that is collected.
struct Streams {
  std::filesystem::path in;   // a file or device read as the standard input
  std::filesystem::path out;  // a file or device the standard output goes to; then nothing is collected
};

// The environment of this process with `extra` ("NAME=VALUE", a later one
// over an earlier one of the same name) set over it.
inline std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const auto& x : extra) {
    const auto name = x.substr(0, x.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
    env.push_back(x);
  }
  return env;
}

// Starts a program in `cwd` (the current directory when empty), with `env`
// ("NAME=VALUE") set over this process's environment and its standard
// streams as `streams` says.
inline Started start_program(const std::filesystem::path& binary, const std::vector<std::string>& args,
                             const std::filesystem::path& cwd = {}, const std::vector<std::string>& env = {},
                             const Streams& streams = {}) {
  namespace fs = std::filesystem;
  static int serial = 0;
  fs::path base = fs::temp_directory_path() /
                  ("vsk-run-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  Started started{-1, base.string() + ".out", base.string() + ".err"};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!streams.in.empty()) posix_spawn_file_actions_addopen(&actions, 0, streams.in.c_str(), O_RDONLY, 0);
  if (streams.out.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, started.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, streams.out.c_str(), O_WRONLY | O_NOCTTY, 0);
    started.out_collected = false;
  }
  posix_spawn_file_actions_addopen(&actions, 2, started.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

  std::string program = fs::absolute(binary).string();
  std::vector<std::string> storage{program};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Signals at their defaults, as from a shell, however the test was started
  // (a background job ignores SIGINT).
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  std::vector<std::string> env_storage = environment_with(env);
  std::vector<char*> envp;
  for (auto& e : env_storage) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data()) == 0) started.pid = pid;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

// Waits for a started program and collects its output. One that hangs is
// killed after a minute, so that the test fails instead of hanging with it.
inline RunResult finish_program(const Started& started) {
  RunResult r;
  if (started.pid > 0) {
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, started.pid, 0));
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      if (::poll(&p, 1, 60'000) == 0) {
        ::kill(started.pid, SIGKILL);
        r.status = kHung;
      }
      ::close(pidfd);
    }
    int wstatus = 0;
    waitpid(started.pid, &wstatus, 0);
    if (WIFEXITED(wstatus) && r.status != kHung) r.status = WEXITSTATUS(wstatus);
  }
  if (started.out_collected) r.out = slurp(started.out);
  r.err = slurp(started.err);
  if (started.out_collected) std::filesystem::remove(started.out);
  std::filesystem::remove(started.err);
  return r;
}

// Runs a program in `cwd` (the current directory when empty).
inline RunResult run_program(const std::filesystem::path& binary, const std::vector<std::string>& args,
                             const std::filesystem::path& cwd = {}, const std::vector<std::string>& env = {},
                             const Streams& streams = {}) {
  return finish_program(start_program(binary, args, cwd, env, streams));
}

// Runs vsk in `cwd` (the current directory when empty).
inline RunResult run_vsk(const std::vector<std::string>& args, const std::filesystem::path& cwd = {},
                         const std::vector<std::string>& env = {}) {
  return run_program(vsk_binary(), args, cwd, env);
}

// A run under strace, with the fsync and fdatasync calls it made; no count
// when strace is not installed or may not trace here.
struct TracedRun {
  RunResult run;
  std::optional<int> syncs;
};

inline TracedRun run_counting_syncs(const std::filesystem::path& binary, const std::vector<std::string>& args,
                                    const std::filesystem::path& cwd) {
  namespace fs = std::filesystem;
  const fs::path strace = "/usr/bin/strace";
  if (!fs::exists(strace)) return {};
  const fs::path log = fs::temp_directory_path() / ("vsk-syncs-" + std::to_string(::getpid()) + ".log");
  std::vector<std::string> traced{"-f", "-qq", "-e", "trace=fsync,fdatasync", "-o", log.string(),
                                  fs::absolute(binary).string()};
  traced.insert(traced.end(), args.begin(), args.end());
  TracedRun r{run_program(strace, traced, cwd), std::nullopt};
  std::ifstream in(log);
  if (in) {
    int syncs = 0;
    for (std::string line; std::getline(in, line);)
      if (line.find("fsync(") != std::string::npos || line.find("fdatasync(") != std::string::npos) ++syncs;
    r.syncs = syncs;
  }
  fs::remove(log);
  // A tracer that may not attach says so and runs nothing.
  if (r.run.err.find("ptrace") != std::string::npos) r.syncs.reset();
  return r;
}

}  // namespace vsk::test
