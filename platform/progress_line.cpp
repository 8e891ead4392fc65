#include "platform/progress_line.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace vsk {
namespace {

constexpr int kBarWidth = 20;

std::string clock_text(long long seconds) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld:%02lld", seconds / 60, seconds % 60);
  return buf;
}

}  // namespace

std::string progress_text(std::string_view verb, std::size_t done, std::size_t total, std::uint16_t address,
                          std::chrono::milliseconds elapsed) {
  if (total == 0) total = 1;
  if (done > total) done = total;
  const auto filled = static_cast<int>(done * kBarWidth / total);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
  // Rates need a moment of history (or the whole job); before that they
  // would only jump about.
  std::string rate = "  -- B/s", left = "--:-- left";
  const long long ms = elapsed.count();
  if (done > 0 && ms > 0 && (ms >= 200 || done == total)) {
    rate = std::to_string(static_cast<long long>(done) * 1000 / ms) + " B/s";
    const long long remaining_ms = ms * static_cast<long long>(total - done) / static_cast<long long>(done);
    left = clock_text((remaining_ms + 999) / 1000) + " left";
  }
  if (done == total) left = "0:00 left";
  char line[160];
  std::snprintf(line, sizeof line, "%-9.*s[%s] %3zu%%  address 0x%03X  %8s  %s", static_cast<int>(verb.size()),
                verb.data(), bar.c_str(), done * 100 / total, address, rate.c_str(), left.c_str());
  return line;
}

ProgressLine::ProgressLine(std::string verb) : ProgressLine(std::move(verb), std::cout, ::isatty(STDOUT_FILENO) == 1) {}

ProgressLine::ProgressLine(std::string verb, std::ostream& out, bool on) : verb_(std::move(verb)), out_(out), on_(on) {}

ProgressLine::~ProgressLine() { end(); }

void ProgressLine::note(std::string_view text) {
  if (!on_) return;
  end();
  out_ << text << '\n' << std::flush;
}

void ProgressLine::update(std::size_t done, std::size_t total, std::uint16_t address) {
  if (!on_ || total == 0) return;
  const auto now = std::chrono::steady_clock::now();
  // The rates count from the first byte, not from the set-up before it.
  if (!started_) {
    started_ = true;
    start_ = now;
  }
  if (done != total && drawn_ && now - shown_ < std::chrono::milliseconds(100)) return;
  shown_ = now;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_);
  // Padded, so that a shorter line covers all of the one before.
  out_ << '\r' << progress_text(verb_, done, total, address, elapsed) << "   " << std::flush;
  drawn_ = true;
}

void ProgressLine::end() {
  if (drawn_) out_ << '\n' << std::flush;
  drawn_ = false;
}

}  // namespace vsk
