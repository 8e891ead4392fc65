#pragma once
// Building the working image from the working variables and back.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "image/channel_area.h"

namespace vsk {

struct WorkingData;
struct Feedback;

// Firmware template file of a tone system 0..3 ("" for any other).
std::string_view template_file_name(int tone_system);

// Where a data file of this bare name is found: each folder of
// data.data_first_path, then the current directory (the system's own rule),
// then each folder of data.data_search_path. Nothing when it is nowhere.
std::optional<std::filesystem::path> find_data_file(std::string_view name, const WorkingData& data);

// Reads the 4096-byte template of the current tone system into bytes 0..4095.
// 0 on success; -1 after telling the user that the file cannot be opened or
// is shorter than 4096 bytes (the image then keeps its previous content).
int load_template(WorkingData& data, Feedback& feedback);

struct ConversionResult {
  StoreError error = StoreError::none;
  int entry = -1;       // channel table index that could not be stored
  std::string message;  // CP437 text already shown to the user
  bool ok() const { return error == StoreError::none; }
};

// Template, device options, channels, identification, administrative tail,
// checksum; sets image_current. A receive frequency that cannot be stored
// abandons the conversion: the message is shown, image_current is 0, the
// working image is put back as it was, the working variables are unchanged
// and the result says why. Callers must not burn, save or print then.
[[nodiscard]] ConversionResult convert_to_eprom_format(WorkingData& data, Feedback& feedback);

// The working image back into the working variables; selects the stored band.
void decode_image(WorkingData& data, Feedback& feedback);

// Encodes the working variables into data.image over whatever it holds (the
// conversion without template, message and flag; also used by generators).
// Stops at a receive frequency that cannot be stored, leaving the image half
// written.
EncodeChannelsResult encode_parameters(WorkingData& data);

// All working variables to their defaults (start-up).
void reset_parameters(WorkingData& data);

// The administrative record after an EPROM read: blank texts, today's date,
// receiver option from the decoder code and tone system.
void reset_admin_data(WorkingData& data);

}  // namespace vsk
