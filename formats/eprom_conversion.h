#pragma once
// The conversion into EPROM format: the firmware template of the tone system,
// then every encoding of the working variables.
#include <string_view>

#include "model/outcome.h"
#include "model/working_image.h"

namespace vsk {

struct WorkingData;
struct Feedback;
struct DataFolders;

// Firmware template file of a tone system 0..3 ("" for any other).
std::string_view template_file_name(int tone_system);

// Reads the 4096-byte template of the current tone system, found in
// `folders`, into bytes 0..4095. template_missing (with the folders searched),
// cannot_open, too_short or too_large leave the image as it was.
Outcome load_template(WorkingData& data, const DataFolders& folders);
// The same for tone system `tone_system`, into `firmware`.
Outcome read_template(int tone_system, const DataFolders& folders, EpromImage& firmware);

struct [[nodiscard]] ConversionResult {
  // The template could not be read: the conversion went on over the previous
  // image, as the editor does, so its firmware may be stale or missing.
  Outcome template_load;
  // A receive frequency that cannot be stored (n_too_large, no_divider, with
  // the entry and where = "channels[i].rx_frequency"): the conversion was
  // abandoned.
  Outcome channels;
  // The image matches the working variables (over whatever firmware it held).
  bool converted() const { return channels.ok(); }
  // ... and over the template of its tone system: an image to burn or save.
  bool complete() const { return template_load.ok() && channels.ok(); }
};

// Template, device options, channels, identification, administrative tail,
// checksum; sets image_current. The message box says the conversion runs
// while it does. A receive frequency that cannot be stored abandons it:
// image_current is 0, the working image is put back as it was and the
// working variables are unchanged. Callers must not burn, save or print then.
ConversionResult convert_to_eprom_format(WorkingData& data, const DataFolders& folders, Feedback& feedback);
// The conversion over `firmware`, the template of the set's tone system that
// the caller read once for many sets; without the message. A receive
// frequency that cannot be stored abandons it as above.
ConversionResult convert_over_template(WorkingData& data, const EpromImage& firmware);

}  // namespace vsk
