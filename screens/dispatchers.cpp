#include "screens/dispatchers.h"

#include "kit/fatal.h"

namespace vsk {
namespace {

// A form a navigation routine can work on: open and on a field.
Editor& valid_form(Editor* form, const char* routine) {
  if (form == nullptr || form->current() < 0 || form->current() >= form->field_count())
    fatal_stop("Passed bad sed", routine);
  return *form;
}

int go(Editor& e, int target) {
  if (target < 0 || target == e.current()) return kNavStayed;
  return e.goto_field(target) ? kNavMoved : kNavRefused;
}

int first_row_with_fields(Editor& e) {
  int row = -1;
  for (int i = 0; i < e.field_count(); ++i)
    if (row < 0 || e.field(i).row < row) row = e.field(i).row;
  return row;
}

// After a move: the window pages up on the first line that holds fields and
// down on the line of the last unprotected field, so that what frames them
// comes into view.
void adjust_window(Editor& e) {
  if (e.current() < 0) return;
  const int row = e.field(e.current()).row;
  const int last = e.last_field();
  if (row == first_row_with_fields(e)) e.page(-1);
  else if (last >= 0 && row == e.field(last).row) e.page(+1);
}

void scroll(FormContext& form, Editor& e, int records) {
  if (form.window && form.window->scroll) form.window->scroll(e, records, true);
}

void return_key(FormContext& form, Editor& e) {
  const int cur = e.current();
  if (e.field_count() == 1) {
    e.set_exit(cur + 1);
    return;
  }
  if (int next = e.next_field(cur, +1); next >= 0) {
    e.goto_field(next);
    return;
  }
  if (form.window && form.window->last < 19) {
    go(e, leftmost_field_of_row(e, e.field(cur).row));
    scroll(form, e, 1);
    return;
  }
  // On the last field Return does not end the form.
  if (e.exit_current()) e.enter_current();
}

void vertical(FormContext& form, Editor& e, int drow) {
  const int target = e.nearest_field(e.current(), drow, 0);
  if (target >= 0) e.goto_field(target);
  else if (form.window) scroll(form, e, drow);
}

}  // namespace

int leftmost_field_of_row(const Editor& e, int row) {
  int best = -1;
  for (int i = 0; i < e.field_count(); ++i) {
    const Field& f = e.field(i);
    if (f.row != row || f.is_protected) continue;
    if (best < 0 || f.col < e.field(best).col) best = i;
  }
  return best;
}

int sed_GotoLastFieldCol(Editor* form, int direction) {
  Editor& e = valid_form(form, "sed_GotoLastFieldCol");
  const int row = e.field(e.current()).row;
  int target = -1;
  for (int i = e.current() + direction; i >= 0 && i < e.field_count() && e.field(i).row == row; i += direction)
    if (!e.field(i).is_protected) target = i;
  return go(e, target);
}

int sd_GotoUpperLowerField(Editor* form, int direction) {
  Editor& e = valid_form(form, "sd_GotoUpperLowerField");
  const int top = e.scroll_row();
  const int bottom = top + e.height() - 1;
  int met = -1;
  for (int i = e.current() + direction; i >= 0 && i < e.field_count(); i += direction) {
    const Field& f = e.field(i);
    if (f.row < top || f.row > bottom) break;
    if (!f.is_protected) met = i;
  }
  if (met < 0) return kNavStayed;
  return go(e, leftmost_field_of_row(e, e.field(met).row));
}

int sed_GotoLastRow(Editor* form) {
  Editor& e = valid_form(form, "sed_GotoLastRow");
  const int last = e.last_field();
  if (last < 0) return kNavStayed;
  return go(e, leftmost_field_of_row(e, e.field(last).row));
}

int help_paragraph(int form_number, int field_number) {
  return form_number == form_number::kChannelEntry ? field_number % kChannelFormColumns + 1 : field_number + 1;
}

bool function_keys(FormContext& form, Editor& e, Key k) {
  if (k == keys::kF1) {
    e.screen().show_help(form.number, help_paragraph(form.number, e.current()));
    return true;
  }
  return form.own_keys && form.own_keys(e, k);
}

bool navigation_keys(FormContext& form, Editor& e, Key k) {
  if (e.current() < 0) return false;
  switch (k) {
    case keys::kEsc: e.set_exit(0); return true;
    case keys::kEnter: return_key(form, e); break;
    case keys::kHome: sed_GotoLastFieldCol(&e, -1); return true;
    case keys::kEnd: sed_GotoLastFieldCol(&e, +1); return false;
    case keys::kUp: vertical(form, e, -1); break;
    case keys::kDown: vertical(form, e, +1); break;
    case keys::kLeft: go(e, e.nearest_field(e.current(), 0, -1)); return true;
    case keys::kRight: go(e, e.nearest_field(e.current(), 0, +1)); return true;
    case keys::kCtrlHome: sd_GotoUpperLowerField(&e, -1); adjust_window(e); return false;
    case keys::kCtrlEnd: sd_GotoUpperLowerField(&e, +1); adjust_window(e); return false;
    case keys::kCtrlPgUp:
      go(e, e.first_field());
      if (form.window && form.window->offset != 0) scroll(form, e, -form.window->offset);
      break;
    case keys::kCtrlPgDn:
      sed_GotoLastRow(&e);
      if (form.window && form.window->last < 19)
        scroll(form, e, 20 - form.window->offset - form.window->rows);
      break;
    default: return false;
  }
  adjust_window(e);
  return true;
}

bool page_keys(FormContext& form, Editor& e, Key k) {
  if (k != keys::kPgUp && k != keys::kPgDn) return false;
  const int dir = k == keys::kPgUp ? -1 : +1;
  if (form.window) {
    ChannelWindow& w = *form.window;
    if (dir < 0 && w.offset != 0) scroll(form, e, -(w.rows - 1));
    if (dir > 0 && w.last < 19) scroll(form, e, w.rows - 1);
    return true;
  }
  e.page(dir);
  if (e.current() >= 0) {
    e.scroll_to(e.field(e.current()).row);
    e.enter_current();
  }
  return true;
}

}  // namespace vsk
