#pragma once
// The device options into EPROM image bytes and back, row by row of the
// device option table.
namespace vsk {

struct WorkingData;
struct Feedback;

// Writes every device option except channel_spacing and tone_system (the
// identification step writes those), group_call_tone and special_tones.
void encode_device_options(WorkingData& data);

// The inverse; reads tone_system (already decoded). A band byte with a code
// switches the channel model to that band with standard limits.
void decode_device_options(WorkingData& data, Feedback& feedback);

}  // namespace vsk
