#pragma once
// Building the working image from the working variables and back.
#include <string_view>

#include "image/channel_area.h"

namespace vsk {

struct WorkingData;
struct Feedback;

// The working image back into the working variables; selects the stored band.
void decode_image(WorkingData& data, Feedback& feedback);

// Encodes the working variables into data.image over whatever it holds (the
// conversion without template, message and flag; also used by generators).
// Stops at a receive frequency that cannot be stored, leaving the image half
// written.
EncodeChannelsResult encode_parameters(WorkingData& data);

// All working variables to their defaults (start-up); `today` is a date text
// (month counted from 00).
void reset_parameters(WorkingData& data, std::string_view today);

// The administrative record after an EPROM read: blank texts, today's date,
// receiver option from the decoder code and tone system.
void reset_admin_data(WorkingData& data, std::string_view today);

}  // namespace vsk
