#pragma once
// The window every form runs in: its frame and title, colours, help bar,
// form number, prompt line, and the screen under it saved and given back.
#include <functional>
#include <optional>
#include <string_view>

#include "kit/editor.h"
#include "screens/base/shell_context.h"

namespace vsk {

// Form numbers; each is also the form's help chapter.
namespace form_number {
inline constexpr int kChannelEntry = 1;
inline constexpr int kBand = 2;
inline constexpr int kSpecialTones = 7;
inline constexpr int kDeviceOptions = 8;
inline constexpr int kIdentification = 9;
inline constexpr int kFiles = 11;
inline constexpr int kAdmin = 12;
}  // namespace form_number

enum class FormColours {
  form,        // fields, text and the current field in the form colours; the frame in the border colour
  choice_box,  // fields, text and frame in the choice box's colour
};

struct HelpBarTexts {
  std::string_view first;
  std::string_view second;
};

// A prompt line of its own instead of the frame's bottom edge: `width` cells
// from `row`, `col` of the window, in the border colour.
struct PromptLinePlace {
  int row = 0;
  int col = 0;
  int width = 0;
};

struct FormWindow {
  int number = 0;  // form number and help chapter
  // The content's top left and size; the frame lies around it.
  int row = 0;
  int col = 0;
  int height = 0;
  int width = 0;
  std::string_view title = {};  // CP437, on the frame's top edge
  bool framed = true;           // false: the layout draws a frame of its own
  FormColours colours = FormColours::form;
  std::optional<PromptLinePlace> prompt_line = {};
  std::optional<HelpBarTexts> help_bar = {};  // none: the bars stay as they are
  bool editing_cursor = true;                 // the insert state's cursor while the form runs
};

// Sees the editor: before the window shows (protections, hooks), or after
// the run while the window is still up (work whose message shows over it),
// with the run's result.
using BeforeForm = std::function<void(Editor&)>;
using AfterForm = std::function<void(Editor&, int result)>;

// Runs a layout (closed here when it is not yet) in its window until a field or key ends it, then
// gives back the screen under the window. Returns the run's result (0 after
// ESC).
int run_form_window(ShellContext& shell, Layout layout, const FormWindow& window, const BeforeForm& before = {},
                    const AfterForm& after = {});

}  // namespace vsk
