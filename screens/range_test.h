#pragma once
// Range texts of numeric fields: groups "(lower,upper)", bounds inclusive,
// an empty bound open.
#include <cstdint>
#include <string_view>

namespace vsk {

// True when a group of `range` accepts `value`. An empty range accepts
// nothing; "no range" is the caller's (it accepts everything).
bool range_accepts(std::int64_t value, std::string_view range);

}  // namespace vsk
