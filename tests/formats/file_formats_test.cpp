// The table of file formats: formats by name and by content, their size
// bounds, and the loader reading each format under a name that says none.
#include "formats/file_formats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formats/data_file.h"
#include "formats/data_folders.h"
#include "formats/data_record.h"
#include "formats/intel_hex.h"
#include "formats/param_json.h"
#include "formats/parameter_set.h"
#include "formats/srec.h"
#include "image/image_build.h"
#include "model/working_data.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
constexpr const char* kToday = "21.11.26";

const char* name_of(const FileFormat* f) { return f == nullptr ? "none" : f->name.data(); }

TEST(FileFormats, ByTheExtensionInAnyCase) {
  struct Case {
    const char* file;
    const char* format;
  } cases[] = {
      {"job.dat", "data file"},  {"dir.x/RADIO.BIN", "EPROM image"}, {"a.int", "Intel HEX"},
      {"a.HEX", "Intel HEX"},    {"chip.s19", "S-record"},            {"chip.S28", "S-record"},
      {"chip.Mot", "S-record"},  {"set.json", "JSON"},               {"notes.txt", "none"},
      {"TEST1", "none"},         {"hdata2u.nvr", "none"},             {"a.s19.bak", "none"},
      {"d.bin/file", "none"},
  };
  for (const auto& c : cases) EXPECT_STREQ(name_of(format_by_name(c.file)), c.format) << c.file;
}

TEST(FileFormats, ByTheContentWhereTheNameSaysNone) {
  std::string firmware(kEpromSize, '\0');
  for (std::size_t i = 0; i < firmware.size(); ++i) firmware[i] = static_cast<char>(i * 7);
  // A text that happens to hold 4096 bytes stays a text.
  std::string srec_of_4096 = "S0030000FC\n";
  while (srec_of_4096.size() < kEpromSize) srec_of_4096 += "S0030000FC\n";
  srec_of_4096.resize(kEpromSize);
  struct Case {
    const char* what;
    std::string start;
    std::uintmax_t size;
    const char* format;
  } cases[] = {
      {"data file", std::string(kDataMagic, 16) + "\x42", kDataFileSize, "data file"},
      {"older data file", std::string(kOldDataMagic, 16), kOldDataFileSize, "data file"},
      {"firmware of 4096 bytes", firmware, kEpromSize, "EPROM image"},
      {"a blank EPROM", std::string(kEpromSize, '\xFF'), kEpromSize, "EPROM image"},
      {"4097 bytes", firmware + "x", kEpromSize + 1, "none"},
      {"Intel HEX", ":20000000", 9000, "Intel HEX"},
      {"S-record", "S00900007661736B6F7260\nS1230000", 9500, "S-record"},
      {"S-record of 4096 bytes", srec_of_4096, kEpromSize, "S-record"},
      {"JSON", "\n  {\"band\": 1}", 14, "JSON"},
      {"JSON with a byte order mark", "\xEF\xBB\xBF{}", 5, "JSON"},
      {"a letter", "Sehr geehrte Damen und Herren", 29, "none"},
      {"empty", "", 0, "none"},
  };
  for (const auto& c : cases) EXPECT_STREQ(name_of(format_by_content(c.start, c.size)), c.format) << c.what;
}

// The words of a refusal name the bound the table holds.
TEST(FileFormats, SizeBoundsAreRefusedWithTheirNumbers) {
  for (const FileFormat& f : file_formats()) {
    if (f.holds == Holds::data_file) continue;  // the data file's reader says it in its own words
    SCOPED_TRACE(std::string(f.name));
    const Outcome large = check_format_size(f, "x", f.max_size + 1);
    EXPECT_EQ(large.reason, Reason::too_large);
    EXPECT_THAT(large.detail, ::testing::HasSubstr(std::to_string(f.max_size) + " bytes"));
    EXPECT_TRUE(check_format_size(f, "x", f.max_size).ok());
    EXPECT_TRUE(check_format_size(f, "x", f.min_size).ok());
    if (f.min_size > 0) {
      const Outcome small = check_format_size(f, "x", f.min_size - 1);
      EXPECT_EQ(small.reason, Reason::too_short);
      EXPECT_THAT(small.detail, ::testing::HasSubstr("at least " + std::to_string(f.min_size)));
    }
  }
}

class FormatFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vsk-formats-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    folders_.first = {test::source_data()};
    folders_.installed.clear();
    ASSERT_TRUE(eprom_image_of(test::source_data() / "hdata2u.nvr", folders_, kToday, image_).ok());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  std::string image_bytes() const { return {image_.begin(), image_.end()}; }

  fs::path dir_;
  DataFolders folders_;
  EpromImage image_{};
};

// A file the editor saved without an extension, or an image under a name of
// no format, reads as it does under its own name; the reading is told for
// all but the data file, which such names always meant.
TEST_F(FormatFiles, ANameThatSaysNoFormatIsReadByItsContent) {
  WorkingData set;
  reset_parameters(set, kToday);
  ASSERT_TRUE(load_parameter_set(test::source_data() / "hdata2u.nvr", set, kToday).ok());
  const DataRecord record = data_file_bytes(set.image);
  struct Case {
    const char* what;
    std::string bytes;
    Format format;
    const char* note;
  } cases[] = {
      {"data file", std::string(record.begin(), record.end()), Format::data, ""},
      {"4096-byte image", image_bytes(), Format::image, "TEST1: read as an EPROM image (its name says no format; it holds 4096 bytes)"},
      {"Intel HEX", intel_hex_text(image_), Format::intel_hex,
       "TEST1: read as an Intel HEX image (its name says no format; it begins with ':')"},
      {"S-record", srec_text(image_), Format::srec,
       "TEST1: read as an S-record image (its name says no format; it begins with 'S' and a record type)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = write("TEST1", c.bytes);
    FormatTaken taken;
    EpromImage image{};
    ASSERT_TRUE(eprom_image_of(file, folders_, kToday, image, &taken).ok());
    EXPECT_EQ(taken.format->id, c.format);
    EXPECT_TRUE(taken.by_content);
    EXPECT_EQ(format_note("TEST1", taken), c.note);
    EXPECT_EQ(image, image_);
    WorkingData loaded;
    reset_parameters(loaded, kToday);
    ASSERT_TRUE(load_parameter_set(file, loaded, kToday, &taken).ok());
    EXPECT_EQ(taken.format->id, c.format);
    EXPECT_EQ(loaded.channels[0].tx_frequency, set.channels[0].tx_frequency);
  }
  // Content that shows no format is refused as no data file, as before.
  WorkingData loaded;
  const Outcome o = load_parameter_set(write("NOTES", "Sehr geehrte Damen und Herren\n"), loaded, kToday);
  EXPECT_EQ(o.reason, Reason::unknown_version);
}

// An image format whose records leave out the trailing erased cells is the
// image with them; the cells read as an EPROM's, never as zeros.
TEST_F(FormatFiles, CellsNoRecordCoversReadAsErased) {
  EpromImage erased_tail = image_;
  std::fill(erased_tail.begin() + kEpromSize - 16, erased_tail.end(), 0xFF);
  const auto short_text = [&](Format f) {
    std::string text;
    file_format(f).write_image(std::span(erased_tail).first(kEpromSize - 16), "x", text);
    return text;
  };
  for (const Format f : {Format::intel_hex, Format::srec}) {
    SCOPED_TRACE(std::string(file_format(f).name));
    EpromImage image{};
    ASSERT_TRUE(eprom_image_of(write("short" + std::string(file_format(f).extensions[0]), short_text(f)), folders_,
                               kToday, image)
                    .ok());
    EXPECT_EQ(image, erased_tail);
  }
}

// Each image format written from a set reads back as the same image, and an
// .s28 holds S2 records.
TEST_F(FormatFiles, EachImageFormatRoundTrips) {
  for (const FileFormat& f : file_formats()) {
    if (f.holds != Holds::image) continue;
    for (const std::string_view ext : f.extensions) {
      if (ext.empty()) continue;
      SCOPED_TRACE(std::string(ext));
      const fs::path file = dir_ / ("out" + std::string(ext));
      ASSERT_TRUE(save_eprom_image(file, f.id, image_, folders_, kToday).ok());
      EpromImage back{};
      ASSERT_TRUE(eprom_image_of(file, folders_, kToday, back).ok());
      EXPECT_EQ(back, image_);
    }
  }
  std::ifstream in(dir_ / "out.s28");
  std::string header, first;
  std::getline(in, header);
  std::getline(in, first);
  EXPECT_EQ(first.substr(0, 10), "S224000000");
}

}  // namespace
}  // namespace vsk
