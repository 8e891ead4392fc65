// F1 in the real vaskor: the help window over the main menu and over the
// channel form, a link followed and one step back, and the screen as it was.
#include <gtest/gtest.h>

#include "e2e/vaskor_fixture.h"

namespace vsk::e2e {
namespace {

constexpr const char* kWindowBottom = "ESC Toets voor stoppen helpfunctie , BACKSPACE vorige helptekst.";

// Every cell's text and looks.
std::vector<std::string> cells_of(const PtyScreen& s) {
  std::vector<std::string> out;
  for (int r = 0; r < s.rows(); ++r)
    for (int c = 0; c < s.cols(); ++c) {
      const Cell cell = s.cell(r, c);
      auto colour = [](const Colour& k) {
        return k.is_default ? std::string("d")
                            : std::to_string(k.index) + ":" + std::to_string(k.red) + "," +
                                  std::to_string(k.green) + "," + std::to_string(k.blue);
      };
      out.push_back(cell.text + "|" + colour(cell.fg) + "|" + colour(cell.bg) + "|" + std::to_string(cell.bold) +
                    std::to_string(cell.reverse));
    }
  return out;
}

// The characters of a row of cells_of().
std::string row_of(const std::vector<std::string>& cells, int row, int cols) {
  std::string text;
  for (int c = 0; c < cols; ++c) {
    const std::string& cell = cells[static_cast<std::size_t>(row * cols + c)];
    text += cell.substr(0, cell.find('|'));
  }
  return text;
}

// F1 on what `s` shows: the window with `title` in its top edge and `body`
// in it; RETURN on its first link shows `linked`, BACKSPACE `body` again, ESC
// the screen as it was.
void help_round(PtyScreen& s, const std::string& title, const std::string& body, const std::string& linked) {
  const auto before = cells_of(s);
  const bool cursor = s.cursor_visible();
  s.send(keys::kF1);
  ASSERT_TRUE(s.wait_for_texts({title, body, kWindowBottom})) << s.screen_text();
  // The window leaves the help bar at the bottom alone.
  for (int r = s.rows() - 4; r < s.rows(); ++r) EXPECT_EQ(s.row_text(r), row_of(before, r, s.cols()));
  EXPECT_FALSE(s.cursor_visible());
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text(linked)) << s.screen_text();
  EXPECT_FALSE(s.screen_contains(body));
  s.send(keys::kBackspace);
  ASSERT_TRUE(s.wait_for_text(body)) << s.screen_text();
  EXPECT_FALSE(s.screen_contains(linked));
  ASSERT_TRUE(s.press_escape([&] { return cells_of(s) == before; })) << s.screen_text();
  EXPECT_EQ(s.cursor_visible(), cursor);
}

TEST(VaskorHelp, F1InTheMainMenuAndInTheChannelForm) {
  VaskorRun run;
  auto& s = run.start();
  ASSERT_TRUE(to_main_menu(s)) << s.screen_text();

  // Main menu, first item: the text of main menu item 1, whose first link
  // leads to the main menu's general text.
  help_round(s, "Bewerken van de data", "Opent het Edit Menu: administratieve data, identificatie,",
             "Vanuit het hoofdmenu bereikt u alle functies van VASKOR.");
  // The menu still takes its keys.
  s.send("1");
  ASSERT_TRUE(s.wait_for_text(" 5.Freq.band")) << s.screen_text();
  s.send("4");
  ASSERT_TRUE(s.wait_for_texts({"Invoer van kanalen", "Kanalnummer zwischen 0 und 99 eingeben"})) << s.screen_text();

  // Channel form, TX column: its text, whose first link is the channel
  // spacing of the device options.
  s.send(keys::kRight);
  ASSERT_TRUE(s.wait_for_text("TX Frequenx zwischen")) << s.screen_text();
  // The field's cursor may reach the terminal after its prompt.
  ASSERT_TRUE(s.wait_until([&] { return s.cursor_visible(); })) << s.screen_text();
  help_round(s, "TX-frequentie (zendfrequentie)", "De zendfrequentie in MHz met vijf decimalen",
             "De kanaalafstand: 12.5 kHz, 20.0 kHz of 25.0 kHz");
  // Still in the form, on the same field: F1 there asks for the same text.
  s.send(keys::kF1);
  ASSERT_TRUE(s.wait_for_text("De zendfrequentie in MHz met vijf decimalen")) << s.screen_text();
  ASSERT_TRUE(s.press_escape([&] { return !s.screen_contains(kWindowBottom); })) << s.screen_text();
  EXPECT_TRUE(s.screen_contains("TX Frequenx zwischen")) << s.screen_text();
}

}  // namespace
}  // namespace vsk::e2e
