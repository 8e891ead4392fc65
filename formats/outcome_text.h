#pragma once
// The reasons of the core in plain English, for the command line and the
// converter's log; the editor shows its own boxes instead.
#include <string>

#include "model/outcome.h"

namespace vsk {

// What failed and why, without the file: "cannot be opened: Permission denied".
std::string reason_text(const Outcome& outcome);

// The same with the file and the place in it first:
// "job.json: channels[2].rx_frequency: must be a frequency in MHz ...".
std::string describe(const Outcome& outcome);

}  // namespace vsk
