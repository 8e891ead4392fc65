// .BIN and .INT files: parameter areas in and out of templates, reproduction,
// Intel HEX records by address and their faults.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "formats/intel_hex.h"

namespace vsk {
namespace {

// The image of an Intel HEX text, and what the reader said.
struct Parsed {
  std::vector<std::uint8_t> image;
  Outcome outcome;
};
Parsed parse(std::string_view text) {
  Parsed p;
  p.outcome = parse_intel_hex(text, p.image);
  return p;
}

using test::make_record;
using test::make_reproduction;
using test::TempFolder;
using test::TemplateSet;

TEST(BinaryFile, RoundTripKeepsParameterAreasForEveryToneSystem) {
  TemplateSet templates;
  TempFolder dir;
  for (int tone_system : {0, 1, 2}) {
    SCOPED_TRACE(tone_system);
    const DataRecord original = make_record(tone_system);
    ASSERT_TRUE(save_binary_file(dir.file("x.bin"), original, templates.view()).ok());
    const std::string bin = test::read_file(dir.file("x.bin"));
    ASSERT_EQ(bin.size(), kEpromSize);
    // Firmware bytes come from the tone system's own template.
    EXPECT_EQ(static_cast<std::uint8_t>(bin[0]), templates.view().by_tone_system[tone_system][0]);
    EXPECT_EQ(static_cast<std::uint8_t>(bin[4095]), templates.view().by_tone_system[tone_system][4095]);

    DataRecord back{};
    ASSERT_TRUE(load_binary_file(dir.file("x.bin"), make_reproduction(), back).ok());
    EXPECT_TRUE(std::equal(original.begin() + 16, original.begin() + 287, back.begin() + 16));
  }
}

TEST(BinaryFile, AreasLandAtTheirImageOffsetsAndCompanionsKeepTemplateValues) {
  TemplateSet templates;
  DataRecord r = make_record(0);
  r[rec::kTypeByte] = 4;
  EpromImage image{};
  ASSERT_TRUE(build_eprom_image(r, templates.view(), image).ok());
  struct Case {
    std::size_t image, record, size;
  };
  for (auto [im, re, size] : {Case{768, 16, 256}, Case{1907, 272, 10}, Case{2076, 282, 2}, Case{2401, 284, 2},
                              Case{3292, 286, 1}}) {
    SCOPED_TRACE(im);
    EXPECT_TRUE(std::equal(image.begin() + im, image.begin() + im + size, r.begin() + re));
    // The byte just before each area is firmware.
    EXPECT_EQ(image[im - 1], templates.z1[im - 1]);
  }
  EXPECT_EQ(image[3293], 0xC0);
  EXPECT_EQ(image[3294], 0x00);
}

TEST(BinaryFile, ToneSystemThreeWritesNothingAndKeepsAnOlderFile) {
  TemplateSet templates;
  TempFolder dir;
  const DataRecord r = make_record(3);
  EXPECT_FALSE(save_binary_file(dir.file("new.bin"), r, templates.view()).ok());
  EXPECT_FALSE(save_intel_file(dir.file("new.int"), r, templates.view()).ok());
  EXPECT_TRUE(test::folder_names(dir.path()).empty());

  test::write_file(dir.file("old.bin"), "good");
  EXPECT_FALSE(save_binary_file(dir.file("old.bin"), r, templates.view()).ok());
  EXPECT_EQ(test::read_file(dir.file("old.bin")), "good");
}

TEST(BinaryFile, MissingTemplateCountsAsNone) {
  TemplateSet templates;
  templates.z2.resize(100);
  EpromImage image{};
  EXPECT_FALSE(build_eprom_image(make_record(1), templates.view(), image).ok());
  EXPECT_TRUE(build_eprom_image(make_record(0), templates.view(), image).ok());
}

TEST(BinaryFile, ShortImageIsRefusedAndUnopenableFileCannotBeOpened) {
  TempFolder dir;
  DataRecord r{};
  test::write_file(dir.file("short.bin"), std::string(kMinImageSize - 1, '\x11'));
  const Outcome short_one = load_binary_file(dir.file("short.bin"), make_reproduction(), r);
  EXPECT_EQ(short_one.reason, Reason::too_short);
  EXPECT_NE(short_one.detail.find("3292 bytes"), std::string::npos) << short_one.detail;

  test::write_file(dir.file("just.bin"), std::string(kMinImageSize, '\x11'));
  EXPECT_TRUE(load_binary_file(dir.file("just.bin"), make_reproduction(), r).ok());

  EXPECT_EQ(load_binary_file(dir.file("missing.bin"), make_reproduction(), r).reason, Reason::cannot_open);
}

TEST(Reproduction, FillsTheAdministrativeFields) {
  std::vector<std::uint8_t> image(kEpromSize, 0x00);
  image[3292] = 5;
  DataRecord r{};
  Reproduction repro = make_reproduction();
  repro.contact = std::string(60, 'c');  // longer than a field may take
  ASSERT_TRUE(record_from_image(image, repro, r).ok());

  auto text = [&](std::size_t at, std::size_t n) { return std::string(r.begin() + at, r.begin() + at + n); };
  auto terminated = [](std::string t, std::size_t width) {
    t.push_back('\0');
    return t + std::string(width - t.size(), ' ');
  };
  EXPECT_EQ(text(0, 16), "VASKOR-1.21.FILE");
  EXPECT_EQ(text(rec::kCustomer, 50), terminated("Reproduced from binary data", 50));
  EXPECT_EQ(text(rec::kClient, 50), terminated(std::string(49, 'c'), 50));
  EXPECT_EQ(r[rec::kDeviceCount], 0);
  EXPECT_EQ(r[rec::kDeviceCount + 1], 1);
  EXPECT_EQ(text(rec::kMaterial, 15), "Galvor Standard");
  EXPECT_EQ(r[rec::kReceiverOption], 0);
  EXPECT_EQ(r[rec::kTypeByte], 5);
  EXPECT_EQ(r[rec::kOptionPrint], 5);
  EXPECT_EQ(text(rec::kAccordingTo, 50), std::string(50, ' '));
  EXPECT_EQ(text(rec::kAdminDate, 8), "05.0:.26");  // October as "0:"
  EXPECT_EQ(text(rec::kMadeBy, 29), terminated("Galvor Standard bin producer", 29));
  auto remark = [&](int line) { return text(rec::kRemarks + 50 * static_cast<std::size_t>(line - 1), 50); };
  EXPECT_EQ(remark(1), terminated("Galvor Standard (NOVRA) DAT<->BIN convertor v1.0", 50));
  EXPECT_EQ(remark(2), terminated("Test producer", 50));
  EXPECT_EQ(remark(3), std::string(50, ' '));
  EXPECT_EQ(remark(4), terminated(std::string(49, 'c'), 50));
  EXPECT_EQ(remark(6), std::string(50, ' '));
  EXPECT_EQ(remark(7), terminated("DISCLAIMER:", 50));
  EXPECT_EQ(remark(8), terminated("This program is provided to you without warranty.", 50));
  EXPECT_EQ(remark(9), terminated("You may use it at your own risk.", 50));
  EXPECT_EQ(remark(10), terminated("I cannot be held responsible for any harm caused.", 50));
  EXPECT_EQ(text(rec::kReserved, 14), std::string(14, '\xFF'));
}

// The reproduction's date: the month counted from 01, October alone stored
// as "0:".
TEST(Reproduction, DateOfEachMonthNearOctober) {
  struct Case {
    int day, month, year;
    const char* stored;
  } cases[] = {{30, 9, 2026, "30.09.26"}, {1, 10, 2026, "01.0:.26"}, {2, 11, 2026, "02.11.26"},
               {31, 12, 2049, "31.12.49"}, {1, 1, 2000, "01.01.00"}};
  std::vector<std::uint8_t> image(kEpromSize, 0x00);
  for (const auto& c : cases) {
    Reproduction repro = make_reproduction();
    repro.day = c.day, repro.month = c.month, repro.year = c.year;
    DataRecord r{};
    ASSERT_TRUE(record_from_image(image, repro, r).ok());
    EXPECT_EQ(std::string(r.begin() + rec::kAdminDate, r.begin() + rec::kAdminDate + 8), c.stored) << c.month;
  }
}

TEST(IntelHex, WritesThirtyTwoByteRecordsAndTheEndRecord) {
  std::vector<std::uint8_t> image(kEpromSize);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i);
  const std::string text = intel_hex_text(image);
  const auto lines = [&] {
    std::vector<std::string> v;
    std::size_t at = 0;
    while (at < text.size()) {
      auto end = text.find("\r\n", at);
      v.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return v;
  }();
  ASSERT_EQ(lines.size(), 129u);
  EXPECT_EQ(lines.front(),
            ":20000000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F" "F0");
  EXPECT_EQ(lines[127].substr(0, 9), ":200FE000");
  EXPECT_EQ(lines.back(), ":00000001FF");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

// Intel HEX text of `image` in records of `size` bytes, optionally with an
// extended address record first.
std::string hex_records(std::span<const std::uint8_t> image, std::size_t size, std::string_view prefix = "") {
  std::string text(prefix);
  const char* digits = "0123456789ABCDEF";
  auto put = [&](unsigned b) {
    text.push_back(digits[b >> 4 & 15]);
    text.push_back(digits[b & 15]);
  };
  for (std::size_t at = 0; at < image.size(); at += size) {
    const std::size_t n = std::min(size, image.size() - at);
    unsigned sum = static_cast<unsigned>(n + (at >> 8) + (at & 0xFF));
    text += ':';
    put(static_cast<unsigned>(n));
    put(static_cast<unsigned>(at >> 8));
    put(static_cast<unsigned>(at & 0xFF));
    put(0);
    for (std::size_t k = 0; k < n; ++k) {
      put(image[at + k]);
      sum += image[at + k];
    }
    put((0x100 - (sum & 0xFF)) & 0xFF);
    text += "\n";
  }
  return text + ":00000001FF\n";
}

TEST(IntelHex, LoadsRecordsOfAnySizeAndOrderAtTheirAddresses) {
  std::vector<std::uint8_t> image(kEpromSize);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 3 + 1);
  // A 16-byte record file with its lines reversed (all but the end record).
  std::string reversed;
  {
    auto text = hex_records(image, 16);
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
      auto end = text.find('\n', at);
      lines.push_back(text.substr(at, end - at + 1));
      at = end + 1;
    }
    std::string end = lines.back();
    lines.pop_back();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) reversed += *it;
    reversed += end;
  }
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"ours", intel_hex_text(image)},
      {"16-byte records", hex_records(image, 16)},
      {"reversed order", reversed},
      {"extended linear 0", hex_records(image, 32, ":020000040000FA\n")},
      {"extended segment 0", hex_records(image, 32, ":020000020000FC\n")},
      {"start address records", hex_records(image, 32, ":0400000300000000F9\n:04000005000000F007\n")},
      {"leading blanks and empty lines", " " + hex_records(image, 32) + "\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed loaded = parse(c.text);
    EXPECT_EQ(loaded.image, image) << loaded.outcome.detail;
  }
  std::string lower = hex_records(image, 32);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char ch) { return static_cast<char>(std::tolower(ch)); });
  EXPECT_EQ(parse(lower).image, image);
}

TEST(IntelHex, ExtendedAddressesMoveTheData) {
  // Segment 0x0010 puts offset 0 at 0x100; the gap below stays erased.
  const Parsed segment = parse(":020000020010EC\n:02000000ABCD86\n:00000001FF\n");
  const auto& image = segment.image;
  ASSERT_EQ(image.size(), 0x102u) << segment.outcome.detail;
  EXPECT_EQ(image[0], 0xFF);
  EXPECT_EQ(image[0x100], 0xAB);
  EXPECT_EQ(image[0x101], 0xCD);
  // Linear base 0x0001 puts the data at 0x10000, beyond a 4096-byte image.
  const Parsed linear = parse(":020000040001F9\n:02000000ABCD86\n:00000001FF\n");
  EXPECT_TRUE(linear.image.empty());
  EXPECT_EQ(linear.outcome.reason, Reason::malformed);
  EXPECT_NE(linear.outcome.detail.find("beyond"), std::string::npos) << linear.outcome.detail;
}

TEST(IntelHex, FaultsFailTheLoadWithAReason) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"bad checksum", ":02000000ABCD87\n:00000001FF\n", "line 1: checksum mismatch"},
      {"truncated record", ":02000000ABCD\n:00000001FF\n", "line 1: the record is truncated"},
      {"too short for a header", ":0200\n:00000001FF\n", "line 1: the record is truncated"},
      {"longer than its count", ":02000000ABCD8600\n:00000001FF\n", "line 1: the record is longer"},
      {"beyond the image", ":02100000ABCD76\n:00000001FF\n", "line 1: data beyond the 4096-byte image"},
      {"crossing the end", ":020FFF00ABCD78\n:00000001FF\n", "line 1: data beyond"},
      {"no data record", ":00000001FF\n", "no data record"},
      {"empty file", "", "no data record"},
      {"no end record", ":02000000ABCD86\n", "the end record is missing"},
      {"unknown type", ":02000006ABCD80\n:00000001FF\n", "line 1: unknown record type 06"},
      {"no record mark", ":02000000ABCD86\nhello\n:00000001FF\n", "line 2: a record must start with ':'"},
      {"overlapping records", ":02000000ABCD86\n:02000100EF010D\n:00000001FF\n",
       "line 2: the record at 0x0001-0x0002 overlaps 0x0001 of line 1"},
      {"a record twice", ":02000000ABCD86\n:02000000ABCD86\n:00000001FF\n",
       "line 2: the record at 0x0000-0x0001 overlaps 0x0000-0x0001 of line 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed parsed = parse(c.text);
    EXPECT_TRUE(parsed.image.empty());
    EXPECT_EQ(parsed.outcome.reason, Reason::malformed);
    const std::string words = parsed.outcome.where + ": " + parsed.outcome.detail;
    EXPECT_NE(words.find(c.reason), std::string::npos) << words;
  }
}

TEST(IntelHex, RecordsAfterTheEndRecordAreIgnored) {
  const Parsed parsed = parse(":01000000AB54\n:00000001FF\n:01000100CD31\ngarbage\n");
  EXPECT_EQ(parsed.image, std::vector<std::uint8_t>{0xAB}) << parsed.outcome.detail;
}

TEST(IntelHex, BadHexDigitIsAnErrorNamingTheLine) {
  const Parsed parsed = parse(":02000000ABCD86\n:020002G0ABCD84\n:00000001FF\n");
  EXPECT_EQ(parsed.outcome.reason, Reason::bad_hex_digit);
  EXPECT_EQ(parsed.outcome.where, "Intel HEX line 2");
  EXPECT_EQ(parsed.outcome.detail, "'G' at column 8 is not a hexadecimal digit");
}

TEST(IntelHex, FileRoundTripAndShortImage) {
  TemplateSet templates;
  TempFolder dir;
  const DataRecord original = make_record(2);
  ASSERT_TRUE(save_intel_file(dir.file("x.int"), original, templates.view()).ok());
  EpromImage image{};
  ASSERT_TRUE(build_eprom_image(original, templates.view(), image).ok());
  EXPECT_EQ(test::read_file(dir.file("x.int")), intel_hex_text(image));

  DataRecord back{};
  ASSERT_TRUE(load_intel_file(dir.file("x.int"), make_reproduction(), back).ok());
  EXPECT_TRUE(std::equal(original.begin() + 16, original.begin() + 287, back.begin() + 16));

  // Data only up to byte 3291: one byte short of the type byte.
  test::write_file(dir.file("short.int"), intel_hex_text(std::span(image).first(kMinImageSize - 1)));
  const Outcome short_one = load_intel_file(dir.file("short.int"), make_reproduction(), back);
  EXPECT_EQ(short_one.reason, Reason::too_short);
  EXPECT_NE(short_one.detail.find("at least 3293"), std::string::npos) << short_one.detail;
  EXPECT_EQ(load_intel_file(dir.file("none.int"), make_reproduction(), back).reason, Reason::cannot_open);
}

}  // namespace
}  // namespace vsk
