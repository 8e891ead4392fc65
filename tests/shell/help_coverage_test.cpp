// What F1 can ask the help file for, read from the real program: vaskor runs
// on the memory terminal with its own screens (the programmers simulated)
// through every menu, form and choice box that carries a help chapter, F1
// opening the help window in each, and the screen watch notes each one's
// chapter and fields or items as it opens. Every paragraph noted must find a
// text in the shipped help.txt, and every menu item and every field that
// edits something one of its own.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "eprom/programmer_kinds.h"
#include "eprom/serial_programmer.h"
#include "eprom/serial_link.h"
#include "eprom/sim/serial_programmer.h"
#include "eprom/sim/sim_eprom.h"
#include "kit/editor.h"
#include "kit/menu.h"
#include "screens/dispatchers.h"
#include "screens/eprom_menu.h"
#include "screens/help_window.h"
#include "screens/screen_fixture.h"
#include "shell/startup.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using testing::WatchedTerminal;

// Keys given when the screen shows a text: the program is driven as a user
// would, who looks before pressing.
struct Step {
  std::string shows;  // UTF-8
  std::vector<Key> keys;
  bool optional = false;  // skipped when the text is not there
};

// F1 first where the step's text shows: the help window must open, and ESC
// closes it before the step's own keys.
std::vector<Step> with_f1(const Step& s) {
  return {{s.shows, {keys::kF1}}, {std::string(kHelpWindowBottom).substr(0, 35), {keys::kEsc}}, s};
}

class SteppedTerminal : public WatchedTerminal {
 public:
  using WatchedTerminal::WatchedTerminal;
  std::deque<Step> steps;
  std::string stuck;  // the screen where a step's text did not show

  Key read_key() override {
    feed();
    return WatchedTerminal::read_key();
  }
  Key peek_key() override {
    feed();
    return WatchedTerminal::peek_key();
  }

 private:
  void feed() {
    while (keys_left() == 0 && !steps.empty()) {
      Step s = steps.front();
      steps.pop_front();
      if (!showing(s.shows)) {
        if (s.optional) continue;
        for (const auto& r : screen_text()) stuck += r + "\n";
        stuck = "waiting for \"" + s.shows + "\" on\n" + stuck;
        steps.clear();
        return;
      }
      for (Key k : s.keys) push_key(k);
    }
  }
};

// The serial programmer simulated in the process, on the terminal's clock.
struct SerialTwin final : SerialProgrammer {
  SerialTwin(sim::SimEprom& chip, Clock& clock) : SerialProgrammer(port, clock), model(chip), port(model) {}
  sim::SerialProgrammerModel model;
  sim::SimSerialPort port;
};

// One (chapter, paragraph) F1 asks for, and whether it needs a text of its own.
struct Asked {
  std::set<std::pair<int, int>> any;
  std::set<std::pair<int, int>> own;
  std::set<int> chapters;
  std::map<std::pair<int, int>, std::string> where;
};

class HelpCoverage : public ::testing::Test {
 protected:
  testing::InTempFolder folder;
  SteppedTerminal term{25, 80};
  Screen screen{term};
  WorkingData data;
  Asked asked;
  sim::SimEprom chip;

  void SetUp() override {
    for (const auto& e : fs::directory_iterator(test::source_data() / "demo")) {
      if (e.is_directory()) fs::copy(e.path(), folder.path() / e.path().filename(), fs::copy_options::recursive);
      else fs::copy_file(e.path(), folder.path() / e.path().filename());
    }
    screen.set_watch({[this](const Editor& e) { note_editor(e); }, [this](const Menu& m) { note_menu(m); },
                      [this](int chapter) { note(chapter, 0, false, "choice box"); }});
  }
  void TearDown() override { screen.set_watch({}); }

  void note(int chapter, int paragraph, bool own, const std::string& where) {
    if (chapter <= 0) return;
    asked.chapters.insert(chapter);
    asked.any.insert({chapter, paragraph});
    if (own) asked.own.insert({chapter, paragraph});
    asked.where.emplace(std::pair{chapter, paragraph}, where);
  }
  void note_editor(const Editor& e) {
    for (int i = 0; i < e.field_count(); ++i) {
      const Field& f = e.field(i);
      // A placeholder is protected and has no routines: it shows no value and
      // is never entered.
      const bool placeholder = f.is_protected && !f.routines.screen_enter && !f.routines.key;
      note(e.help_chapter(), help_paragraph(e.help_chapter(), i), !placeholder,
           "field " + std::to_string(i) + " at " + std::to_string(f.row) + "," + std::to_string(f.col));
    }
  }
  void note_menu(const Menu& m) {
    for (int i = 0; i < static_cast<int>(m.items.size()); ++i)
      note(m.help_chapter, menu_help_paragraph(m, i), true, "menu item \"" + m.items[static_cast<std::size_t>(i)].text + "\"");
  }

  // The whole program from the start screen to leaving, with `steps` in the main menu.
  void run_vaskor_with(std::vector<Step> main_menu_steps) {
    term.steps = {{"Willekeurige toets drukken voor start", {keys::kSpace}}};
    for (auto& s : with_f1({"Bereiks keuze met de toets SPACE", {keys::kEnter}})) term.steps.push_back(s);
    for (auto& s : main_menu_steps) term.steps.push_back(std::move(s));
    term.steps.push_back({"Programma stoppen", {'5'}});
    term.steps.push_back({"Wilt U het programma verlaten?", {keys::kDown, keys::kEnter}});
    ShellScreens screens = vaskor_screens();
    std::vector<ProgrammerKind> rows = builtin_programmer_kinds().rows();
    rows[0].open = [this](const std::string&, Clock& clock, const WarningSink&) -> std::unique_ptr<Programmer> {
      return std::make_unique<SerialTwin>(chip, clock);
    };
    const ProgrammerKinds kinds(rows);
    Settings settings;
    // The PS 852's twin keeps its chip in the test's folder.
    settings.serial_device = settings.parallel_device = "sim:eprom=" + (folder.path() / "chip.bin").string();
    screens.eprom_menu = [&](ShellContext& shell) {
      eprom_menu(shell, ProgrammerAccess{kinds, settings, term.clock(), {}});
    };
    const MachineProbe machine{[] { return std::optional<std::uint64_t>(1 << 20); }, [] { return 1.0; },
                               [this] { return folder.path() / "vaskor.conf"; },
                               [] { return std::string("21.11.26"); }, DataFolders{{}, {}}};
    EXPECT_EQ(run_vaskor(screen, data, {}, screens, machine), 0);
    EXPECT_EQ(term.stuck, "");
    EXPECT_TRUE(term.steps.empty());
    EXPECT_EQ(term.keys_left(), 0u);
  }

  void set_programmer_kind(std::uint8_t kind) {
    std::fstream f(folder.path() / "setup.vsk", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(14);
    f.put(static_cast<char>(kind));
  }
};

// A form left with ESC may bring the cold-start hint window.
Step hint() { return {"Beliebige Taste", {keys::kSpace}, true}; }

// Every screen with a help chapter gets F1 (and ESC) before its keys.
std::vector<Step> helped(std::initializer_list<std::pair<Step, bool>> steps) {
  std::vector<Step> out;
  for (const auto& [step, f1] : steps) {
    if (!f1) {
      out.push_back(step);
      continue;
    }
    for (auto& s : with_f1(step)) out.push_back(std::move(s));
  }
  return out;
}

std::vector<Step> every_screen_of_the_edit_and_file_menus() {
  return helped({
      {{"Bewerken van de data", {'1'}}, true},
      {{"Freq.band", {'1'}}, true},
      {{"Administratieve Data", {keys::kEsc}}, true},
      {{"Freq.band", {'2'}}, false},
      {{"Identificatie-gegevens", {keys::kEsc}}, true},
      {{"Freq.band", {'3'}}, false},
      {{"Gerätespezifische Optionen", {keys::kF4}}, true},
      {{"Tontabelle   (Sondertöne)", {keys::kEsc}}, true},
      {{"Gerätespezifische Optionen", {keys::kEsc}}, false},
      {hint(), false},
      {{"Freq.band", {'4'}}, false},
      {{"Invoer van kanalen", {keys::kF9}}, true},
      {{"Bandgrenzen ändern", {keys::kEnter}}, true},
      {{"Invoer van kanalen", {keys::kEsc}}, false},
      {hint(), false},
      {{"Freq.band", {'5'}}, false},
      {{"Het kiezen van een andere band", {keys::kEnter}}, false},  // chapter 0: F1 shows nothing
      {{"Freq.band", {keys::kEsc}}, false},
      {{"File  Handling", {'4'}}, false},
      {{"Data in file opslaan", {'1'}}, true},
      {{"Opslaan op file", {keys::kF10}}, true},
      {{"File lijst", {keys::kEsc}}, true},
      {{"Opslaan op file", {keys::kEsc}}, false},
      {{"Data van file lezen", {'2'}}, false},
      {{"Lezen van File", {keys::kEsc}}, true},
      {{"Data van file lezen", {keys::kEsc}}, false},
  });
}

std::vector<Step> the_eprom_menu(const std::string& first_question) {
  return helped({
      {{"EPROM functies", {'3'}}, false},
      {{first_question, {keys::kDown, keys::kEnter}}, true},
      {{"Eprom-Type kiezen", {'1'}}, true},
      {{"EPROM-Type 2732A", {keys::kEsc}}, true},
      {{"Eprom lezen", {keys::kEsc}}, false},
  });
}

TEST_F(HelpCoverage, EveryMenuItemAndFieldFindsItsText) {
  std::vector<Step> steps = every_screen_of_the_edit_and_file_menus();
  for (auto& s : the_eprom_menu("Programmer inschakelen en kiezen !")) steps.push_back(std::move(s));
  run_vaskor_with(std::move(steps));
  set_programmer_kind(1);
  run_vaskor_with(the_eprom_menu("Programmer PS 852 inschakelen en kiezen !"));

  // The walk reached every screen that carries a help chapter.
  EXPECT_EQ(asked.chapters, (std::set<int>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));

  HelpFile help;
  auto file = std::make_unique<std::ifstream>(test::source_data() / "help.txt", std::ios::binary);
  ASSERT_EQ(load_help_index(help, std::move(file)), 0);
  const auto& ix = help.index;
  auto own_cell = [&](int chapter, int paragraph) {
    if (chapter > ix.max_chapter || paragraph > ix.max_paragraph) return 0;
    return ix.cells[static_cast<std::size_t>((chapter - 1) * (ix.max_paragraph + 1) + paragraph)];
  };
  for (const auto& [chapter, paragraph] : asked.any) {
    const std::string where = asked.where[{chapter, paragraph}];
    const int number = help_text_number(ix, chapter, paragraph);
    ASSERT_NE(number, 0) << chapter << "," << paragraph << " (" << where << ") has no text, nor a general one";
    EXPECT_EQ(load_help_text(help, number), 0) << chapter << "," << paragraph << " (" << where << ")";
    if (asked.own.contains({chapter, paragraph}) || paragraph == 0) {
      EXPECT_NE(own_cell(chapter, paragraph), 0) << chapter << "," << paragraph << " (" << where
                                                 << ") has no text of its own";
    }
    // And it opens in the help window.
    WatchedTerminal t(25, 80);
    Screen s(t);
    t.push_key(keys::kEsc);
    EXPECT_TRUE(show_help(s, help, chapter, paragraph)) << chapter << "," << paragraph;
  }
  // The chapters' general texts, which F1 falls back on.
  for (int chapter : asked.chapters) EXPECT_NE(own_cell(chapter, 0), 0) << "chapter " << chapter;
}

}  // namespace
}  // namespace vsk
