// The EPROM menus on the memory terminal, with the simulated programmers on
// the terminal's virtual clock.
#include "screens/eprom_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "eprom/ps852_programmer.h"
#include "eprom/serial_programmer.h"
#include "eprom/sim/ps852_programmer.h"
#include "eprom/sim/serial_programmer.h"
#include "formats/data_file.h"
#include "formats/eprom_conversion.h"
#include "image/image_build.h"
#include "kit/kit_feedback.h"
#include "model/cp437.h"
#include "platform/port_error.h"
#include "platform/sha256.h"
#include "platform/workshop_log.h"
#include "screens/help_window.h"
#include "screens/screen_fixture.h"
#include "support/fs_faults.h"
#include "support/programmer_double.h"
#include "support/test_paths.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vsk {
namespace {

using testing::WatchedTerminal;

// Also keeps every screen that was brought up to date, to see the boxes that
// come and go without a key.
class ShownTerminal : public WatchedTerminal {
 public:
  using WatchedTerminal::WatchedTerminal;
  std::vector<std::vector<std::string>> flushed;
  void flush() override {
    WatchedTerminal::flush();
    flushed.push_back(screen_text());
  }
  bool flushed_text(const std::string& utf8) const {
    for (const auto& s : flushed)
      for (const auto& r : s)
        if (r.find(utf8) != std::string::npos) return true;
    return false;
  }
  // The key-wait snapshot that shows `utf8`, with the rows of that moment.
  const std::vector<std::string>* seen_with(const std::string& utf8) const {
    for (const auto& s : seen)
      for (const auto& r : s.rows)
        if (r.find(utf8) != std::string::npos) return &s.rows;
    return nullptr;
  }
};

// The simulated programmer's port, falling silent after a number of answers.
struct CountedPort final : SerialPort {
  CountedPort(sim::SimSerialPort& p, std::optional<int> left) : port(p), answers_left(left) {}
  void write(std::span<const std::uint8_t> bytes) override { port.write(bytes); }
  std::optional<SerialByte> read_byte(Clock& clock, Micros deadline) override {
    if (answers_left && (*answers_left)-- <= 0) {
      clock.wait_until(deadline);
      return std::nullopt;
    }
    return port.read_byte(clock, deadline);
  }
  void discard_input() override { port.discard_input(); }
  sim::SimSerialPort& port;
  std::optional<int> answers_left;
};

// The simulated programmers; the fixture keeps them after the menu let go.
struct SerialTwin {
  SerialTwin(sim::SimEprom& chip, const sim::SerialFaults& faults, std::optional<int> answers)
      : model(chip, faults), sim_port(model), port(sim_port, answers) {}
  sim::SerialProgrammerModel model;
  sim::SimSerialPort sim_port;
  CountedPort port;
  bool finished = false;
  std::string finish_fails;  // letting go throws this, when set
};

struct ParallelTwin {
  ParallelTwin(sim::SimEprom& chip, Clock& clock, sim::Ps852Options options) : model(chip, clock, options) {}
  sim::Ps852Model model;
  bool finished = false;
  std::string finish_fails;  // letting go throws this, when set
};

// The programmers the menu holds while it is open.
struct SerialOnTwin final : SerialProgrammer {
  SerialOnTwin(SerialTwin& t, Clock& clock) : SerialProgrammer(t.port, clock), twin(t) {}
  void finish() override {
    SerialProgrammer::finish();
    twin.finished = true;
    if (!twin.finish_fails.empty()) throw DeviceError(twin.finish_fails);
  }
  SerialTwin& twin;
};

struct Ps852OnTwin final : Ps852Programmer {
  Ps852OnTwin(ParallelTwin& t, Clock& clock) : Ps852Programmer(t.model, clock), twin(t) {}
  void finish() override {
    Ps852Programmer::finish();
    twin.finished = true;
    if (!twin.finish_fails.empty()) throw DeviceError(twin.finish_fails);
  }
  ParallelTwin& twin;
};

const std::string kSerialTitle = "EPROM Menu voor PGS49 en PROM1000";
const std::string kPs852Title = "EPROMmenu voor PS852";
const std::string kConverting = "Ogenblik geduld, data wordt in EPROM-formaat";

class EpromMenu : public ::testing::Test {
 protected:
  VirtualClock clock;
  ShownTerminal term{clock};
  Screen screen{term};
  WorkingData data;
  KitFeedback feedback{screen, kColourPalette[pal::kMessageBox]};
  ShellContext shell{screen, data, feedback};
  sim::SimEprom chip;
  sim::SerialFaults faults;
  std::optional<int> answers;  // the serial programmer falls silent after these
  sim::Ps852Options ps852_options{.trace = true};
  int serial_opens = 0;
  int parallel_opens = 0;
  std::vector<std::unique_ptr<SerialTwin>> serial_twins;
  std::vector<std::unique_ptr<ParallelTwin>> parallel_twins;
  SerialTwin* serial = nullptr;      // the last one opened
  ParallelTwin* parallel = nullptr;  // the last one opened
  std::function<void()> fail_open;   // throws, when set
  std::string fail_finish;           // the programmers' letting go throws this, when set

  void SetUp() override {
    const std::filesystem::path source = test::source_data();
    shell.folders.installed = {source};
    shell.today = [] { return std::string("17.01.24"); };
    reset_parameters(data, shell.today());
    ASSERT_TRUE(read_data_file(source / "hdata2u.nvr", data).ok());
    decode_image(data, feedback);
    data.image_current = 0;
  }

  // The built-in kinds, opening the fixture's twins.
  ProgrammerKinds kinds = [this] {
    ProgrammerKinds k = builtin_programmer_kinds();
    std::vector<ProgrammerKind> rows = k.rows();
    rows[0].open = [this](const std::string&, Clock& c, const WarningSink&) -> std::unique_ptr<Programmer> {
      ++serial_opens;
      if (fail_open) fail_open();
      serial_twins.push_back(std::make_unique<SerialTwin>(chip, faults, answers));
      serial = serial_twins.back().get();
      serial->finish_fails = fail_finish;
      return std::make_unique<SerialOnTwin>(*serial, c);
    };
    rows[1].open = [this](const std::string&, Clock& c, const WarningSink&) -> std::unique_ptr<Programmer> {
      ++parallel_opens;
      if (fail_open) fail_open();
      parallel_twins.push_back(std::make_unique<ParallelTwin>(chip, c, ps852_options));
      parallel = parallel_twins.back().get();
      parallel->finish_fails = fail_finish;
      return std::make_unique<Ps852OnTwin>(*parallel, c);
    };
    return ProgrammerKinds(rows);
  }();
  Settings settings = [] {
    Settings s;
    s.serial_device = "/dev/ttyUSB0";
    s.parallel_device = "sim";
    return s;
  }();

  ProgrammerAccess access() { return {kinds, settings, clock, {}}; }

  // One visit of the menu; what the terminal saw is of this visit only.
  void run(std::initializer_list<Key> keys) {
    term.seen.clear();
    term.flushed.clear();
    term.push_keys(keys);
    const auto a = access();
    eprom_menu(shell, a);
    EXPECT_EQ(term.keys_left(), 0u);
    if (::testing::Test::HasFailure()) dump();
  }

  void dump() {
    for (const auto& snap : term.seen) {
      std::string all;
      for (const auto& r : snap.rows) all += r + "\n";
      ADD_FAILURE() << all;
      break;
    }
  }

  // The image the conversion makes, from a copy of the working data.
  EpromImage converted() {
    WorkingData copy = data;
    SilentFeedback quiet;
    EXPECT_TRUE(convert_to_eprom_format(copy, shell.folders, quiet).complete());
    EpromImage image{};
    std::copy(copy.image.begin(), copy.image.begin() + kEpromSize, image.begin());
    return image;
  }

  bool chip_holds(const EpromImage& image) const { return std::equal(image.begin(), image.end(), chip.cells.begin()); }
  bool chip_blank() const { return chip.blank(kEpromSize); }
};

TEST_F(EpromMenu, ProgrammerKindChoosesTheMenu) {
  struct Case {
    std::uint16_t kind;
    std::string title;
  };
  for (const Case& c : {Case{1, kPs852Title}, Case{0, kSerialTitle}, Case{7, kSerialTitle}}) {
    data.setup.programmer_kind = c.kind;
    run({keys::kDown, keys::kEnter, keys::kEsc});
    EXPECT_TRUE(term.ever_showed(c.title)) << c.kind;
    EXPECT_FALSE(term.ever_showed(c.title == kSerialTitle ? kPs852Title : kSerialTitle)) << c.kind;
  }
  EXPECT_EQ(parallel_opens, 1);
  EXPECT_EQ(serial_opens, 2);
}

TEST_F(EpromMenu, FirstPromptAndTerugTouchNoPort) {
  for (std::uint16_t kind : {0, 1}) {
    data.setup.programmer_kind = kind;
    const std::string prompt =
        kind == 1 ? "Programmer PS 852 inschakelen en kiezen !" : "Programmer inschakelen en kiezen !";
    run({keys::kEsc, keys::kEnter});  // ESC asks again; "Terug " leaves
    EXPECT_EQ(term.times_showing(prompt), 2);
    const auto* rows = term.seen_with(prompt);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(WatchedTerminal::column_of((*rows)[8], "Terug "), 16u) << (*rows)[8];
    EXPECT_NE((*rows)[22].find(" Kiezen met cursor     Starten met RETURN  "), std::string::npos);
    EXPECT_NE((*rows)[23].find(" F1 = Helpfunctie    "), std::string::npos);
  }
  EXPECT_EQ(serial_opens + parallel_opens, 0);
}

TEST_F(EpromMenu, SerialMenuShowsTypeDeviceAndItsOwnHelpBar) {
  run({keys::kDown, keys::kEnter, keys::kEsc});
  const auto* rows = term.seen_with(kSerialTitle);
  ASSERT_NE(rows, nullptr);
  // Type display at row 3, column 21; the name at column 21 + 27.
  EXPECT_EQ(WatchedTerminal::column_of((*rows)[3], " Eingestellter EPROM-Typ:"), 21u);
  EXPECT_EQ(WatchedTerminal::column_of((*rows)[3], "2732 "), 48u);
  EXPECT_NE((*rows)[4].find(" Poort : /dev/ttyUSB0"), std::string::npos) << (*rows)[4];
  EXPECT_NE((*rows)[22].find("Starten van het menu met cijfers of met RETURN, Starten met cursor"), std::string::npos);
  EXPECT_EQ(WatchedTerminal::column_of((*rows)[7], " 1. Eprom-Type kiezen             "), 19u);
  EXPECT_TRUE(term.flushed_text("Een ogenblik a.u.b.programmer wordt"));
  // The set-up ran with the start type, and the menu left the device free.
  EXPECT_EQ(serial->model.type_code(), kSerialType2732);
  EXPECT_TRUE(serial->finished);
  // Type display gone with the menu.
  EXPECT_FALSE(term.showing("Eingestellter EPROM-Typ"));
}

TEST_F(EpromMenu, Type2732ASendsCode7AndShowsInBothMenus) {
  run({keys::kDown, keys::kEnter, '1', '2', keys::kEsc});
  EXPECT_EQ(data.eprom_type.name, "2732A");
  EXPECT_EQ(data.eprom_type.serial_type_code, 7);
  EXPECT_EQ(data.eprom_type.ps852_type_index, 0);
  EXPECT_EQ(serial->model.type_code(), 7);
  EXPECT_TRUE(term.flushed_text("Ogenblik geduld,EPROM-Type wordtuitgekozen!"));
  EXPECT_TRUE(term.ever_showed(" 3.EPROM-Type 2764   "));
  data.setup.programmer_kind = 1;
  run({keys::kDown, keys::kEnter, keys::kEsc});
  const auto* rows = term.seen_with(kPs852Title);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(WatchedTerminal::column_of((*rows)[3], " Gekozen type EPROM :    "), 21u);
  EXPECT_EQ(WatchedTerminal::column_of((*rows)[3], "2732A"), 48u);
  EXPECT_EQ(data.eprom_type.ps852_type_index, 0);
  // Chosen there, the PS 852 takes its own index.
  run({keys::kDown, keys::kEnter, '1', '3', keys::kEsc});
  EXPECT_EQ(data.eprom_type.ps852_type_index, 2);
  EXPECT_EQ(data.eprom_type.serial_type_code, 7);
  EXPECT_EQ(data.eprom_type.name, "2764 ");
}

TEST_F(EpromMenu, TypeKeptWhenTheProgrammerDoesNotConfirmIt) {
  answers = 3;  // wake-up, wake-up, type: the set-up; then silence
  run({keys::kDown, keys::kEnter, '1', '3', keys::kEnter, keys::kEsc});
  const auto* rows = term.seen_with("Fout bij het instellen van het prom-type");
  ASSERT_NE(rows, nullptr);
  EXPECT_NE((*rows)[22].find("Druk op een willekeurige toets...."), std::string::npos);
  EXPECT_NE((*rows)[3].find("2764 "), std::string::npos) << (*rows)[3];
  EXPECT_EQ(data.eprom_type.name, "2764 ");
  EXPECT_EQ(data.eprom_type.serial_type_code, 20);
}

TEST_F(EpromMenu, BurnsTheImageWithTheAddressDisplay) {
  data.image_current = 0;
  const EpromImage image = converted();
  run({keys::kDown, keys::kEnter, '2', keys::kEnter, keys::kEsc});
  EXPECT_TRUE(chip_holds(image));
  // The conversion ran first (the image was not current) and set the flag.
  EXPECT_TRUE(term.flushed_text(kConverting));
  EXPECT_EQ(data.image_current, 1);
  EXPECT_TRUE(term.flushed_text(" EPROM Blank-Check "));
  const auto* rows = term.seen_with(" Programmering klaar    ");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(WatchedTerminal::column_of((*rows)[18], " Adres  :  fff"), 47u) << (*rows)[18];
  EXPECT_NE((*rows)[22].find("Druk op een willekeurige toets    "), std::string::npos);
  // The address display opened with the programming box.
  EXPECT_TRUE(term.flushed_text(" Adres  :"));
  EXPECT_TRUE(term.flushed_text("Programmierung des Eprom's"));
  // After the result the menu bar comes back.
  EXPECT_NE(term.seen.back().rows[22].find("Starten van het menu met cijfers of met RETURN, Kiezen met cursor"),
            std::string::npos);
  EXPECT_EQ(term.seen.back().rows[18].find("Adres"), std::string::npos);
}

TEST_F(EpromMenu, CurrentImageIsBurntWithoutConversion) {
  ASSERT_TRUE(convert_to_eprom_format(data, shell.folders, feedback).complete());
  // A byte changed after the conversion shows that the image itself was burnt.
  data.image[0x200] = 0x12;
  EpromImage image{};
  std::copy(data.image.begin(), data.image.begin() + kEpromSize, image.begin());
  term.flushed.clear();
  run({keys::kDown, keys::kEnter, '2', keys::kEnter, keys::kEsc});
  EXPECT_FALSE(term.flushed_text(kConverting));
  EXPECT_TRUE(chip_holds(image));
}

TEST_F(EpromMenu, UnstorableFrequencyBurnsNothing) {
  data.options.band = 0;
  data.channels[0] = {1, 6868750, 6868750, 0, 0, 1};
  run({keys::kDown, keys::kEnter, '2', keys::kEnter /* the conversion's message */, keys::kEsc});
  EXPECT_TRUE(term.ever_showed("Kann Frequenz nicht ablegen"));
  EXPECT_TRUE(chip_blank());
  EXPECT_FALSE(term.flushed_text(" EPROM Blank-Check "));
  EXPECT_EQ(serial->model.commands().back(), 0x36);  // nothing after the set-up
  EXPECT_EQ(data.image_current, 0);
}

TEST_F(EpromMenu, NotBlankEprom) {
  chip.cells[0x10] = 0x00;
  run({keys::kDown, keys::kEnter, '2', keys::kEnter, keys::kEsc});
  const auto* rows = term.seen_with("Fout : Eprom niet leeg !");
  ASSERT_NE(rows, nullptr);
  EXPECT_NE((*rows)[22].find("Druk op een willekeurige toets...."), std::string::npos);
  EXPECT_EQ(chip.cells[0], 0xFF);
  EXPECT_FALSE(term.flushed_text(" Adres  :"));
}

TEST_F(EpromMenu, ProgrammerFallingSilentMidBurnLeavesTheMenuOpen) {
  faults.silent_at = 0x234;
  run({keys::kDown, keys::kEnter, '2', keys::kEnter, keys::kEsc});
  const auto* rows = term.seen_with("Timeout-Fout bij het programmeren opgetreden !");
  ASSERT_NE(rows, nullptr);
  EXPECT_NE((*rows)[18].find(" Adres  :  234"), std::string::npos) << (*rows)[18];
  EXPECT_NE((*rows)[22].find("Druk op een willekeurige toets...."), std::string::npos);
  // The ESC after the result was taken by the menu, still open.
  EXPECT_TRUE(term.seen.back().rows[7].find(" 1. Eprom-Type kiezen") != std::string::npos);
}

TEST_F(EpromMenu, ReadBackMismatchIsAProgrammingError) {
  faults.mismatch_at = 0x100;
  run({keys::kDown, keys::kEnter, '2', keys::kEnter, keys::kEsc});
  EXPECT_TRUE(term.ever_showed("Fout : Fout bij het programmeren opgetreden !"));
}

TEST_F(EpromMenu, SetUpThatFailsAsksUntilTerug) {
  faults.silent = true;
  // "Verder" twice (set-up again), then "Terug ".
  run({keys::kDown, keys::kEnter, keys::kDown, keys::kEnter, keys::kEsc, keys::kDown, keys::kEnter, keys::kEnter});
  EXPECT_EQ(term.times_showing("Fout  : Programmer inschakelen en kiezen !"), 6);
  EXPECT_FALSE(term.ever_showed(kSerialTitle));
  // Three set-ups of five attempts, each 3 x 50 ticks plus 120 ms, on the virtual clock.
  EXPECT_GE(clock.now(), (pc_ticks(150) + Micros{120'000}) * 15);
  EXPECT_LT(clock.now(), (pc_ticks(150) + Micros{120'000}) * 16);
  EXPECT_EQ(serial_opens, 1);
}

TEST_F(EpromMenu, DeviceThatCannotBeOpenedIsNamedAndTheUserMayRetry) {
  fail_open = [] { throw PortError("no permission to open serial device /dev/ttyUSB0: add your user to the group 'dialout'"); };
  // Verder; the error box; "Verder" again: the device is there now.
  term.push_keys({keys::kDown, keys::kEnter, keys::kEnter});
  term.push_keys({keys::kDown, keys::kEnter});
  term.push_keys({keys::kEsc});
  bool first = true;
  fail_open = [&first] {
    if (first) {
      first = false;
      throw PortError("no permission to open serial device /dev/ttyUSB0: add your user to the group 'dialout'");
    }
  };
  const auto a = access();
  eprom_menu(shell, a);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_TRUE(term.ever_showed("dialout"));
  EXPECT_TRUE(term.ever_showed("/dev/ttyUSB0"));
  EXPECT_TRUE(term.ever_showed(kSerialTitle));
  EXPECT_EQ(serial_opens, 2);
}

// A programmer that cannot be let go is told in a box when the menu is left,
// and on standard error when the session ends inside the menu: no key can
// answer a box then, and asking for one while the stack unwinds would abort.
TEST_F(EpromMenu, ProgrammerThatCannotLetGoIsToldAlsoWhenTheSessionEnds) {
  fail_finish = "the simulated chip's file cannot be written";
  for (std::uint16_t kind : {0, 1}) {
    data.setup.programmer_kind = kind;
    run({keys::kDown, keys::kEnter, keys::kEsc, keys::kEnter});
    EXPECT_TRUE(term.ever_showed("Fout : the simulated chip's file cannot be written")) << kind;

    term.push_keys({keys::kDown, keys::kEnter});  // the input ends inside the menu
    const auto a = access();
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(eprom_menu(shell, a), ScriptExhausted) << kind;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "vaskor: the simulated chip's file cannot be written\n") << kind;
    EXPECT_TRUE(kind == 0 ? serial->finished : parallel->finished) << kind;
  }
}

TEST_F(EpromMenu, SerialReadTakesTheEpromAndResetsTheAdminData) {
  const EpromImage image = converted();
  std::copy(image.begin(), image.end(), chip.cells.begin());
  data.admin.customer = std::string(50, 'X');
  data.admin.admin_date = "01.01.99";
  data.channels[0].number = kEmptyChannel;
  run({keys::kDown, keys::kEnter, '3', keys::kEnter, keys::kEsc});
  const auto* rows = term.seen_with(" Lezen klaar..... ");
  ASSERT_NE(rows, nullptr);
  EXPECT_TRUE(term.flushed_text(" Plausibilitätstest "));
  EXPECT_TRUE(term.flushed_text(" Lezen van de Eprom.  "));
  EXPECT_TRUE(std::equal(image.begin() + 0x300, image.end(), data.image.begin() + 0x300));
  EXPECT_EQ(data.image_current, 0);
  EXPECT_EQ(data.admin.customer, std::string(50, ' '));
  EXPECT_EQ(data.admin.admin_date, "17.01.24");
  EXPECT_NE(data.channels[0].number, kEmptyChannel);
}

TEST_F(EpromMenu, ReadRefusedOrTimedOutLeavesTheImage) {
  struct Case {
    std::uint16_t kind;
    std::uint8_t version;
    std::optional<std::uint16_t> silent_at;
    std::optional<std::uint16_t> line_error_at;
    std::string shown;
  };
  const Case cases[] = {
      {0, 0x43, {}, {}, "Fout :  Einzulesendes Eprom entspricht nicht der"},
      {1, 0x43, {}, {}, "Fout : In te lezen Eprom klopt niet met de"},
      {0, 0x02, 0x5A5, {}, "Timeout-Fout bij het lezen op adres 5a5 !"},
      // A byte of the rest of the read that came with a line error.
      {0, 0x02, {}, 0x5A5, "Timeout-Fout bij het lezen op adres 5a5 !"},
  };
  const EpromImage image = converted();
  for (const auto& c : cases) {
    std::copy(image.begin(), image.end(), chip.cells.begin());
    chip.cells[0x300] = c.version;
    faults.silent_at = c.silent_at;
    faults.line_error_at = c.line_error_at;
    data.setup.programmer_kind = c.kind;
    const WorkingImage before = data.image;
    const AdminData admin_before = data.admin;
    run({keys::kDown, keys::kEnter, '3', keys::kEnter, keys::kEsc});
    EXPECT_TRUE(term.ever_showed(c.shown)) << c.shown;
    EXPECT_FALSE(term.ever_showed("Lezen klaar")) << c.shown;
    EXPECT_EQ(data.image, before) << c.shown;
    EXPECT_EQ(data.admin, admin_before) << c.shown;
  }
}

// A key pressed while an operation runs must not answer its result: the
// result box waits for a key pressed once it shows.
TEST_F(EpromMenu, KeyTypedWhileItRunsNeverAnswersTheResult) {
  struct Case {
    std::uint16_t kind;
    char item;
    const char* running;  // the box while it runs
    const char* result;
    std::function<void()> prepare;
  };
  const auto holding_the_image = [this] {
    const EpromImage image = converted();
    std::copy(image.begin(), image.end(), chip.cells.begin());
  };
  const auto nothing = [] {};
  const Case cases[] = {
      {0, '2', " EPROM Blank-Check ", "Fout : Eprom niet leeg !", [this] { chip.cells[0x10] = 0; }},
      {0, '2', "Programmierung des Eprom's", "Fout : Fout bij het programmeren opgetreden !",
       [this] { faults.mismatch_at = 0x600; }},
      {0, '2', "Programmierung des Eprom's", " Programmering klaar", nothing},
      {0, '3', " Lezen van de Eprom.", " Lezen klaar..... ", holding_the_image},
      {0, '3', " Plausibilit", "Einzulesendes Eprom entspricht nicht", [this] { chip.cells[0x300] = 0x43; }},
      {1, '2', " EPROM Blank-Check ", "Fout : Eprom niet leeg !", [this] { chip.cells[0x10] = 0; }},
      {1, '2', "Programmierung des Eprom's", " Programmierung beendet ", nothing},
      {1, '3', " Inlezen van de Eprom ", " Inlezen klaar... ", holding_the_image},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    chip = {};
    faults = {};
    c.prepare();
    data.setup.programmer_kind = c.kind;
    const int read_before = term.typed_ahead_read();
    const int dropped_before = term.typed_ahead_discarded();
    term.type_ahead_when_shown(c.running, ' ');
    // The result waits for RETURN; ESC then leaves the menu.
    run({keys::kDown, keys::kEnter, static_cast<Key>(c.item), keys::kEnter, keys::kEsc});
    EXPECT_EQ(term.typed_ahead_read(), read_before);
    EXPECT_EQ(term.typed_ahead_discarded(), dropped_before + 1);
    EXPECT_NE(term.seen_with(c.result), nullptr);
  }
}

// A programmer kind that only the table knows: the setup record's word
// chooses it, and the menu of its style burns on it with its device.
TEST_F(EpromMenu, BurnsOnAProgrammerRegisteredInTheTable) {
  test::DoubleBench bench;
  kinds.add(test::double_kind(bench, 9));
  data.setup.programmer_kind = 9;
  const EpromImage image = converted();
  run({keys::kDown, keys::kEnter, '2', keys::kEnter, keys::kEsc});
  EXPECT_EQ(bench.chip, image);
  EXPECT_TRUE(term.ever_showed(" Programmering klaar    "));
  EXPECT_TRUE(term.ever_showed(" Poort : double-port"));
  EXPECT_EQ(bench.devices, std::vector<std::string>{"double-port"});
  EXPECT_EQ(bench.calls, (std::vector<std::string>{"set up 2732", "blank check", "program"}));
  EXPECT_EQ(bench.finished, 1);
  EXPECT_EQ(serial_opens + parallel_opens, 0);
}

TEST_F(EpromMenu, Ps852BurnsAndReadsBack) {
  data.setup.programmer_kind = 1;
  const EpromImage image = converted();
  // 2764 (1 ms pulses), burn, then read into a changed parameter set.
  run({keys::kDown, keys::kEnter, '1', '3', '2', keys::kEnter, keys::kEsc});
  EXPECT_TRUE(chip_holds(image));
  EXPECT_TRUE(term.ever_showed(" Programmierung beendet "));
  EXPECT_EQ(parallel->model.stats().short_pulses, 0);
  EXPECT_GE(clock.now(), Micros{1000} * 4096);
  // All off and the control register back when the menu closed.
  EXPECT_EQ(parallel->model.latched_words().back(), 0u);
  EXPECT_EQ(parallel->model.control(), 0x0C);
  EXPECT_TRUE(parallel->finished);

  data.admin.made_by = std::string(29, 'Y');
  data.options.squelch_open_time = 99;
  run({keys::kDown, keys::kEnter, '3', keys::kEnter, keys::kEsc});
  EXPECT_TRUE(term.ever_showed(" Inlezen klaar... "));
  EXPECT_TRUE(std::equal(image.begin(), image.end(), data.image.begin()));
  EXPECT_NE(data.options.squelch_open_time, 99);
  EXPECT_EQ(data.admin.made_by, std::string(29, ' '));
}

TEST_F(EpromMenu, Ps852LinkTestThatFailsUntilTerug) {
  data.setup.programmer_kind = 1;
  ps852_options.dead = sim::DeadLink::stuck_high;
  run({keys::kDown, keys::kEnter, keys::kDown, keys::kEnter, keys::kEnter});
  EXPECT_EQ(term.times_showing("Fout: Programmer inschakelen en kiezen !"), 3);
  EXPECT_FALSE(term.ever_showed(kPs852Title));
  EXPECT_EQ(parallel->model.control(), 0x0C);  // saved value back
}

TEST_F(EpromMenu, Ps852NotBlankAndDeadCell) {
  data.setup.programmer_kind = 1;
  chip.cells[0xFFF] = 0x7F;
  run({keys::kDown, keys::kEnter, '1', '3', '2', keys::kEnter, keys::kEsc});
  EXPECT_TRUE(term.ever_showed("Fout : Eprom niet leeg !"));
  chip.erase();
  // A cell that takes no programming, where the image holds no 0xFF.
  ps852_options.dead_cell = 0x300;
  run({keys::kDown, keys::kEnter, '2', keys::kEnter, keys::kEsc});
  const auto* rows = term.seen_with("Fout : Fout bij het programmeren opgetreden !");
  ASSERT_NE(rows, nullptr);
  EXPECT_NE((*rows)[18].find(" Adres  :  300"), std::string::npos) << (*rows)[18];
}

TEST_F(EpromMenu, HelpForThePromptAndEachItemFromTheShippedHelpFile) {
  auto file = std::make_unique<std::ifstream>(test::source_data() / "help.txt", std::ios::binary);
  ASSERT_EQ(load_help_index(shell.help, std::move(file)), 0);
  screen.set_help([this](int chapter, int paragraph) { return show_help(screen, shell.help, chapter, paragraph); });
  for (std::uint16_t kind : {0, 1}) {
    data.setup.programmer_kind = kind;
    // F1 at the first prompt (the chapter's general text), on item 2 of the
    // menu and in the type menu (the text of item 1), each closed by ESC.
    run({keys::kF1, keys::kEsc, keys::kDown, keys::kEnter, keys::kDown, keys::kF1, keys::kEsc, keys::kUp, keys::kEnter,
         keys::kEnd, keys::kF1, keys::kEsc, keys::kEsc, keys::kEsc});
    EXPECT_TRUE(term.ever_showed(kind == 1 ? "Schakel de PS 852 in en kies \"Verder\""
                                           : "Schakel de programmer in en kies \"Verder\""))
        << kind;
    EXPECT_TRUE(term.ever_showed("Programmeert de gegevens in het geheugen in een lege EPROM")) << kind;
    EXPECT_TRUE(term.ever_showed("Kies het type dat op de EPROM staat: 2732, 2732A of 2764")) << kind;
  }
  screen.set_help({});
}

// The rows that the menus' operations leave in the workshop's log.
class EpromMenuLog : public EpromMenu {
 protected:
  void SetUp() override {
    EpromMenu::SetUp();
    data.admin.customer = std::string(cp437("Stadtwerke Süd")) + std::string(36, ' ');
    data.admin.client = "Kreis Nord" + std::string(40, ' ');
    data.admin.made_by = "J. de Vries" + std::string(18, ' ');
    data.identification.prom_number = 40713;
    shell.workshop_log = make_workshop_log(setting());
  }
  WorkshopLogSetting setting() const { return {LogKind::sqlite, (log_dir.path() / "log.sqlite").string()}; }
  std::vector<LogEntry> rows() const {
    std::vector<LogEntry> found;
    EXPECT_TRUE(make_workshop_log(setting())->query({}, found).ok());
    return found;
  }
  static std::string sha_of(const EpromImage& image) { return sha256_hex(image); }
  test::ScratchDir log_dir;
};

TEST_F(EpromMenuLog, SerialBurnAndReadLeaveTheirRows) {
  const EpromImage image = converted();
  run({keys::kDown, keys::kEnter, '2', keys::kEnter, '3', keys::kEnter, keys::kEsc});
  ASSERT_TRUE(chip_holds(image));
  const auto found = rows();
  ASSERT_EQ(found.size(), 2u);
  const LogEntry& burn = found[1];
  EXPECT_EQ(burn.program, "vaskor");
  EXPECT_EQ(burn.operation, LogOperation::burn);
  EXPECT_EQ(burn.result, LogResult::ok);
  EXPECT_EQ(burn.programmer, "serial");
  EXPECT_EQ(burn.port, "/dev/ttyUSB0");
  EXPECT_EQ(burn.eprom_type, "2732");
  EXPECT_EQ(burn.image_sha256, sha_of(image));
  EXPECT_EQ(burn.checksum, image[819] << 8 | image[820]);
  EXPECT_EQ(burn.prom_number, 40713);
  EXPECT_EQ(burn.software_version, image[0x300] & 0x3F);
  EXPECT_EQ(burn.band, 2);
  EXPECT_EQ(burn.customer, "Stadtwerke Süd");
  EXPECT_EQ(burn.client, "Kreis Nord");
  EXPECT_EQ(burn.made_by, "J. de Vries");
  EXPECT_EQ(burn.reason, "");
  EXPECT_EQ(burn.address, 0xFFF);  // the last cell
  EXPECT_EQ(burn.time_utc.size(), 24u);

  // The read names the image it took, and no job: an EPROM carries none.
  const LogEntry& read = found[0];
  EXPECT_EQ(read.operation, LogOperation::read);
  EXPECT_EQ(read.result, LogResult::ok);
  EXPECT_EQ(read.image_sha256, sha_of(image));
  EXPECT_EQ(read.prom_number, 40713);
  EXPECT_EQ(read.customer, "");
  EXPECT_EQ(read.made_by, "");
  EXPECT_FALSE(term.ever_showed("Logboek"));
}

TEST_F(EpromMenuLog, AFailedBurnAndAPs852BurnLeaveTheirRows) {
  faults.silent_at = 0x234;
  run({keys::kDown, keys::kEnter, '2', keys::kEnter, keys::kEsc});
  data.setup.programmer_kind = 1;
  chip.cells.fill(0xFF);
  run({keys::kDown, keys::kEnter, '2', keys::kEnter, keys::kEsc});
  const auto found = rows();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[1].result, LogResult::failed);
  EXPECT_EQ(found[1].address, 0x234);
  EXPECT_NE(found[1].reason.find("0x234"), std::string::npos) << found[1].reason;
  EXPECT_EQ(found[0].result, LogResult::ok);
  EXPECT_EQ(found[0].programmer, "ps852");
  EXPECT_EQ(found[0].port, "sim");
}

TEST_F(EpromMenuLog, ALogThatCannotBeWrittenIsToldAfterTheResultOncePerSession) {
  std::ofstream(log_dir.path() / "log.sqlite", std::ios::binary) << std::string(8192, 'x');
  run({keys::kDown, keys::kEnter, '2', keys::kEnter /* the result */, keys::kSpace /* the log's box */, keys::kEsc});
  std::size_t result_at = 0, log_at = 0;
  for (std::size_t i = 0; i < term.seen.size(); ++i)
    for (const auto& r : term.seen[i].rows) {
      if (r.find(" Programmering klaar    ") != std::string::npos && !result_at) result_at = i + 1;
      if (r.find("Fout : Logboek kan niet geschreven worden !") != std::string::npos && !log_at) log_at = i + 1;
    }
  ASSERT_GT(result_at, 0u);
  ASSERT_GT(log_at, result_at);
  EXPECT_EQ(term.times_showing("Fout : Logboek kan niet geschreven worden !"), 1);

  chip.cells.fill(0xFF);
  run({keys::kDown, keys::kEnter, '2', keys::kEnter, keys::kEsc});  // burnt, and no second box
  EXPECT_TRUE(chip_holds(converted()));
  EXPECT_FALSE(term.ever_showed("Logboek"));
}

}  // namespace
}  // namespace vsk
