#pragma once
// What the field routines and key dispatchers of a form need besides the
// editor: the shell, the form number, the form's own function keys, and for
// the channel entry form its window over the channel table.
#include <functional>

#include "kit/editor.h"
#include "screens/base/form_window.h"
#include "screens/base/shell_context.h"

namespace vsk {

// Fields of one row of the channel entry form, in field-number order; the
// help paragraph of a field is its column + 1.
inline constexpr int kChannelFormColumns = 5;
namespace channel_column {
inline constexpr int kNumber = 0;
inline constexpr int kTx = 1;
inline constexpr int kRx = 2;
inline constexpr int kTxTone = 3;
inline constexpr int kRxTone = 4;
}  // namespace channel_column

// The channel entry form's window over the 20 records of the channel table.
// The form keeps the state and supplies the moves; the dispatchers decide
// when to move.
struct ChannelWindow {
  int offset = 0;  // record shown in the first row
  int rows = 10;   // visible rows N
  int last = 9;    // last shown record, at most 19
  // Moves the window by `records` (clamped to records 0..19). Guarded: the
  // current field's exit runs first and a refusal cancels the move.
  std::function<void(Editor&, int records, bool guarded)> scroll;
};

// A form's own function keys (F2, F4, F5, F9 ...); true when it took the key.
using FormKeys = std::function<bool(Editor&, Key)>;

struct FormContext {
  ShellContext& shell;
  int number = 0;
  ChannelWindow* window = nullptr;  // channel entry form only
  FormKeys own_keys = {};           // none: F1 is the only function key
};

// The index of `f` in its editor's field list.
int field_number(Editor& e, const Field& f);

// The field error convention: the error signal, the message in the prompt
// line, a wait for the next key without reading it (that key is then the
// field's own), the field's prompt again. Returns false: the exit refuses.
bool field_error(Editor& e, std::string_view message);
// The same without the error signal (a rule that sounds its own tone).
bool field_message(Editor& e, std::string_view message);

}  // namespace vsk
