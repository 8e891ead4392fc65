// Writes the stand-in firmware templates and the band data files into a folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>

#include "data/stand_in_data.h"
#include "formats/eprom_conversion.h"
#include "image/image_build.h"
#include "model/band_table.h"

namespace {

bool write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "vsk_gen_band_data: cannot write %s\n", file.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vsk_gen_band_data FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  bool ok = true;
  for (int ts = 0; ts < 4; ++ts)
    ok &= write(folder / std::string(vsk::template_file_name(ts)), vsk::stand_in_template(ts));
  for (int band = 0; band < vsk::kBandCount; ++band)
    ok &= write(folder / std::string(vsk::kBandDataFiles[static_cast<std::size_t>(band)]), vsk::band_data_file(band));
  return ok ? 0 : 1;
}
