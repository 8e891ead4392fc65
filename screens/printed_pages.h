#pragma once
// The printed parameter set: the bytes that go to the printer, built from the
// working variables alone.
#include <string>
#include <string_view>

#include "model/working_data.h"

namespace vsk {

// Printer reset (ESC @), the first page (administrative data, identification,
// device options) and the second (channel table). Lines end with LF CR and
// carry at most 80 characters; pages end with CR FF. Code page 437 throughout.
std::string printed_pages(const WorkingData& data);

// Acknowledgement modes 0 and 2 make no use of the code: printing shows it as
// "-----" and keeps it so.
void mark_unused_ack_code(WorkingData& data);

// The CTCSS tone text of a channel: "      -       ", " 1 ( 67.0 Hz) " ...
// "37 (250.3 Hz) ", or "error".
std::string printed_tone_text(int tone);

}  // namespace vsk
