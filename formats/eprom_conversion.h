#pragma once
// The conversion into EPROM format: the firmware template of the tone system,
// then every encoding of the working variables.
#include <string>
#include <string_view>

#include "image/channel_block.h"

namespace vsk {

struct WorkingData;
struct Feedback;
struct DataFolders;

// Firmware template file of a tone system 0..3 ("" for any other).
std::string_view template_file_name(int tone_system);

// Reads the 4096-byte template of the current tone system, found in
// `folders`, into bytes 0..4095.
// 0 on success; -1 after telling the user that the file cannot be opened or
// is shorter than 4096 bytes (the image then keeps its previous content).
int load_template(WorkingData& data, const DataFolders& folders, Feedback& feedback);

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
[[nodiscard]] ConversionResult convert_to_eprom_format(WorkingData& data, const DataFolders& folders,
                                                       Feedback& feedback);

}  // namespace vsk
