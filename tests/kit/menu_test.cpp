// Menus: keys that move, start and end, sub-menus on the item last used, help
// by chapter and item, widths, and the screen put back.
#include "kit/menu.h"

#include <gtest/gtest.h>

#include "kit/memory_terminal.h"

namespace vsk {
namespace {

// A main menu like the program's: digits first; item 1 opens a sub-menu,
// item 2 runs an action, item 5 ends with its value.
struct MenuTest : testing::Test {
  MemoryTerminal term;
  Screen screen{term};
  std::vector<std::string> log;
  Menu main_menu;
  std::shared_ptr<Menu> edit = std::make_shared<Menu>();

  MenuTest() {
    edit->title = " Edit Menu";
    edit->help_chapter = 4;
    for (const char* t : {" 1.Administratieve data", " 2.Identificatie", " 3.Opties"}) {
      edit->items.push_back({t, "", nullptr, [this, t] { log.push_back(t); }, 0});
    }
    main_menu.title = " Hoofdmenu";
    main_menu.help_chapter = 5;
    main_menu.items = {
        {" 1.Bewerken van de data", " Bewerken", edit, nullptr, 0},
        {" 2.Gegevens afdrukken", " Afdrukken", nullptr, [this] { log.push_back("print"); }, 0},
        {" 3.EPROM functies", " EPROM", nullptr, [this] { log.push_back("eprom"); }, 0},
        {"-4.File  Handling", " File", nullptr, [this] { log.push_back("file"); }, 0},
        {" 5.Programma stoppen", " Terug naar DOS", nullptr, nullptr, 5},
    };
    main_menu.item_attr = 0x57;
    main_menu.current_attr = 0x7E;
    main_menu.border_attr = 0x5F;
  }
  int run(std::initializer_list<Key> ks) {
    term.push_keys(ks);
    return run_menu(screen, main_menu, 7, 19);
  }
};

struct MenuKeyCase {
  const char* name;
  std::vector<Key> keys;
  int result;
  std::vector<std::string> log;
};

class MenuKeys : public MenuTest, public testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuKeys, MoveStartAndEnd) {
  const auto& c = GetParam();
  for (Key k : c.keys) term.push_key(k);
  EXPECT_EQ(run_menu(screen, main_menu, 7, 19), c.result);
  EXPECT_EQ(log, c.log);
  EXPECT_EQ(term.keys_left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuKeys,
    testing::Values(
        MenuKeyCase{"EscapeEndsWithZero", {keys::kEsc}, 0, {}},
        MenuKeyCase{"UpWrapsToLastItem", {keys::kUp, keys::kEnter}, 5, {}},
        MenuKeyCase{"DownWrapsToFirst", {keys::kEnd, keys::kDown, keys::kDown, keys::kEnter, keys::kEsc},
                    0, {"print"}},
        MenuKeyCase{"HomeAndEnd", {keys::kEnd, keys::kHome, keys::kDown, keys::kEnter, keys::kEsc}, 0,
                    {"print"}},
        MenuKeyCase{"PageDownStopsAtLast", {keys::kPgDn, keys::kEnter}, 5, {}},
        MenuKeyCase{"PageUpStopsAtFirst", {keys::kEnd, keys::kPgUp, keys::kDown, keys::kEnter, keys::kEsc},
                    0, {"print"}},
        MenuKeyCase{"DigitStartsAtOnce", {'3', keys::kEsc}, 0, {"eprom"}},
        MenuKeyCase{"DigitPassesSigns", {'4', keys::kEsc}, 0, {"file"}},
        MenuKeyCase{"DigitEndsWithValue", {'5'}, 5, {}},
        MenuKeyCase{"LettersDoNothing", {'b', 'P', keys::kEsc}, 0, {}},
        MenuKeyCase{"ActionStaysOnItsItem", {keys::kDown, keys::kEnter, keys::kEnter, keys::kEsc}, 0,
                    {"print", "print"}},
        MenuKeyCase{"SubMenuActionThenBack",
                    {keys::kEnter, keys::kDown, keys::kEnter, keys::kEsc, keys::kEsc}, 0,
                    {" 2.Identificatie"}},
        MenuKeyCase{"SubMenuDigit", {'1', '3', keys::kEsc, '2', keys::kEsc}, 0,
                    {" 3.Opties", "print"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, SubMenuOpensOnTheItemLastUsed) {
  run({'1', keys::kDown, keys::kDown, keys::kEnter, keys::kEsc, keys::kEnter, keys::kEnter, keys::kEsc,
       keys::kEsc});
  EXPECT_EQ(log, (std::vector<std::string>{" 3.Opties", " 3.Opties"}));
  EXPECT_EQ(edit->current, 2);
  EXPECT_EQ(main_menu.current, 0);
}

TEST_F(MenuTest, ValueInASubMenuEndsTheParentToo) {
  edit->items.push_back({" 4.Einde", "", nullptr, nullptr, 9});
  EXPECT_EQ(run({'1', '4'}), 9);
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(MenuTest, LettersFindItemsCaseIgnored) {
  Menu m;
  for (const char* t : {"  Alpha", "beta", "+Bravo", "gamma"}) m.items.push_back({t, "", nullptr, nullptr, 0});
  EXPECT_EQ(menu_item_for_char(m, 0, 'b'), 1);
  EXPECT_EQ(menu_item_for_char(m, 1, 'B'), 2);  // the next one after the current
  EXPECT_EQ(menu_item_for_char(m, 2, 'b'), 1);  // wrapping round
  EXPECT_EQ(menu_item_for_char(m, 3, 'a'), 0);
  EXPECT_EQ(menu_item_for_char(m, 0, 'a'), 0);  // only itself
  EXPECT_EQ(menu_item_for_char(m, 0, 'z'), -1);
  EXPECT_EQ(menu_item_for_char(m, 0, '+'), -1);
}

TEST_F(MenuTest, HelpGetsChapterAndItemNumber) {
  std::vector<std::pair<int, int>> asked;
  screen.set_help([&](int c, int p) {
    asked.emplace_back(c, p);
    return true;
  });
  run({keys::kDown, keys::kDown, keys::kF1, keys::kHome, keys::kEnter, keys::kF1, keys::kEsc, keys::kEsc});
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{5, 3}, {4, 1}}));
}

TEST_F(MenuTest, DrawsItemsTitleAndHelpLineAndRestoresTheScreen) {
  term.fill(0, 0, 25, 80, {'.', 0x17});
  main_menu.items[1].action = [this] {
    // The menu as the action finds it.
    // As wide as the longest item text.
    EXPECT_EQ(term.text_at(6, 18, 1), "┌");
    EXPECT_EQ(term.text_at(6, 42, 1), "┐");
    EXPECT_NE(term.row_text(6).find(" Hoofdmenu"), std::string::npos);
    EXPECT_NE(term.row_text(12).find(" Afdrukken"), std::string::npos);
    EXPECT_EQ(term.text_at(8, 19, 21), " 2.Gegevens afdrukken");
    EXPECT_EQ(term.attr_at(8, 19), 0x7E);
    EXPECT_EQ(term.attr_at(7, 19), 0x57);
    EXPECT_EQ(term.attr_at(6, 18), 0x5F);
    // An action that draws over the menu: the menu comes back.
    term.fill(7, 19, 5, 10, {'#', 0x07});
  };
  run({keys::kDown, keys::kEnter, keys::kF10, keys::kEsc});
  EXPECT_EQ(term.text_at(6, 18, 30), std::string(30, '.'));
  EXPECT_EQ(term.text_at(12, 18, 30), std::string(30, '.'));
}

TEST_F(MenuTest, SubMenuIsAtLeastAsWideAsItsParent) {
  // A parent wider than the sub-menu's own content: the sub-menu takes the
  // parent's width, so each row shows one left and one right edge only.
  main_menu.items[4].text = " 5.Programma stoppen                ";
  edit->items[0].action = [this] {
    const int right = 19 + static_cast<int>(main_menu.items[4].text.size());
    EXPECT_EQ(term.text_at(6, right, 1), "┐");
    for (int row = 7; row <= 9; ++row) {
      const std::string line = term.row_text(row);
      int edges = 0;
      for (std::size_t p = line.find("│"); p != std::string::npos; p = line.find("│", p + 1)) ++edges;
      EXPECT_EQ(edges, 2) << line;
    }
  };
  run({'1', '1', keys::kEsc, keys::kEsc});
}

TEST_F(MenuTest, MenuStartedByAnActionAtThePlaceOfOneOnShowIsAsWide) {
  main_menu.items[4].text = " 5.Programma stoppen                ";
  Menu small;
  small.items = {{" 1.Klein", "", nullptr, nullptr, 1}};
  main_menu.items[2].action = [&] {
    small.items[0].action = [&] {
      const std::string line = term.row_text(7);
      int edges = 0;
      for (std::size_t p = line.find("│"); p != std::string::npos; p = line.find("│", p + 1)) ++edges;
      EXPECT_EQ(edges, 2) << line;
    };
    run_menu(screen, small, 7, 19);
    // Elsewhere the menu keeps its own width.
    small.items[0].action = [&] { EXPECT_EQ(term.text_at(6, 3 + 8, 1), "┐"); };
    run_menu(screen, small, 7, 3);
  };
  run({'3', '1', keys::kEsc, '1', keys::kEsc, keys::kEsc});
  EXPECT_TRUE(screen.open_menus().empty());
}

TEST_F(MenuTest, RepaintsAfterAction) {
  main_menu.items[1].action = [this] { term.fill(7, 19, 5, 10, {'#', 0x07}); };
  std::string after;
  main_menu.items[2].action = [&] { after = term.text_at(7, 19, 10); };
  run({'2', '3', keys::kEsc});
  EXPECT_EQ(after, " 1.Bewerke");
}

}  // namespace
}  // namespace vsk
