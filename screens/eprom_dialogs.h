#pragma once
// The boxes and menus both EPROM menus put up: the "Terug "/"Verder" choice,
// the type menu, the menu of the three items, the result of an operation,
// a device that fails; and what they do to the working data around a burn
// and a read.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "eprom/programmer.h"
#include "model/working_image.h"
#include "screens/base/shell_context.h"

namespace vsk::eprom_ui {

// A choice box of the EPROM menus ("Terug " / "Verder"), asked again on ESC;
// true for "Verder".
bool ask_go_on(ShellContext& shell, std::string_view title, int chapter);

// The type menu; the chosen type, nothing after ESC. The displayed name is set.
std::optional<EpromType> choose_type(ShellContext& shell, int chapter);

// The EPROM menu at the main menu's place: the three items, help chapter
// `chapter`; runs until ESC.
void run_eprom_items(ShellContext& shell, std::string_view title, int chapter, std::function<void()> choose,
                     std::function<void()> program, std::function<void()> read);

// Converts the parameters when the image is not current; false when the
// conversion could not complete (its message was shown): nothing may be burnt.
bool image_ready_for_burn(ShellContext& shell);

// The EPROM bytes of the working image.
EpromImage eprom_bytes(const WorkingData& data);

// A read image becomes the parameter set: decode, image not current, the
// administrative data reset.
void take_read_image(ShellContext& shell, const EpromImage& image);

// The result of an operation: help bar `first` / `second`, the box, a key,
// the box removed.
void result_box(ShellContext& shell, std::string_view first, std::string_view cp437_text, std::string_view second = "  ");

// The menu bars after an operation.
void menu_bars(ShellContext& shell);

// The box for a device that cannot be reached or failed (UTF-8 reason from the
// port layer).
void device_error_box(ShellContext& shell, const std::string& utf8_reason);

// Lets go of the menu's programmer; one that fails to let go is told: in a
// box, or on standard error while the session ends and no key can answer.
void release_programmer(ShellContext& shell, std::unique_ptr<Programmer>& programmer);

}  // namespace vsk::eprom_ui
