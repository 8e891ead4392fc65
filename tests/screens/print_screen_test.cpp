// The print screen: the printer's status messages, both pages sent, and
// printers that fail, cannot be opened or never take the pages.
#include "screens/print_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <fstream>

#include "formats/data_file.h"
#include "formats/eprom_conversion.h"
#include "image/image_build.h"
#include "kit/kit_feedback.h"
#include "model/cp437.h"
#include "platform/sim/sim_printer.h"
#include "screens/printed_pages.h"
#include "screens/screen_fixture.h"
#include "support/test_paths.h"
#include "support/watchdog.h"

namespace vsk {
namespace {

using testing::WatchedTerminal;

// The device twin, whose LPGETSTATUS word changes from one status read to
// the next as the test says.
struct TwinPrinter : Printer {
  sim::SimPrinterState state;
  DevicePrinter device{std::make_unique<sim::SimPrinterDevice>(state)};
  std::deque<int> lp_words;  // one per status read; then ready
  int status_reads = 0;
  PrinterStatus status() override {
    ++status_reads;
    state.lp_status = 0xD8;
    if (!lp_words.empty()) {
      state.lp_status = lp_words.front();
      lp_words.pop_front();
    }
    return device.status();
  }
  PrintResult print(std::string_view bytes) override { return device.print(bytes); }
};

// LPGETSTATUS words.
constexpr int kOffline = 0xC8;
constexpr int kError = 0xD0;
constexpr int kPaperOut = 0xF8;
constexpr int kOfflineAndPaperOut = 0xE8;

class PrintScreen : public ::testing::Test {
 protected:
  WatchedTerminal term;
  Screen screen{term};
  WorkingData data;
  KitFeedback feedback{screen, kColourPalette[pal::kMessageBox]};
  ShellContext shell{screen, data, feedback};
  TwinPrinter printer;

  void SetUp() override {
    const std::filesystem::path source = test::source_data();
    shell.folders.installed = {source};
    shell.today = [] { return std::string("05.09.95"); };
    reset_parameters(data, shell.today());
    ASSERT_TRUE(read_data_file(source / "hdata2u.nvr", data).ok());
    decode_image(data, feedback);
    data.image_current = 0;
  }

  void run(std::initializer_list<Key> keys) {
    term.push_keys(keys);
    print_parameters(shell, printer);
    EXPECT_EQ(term.keys_left(), 0u);
  }

  // What the working data prints after the conversion and decode the screen runs.
  std::string pages_of_converted() {
    WorkingData copy = data;
    SilentFeedback quiet;
    EXPECT_TRUE(convert_to_eprom_format(copy, shell.folders, quiet).complete());
    decode_image(copy, quiet);
    mark_unused_ack_code(copy);
    return printed_pages(copy);
  }
};

// The words of the boxes on a screen, blanks left out: a long reason wraps
// wherever its path makes it.
std::string box_words(const std::vector<std::string>& rows) {
  std::string words;
  for (const auto& row : rows) {
    const auto first = row.find("│");
    const auto last = row.rfind("│");
    if (first == std::string::npos || last == first) continue;
    for (char ch : row.substr(first + 3, last - first - 3))
      if (ch != ' ') words += ch;
  }
  return words;
}

std::string without_blanks(std::string s) {
  std::erase(s, ' ');
  return s;
}

TEST_F(PrintScreen, ReadyPrinterGetsBothPagesAsTheEpromHoldsThem) {
  data.options.ack_mode = 0;
  data.options.ack_code = "12345";
  data.options.squelch_open_time = 7;
  const std::string expected = pages_of_converted();
  run({});
  EXPECT_EQ(printer.state.received, expected);
  EXPECT_EQ(printer.state.received.substr(0, 2), "\x1b@");
  EXPECT_EQ(data.image_current, 1);
  // The code that mode 0 makes no use of stays dashed in the working values.
  EXPECT_EQ(data.options.ack_code, "-----");
  EXPECT_EQ(printer.status_reads, 1);
  EXPECT_NE(term.row_text(22).find("Starten van het menu met cijfers of met RETURN"), std::string::npos);
}

TEST_F(PrintScreen, StatusMessagesInTheirOrder) {
  struct Case {
    int lp;
    std::string first, second;
  };
  const Case cases[] = {
      {kOffline, "Printer kan OFFLINE staan ! !", "Bitte überprüfen !"},
      {kOfflineAndPaperOut, "Printer kan OFFLINE staan ! !", "Bitte überprüfen !"},
      {kError, "Printer niet of foutief aangesloten", "Corrigeren a.u.b.!"},
      {kPaperOut, "Printer niet of foutief aangesloten", "Herstellen a.u b. !"},
  };
  for (const auto& c : cases) {
    term.seen.clear();
    printer.state.received.clear();
    printer.lp_words = {c.lp};
    run({keys::kEnter});  // "Verder": tested again, ready now
    ASSERT_FALSE(term.seen.empty());
    const auto& rows = term.seen.front().rows;
    bool first = false, second = false;
    int first_row = -1;
    for (int r = 0; r < 25; ++r) {
      if (rows[r].find(c.first) != std::string::npos) first = true, first_row = r;
      if (rows[r].find(c.second) != std::string::npos) second = true;
    }
    EXPECT_TRUE(first && second) << c.lp;
    // A blank line between the two parts of the message, then the choices.
    EXPECT_NE(rows[first_row + 2].find(c.second), std::string::npos) << c.lp;
    EXPECT_NE(rows[first_row + 3].find("Verder"), std::string::npos) << c.lp;
    EXPECT_NE(rows[first_row + 4].find("Stoppen"), std::string::npos) << c.lp;
    EXPECT_NE(rows[22].find("  Kiezen met de cursor    Starten met RETURN   "), std::string::npos);
    EXPECT_FALSE(printer.state.received.empty()) << c.lp;
  }
}

TEST_F(PrintScreen, VerderAndEscapeTestAgain) {
  printer.lp_words = {kPaperOut, kPaperOut, kPaperOut};
  run({keys::kEnter, keys::kEsc, keys::kEnter});
  EXPECT_EQ(printer.status_reads, 4);
  EXPECT_FALSE(printer.state.received.empty());
}

TEST_F(PrintScreen, StoppenPrintsNothingAndChangesNothing) {
  printer.lp_words = {kOffline};
  data.options.ack_mode = 2;
  const WorkingImage image = data.image;
  const DeviceOptions options = data.options;
  const AdminData admin = data.admin;
  run({keys::kDown, keys::kEnter});
  EXPECT_TRUE(printer.state.received.empty());
  EXPECT_EQ(printer.state.opens, 1);  // the status read only
  EXPECT_EQ(data.image, image);
  EXPECT_EQ(data.options, options);
  EXPECT_EQ(data.admin, admin);
  EXPECT_EQ(data.image_current, 0);
  EXPECT_NE(term.row_text(22).find("Starten van het menu met cijfers of met RETURN"), std::string::npos);
}

TEST_F(PrintScreen, UnstorableFrequencySendsNothing) {
  data.options.band = 0;
  data.channels[0] = {1, 6868750, 6868750, 0, 0, 1};
  run({keys::kEnter});  // the conversion's message
  EXPECT_TRUE(term.ever_showed("Kann Frequenz nicht ablegen"));
  EXPECT_TRUE(printer.state.received.empty());
  EXPECT_EQ(printer.state.opens, 1);
}

TEST_F(PrintScreen, FailureWhilePrintingIsToldNotHidden) {
  printer.state.fail_after = 500;
  run({keys::kEnter});
  EXPECT_EQ(printer.state.received.size(), 500u);
  EXPECT_TRUE(term.ever_showed("Fout : Afdrukken mislukt !"));
  EXPECT_TRUE(term.ever_showed("/dev/usb/lp0"));
  EXPECT_TRUE(term.ever_showed("Input/output error"));
}

// A key pressed while the pages go out never answers the failure box.
TEST_F(PrintScreen, KeyTypedWhilePrintingNeverAnswersTheFailure) {
  printer.state.fail_after = 500;
  term.type_ahead_when_shown("Afdruk loopt", keys::kSpace);
  run({keys::kEnter});
  EXPECT_EQ(term.typed_ahead_read(), 0);
  EXPECT_EQ(term.typed_ahead_discarded(), 1);
  EXPECT_TRUE(term.ever_showed_together("Fout : Afdrukken mislukt !", "Druk op een willekeurige toets...."));
}

TEST_F(PrintScreen, PrinterThatCannotBeOpenedSaysWhyAndAsks) {
  printer.state.open_error = EACCES;
  // The reason once, the I/O error question, "Verder" (same reason, not shown
  // again), then "Stoppen".
  run({keys::kEnter, keys::kEnter, keys::kDown, keys::kEnter});
  EXPECT_EQ(term.times_showing("no permission to open printer /dev/usb/lp0"), 1);
  EXPECT_EQ(term.times_showing("Corrigeren a.u.b.!"), 3);
  EXPECT_TRUE(printer.state.received.empty());
  // The reason waits for a key, and the help bar says so.
  EXPECT_TRUE(term.ever_showed_together("no permission to open printer", "Druk op een willekeurige toets...."));
}

TEST_F(PrintScreen, SpoolerThatFailsIsTold) {
  const auto dir = std::filesystem::temp_directory_path() / ("vsk-lp-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto lp = dir / "lp";
  {
    std::ofstream out(lp);
    out << "#!/bin/sh\ncat > /dev/null\necho 'lp: Error - The printer or class does not exist.' >&2\nexit 1\n";
  }
  std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
  SpoolerPrinter spooler("werkplaats", lp.string());
  term.push_keys({keys::kEnter});
  print_parameters(shell, spooler);
  ASSERT_EQ(term.seen.size(), 1u);
  EXPECT_EQ(box_words(term.seen[0].rows),
            without_blanks("Fout : Afdrukken mislukt ! the spooler (" + lp.string() +
                           " -o raw -d werkplaats) failed with exit status 1: lp: Error - The printer or class does "
                           "not exist."));
  std::filesystem::remove_all(dir);
}

// Printers that would hold the program for ever: the failure is told, with
// its reason, and the menu comes back.
TEST_F(PrintScreen, PrinterThatNeverTakesThePagesIsToldWithItsReason) {
  test::Watchdog guard("printing to a printer that never ends", std::chrono::seconds(60));
  const auto dir = std::filesystem::temp_directory_path() / ("vsk-hung-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto lp = dir / "lp";
  {
    std::ofstream out(lp);
    out << "#!/bin/sh\nexec sleep 100000\n";
  }
  std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
  const auto fifo = dir / "p";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  SpoolerPrinter spooler("", lp.string(), 200);
  FilePrinter pipe_file(fifo.string());
  struct Case {
    Printer& printer;
    std::string reason;
  };
  const Case cases[] = {
      {spooler, "Fout : Afdrukken mislukt ! the spooler (" + lp.string() +
                    " -o raw) did not end within 200 ms of the last page and was stopped"},
      {pipe_file, "Fout : Afdrukken mislukt ! " + fifo.string() + " is a named pipe, not a regular file"},
  };
  for (const auto& c : cases) {
    term.seen.clear();
    term.push_keys({keys::kEnter});
    print_parameters(shell, c.printer);
    EXPECT_EQ(term.keys_left(), 0u);
    ASSERT_EQ(term.seen.size(), 1u);
    EXPECT_EQ(box_words(term.seen[0].rows), without_blanks(c.reason));
    EXPECT_NE(term.seen[0].rows[22].find("Druk op een willekeurige toets...."), std::string::npos);
    EXPECT_NE(term.row_text(22).find("Starten van het menu met cijfers of met RETURN"), std::string::npos);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vsk
