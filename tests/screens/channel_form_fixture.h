#pragma once
// The channel entry form on the memory terminal: a band chosen, the prompt
// table following every band switch as in vaskor, the screens the user saw.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "image/image_build.h"
#include "kit/kit_feedback.h"
#include "model/channel_ops.h"
#include "screens/help_window.h"
#include "screens/channel_form.h"
#include "screens/screen_fixture.h"
#include "support/test_paths.h"

namespace vsk::testing {

// Screen rows of a 25-row screen: the entries from row 9, the prompt line on row 20.
constexpr int kFirstEntryScreenRow = 9;
constexpr int kPromptScreenRow = 20;

struct ChannelFormTest : ::testing::Test {
  InTempFolder folder;
  WatchedTerminal term{25, 80};
  Screen screen{term};
  WorkingData data;
  KitFeedback feedback{screen, kColourPalette[pal::kMessageBox]};
  ShellContext shell{screen, data, feedback};
  std::vector<std::pair<int, int>> help;

  void SetUp() override {
    shell.folders.installed = {};
    feedback.on_band_limits = [this](std::int32_t lower, std::int32_t upper) {
      band_prompts(shell.prompts, lower, upper);
    };
    reset_parameters(data, "21.11.26");
    use_band(1);
    screen.set_help([this](int c, int p) {
      help.emplace_back(c, p);
      return true;
    });
  }
  // F1 opens the shipped help file instead of noting the chapter.
  void use_shipped_help() {
    auto file = std::make_unique<std::ifstream>(test::source_data() / "help.txt", std::ios::binary);
    ASSERT_EQ(load_help_index(shell.help, std::move(file)), 0);
    screen.set_help([this](int chapter, int paragraph) { return show_help(screen, shell.help, chapter, paragraph); });
  }
  void TearDown() override { screen.set_help({}); }
  void use_band(int band) {
    data.options.band = static_cast<std::int16_t>(band);
    switch_to_band(data.bands, static_cast<std::int16_t>(band + 1), 0, feedback);
  }
  // Entries 0..n-1 numbered first, first + step, ... at `frequency`.
  void fill(int n, int first = 10, int step = 1, std::int32_t frequency = 15500000) {
    for (int i = 0; i < n; ++i)
      data.channels[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(first + i * step), frequency, frequency,
                                                    0, 0, 1};
  }
  void type(std::string_view text) { term.type(text); }
  void keys(std::initializer_list<Key> ks) { term.push_keys(ks); }
  // Runs the form with the keys pushed and ESC after them.
  void run() {
    term.push_key(keys::kEsc);
    run_channel_form(shell);
    EXPECT_EQ(term.keys_left(), 0u);
  }
  // What a window row showed in the snapshot (taken when a key was read).
  static std::string cell_text(const WatchedTerminal::Snapshot& s, int window_row, int col, int width) {
    return utf8_cut(s.rows[static_cast<std::size_t>(kFirstEntryScreenRow + window_row)], col, width);
  }
  std::string number_at(const WatchedTerminal::Snapshot& s, int row) const { return cell_text(s, row, 5, 2); }
  std::string tx_at(const WatchedTerminal::Snapshot& s, int row) const { return cell_text(s, row, 14, 9); }
  std::string rx_at(const WatchedTerminal::Snapshot& s, int row) const { return cell_text(s, row, 28, 9); }
  // The screen when the last key (ESC) was read.
  const WatchedTerminal::Snapshot& last_seen() const { return term.seen.back(); }
  std::string prompt_seen(const WatchedTerminal::Snapshot& s) const {
    return s.rows[static_cast<std::size_t>(kPromptScreenRow)];
  }
  // Used numbers in table order.
  std::vector<int> numbers() const {
    std::vector<int> n;
    for (const auto& c : data.channels)
      if (c.number != kEmptyChannel) n.push_back(c.number);
    return n;
  }

  // `width` glyphs from glyph `col` of a UTF-8 row.
  static std::string utf8_cut(const std::string& row, int col, int width) {
    std::size_t i = 0;
    auto skip = [&](int glyphs) {
      for (int g = 0; g < glyphs && i < row.size(); ++g) {
        ++i;
        while (i < row.size() && (static_cast<unsigned char>(row[i]) & 0xC0) == 0x80) ++i;
      }
    };
    skip(col);
    const std::size_t from = i;
    skip(width);
    return row.substr(from, i - from);
  }
};

}  // namespace vsk::testing
