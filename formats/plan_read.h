#pragma once
// What reading a channel plan gives, in whichever layout it came.
#include <string>
#include <vector>

#include "model/outcome.h"

namespace vsk {

struct [[nodiscard]] PlanRead {
  // Every refused row and header, in the order of the file: where = "line
  // 4, column 2 (TX MHz)", detail = why.
  std::vector<Outcome> refused;
  // The header's columns that hold nothing the radio keeps, in one line for
  // the user ("the columns Name and Comment are not read"), or empty.
  std::string notice;
  bool ok() const { return refused.empty(); }
};

}  // namespace vsk
