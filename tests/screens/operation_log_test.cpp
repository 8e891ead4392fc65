// The rows that the editor's saves and prints leave in the workshop's log,
// and the box of a log that cannot be written.
#include "screens/base/operation_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "formats/data_file.h"
#include "image/image_build.h"
#include "kit/kit_feedback.h"
#include "model/cp437.h"
#include "platform/disk_stations.h"
#include "platform/sha256.h"
#include "screens/file_screens.h"
#include "screens/print_screen.h"
#include "screens/screen_fixture.h"
#include "support/fs_faults.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using testing::WatchedTerminal;

// Runs the save and print screens on a memory terminal and reads back what they wrote to an SQLite
// log in a scratch folder. The fixture loads a real data file, overlays known values and points
// drive C at another scratch folder; the tests then queue keys, run a screen and compare log rows
// with the working data. Keys must be queued before the screen runs, and the shell carries the log
// from one save to the next. Failures are real ones: a dangling link, a file size limit, a spoiled
// database and a missing folder.
std::string padded(std::string_view text, std::size_t width) {
  std::string s(text);
  s.resize(width, ' ');
  return s;
}

// Member order matters: the folders come before the paths built from them, and the terminal,
// screen, data and feedback before the shell that refers to them.
struct EditorLog : ::testing::Test {
  test::ScratchDir station;
  test::ScratchDir log_dir;
  WatchedTerminal term{25, 80};
  Screen screen{term};
  WorkingData data;
  KitFeedback feedback{screen, kColourPalette[pal::kMessageBox]};
  ShellContext shell{screen, data, feedback};
  fs::path log_file = log_dir / "workshop.sqlite";

  void SetUp() override {
    shell.folders.installed = {test::source_data()};
    shell.today = [] { return std::string("05.09.95"); };
    reset_parameters(data, shell.today());
    ASSERT_TRUE(read_data_file(test::source_data() / "hdata2u.nvr", data).ok());
    decode_image(data, feedback);
    // Set between the decode and the encode: earlier, the decode could overwrite them; later, the
    // image whose hash the rows are checked against would lack them.
    data.admin.customer = padded(cp437("Stadtwerke Süd"), kCustomerWidth);
    data.admin.made_by = padded("J. de Vries", kMadeByWidth);
    data.identification.prom_number = 40713;
    (void)encode_parameters(data);
    data.setup.drive_code = 'C';
    // Seven bytes: the six letters and the closing NUL.
    std::memcpy(data.setup.folder.data(), "VASKOR", 7);
    auto stations = std::make_unique<SimulatedStations>();
    // Index 2 is drive C, counting from A = 0. The folder is filled in before the move below,
    // which leaves this pointer null.
    stations->drives[2].folder = station.path();
    shell.stations = std::move(stations);
    shell.workshop_log = make_workshop_log({LogKind::sqlite, log_file.string()});
  }
  // Opens the file through a second log object, so a row counts only once it has reached the disk.
  // The newest row comes first.
  std::vector<LogEntry> rows() {
    std::vector<LogEntry> found;
    EXPECT_TRUE(make_workshop_log({LogKind::sqlite, log_file.string()})->query({}, found).ok());
    return found;
  }
  // Keys in `after` answer the boxes expected after the name; one left over means that a box did
  // not come.
  void save_as(const std::string& name, std::initializer_list<Key> after = {}) {
    term.type(name);
    term.push_key(keys::kEnter);
    term.push_keys(after);
    save_data_screen(shell);
    EXPECT_EQ(term.keys_left(), 0u);
  }
  std::string image_sha() const {
    return sha256_hex(std::span<const std::uint8_t>(data.image.data(), kEpromSize));
  }
};

TEST_F(EditorLog, ASaveLeavesItsRow) {
  save_as("job.dat");
  ASSERT_TRUE(fs::is_regular_file(station / "JOB.DAT"));
  const auto found = rows();
  ASSERT_EQ(found.size(), 1u);
  const LogEntry& r = found[0];
  EXPECT_EQ(r.program, "vaskor");
  EXPECT_EQ(r.operation, LogOperation::save);
  EXPECT_EQ(r.result, LogResult::ok);
  EXPECT_EQ(r.source_file, (station / "JOB.DAT").string());
  // The working data holds this padded and in code page 437; the row has it trimmed and in UTF-8.
  EXPECT_EQ(r.customer, "Stadtwerke Süd");
  EXPECT_EQ(r.made_by, "J. de Vries");
  EXPECT_EQ(r.client, "");
  EXPECT_EQ(r.prom_number, 40713);
  EXPECT_EQ(r.image_sha256, image_sha());
  // High byte first, and the shift binds before the or: 0x12 and 0x34 give 0x1234.
  EXPECT_EQ(r.checksum, data.image[819] << 8 | data.image[820]);
  EXPECT_EQ(r.band, 2);
  EXPECT_EQ(r.programmer, "");
  EXPECT_FALSE(term.ever_showed("Logboek"));
}

TEST_F(EditorLog, ASaveThatFailsLeavesAFailedRow) {
  // A link into a folder that is not there: the file it leads to cannot be made.
  fs::create_symlink(log_dir / "gone" / "job.dat", station / "JOB.DAT");
  save_as("job.dat", {keys::kSpace});  // the writer's box
  EXPECT_TRUE(term.ever_showed("File kan niet"));
  const auto found = rows();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].result, LogResult::failed);
  EXPECT_NE(found[0].reason.find("JOB.DAT"), std::string::npos) << found[0].reason;
  EXPECT_EQ(found[0].source_file, (station / "JOB.DAT").string());
}

TEST_F(EditorLog, OnAFullDiskTheSaveAndThenTheLogAreTold) {
  {
    // Neither the data file nor the database fits in 600 bytes. The inner block lifts the limit
    // before the checks run.
    test::FileSizeLimit full(600);
    save_as("job.dat", {keys::kSpace, keys::kSpace});  // the writer's box, then the log's
  }
  EXPECT_TRUE(term.ever_showed("File kan niet geschreven worden  !"));
  EXPECT_TRUE(term.ever_showed("Fout : Logboek kan niet geschreven worden !"));
}

TEST_F(EditorLog, ALogThatCannotBeWrittenIsToldOncePerSessionAfterTheSave) {
  // No SQLite header, so the log is refused when it is first used.
  std::ofstream(log_file, std::ios::binary) << std::string(8192, 'x');
  shell_bars(shell, bar_texts::kMenuFirst, bar_texts::kMenuSecond, 0);
  save_as("job.dat", {keys::kSpace});  // the log's box
  EXPECT_TRUE(fs::is_regular_file(station / "JOB.DAT"));
  EXPECT_EQ(term.times_showing("Fout : Logboek kan niet geschreven worden !"), 1);
  EXPECT_TRUE(term.ever_showed_together("Fout : Logboek kan niet geschreven worden !", "Druk op een willekeurige toets...."));
  EXPECT_TRUE(term.ever_showed("database"));  // the reason, "file is not a database", wrapped as the path falls
  EXPECT_FALSE(term.showing("Logboek"));
  EXPECT_TRUE(term.showing("Starten van het menu met cijfers of met RETURN"));  // the bars as they were

  // Forgets the first save's screens, or its box would still count as showed below.
  term.seen.clear();
  save_as("job2.dat");  // no key for a box: none comes
  EXPECT_TRUE(fs::is_regular_file(station / "JOB2.DAT"));
  EXPECT_FALSE(term.ever_showed("Logboek"));
}

TEST_F(EditorLog, APrintLeavesItsRowWithThePrinter) {
  const fs::path pages = log_dir / "pages.prn";
  FilePrinter printer(pages.string());
  print_parameters(shell, printer);
  ASSERT_TRUE(fs::is_regular_file(pages));
  // Taken before the second print, so it describes the image as the first one left it.
  const std::string printed = image_sha();
  FilePrinter nowhere((log_dir / "missing" / "pages.prn").string());
  term.push_key(keys::kSpace);  // the print's failure
  print_parameters(shell, nowhere);
  EXPECT_EQ(term.keys_left(), 0u);

  const auto found = rows();
  ASSERT_EQ(found.size(), 2u);
  // Newest first: index 1 is the print that worked, index 0 the one into the missing folder.
  EXPECT_EQ(found[1].operation, LogOperation::print);
  EXPECT_EQ(found[1].result, LogResult::ok);
  EXPECT_EQ(found[1].port, pages.string());
  EXPECT_EQ(found[1].customer, "Stadtwerke Süd");
  EXPECT_EQ(found[1].prom_number, 40713);
  EXPECT_EQ(found[1].image_sha256, printed);
  EXPECT_EQ(found[0].result, LogResult::failed);
  EXPECT_NE(found[0].reason.find("missing"), std::string::npos) << found[0].reason;
}

TEST_F(EditorLog, NoLogNoRowNoBox) {
  shell.workshop_log.reset();
  save_as("job.dat");
  EXPECT_TRUE(fs::is_regular_file(station / "JOB.DAT"));
  // SetUp did make a log for this path, so making one creates no file by itself.
  EXPECT_FALSE(fs::exists(log_file));
}

}  // namespace
}  // namespace vsk
