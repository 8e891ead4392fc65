// fleet_floor DIR [RADIOS]: the floor of vsk fleet. It writes what a fleet
// of RADIOS radios (1000 by default) writes, R0000.dat and R0000.bin to
// R0999.dat and R0999.bin of their sizes and a manifest listing them, with
// the same temporary-and-rename pattern (stale temporaries looked for, every
// file written beside its target, then all renamed, none synced), and
// nothing else: no table read, no radio built.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fleet_floor DIR [RADIOS]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const int radios = argc > 2 ? std::atoi(argv[2]) : 1000;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return 1;

  std::vector<std::string> files;
  std::string manifest = "name,dat,bin,prom_number,checksum\r\n";
  for (int i = 0; i < radios; ++i) {
    char name[16], row[96];
    std::snprintf(name, sizeof name, "R%04d", i);
    std::snprintf(row, sizeof row, "%s,%s.dat,%s.bin,%d,0x%04X\r\n", name, name, name, 1000 + i, i * 7919 & 0xFFFF);
    manifest += row;
    files.push_back(std::string(name) + ".dat");
    files.push_back(std::string(name) + ".bin");
  }
  files.emplace_back("manifest.csv");
  vsk::remove_stale_temporaries(dir, files);

  // Bytes of the sizes of a data file and an image; what they hold costs
  // nothing on the way to the files.
  std::string dat(1007, '\0'), bin(4096, '\xFF');
  vsk::ReplacementSet set(vsk::Durability::unsynced);
  for (int i = 0; i < radios; ++i) {
    dat[20] = bin[769] = static_cast<char>(i);
    if (!set.add(dir / files[2 * i], dat).ok() || !set.add(dir / files[2 * i + 1], bin).ok()) return 1;
  }
  if (!set.add(dir / files.back(), manifest).ok()) return 1;
  return set.commit().ok() ? 0 : 1;
}
