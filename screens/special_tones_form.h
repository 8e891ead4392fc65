#pragma once
// The special tone table (form 7): the frequencies of tones H to L, each
// raised on leaving to the next one a divider of the EPROM can express.
#include "kit/editor.h"
#include "screens/base/shell_context.h"

namespace vsk {

struct StoredTone {
  int frequency;  // Hz, what the field then holds
  int divider;    // the even divider word that stands for it
};
// The storage check's arithmetic for an entered 300..3000 Hz.
StoredTone special_tone_storage(int entered_hz);

// The exit step of the table's numeric fields: rewrites the field with the
// stored frequency and says so in a message box when it differs.
void special_tone_storage_check(ShellContext& shell, Editor& e, Field& f, int value);

// F4 of the device options form: runs the table until ESC.
void run_special_tones_form(ShellContext& shell);

}  // namespace vsk
