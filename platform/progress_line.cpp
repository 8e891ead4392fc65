#include "platform/progress_line.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace vsk {
namespace {

std::string clock_text(std::chrono::seconds s) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(s.count() / 60),
                static_cast<long long>(s.count() % 60));
  return buf;
}

}  // namespace

ProgressLine::ProgressLine(std::string verb) : verb_(std::move(verb)), on_(::isatty(STDOUT_FILENO) == 1) {}

ProgressLine::~ProgressLine() { end(); }

void ProgressLine::update(std::size_t done, std::size_t total, std::uint16_t address) {
  if (!on_ || total == 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (done != total && now - shown_ < std::chrono::milliseconds(100)) return;
  shown_ = now;
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - start_);
  const auto remaining = done == 0 ? std::chrono::seconds(0)
                                   : std::chrono::duration_cast<std::chrono::seconds>(
                                         (now - start_) * static_cast<long>(total - done) / static_cast<long>(done));
  char line[160];
  std::snprintf(line, sizeof line, "\r%s address %03x  %3zu%%  elapsed %s  remaining %s ", verb_.c_str(), address,
                done * 100 / total, clock_text(elapsed).c_str(), clock_text(remaining).c_str());
  std::cout << line << std::flush;
  drawn_ = true;
}

void ProgressLine::end() {
  if (drawn_) std::cout << '\n' << std::flush;
  drawn_ = false;
}

}  // namespace vsk
