// The harness itself, on a shell that writes known escape sequences.
#include "e2e/pty_screen.h"

#include <gtest/gtest.h>

namespace vsk::e2e {
namespace {

LaunchOptions shell(const std::string& script) { return {"/bin/sh", {"-c", script}, "", 25, 80, {}}; }

TEST(PtyScreen, ReadsTextColoursAndTerminalState) {
  // Alternate screen, hidden cursor, blue background at row 3, column 5; then a key echoed back.
  PtyScreen s(shell("printf '\\033[?1049h\\033[?25l\\033[4;6H\\033[44;97mVSK\\033[0m'; "
                    "read line; printf '\\033[1;1Hgot %s' \"$line\"; read x"));
  ASSERT_TRUE(s.wait_for_text("VSK"));
  EXPECT_EQ(s.row_text(3).substr(5, 3), "VSK");
  EXPECT_TRUE(s.alt_screen());
  EXPECT_FALSE(s.cursor_visible());
  auto c = s.cell(3, 5);
  EXPECT_EQ(c.bg.index, 4);
  EXPECT_FALSE(c.bg.is_default);
  EXPECT_TRUE(s.cell(3, 9).bg.is_default);
  s.send("abc\r");
  ASSERT_TRUE(s.wait_for_text("got abc"));
  s.send("\r");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(PtyScreen, ReportsExitStatusAndUtf8) {
  PtyScreen s(shell("printf '\\342\\224\\214\\342\\225\\226 f\\303\\274r'; exit 3"));
  EXPECT_EQ(s.wait_exit(), 3);
  EXPECT_TRUE(s.screen_contains("┌╖ für"));
}

// A shell that writes, works a while without writing, then writes again.
constexpr const char* kBusy = "i=0; while [ $i -lt 200000 ]; do i=$((i+1)); done; ";

// A wait ends once the program is quiet, not when the first part of what it
// draws has come: a comparison after it sees the whole screen.
TEST(PtyScreen, AWaitEndsOnceTheScreenIsQuiet) {
  PtyScreen s(shell(std::string("printf 'first'; ") + kBusy + "printf ' second'; read x"));
  ASSERT_TRUE(s.wait_for_text("first"));
  EXPECT_TRUE(s.screen_contains("first second")) << s.screen_text();
  s.send("\r");
  EXPECT_EQ(s.wait_exit(), 0);
}

// What shows only while the program works is gone once it is quiet: the
// wait goes on, unless it asks for the moment the text shows.
TEST(PtyScreen, ATextGoneBeforeTheScreenIsQuietIsWaitedForAgain) {
  const std::string flash = std::string("printf 'working'; ") + kBusy + "printf '\\r       '; read x";
  {
    PtyScreen s(shell(flash));
    EXPECT_FALSE(s.wait_for_text("working", std::chrono::seconds(2))) << s.screen_text();
  }
  PtyScreen s(shell(flash));
  EXPECT_TRUE(s.wait_for_text("working", kGenerousTimeout, Settle::at_once));
}

TEST(PtyScreen, GivesUpAfterTheTimeOut) {
  PtyScreen s(shell("sleep 5"));
  EXPECT_FALSE(s.wait_for_text("never", std::chrono::milliseconds(50)));
  EXPECT_EQ(s.wait_exit(std::chrono::milliseconds(10)), std::nullopt);
}

}  // namespace
}  // namespace vsk::e2e
