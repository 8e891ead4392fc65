#pragma once
// How far a long job has come, on one line of the terminal that updates in
// place; nothing at all when standard output is not a terminal.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vsk {

class ProgressLine {
 public:
  // `verb` names the work: "burning", "reading".
  explicit ProgressLine(std::string verb);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // At most ten times a second, and always for the last step.
  void update(std::size_t done, std::size_t total, std::uint16_t address);
  // Ends the line, so that what follows starts on a line of its own.
  void end();

 private:
  std::string verb_;
  bool on_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point shown_{};
};

}  // namespace vsk
