#include "model/band_table.h"

#include "model/feedback.h"
#include "model/internal_error.h"

namespace vsk {

const BandEntry& current_band(const BandTables& bands) {
  if (bands.current < 1 || bands.current > kBandCount)
    throw InternalError("No band selected", "current_band");
  return bands.working[bands.current - 1];
}

}  // namespace vsk
