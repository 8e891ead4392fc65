// The fleet table on arbitrary bytes over a base set, with the shipped
// templates: a refusal is fine, a crash is not. A fleet it builds holds one
// radio of a distinct name per row, each a whole radio image.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "formats/data_folders.h"
#include "formats/fleet.h"
#include "formats/param_json.h"
#include "formats/parameter_set.h"
#include "image/image_build.h"
#include "model/working_data.h"

namespace {

const vsk::FleetBase& base() {
  static const vsk::FleetBase b([] {
    vsk::WorkingData d;
    vsk::reset_parameters(d, "21.11.26");
    const char* json = R"({"band": 1, "admin": {"remarks": ["a", "b"]},
      "channels": [{"number": 3, "tx_frequency": "146.01250", "rx_frequency": "146.61250"}]})";
    if (!vsk::read_param_json(json, d).ok()) std::abort();
    return d;
  }());
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static const vsk::DataFolders folders{{VSK_FUZZ_DATA}, {}};
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  // A few rows show every way a row is read; many only cost conversions.
  if (std::count(text.begin(), text.end(), '\n') > 6) return 0;
  const vsk::FleetBuild fleet = vsk::build_fleet(base(), text, folders);
  if (!fleet.ok()) {
    if (!fleet.radios.empty()) std::abort();
    return 0;
  }
  std::set<std::string> names;
  for (const auto& r : fleet.radios) {
    if (!names.insert(r.name).second) std::abort();
    if (!vsk::check_radio_image(fleet.image(r)).ok()) std::abort();
  }
  return 0;
}
