// A fleet burnt one EPROM after the other on the simulated programmers, a
// radio's EPROM compared with its job file, the simulated EPROM erased.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "vsk_workshop.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using test::Workshop;

void write(const Workshop& w, const std::string& name, const std::string& text) {
  std::ofstream(w.dir.path / name, std::ios::binary) << text;
}

const char* kFleet =
    "name;identification.prom_number;id_code;admin.customer\r\n"
    "FW-101;101;10101;Feuerwehr Nord\r\n"
    "FW-102;102;10102;Feuerwehr Nord\r\n"
    "FW-103;103;10103;\"Feuerwehr; Süd\"\r\n";

TEST(VskFleetEprom, EachRadioBurntAfterAnErasureAndVerified) {
  // The PS 852 takes its pulse times; one radio shows that it burns a fleet's image too.
  struct Case {
    const char* programmer;
    const char* type;
    std::vector<const char*> radios;
  };
  const Case cases[] = {{"serial", "2732", {"FW-101", "fw-102", "FW-103"}}, {"ps852", "2764", {"FW-103"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.programmer);
    Workshop w;
    ASSERT_EQ(w.run({"show", "--json", "hdata2u.nvr"}).status, 0);
    write(w, "base.json", w.run({"show", "--json", "hdata2u.nvr"}).out);
    write(w, "fleet.csv", kFleet);
    auto r = w.run({"fleet", "base.json", "fleet.csv", "-o", "fleet"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> prog{"--programmer", c.programmer, "--type", c.type, "--port", "sim"};
    auto with = [&](std::vector<std::string> args) {
      args.insert(args.end(), prog.begin(), prog.end());
      return args;
    };
    for (const char* radio : c.radios) {
      SCOPED_TRACE(radio);
      r = w.run({"erase", "--programmer", c.programmer, "--port", "sim"});
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(test::slurp(w.chip()), std::string(8192, '\xFF'));
      r = w.run(with({"burn", "--fleet", "fleet", "--radio", radio}));
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_THAT(r.out, HasSubstr("EPROM number 10"));
      r = w.run(with({"verify", "--fleet", "fleet", "--radio", radio}));
      EXPECT_EQ(r.status, 0) << r.err;
    }
    // The EPROM holds the last radio, not the first.
    EXPECT_EQ(test::slurp(w.chip()).substr(0, 4096), test::slurp(w.dir.path / "fleet" / "FW-103.bin"));
    r = w.run(with({"verify", "--fleet", "fleet", "--radio", "FW-101"}));
    EXPECT_EQ(r.status, 8) << r.err;
    EXPECT_THAT(r.err, HasSubstr("the EPROM differs from fleet/FW-101.bin"));
  }
}

TEST(VskFleetEprom, AFleetRadioThatIsNotThereOrWasChangedIsRefused) {
  Workshop w;
  write(w, "base.json", w.run({"show", "--json", "hdata2u.nvr"}).out);
  write(w, "fleet.csv", kFleet);
  ASSERT_EQ(w.run({"fleet", "base.json", "fleet.csv", "-o", "fleet"}).status, 0);

  auto r = w.run({"burn", "--fleet", "fleet", "--radio", "FW-104", "--port", "sim"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "vsk: fleet/manifest.csv: no radio FW-104 in the fleet\n");
  EXPECT_EQ(w.run({"burn", "--fleet", "fleet", "--port", "sim"}).status, 2);           // no --radio
  EXPECT_EQ(w.run({"burn", "hdata2u.nvr", "--fleet", "fleet", "--radio", "FW-101"}).status, 2);  // both
  EXPECT_EQ(w.run({"burn", "--fleet", "nowhere", "--radio", "FW-101"}).status, 2);

  // Another radio's image under this radio's name: its checksum is not the manifest's.
  fs::copy_file(w.dir.path / "fleet" / "FW-102.bin", w.dir.path / "fleet" / "FW-101.bin",
                fs::copy_options::overwrite_existing);
  r = w.run({"burn", "--fleet", "fleet", "--radio", "FW-101", "--port", "sim"});
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, HasSubstr("fleet/FW-101.bin: its checksum is 0x"));
  EXPECT_THAT(r.err, HasSubstr("the file changed after the fleet was built"));
  EXPECT_FALSE(fs::exists(w.chip()));  // nothing burnt
}

TEST(VskFleetEprom, ARadiosEpromAgainstItsJobFile) {
  Workshop w;
  write(w, "job.json", R"({"band": 1, "id_code": "47110", "admin": {"customer": "Stadtwerke"},
    "channels": [{"number": 3, "tx_frequency": "146.01250", "rx_frequency": "146.61250"}]})");
  ASSERT_EQ(w.run({"build", "job.json", "--dat", "job.dat"}).status, 0);
  ASSERT_EQ(w.run({"burn", "job.dat", "--port", "sim"}).status, 0);

  auto r = w.run({"diff", "job.dat", "--port", "sim"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "A: job.dat\nB: EPROM, 2732 on the serial programmer at sim\nno differences\n"
            "note: job data not compared: B is an EPROM image, which holds none\n");
  EXPECT_FALSE(fs::exists(w.dir.path / "back.bin"));

  // The job was changed after the burn; the EPROM is side A when --port comes first.
  write(w, "job2.json", R"({"band": 1, "id_code": "47111", "admin": {"customer": "Stadtwerke"},
    "channels": [{"number": 3, "tx_frequency": "146.01250", "rx_frequency": "146.61250"},
                 {"number": 4, "tx_frequency": "146.02500", "rx_frequency": "146.62500"}]})");
  r = w.run({"diff", "--port", "sim", "job2.json"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_THAT(r.out, HasSubstr("A: EPROM, 2732 on the serial programmer at sim\nB: job2.json\n"));
  EXPECT_THAT(r.out, HasSubstr("  Kenngeber               47110"));
  EXPECT_THAT(r.out, HasSubstr("  Kanal 4                 (no channel)"));
  EXPECT_THAT(r.out, HasSubstr("note: job data not compared: A is an EPROM image"));

  // Another firmware in the radio.
  std::string chip = test::slurp(w.chip());
  chip[0x10] = static_cast<char>(chip[0x10] ^ 0x01);
  chip[0x7FF] = static_cast<char>(chip[0x7FF] ^ 0x80);
  std::ofstream(w.chip(), std::ios::binary) << chip;
  // Its image no longer holds its checksum: refused as no radio's, unless
  // taken as it is.
  r = w.run({"diff", "job.dat", "--port", "sim"});
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, HasSubstr("the image read fails its checksum: stored 0x"));
  EXPECT_THAT(r.err, HasSubstr("--raw compares it as it is"));
  EXPECT_EQ(r.out, "");
  r = w.run({"diff", "job.dat", "--port", "sim", "--raw"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_THAT(r.out, HasSubstr("firmware differs: 2 bytes, first at 0x010\n"));

  // An EPROM that cannot be read is trouble, not a difference.
  r = w.run({"diff", "job.dat", "--port", "sim:silent,timeout=50"});
  EXPECT_EQ(r.status, 2);
}

TEST(VskFleetEprom, OnlyTheSimulatedEpromIsErased) {
  Workshop w;
  ASSERT_EQ(w.run({"burn", "hdata2u.nvr", "--port", "sim"}).status, 0);
  auto r = w.run({"erase", "--port", "/dev/ttyS0"});
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, HasSubstr("/dev/ttyS0 is a real programmer, which cannot erase an EPROM: erase it under UV light"));
  EXPECT_NE(test::slurp(w.chip()), std::string(8192, '\xFF'));

  // The device of vaskor.conf, and a chip file of its own.
  r = w.run({"erase"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::slurp(w.chip()), std::string(8192, '\xFF'));
  r = w.run({"erase", "--port", "sim:eprom=other.bin"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Simulated EPROM erased: every cell of other.bin is 0xFF\n");
  EXPECT_EQ(w.run({"erase", "--port", "sim:bogus"}).status, 2);
  fs::create_directory(w.dir.path / "folder.bin");
  EXPECT_EQ(w.run({"erase", "--port", "sim:eprom=folder.bin"}).status, 1);
}

// The README's workshop examples one after the other.
TEST(VskFleetEprom, ReadmeWorkshopExamplesChain) {
  Workshop w;
  write(w, "base.json", w.run({"show", "--json", "hdata2u.nvr"}).out);
  ASSERT_EQ(w.run({"build", "base.json", "--dat", "job.dat"}).status, 0);
  ASSERT_EQ(w.run({"burn", "job.dat", "--port", "sim"}).status, 0);
  fs::copy_file(w.dir.path / "job.dat", w.dir.path / "old.dat");
  fs::copy_file(w.dir.path / "base.json", w.dir.path / "new.json");
  write(w, "fleet.csv",
        "name;identification.prom_number;id_code;admin.customer;admin.remarks[0]\r\n"
        "FW-101;101;10101;Feuerwehr Nord;Wagen 1\r\n"
        "FW-102;102;10102;Feuerwehr Nord;Wagen 2\r\n");
  const std::vector<std::vector<std::string>> steps = {
      {"diff", "job.dat", "--port", "sim"},
      {"diff", "--json", "old.dat", "new.json"},
      {"channels", "export", "--semicolon", "job.dat", "-o", "plan.csv"},
      {"channels", "import", "job.dat", "plan.csv", "-o", "new.json", "--dat", "new.dat"},
      {"fleet", "base.json", "fleet.csv", "-o", "fleet"},
      {"erase", "--port", "sim"},
      {"burn", "--fleet", "fleet", "--radio", "FW-101", "--port", "sim"},
      {"verify", "--fleet", "fleet", "--radio", "FW-101", "--port", "sim"},
  };
  for (const auto& args : steps) {
    const auto r = w.run(args);
    EXPECT_EQ(r.status, 0) << ::testing::PrintToString(args) << ": " << r.out << r.err;
    EXPECT_EQ(r.err, "") << ::testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace vsk
