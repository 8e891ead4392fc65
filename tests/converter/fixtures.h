#pragma once
// Small records, templates and folders for the converter tests.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/binary_file.h"
#include "formats/data_record.h"
#include "image/image_layout.h"
#include "model/working_image.h"

namespace vsk::test {

// A 4096-byte stand-in template: a byte pattern per tone system, with the
// checksum and type bytes the shipped templates carry.
inline std::vector<std::uint8_t> make_template(int tone_system) {
  std::vector<std::uint8_t> t(kEpromSize);
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint8_t>(i * 7 + 31 * tone_system + 1);
  t[819] = 0x00, t[820] = 0x00, t[821] = 0xFF, t[822] = 0xFF;
  t[3292] = 0x00, t[3293] = 0xC0, t[3294] = 0x00;
  return t;
}

struct TemplateSet {
  std::vector<std::uint8_t> z1 = make_template(0), z2 = make_template(1), c = make_template(2);
  FirmwareTemplates view() const { return {{z1, z2, c}}; }
};

inline void put_text(DataRecord& r, std::size_t at, std::string_view text) {
  std::copy(text.begin(), text.end(), r.begin() + static_cast<std::ptrdiff_t>(at));
}

// A data record that every loader accepts and the printout can read: valid
// dates, band 70 cm 400-440, empty channel area, the given tone system.
inline DataRecord make_record(int tone_system = 0) {
  DataRecord r{};
  put_text(r, 0, std::string_view(kDataMagic, 16));
  for (std::size_t i = rec::kParameterBlock; i <= rec::kTypeByte; ++i) r[i] = static_cast<std::uint8_t>(i * 13 + 5);
  r[rec::of_image(768)] = static_cast<std::uint8_t>(tone_system << 6 | 2);  // software version 2
  r[rec::of_image(771)] = 0x05;         // day 05
  r[rec::of_image(772)] = 0x40 | 0x10;  // 12.5 kHz, month 10
  r[rec::of_image(773)] = 0x98;
  r[rec::of_image(774)] = 4;  // band code of 70 cm 400-440
  std::fill_n(r.begin() + rec::of_image(off::kChannelArea), 201, 0xFF);
  r[rec::kTypeByte] = 2;
  std::fill(r.begin() + rec::kTail, r.end(), ' ');
  put_text(r, rec::kCustomer, "Customer");
  r[rec::kCustomer + 8] = 0;
  put_text(r, rec::kAdminDate, "05.0:.98");
  r[rec::kReceiverOption] = 1;
  r[rec::kOptionPrint] = 2;
  r[rec::kDeviceCount] = 0, r[rec::kDeviceCount + 1] = 3;
  std::fill(r.begin() + rec::kReserved, r.end(), 0xFF);
  return r;
}

inline Reproduction make_reproduction() {
  Reproduction repro;
  repro.producer = "Test producer";
  repro.contact = "Test contact";
  repro.day = 5, repro.month = 10, repro.year = 2026;
  return repro;
}

// A fresh folder under the temporary directory, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("vsk-conv-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <class Bytes>
inline void write_bytes(const std::filesystem::path& p, const Bytes& bytes) {
  write_file(p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline std::vector<std::string> folder_names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vsk::test
