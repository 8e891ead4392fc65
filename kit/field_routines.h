#pragma once
// The kit's standard field routines: text, decimal and hexadecimal fields.
// They draw through the editor, so they live above the field record.
#include "kit/field.h"

namespace vsk {

// The kit's field routines. Enter shows the field's prompt in the bottom
// edge, exit clears it and accepts (range tests are the program's); the key
// routine stays empty. Replace any of them as needed.
// Text: the variable blank-padded to the field width, trailing blanks cut
// back; enter sets the cursor shape of the insert flag.
FieldRoutines text_routines();
// Decimal, right-aligned; the shown text read back ignoring blanks (an
// unreadable text gives 0); enter puts the cursor on the last position.
FieldRoutines int16_routines();
FieldRoutines int32_routines();
// Hexadecimal, upper case, zero-padded to the field width.
FieldRoutines hex_routines();

}  // namespace vsk
