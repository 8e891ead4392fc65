#pragma once
// The key dispatchers every field key routine calls first: function keys,
// navigation between fields, page keys. Each returns true when it consumed
// the key. A form brings its own function keys (FormContext::own_keys), and
// the channel entry form its window (FormContext::window), so each plugs in
// unchanged.
#include "screens/form_context.h"

namespace vsk {

// The help paragraph of a field for F1: its number + 1, in the channel entry
// form its column + 1 (every row asks for the same five texts).
int help_paragraph(int form_number, int field_number);

// F1 help at chapter = form number, paragraph of help_paragraph; then the
// form's own function keys.
bool function_keys(FormContext& form, Editor& e, Key k);
// ESC, Return, Home, End, arrows, Ctrl-Home/End/PgUp/PgDn. End, Ctrl-End
// and Ctrl-Home act and still return false.
bool navigation_keys(FormContext& form, Editor& e, Key k);
// PgUp, PgDn.
bool page_keys(FormContext& form, Editor& e, Key k);

// Results of the three navigation routines.
inline constexpr int kNavRefused = 0;
inline constexpr int kNavStayed = 1;
inline constexpr int kNavMoved = 22;

// The last unprotected field of the form, then the leftmost unprotected one of its line.
int sed_GotoLastRow(Editor* form);
// Walks the field list back (-1) or forward (+1) inside the lines the window
// shows; goes to the leftmost unprotected field of the line of the last
// unprotected field met.
int sd_GotoUpperLowerField(Editor* form, int direction);
// The last unprotected field to the left (-1) or right (+1) on the current line.
int sed_GotoLastFieldCol(Editor* form, int direction);

// The leftmost unprotected field of a layout row; -1 when none.
int leftmost_field_of_row(const Editor& e, int row);

}  // namespace vsk
