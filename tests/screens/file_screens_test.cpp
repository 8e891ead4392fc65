// The load and save screens: drive codes and their stations, replacing a
// file, write protection, free space, the file list and every refusal.
#include "screens/file_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "formats/data_file.h"
#include "image/image_build.h"
#include "model/cp437.h"
#include "platform/disk_stations.h"
#include "screens/screen_fixture.h"
#include "support/feedback_log.h"
#include "support/fs_faults.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using testing::cells;
using testing::WatchedTerminal;

// The screen's content starts at row 9, column 21 (frame rows 8 to 13): the
// station on row 10, the path on row 11, the name on row 12, the prompt in
// the bottom edge on row 13. Raised messages and questions are boxes whose
// title lies on row 12.
constexpr int kStationRow = 10, kPathRow = 11, kNameRow = 12, kBottomRow = 13;

// Notes whether a text was on the screen at any flush: a box that comes and
// goes without a key read in between.
class FlushWatchedTerminal : public WatchedTerminal {
 public:
  using WatchedTerminal::WatchedTerminal;
  std::string watched;
  bool watched_seen = false;
  void flush() override {
    if (!watched.empty() && !watched_seen && showing(watched)) watched_seen = true;
    WatchedTerminal::flush();
  }
};

std::string padded(std::string_view text, std::size_t width) {
  std::string s(text);
  s.resize(width, ' ');
  return s;
}

struct FileScreens : ::testing::Test {
  test::ScratchDir folders[3];
  FlushWatchedTerminal term{25, 80};
  Screen screen{term};
  WorkingData data;
  test::FeedbackLog feedback;
  ShellContext shell{screen, data, feedback};
  SimulatedStations* sim = nullptr;
  std::vector<std::pair<int, int>> help;

  void SetUp() override {
    reset_parameters(data, "21.11.26");
    drive('C');
    std::memcpy(data.setup.folder.data(), "VASKOR", 7);
    auto stations = std::make_unique<SimulatedStations>();
    for (int i = 0; i < 3; ++i) stations->drives[static_cast<std::size_t>(i)].folder = folders[i].path();
    sim = stations.get();
    shell.stations = std::move(stations);
    screen.set_help([this](int c, int p) {
      help.emplace_back(c, p);
      return true;
    });
  }
  void drive(char code) { data.setup.drive_code = static_cast<std::uint16_t>(code); }
  void save() {
    save_data_screen(shell);
    EXPECT_EQ(term.keys_left(), 0u);
  }
  void load() {
    load_data_screen(shell);
    EXPECT_EQ(term.keys_left(), 0u);
  }
  // The second choice of a box.
  void second() { term.push_keys({keys::kDown, keys::kEnter}); }
  // A data file holding another job, and its customer.
  std::string job_file(const fs::path& file) {
    WorkingData job;
    reset_parameters(job, "05.09.98");
    job.admin.customer = padded("Stadtwerke Nord", kCustomerWidth);
    (void)encode_parameters(job);
    const DataRecord r = data_file_bytes(job.image);
    test::write_bytes(file, std::string(r.begin(), r.end()));
    return job.admin.customer;
  }
  std::string saved_bytes() const {
    const DataRecord r = data_file_bytes(data.image);
    return std::string(r.begin(), r.end());
  }
  const std::vector<std::string>& seen_at(std::size_t from_end = 1) const {
    return term.seen[term.seen.size() - from_end].rows;
  }
  static bool has(const std::string& row, const std::string& utf8) { return row.find(utf8) != std::string::npos; }
};

struct DriveCase {
  char code;
  const char* station;
  const char* path;
  int folder;
  std::vector<std::string> checks;
};

TEST_F(FileScreens, TheDriveCodeChoosesTheStationItsPathAndItsChecks) {
  const DriveCase cases[] = {
      {'C', "c:", "\\VASKOR\\vskdat\\", 2, {}},
      {'X', "c:", "\\VASKOR\\vskdat\\", 2, {}},
      {'B', "b:", "\\VASKOR\\", 1, {"readable 1", "write_protected 1", "free_space 1"}},
      {'A', "a:", "\\VASKOR\\", 0, {"readable 0", "write_protected 0", "free_space 0"}},
  };
  term.watched = "Wachten svp  !   Data wordt opgeslagen";
  for (const DriveCase& c : cases) {
    SCOPED_TRACE(c.code);
    drive(c.code);
    sim->checks.clear();
    data.image[4100] = static_cast<std::uint8_t>(c.code);
    term.type("x.dat");
    term.push_key(keys::kEnter);
    save();
    const auto& rows = term.seen.back().rows;
    // The title centred in 18 characters, those centred in the top edge.
    EXPECT_EQ(cells(rows[8], 20, 37), "┌──────── Opslaan op file  ─────────┐");
    EXPECT_EQ(cells(rows[kStationRow], 21, 14), std::string("Station : ") + c.station + "  ");
    EXPECT_EQ(cells(rows[kPathRow], 21, 30), padded(std::string("Pad.....: ") + c.path, 30));
    EXPECT_EQ(cells(rows[kBottomRow], 20, 37), "└ File lijst met toets      <F10> ──┘");
    EXPECT_EQ(cells(rows[kNameRow], 21, 22), "Filenaam: X.DAT       ");
    EXPECT_EQ(sim->checks, c.checks);
    EXPECT_EQ(test::read_bytes(folders[c.folder] / "X.DAT"), saved_bytes());
    EXPECT_TRUE(term.watched_seen);
    EXPECT_FALSE(term.showing("Wachten svp"));
    term.watched_seen = false;
    fs::remove(folders[c.folder] / "X.DAT");
    shell.file_name = std::string(kFileNameBufferSize, ' ');
    term.seen.clear();
  }
}

TEST_F(FileScreens, AnExistingFileIsReplacedOnlyAfterVerder) {
  test::write_bytes(folders[2] / "OLD.DAT", "old job");
  term.type("old.dat");
  term.push_keys({keys::kEnter, keys::kEnter});  // "Terug "
  save();
  EXPECT_TRUE(term.ever_showed("File reeds aanwezig !"));
  EXPECT_EQ(test::read_bytes(folders[2] / "OLD.DAT"), "old job");
  EXPECT_FALSE(term.ever_showed("File kan niet"));

  term.push_key(keys::kEnter);  // the name is offered again
  second();                     // "Verder"
  save();
  EXPECT_EQ(test::read_bytes(folders[2] / "OLD.DAT"), saved_bytes());
  EXPECT_EQ(folders[2].names(), std::vector<std::string>{"OLD.DAT"});
}

TEST_F(FileScreens, AWriteProtectedStationIsReportedBeforeAnyFileIsOpened) {
  drive('B');
  sim->drives[1].write_protected = true;
  test::write_bytes(folders[1] / "OLD.DAT", "old job");
  term.type("OLD.DAT");
  term.push_key(keys::kEnter);
  second();  // "Terug "
  save();
  EXPECT_TRUE(term.ever_showed("Diskette schrijfbeveiligd !"));
  EXPECT_TRUE(term.ever_showed("Bewerken invoer"));
  EXPECT_FALSE(term.ever_showed("reeds aanwezig"));
  EXPECT_EQ(sim->checks, (std::vector<std::string>{"readable 1", "write_protected 1"}));
  EXPECT_EQ(test::read_bytes(folders[1] / "OLD.DAT"), "old job");
}

TEST_F(FileScreens, LoadingDoesNotAskForWriteProtection) {
  drive('B');
  sim->drives[1].write_protected = true;
  sim->drives[1].space = StationSpace{0, 512};
  const std::string customer = job_file(folders[1] / "JOB.DAT");
  term.type("JOB.DAT");
  term.push_key(keys::kEnter);
  second();  // "Verder" at "File inlezen verstoort ..."
  load();
  EXPECT_EQ(sim->checks, std::vector<std::string>{"readable 1"});
  EXPECT_EQ(data.admin.customer, customer);
  EXPECT_EQ(data.admin.admin_date, "05.09.98");
  // The question shows whole, its box as wide as its title.
  EXPECT_TRUE(term.ever_showed("File inlezen verstoort alle reeds bewerkte parameters..."));
  EXPECT_TRUE(term.ever_showed(" Kiezen met cursor     Starten met RETURN"));
}

TEST_F(FileScreens, TerugAtTheLoadQuestionKeepsTheParameters) {
  job_file(folders[2] / "JOB.DAT");
  const WorkingData before = data;
  term.type("JOB.DAT");
  term.push_keys({keys::kEnter, keys::kEnter});  // "Terug "
  load();
  EXPECT_EQ(data.admin, before.admin);
  EXPECT_EQ(data.image, before.image);
}

struct SpaceCase {
  std::uint64_t block_size, free_blocks;
  bool full;
};

TEST_F(FileScreens, FreeSpaceCountsTheClustersOfAThousandAndTwoBytes) {
  drive('A');
  // Clusters needed: 1002 / bytes per cluster + 1.
  const SpaceCase cases[] = {{512, 1, true}, {512, 2, false}, {1002, 1, true}, {1003, 1, false},
                             {4096, 0, true}, {4096, 1, false}};
  for (const SpaceCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.block_size) + " " + std::to_string(c.free_blocks));
    sim->drives[0].space = StationSpace{c.free_blocks, c.block_size};
    term.seen.clear();
    term.type("F.DAT");
    term.push_key(keys::kEnter);
    if (c.full) second();  // "Terug "
    save();
    EXPECT_EQ(term.ever_showed("Opslaan niet mogenlijk    : Diskette vol"), c.full);
    EXPECT_EQ(fs::exists(folders[0] / "F.DAT"), !c.full);
    fs::remove(folders[0] / "F.DAT");
    shell.file_name = std::string(kFileNameBufferSize, ' ');
  }
}

TEST_F(FileScreens, BewerkenInvoerShowsTheScreenAgainWithTheName) {
  drive('A');
  sim->drives[0].no_disk = true;
  term.type("JOB.DAT");
  term.push_keys({keys::kEnter, keys::kEnter});  // "Bewerken invoer  "
  term.push_key(keys::kEsc);
  save();
  EXPECT_TRUE(term.ever_showed("Diskettenfehler"));
  // The key after "Bewerken invoer  ": the screen again, under its own help bar.
  const auto& again = seen_at();
  EXPECT_EQ(cells(again[kNameRow], 21, 22), "Filenaam: JOB.DAT     ");
  EXPECT_NE(again[22].find("ESC = stoppen                         F1 = Helpfunctie"), std::string::npos);
  EXPECT_TRUE(folders[0].names().empty());
  EXPECT_EQ(shell.file_name, padded("JOB.DAT", kFileNameBufferSize));
}

TEST_F(FileScreens, MissingFolderOrFileIsToldInStepEight) {
  drive('C');
  term.type("NONE.DAT");
  term.push_key(keys::kEnter);
  second();  // "Verder"
  second();  // "Terug " at the message
  load();
  EXPECT_TRUE(term.ever_showed("Directory od. File nicht vorhanden"));

  sim->drives[2].folder = folders[2] / "missing";
  term.push_key(keys::kEnter);
  second();
  save();
  EXPECT_TRUE(term.ever_showed("Directory niet aanwezig"));
  EXPECT_FALSE(term.ever_showed("File kan niet"));
}

TEST_F(FileScreens, ATypedNameLoadsTheFileWhoseNameDiffersOnlyInCase) {
  const std::string customer = job_file(folders[2] / "job.dat");
  term.type("job.dat");  // shown and kept as JOB.DAT
  term.push_key(keys::kEnter);
  second();
  load();
  EXPECT_EQ(data.admin.customer, customer);
}

TEST_F(FileScreens, TheFileListShowsTheStationSortedAndScrolls) {
  for (const char* name : {"F.DAT", "B.DAT", "A.DAT", "E.DAT", "D.DAT", "C.DAT", ".gitkeep"})
    test::write_bytes(folders[2] / name, "x");
  fs::create_directory(folders[2] / "ARCHIV");
  term.push_key(keys::kF10);
  for (int i = 0; i < 5; ++i) term.push_key(keys::kDown);
  term.push_keys({keys::kEnter, keys::kEsc});
  load();
  // The key after F10: the list at row 10, column 47, five rows of six names.
  const auto& list = term.seen[1].rows;
  EXPECT_NE(list[9].find("File lijst"), std::string::npos);
  for (int r = 0; r < 5; ++r)
    EXPECT_EQ(WatchedTerminal::column_of(list[static_cast<std::size_t>(10 + r)], std::string(1, 'A' + r) + ".DAT       "),
              47u);
  EXPECT_EQ(list[15].find("F.DAT"), std::string::npos);
  EXPECT_EQ(cells(seen_at()[kNameRow], 21, 22), "Filenaam: F.DAT       ");
  EXPECT_EQ(shell.file_name, padded("F.DAT", kFileNameBufferSize));
}

TEST_F(FileScreens, EmptyStationListsOneBlankLineAndEscapeClearsTheName) {
  shell.file_name = padded("OLD.DAT", kFileNameBufferSize);
  term.push_keys({keys::kF10, keys::kEnter});  // the one blank line
  term.push_key(keys::kEsc);
  load();
  EXPECT_EQ(cells(term.seen[1].rows[10], 46, 14), std::string("│") + std::string(12, ' ') + "│");
  EXPECT_EQ(shell.file_name, std::string(kFileNameBufferSize, ' '));

  shell.file_name = padded("OLD.DAT", kFileNameBufferSize);
  test::write_bytes(folders[2] / "A.DAT", "x");
  term.push_keys({keys::kF10, keys::kEsc, keys::kEsc});
  load();
  EXPECT_EQ(shell.file_name, std::string(kFileNameBufferSize, ' '));
}

TEST_F(FileScreens, NoDiskForTheListGivesItsBoxAndSignal) {
  drive('B');
  sim->drives[1].no_disk = true;
  term.push_keys({keys::kF10, keys::kEsc});
  load();
  EXPECT_EQ(term.tones(), (std::vector<ToneRecord>{{2000, 5}, {1500, 5}, {500, 5}, {2000, 5}}));
  EXPECT_EQ(term.waited_ms(), 200);
  EXPECT_FALSE(term.ever_showed("┌File lijst"));
  // The box went again before the next key.
  EXPECT_FALSE(seen_at()[12].find("Diskettenfehler!") != std::string::npos);
}

TEST_F(FileScreens, TheNameFieldTakesNamesInUpperCaseWithoutBlanks) {
  term.type("ab c");  // "ABC": the blank is not taken
  term.push_keys({keys::kHome, 'x'});                    // overwrite: "XBC"
  term.push_keys({keys::kIns, 'y'});                     // insert: "XYBC"
  term.push_keys({keys::kEnd, keys::kBackspace});         // "XYB"
  term.push_keys({keys::kHome, keys::kDel});              // "YB"
  term.push_keys({keys::kUp, keys::kDown, keys::kF1, keys::kTab, keys::kEsc});
  save();
  EXPECT_EQ(shell.file_name, padded("YB", kFileNameBufferSize));
  EXPECT_EQ(help, (std::vector<std::pair<int, int>>{{11, 3}}));
  EXPECT_EQ(term.seen[3].shape, CursorShape::type5);   // overwrite
  EXPECT_EQ(term.seen[7].shape, CursorShape::type2);   // insert
  EXPECT_TRUE(folders[2].names().empty());
  // The name is offered at the next call.
  term.push_key(keys::kEsc);
  load();
  EXPECT_EQ(cells(seen_at()[kNameRow], 21, 22), "Filenaam: YB          ");
}

// Every refusal of the load screen shows its box until a key is pressed,
// and the parameters stay as they were: a refusal that showed nothing
// would look like a file loaded.
TEST_F(FileScreens, EveryRefusalOfTheLoadHoldsItsBoxAndKeepsTheParameters) {
  const std::string current = "VASKOR-1.21.FILE", older = "VASKOR-1.2.FILE ";
  const std::string version = "File entspricht nicht der aktuellen Version !";
  const std::string cut = "File ist unvollständig (zu kurz) !";
  struct Case {
    const char* what;
    char drive;
    std::optional<std::string> bytes;  // of JOB.DAT; nothing: no such file
    std::string box;
    bool signal;  // the refusals of the file sound the error signal; those of the name ask
  };
  const Case cases[] = {
      {"an empty file", 'C', "", version, true},
      {"shorter than its marker", 'C', "VASKOR-1", version, true},
      {"a wrong marker", 'C', "VASKOR-1.99.FILE" + std::string(991, '\0'), version, true},
      {"cut short", 'C', current + std::string(500, '\0'), cut, true},
      {"one byte short", 'C', current + std::string(1007 - 16 - 1, '\xff'), cut, true},
      {"an older file cut short", 'C', older + std::string(100, '\0'), cut, true},
      {"no such file", 'C', std::nullopt, "Directory od. File nicht vorhanden", false},
      {"no disk in the station", 'A', "", "Diskettenfehler", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& f : folders)
      for (const auto& e : fs::directory_iterator(f.path())) fs::remove(e.path());
    drive(c.drive);
    sim->drives[0].no_disk = c.drive == 'A';
    if (c.bytes) test::write_bytes(folders[c.drive == 'A' ? 0 : 2] / "JOB.DAT", *c.bytes);
    data.admin.customer = padded("Before", kCustomerWidth);
    (void)encode_parameters(data);
    const WorkingImage image = data.image;
    const AdminData admin = data.admin;
    term.clear_tones();
    shell.file_name.assign(kFileNameBufferSize, ' ');
    term.type("JOB.DAT");
    term.push_key(keys::kEnter);
    if (c.signal) {
      second();                     // "Verder"
      term.push_key(keys::kSpace);  // the box
    } else if (c.bytes) {
      second();  // "Terug " at the message
    } else {
      second();  // "Verder"
      second();  // "Terug " at the message
    }
    load();
    const auto& rows = seen_at();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return has(r, c.box); }));
    EXPECT_EQ(!term.tones().empty(), c.signal);
    EXPECT_EQ(data.image, image);
    EXPECT_EQ(data.admin, admin);
  }
}

// Moving the cursor past the name's end makes no blanks in it: the file
// saved has the name the field shows, without blanks.
TEST_F(FileScreens, CursorMovesPastTheEndMakeNoBlanksInTheSavedName) {
  struct Case {
    std::vector<Key> keys;
    std::string name;
  };
  const Key a = 'a', b = 'b', c = 'c', x = 'x';
  const Case cases[] = {
      {{keys::kRight, keys::kRight, keys::kRight, a, b, keys::kRight, keys::kRight, c}, "ABC"},
      {{a, b, keys::kEnd, keys::kRight, c}, "ABC"},
      {{a, keys::kHome, keys::kRight, keys::kRight, keys::kRight, b}, "AB"},
      {{a, b, c, keys::kHome, keys::kRight, x}, "AXC"},  // inside the name the cursor moves freely
      {{a, b, c, keys::kLeft, keys::kLeft, keys::kRight, keys::kRight, keys::kRight, x}, "ABCX"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    for (const auto& e : fs::directory_iterator(folders[2].path())) fs::remove(e.path());
    shell.file_name.assign(kFileNameBufferSize, ' ');
    for (Key key : k.keys) term.push_key(key);
    term.push_key(keys::kEnter);
    save();
    EXPECT_EQ(cells(seen_at()[kNameRow], 21, 22), "Filenaam: " + padded(k.name, 12));
    EXPECT_EQ(folders[2].names(), std::vector<std::string>{k.name});
    EXPECT_EQ(test::read_bytes(folders[2] / k.name), saved_bytes());
    EXPECT_EQ(shell.file_name, padded(k.name, kFileNameBufferSize));
  }
}

TEST_F(FileScreens, AWriterThatFailsAfterTheTestKeepsTheOldFile) {
  test::write_bytes(folders[2] / "OLD.DAT", "old job");
  term.type("OLD.DAT");
  term.push_key(keys::kEnter);
  second();                     // "Verder"
  term.push_key(keys::kSpace);  // the writer's box
  term.type("NEW.DAT");
  term.push_keys({keys::kEnter, keys::kSpace});
  {
    test::FileSizeLimit full(600);
    save_data_screen(shell);
    save_data_screen(shell);
  }
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(test::read_bytes(folders[2] / "OLD.DAT"), "old job");
  EXPECT_EQ(folders[2].names(), std::vector<std::string>{"OLD.DAT"});  // no empty NEW.DAT, no temporary file
  EXPECT_EQ(term.times_showing("File kan niet geschreven worden  !"), 2);
  EXPECT_FALSE(term.showing("File kan niet"));
}

// A key pressed while the file is written never answers the failure box.
TEST_F(FileScreens, KeyTypedWhileSavingNeverAnswersTheFailure) {
  term.type("NEW.DAT");
  term.push_keys({keys::kEnter, keys::kEnter});  // the name; the failure box
  term.type_ahead_when_shown("Wachten svp", keys::kSpace);
  {
    test::FileSizeLimit full(600);
    save();
  }
  EXPECT_EQ(term.typed_ahead_read(), 0);
  EXPECT_EQ(term.typed_ahead_discarded(), 1);
  EXPECT_TRUE(has(seen_at()[12], "File kan niet geschreven worden  !")) << seen_at()[12];
}

// The real checks of FolderStations on file systems that refuse.
struct RealFileSystems : FileScreens {
  fs::path disk;
  void SetUp() override {
    FileScreens::SetUp();
    disk = folders[0] / "disk";
    fs::create_directory(disk);
    shell.settings.station_b = disk;
    shell.settings.station_c = disk;
    shell.stations = std::make_unique<FolderStations>(shell.settings);
  }
};

TEST_F(RealFileSystems, ReadOnlyStations) {
  const int result = test::run_on_read_only_tmpfs(disk, [&] { test::write_bytes(disk / "OLD.DAT", "old job"); }, [&] {
    // b: is a floppy: write protection; c: shows it as the folder that does not take the file.
    drive('B');
    term.type("OLD.DAT");
    term.push_key(keys::kEnter);
    second();
    save_data_screen(shell);
    if (!term.ever_showed("Diskette schrijfbeveiligd !") || term.ever_showed("reeds aanwezig")) return 2;
    drive('C');
    term.push_key(keys::kEnter);
    second();  // "Verder" at the question
    second();  // "Terug " at the message
    save_data_screen(shell);
    if (!term.ever_showed("Directory niet aanwezig")) return 3;
    if (test::read_bytes(disk / "OLD.DAT") != "old job" || term.ever_showed("File kan niet")) return 4;
    return term.keys_left() == 0 ? 1 : 5;
  });
  if (result == test::kNoTmpfs) GTEST_SKIP() << "no private tmpfs mount allowed here";
  EXPECT_EQ(result, 1);
}

TEST_F(RealFileSystems, AFullFloppyIsToldBeforeAnythingIsWritten) {
  const int result = test::run_on_tiny_tmpfs(disk, [&] {
    {
      std::ofstream filler(disk / "FILLER", std::ios::binary);
      const std::string block(512, 'x');
      while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
      }
    }
    drive('B');
    term.type("NEW.DAT");
    term.push_key(keys::kEnter);
    second();
    save_data_screen(shell);
    if (!term.ever_showed("Opslaan niet mogenlijk    : Diskette vol")) return 2;
    if (fs::exists(disk / "NEW.DAT") || term.ever_showed("File kan niet")) return 3;
    return term.keys_left() == 0 ? 1 : 4;
  });
  if (result == test::kNoTmpfs) GTEST_SKIP() << "no private tmpfs mount allowed here";
  EXPECT_EQ(result, 1);
}

TEST(StationPath, FolderAndDriveMakeThePathAndThePrefix) {
  SetupRecord setup;
  std::memcpy(setup.folder.data(), "VSK   ", 7);
  setup.drive_code = 'C';
  StationPath c = station_path(setup);
  EXPECT_EQ(c.station, 2);
  EXPECT_EQ(c.path_text, "\\VSK   \\vskdat\\");
  EXPECT_EQ(c.prefix, "c:\\VSK   \\vskdat\\");
  setup.drive_code = 'B';
  std::memset(setup.folder.data(), 0, setup.folder.size());
  StationPath b = station_path(setup);
  EXPECT_EQ(b.station, 1);
  EXPECT_EQ(b.path_text, "\\\\");
  EXPECT_EQ(b.prefix, "b:");
}

}  // namespace
}  // namespace vsk
