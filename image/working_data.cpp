#include "image/working_data.h"

namespace vsk {

std::vector<std::filesystem::path> default_data_search_path() { return {VASKOR_DATA_DIR}; }

}  // namespace vsk
