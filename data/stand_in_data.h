#pragma once
// The shipped data files that are ours to make: stand-in firmware templates
// (the real firmware is not ours to ship) and the band data files.
#include <string>

#include "formats/data_record.h"
#include "model/working_image.h"

namespace vsk {

// The date the generated parameter sets carry (date text, month from 00).
inline constexpr const char* kStandInDate = "01.00.26";

// A 4096-byte template for tone system 0..3: a marked pattern in the firmware
// areas and the default parameters, checksum bytes 00 00 FF FF and type bytes
// 00 C0 00, as the real templates hold.
EpromImage stand_in_template(int tone_system);

// The band data file of device option band 0..4: the default parameter set
// on that band with channel 1 on the band's default frequency, reserved bytes
// 0xFF so that the converter accepts it too.
DataRecord band_data_file(int band);

}  // namespace vsk
