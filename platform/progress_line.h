#pragma once
// How far a long job has come, on one line of the terminal that updates in
// place; nothing at all when standard output is not a terminal.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vsk {

// The line for `done` of `total` bytes, `elapsed` after the start: the work,
// a bar, the share done, the address just handled, the bytes per second and
// the time left ("burning  [#####.....]  50%  address 0x7FF  120 B/s  0:17 left").
std::string progress_text(std::string_view verb, std::size_t done, std::size_t total, std::uint16_t address,
                          std::chrono::milliseconds elapsed);

class ProgressLine {
 public:
  // `verb` names the work: "burning", "reading". On when standard output is a
  // terminal.
  explicit ProgressLine(std::string verb);
  // Writing to `out`, or nothing when not `on`.
  ProgressLine(std::string verb, std::ostream& out, bool on);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // A line of its own (what the job waits for, a retry), below the bar if
  // one is drawn.
  void note(std::string_view text);
  // At most ten times a second, and always for the last step.
  void update(std::size_t done, std::size_t total, std::uint16_t address);
  // Ends the line, so that what follows starts on a line of its own.
  void end();

 private:
  std::string verb_;
  std::ostream& out_;
  bool on_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point shown_{};
  bool started_ = false;
};

}  // namespace vsk
