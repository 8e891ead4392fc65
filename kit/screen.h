#pragma once
// What every screen of the kit shares: the terminal, the help hook and the
// message box on show.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/terminal.h"

namespace vsk {

// The cells under a window, kept to put them back.
struct SavedArea {
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;
  std::vector<Cell> cells;
};

SavedArea save_area(const Terminal& t, int top, int left, int height, int width);
void restore_area(Terminal& t, const SavedArea& area);

// Border characters, CP437: top-left, top, top-right, right, bottom-right,
// bottom, bottom-left, left.
struct Border {
  std::string chars;
};
Border single_border();
Border double_border();
// A frame of `height` x `width` cells including the border itself; `title`
// centred in the top edge, `prompt` left in the bottom edge.
void draw_frame(Terminal& t, int top, int left, int height, int width, const Border& b,
                std::uint8_t attr, std::string_view title = {}, std::string_view prompt = {});

// F1 help: chapter and paragraph; true when a text was shown.
using HelpHook = std::function<bool(int chapter, int paragraph)>;

class Editor;
struct Menu;

// Told of every editor, menu and choice box as it starts to run, so that a
// test can see what F1 can ask the help file for in the real screens.
struct ScreenWatch {
  std::function<void(const Editor&)> editor;
  std::function<void(const Menu&)> menu;
  std::function<void(int help_chapter)> choice_box;
};

class Screen {
 public:
  explicit Screen(Terminal& t) : term_(t) {}
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  Terminal& terminal() { return term_; }
  const Terminal& terminal() const { return term_; }

  void set_help(HelpHook h) { help_ = std::move(h); }
  // Chapter 0 (choice boxes) shows nothing.
  bool show_help(int chapter, int paragraph);

  void set_watch(ScreenWatch w) { watch_ = std::move(w); }
  const ScreenWatch& watch() const { return watch_; }

  // The area under the message box on show; the boxes code keeps it here.
  std::optional<SavedArea>& message_area() { return message_area_; }

  // Menus on show, innermost last: a menu opened at the place of one on show
  // is drawn at least as wide, so that no edge of the one under it shows.
  struct OpenMenu {
    int row, col, width;
  };
  std::vector<OpenMenu>& open_menus() { return open_menus_; }

 private:
  Terminal& term_;
  HelpHook help_;
  ScreenWatch watch_;
  std::optional<SavedArea> message_area_;
  std::vector<OpenMenu> open_menus_;
};

}  // namespace vsk
