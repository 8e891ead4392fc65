#pragma once
// Screens on the memory terminal: a terminal that remembers what each key
// saw, and a fresh current folder per test.
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/memory_terminal.h"

namespace vsk::testing {

// Keeps a copy of the screen each time a key is read, to see what the user saw.
class WatchedTerminal : public MemoryTerminal {
 public:
  using MemoryTerminal::MemoryTerminal;
  struct Snapshot {
    std::vector<std::string> rows;
    CursorShape shape;
    std::vector<std::vector<std::uint8_t>> attrs;
  };
  std::vector<Snapshot> seen;

  Key read_key() override {
    snapshot();
    return MemoryTerminal::read_key();
  }
  // A wait without reading (a field error's message) is seen too.
  Key peek_key() override {
    snapshot();
    return MemoryTerminal::peek_key();
  }
  // Types `k` ahead the first time the screen is brought up to date showing
  // `utf8` (the box of a long operation): a key pressed while the program
  // is busy and asks for none.
  void type_ahead_when_shown(std::string utf8, Key k) { typing_ = {std::move(utf8), k}; }
  void flush() override {
    MemoryTerminal::flush();
    if (typing_ && showing(typing_->first)) {
      type_ahead(typing_->second);
      typing_.reset();
    }
  }
  void snapshot() {
    std::vector<std::vector<std::uint8_t>> attrs(static_cast<std::size_t>(rows()));
    for (int r = 0; r < rows(); ++r)
      for (int c = 0; c < cols(); ++c) attrs[static_cast<std::size_t>(r)].push_back(attr_at(r, c));
    seen.push_back({screen_text(), cursor_shape(), std::move(attrs)});
  }
  bool ever_showed(const std::string& utf8) const {
    for (const auto& s : seen)
      for (const auto& r : s.rows)
        if (r.find(utf8) != std::string::npos) return true;
    return false;
  }
  // One screen, as a key was read, showed both texts.
  bool ever_showed_together(const std::string& a, const std::string& b) const {
    for (const auto& s : seen) {
      bool has_a = false, has_b = false;
      for (const auto& r : s.rows) {
        has_a = has_a || r.find(a) != std::string::npos;
        has_b = has_b || r.find(b) != std::string::npos;
      }
      if (has_a && has_b) return true;
    }
    return false;
  }
  int times_showing(const std::string& utf8) const {
    int n = 0;
    for (const auto& s : seen)
      for (const auto& r : s.rows)
        if (r.find(utf8) != std::string::npos) {
          ++n;
          break;
        }
    return n;
  }
  // Screen column of a text in a row of UTF-8 text; npos when absent.
  static std::size_t column_of(const std::string& row, const std::string& utf8) {
    auto at = row.find(utf8);
    if (at == std::string::npos) return at;
    std::size_t col = 0;
    for (std::size_t i = 0; i < at; ++i)
      if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++col;
    return col;
  }
  bool showing(const std::string& utf8) const {
    for (const auto& r : screen_text())
      if (r.find(utf8) != std::string::npos) return true;
    return false;
  }

 private:
  std::optional<std::pair<std::string, Key>> typing_;
};

// `width` cells of a screen row (UTF-8 text) from column `col`.
inline std::string cells(const std::string& row, int col, int width) {
  std::string out;
  int c = 0;
  for (std::size_t i = 0; i < row.size();) {
    std::size_t n = 1;
    while (i + n < row.size() && (static_cast<unsigned char>(row[i + n]) & 0xC0) == 0x80) ++n;
    if (c >= col && c < col + width) out += row.substr(i, n);
    ++c;
    i += n;
  }
  return out;
}

// Runs the test in a fresh current folder (data files are looked up there first).
class InTempFolder {
 public:
  InTempFolder() {
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("vaskor-shell-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  ~InTempFolder() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& path() const { return dir_; }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

}  // namespace vsk::testing
