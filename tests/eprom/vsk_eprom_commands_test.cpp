// vsk burn, read and verify as a technician runs them, on the simulators.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "eprom/sim/sim_eprom.h"
#include "support/lone_program.h"
#include "vsk_workshop.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using test::run_vsk;
using test::Workshop;

struct ProgrammerCase {
  const char* programmer;
  const char* type;
};

TEST(VskEprom, BurnReadVerifyOnBothProgrammers) {
  const ProgrammerCase cases[] = {{"serial", "2732"}, {"ps852", "2764"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.programmer);
    Workshop w;
    const std::vector<std::string> prog{"--programmer", c.programmer, "--type", c.type};
    auto with = [&](std::vector<std::string> args) {
      args.insert(args.end(), prog.begin(), prog.end());
      return args;
    };
    auto r = w.run(with({"burn", "hdata2u.nvr"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // Not a terminal: the result line only, no progress bar.
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    EXPECT_NE(r.out.find("EPROM programmed from hdata2u.nvr"), std::string::npos) << r.out;

    r = w.run(with({"read", "-o", "back.bin"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::slurp(w.dir.path / "back.bin"), test::slurp(w.chip()).substr(0, kEpromSize));
    r = w.run(with({"read", "-o", "back.dat"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fs::file_size(w.dir.path / "back.dat"), 1007u);

    for (const char* file : {"hdata2u.nvr", "back.bin", "back.dat"}) {
      r = w.run(with({"verify", file}));
      EXPECT_EQ(r.status, 0) << file << ": " << r.err;
    }
    // A chip that holds data refuses a second burn.
    r = w.run(with({"burn", "hdata2u.nvr"}));
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find("not blank"), std::string::npos) << r.err;
  }
}

// The demo folder as shipped: its own settings name the simulators.
TEST(VskEprom, DemoFolderBurnsAndReadsOnBothSimulators) {
  const fs::path demo = test::source_data() / "demo";
  if (!fs::exists(demo / "vaskor.conf")) GTEST_SKIP() << "no demo folder";
  for (const char* programmer : {"serial", "ps852"}) {
    SCOPED_TRACE(programmer);
    test::ScratchDir dir;
    fs::copy(demo, dir.path, fs::copy_options::recursive);
    fs::remove(dir.path / ".sim-eprom.bin");
    const std::vector<std::string> p{"--programmer", programmer, "--type", "2764"};
    auto args = [&](std::vector<std::string> a) {
      a.insert(a.end(), p.begin(), p.end());
      return a;
    };
    auto r = run_vsk(args({"burn", "hdata2u.nvr"}), dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    r = run_vsk(args({"read", "-o", "vskdat/READ.DAT"}), dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    r = run_vsk(args({"verify", "vskdat/READ.DAT"}), dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
  }
}

TEST(VskEprom, BurnedImageIsTheConvertedImage) {
  Workshop w;
  ASSERT_EQ(w.run({"burn", "--port", "sim", "hdata2u.nvr"}).status, 0);
  const std::string chip = test::slurp(w.chip());
  // The test fixture converts the same band data file the editor's way.
  const EpromImage expected = test::converted_image(w.dir.path);
  EXPECT_EQ(chip.substr(0, kEpromSize), std::string(expected.begin(), expected.end()));
  EXPECT_EQ(chip.substr(kEpromSize), std::string(kEpromSize, '\xFF'));
}

TEST(VskEprom, ParameterSetJsonIsConvertedBeforeBurning) {
  Workshop w;
  const auto json = w.run({"show", "--json", "hdata70o.nvr"});
  ASSERT_EQ(json.status, 0) << json.err;
  std::ofstream(w.dir.path / "set.json") << json.out;
  auto r = w.run({"burn", "set.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = w.run({"verify", "hdata70o.nvr"});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(VskEprom, VerifyNamesTheFirstDifferenceAndTheCount) {
  Workshop w;
  ASSERT_EQ(w.run({"burn", "hdata2u.nvr"}).status, 0);
  ASSERT_EQ(w.run({"read", "-o", "good.bin"}).status, 0);
  auto chip = sim::load_sim_eprom(w.chip());
  chip.cells[0x123] ^= 0x10;
  chip.cells[0xFF0] ^= 0x01;
  sim::save_sim_eprom(chip, w.chip());
  const auto r = w.run({"verify", "good.bin"});
  EXPECT_EQ(r.status, 8);
  EXPECT_NE(r.err.find("at 2 addresses, first at 0x123"), std::string::npos) << r.err;
}

struct FaultCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* message;  // part of stderr
  std::uint8_t version = 0xFF;  // the chip's byte 0x300; 0xFF leaves it blank
};

TEST(VskEprom, FaultsGiveTheirExitStatusAndNameTheAddress) {
  const FaultCase cases[] = {
      {"silent", {"burn", "--port", "sim:silent,timeout=20", "hdata2u.nvr"}, 3, "does not answer"},
      {"silent at", {"burn", "--port", "sim:silent-at=0x123,timeout=20", "hdata2u.nvr"}, 5,
       "time-out at address 0x123"},
      {"mismatch", {"burn", "--port", "sim:mismatch-at=0x123", "hdata2u.nvr"}, 6, "address 0x123"},
      {"read silent at", {"read", "--port", "sim:silent-at=0x456,timeout=20", "-o", "x.bin"}, 5,
       "time-out at address 0x456", 0x02},
      {"unknown version", {"read", "-o", "x.bin"}, 7, "(byte 0x300 is 0x03)", 0x03},
      {"dead PS 852", {"burn", "--programmer", "ps852", "--port", "sim:dead-high", "hdata2u.nvr"}, 3,
       "does not answer"},
      {"blank chip", {"read", "-o", "x.bin"}, 7, "no known software version (byte 0x300 is 0xFF)"},
      {"missing device", {"read", "--port", "/dev/ttyNOSUCH7", "-o", "x.bin"}, 3,
       "serial device /dev/ttyNOSUCH7 does not exist"},
      {"bad type", {"burn", "--type", "2716", "hdata2u.nvr"}, 2, "2732, 2732A or 2764"},
      {"bad output", {"read", "-o", "x.txt"}, 2, "must end in the extension of a format"},
      // An output that cannot be made is refused before the programmer is
      // asked (the device named here does not exist).
      {"output folder missing", {"read", "--port", "/dev/ttyNOSUCH7", "-o", "nodir/x.json"}, 1,
       "vsk: nodir/x.json: cannot be created: No such file or directory\n"},
      {"output a folder", {"read", "--port", "/dev/ttyNOSUCH7", "-o", "folder.bin"}, 1,
       "vsk: folder.bin: cannot be created: Is a directory\n"},
      {"output folder a file", {"read", "--port", "/dev/ttyNOSUCH7", "-o", "short.bin/x.bin"}, 1,
       "vsk: short.bin/x.bin: cannot be created: Not a directory\n"},
      {"missing file", {"burn", "nothing.dat"}, 2, "nothing.dat: cannot be opened: No such file or directory"},
      {"short image", {"burn", "short.bin"}, 2, "shorter than an EPROM image (10 bytes, at least 3293 are needed)"},
      {"bad sim option", {"burn", "--port", "sim:loud", "hdata2u.nvr"}, 2, "bad simulator option 'loud'"},
      {"chip file a pipe", {"burn", "--port", "sim:eprom=chip.fifo", "hdata2u.nvr"}, 1,
       "cannot read the simulated EPROM chip.fifo: it is a named pipe"},
      {"time-out beyond its bound", {"burn", "--port", "sim:timeout=9223372036854775807", "hdata2u.nvr"}, 2,
       "(timeout takes a number 0 to 3600000)"},
      {"access cost beyond its bound",
       {"burn", "--programmer", "ps852", "--port", "sim:access-cost=9223372036854775807", "hdata2u.nvr"}, 2,
       "(access-cost takes a number 0 to 1000000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Workshop w;
    std::ofstream(w.dir.path / "short.bin") << "0123456789";
    ASSERT_EQ(::mkfifo((w.dir.path / "chip.fifo").c_str(), 0644), 0);
    fs::create_directory(w.dir.path / "folder.bin");
    if (c.version != 0xFF) {
      sim::SimEprom chip;
      chip.cells[0x300] = c.version;
      sim::save_sim_eprom(chip, w.chip());
    }
    const auto r = w.run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Nothing half-written where a read failed.
    EXPECT_FALSE(fs::exists(w.dir.path / "x.bin"));
  }
}

// A programmer whose long reads come back garbled from address 100 on: a
// read refuses the image naming the stored and the computed checksum and
// writes nothing; so do diff and verify, which compare only what they took.
// --raw takes any chip as it is, a blank one too.
TEST(VskEprom, ReadRefusesAnImageThatFailsItsChecksum) {
  Workshop w;
  ASSERT_EQ(w.run({"burn", "hdata2u.nvr"}).status, 0);
  const std::string burnt = test::slurp(w.chip()).substr(0, kEpromSize);
  const std::string garbled = "sim:garbage-at=100";
  auto r = w.run({"read", "--port", garbled, "-o", "g.bin"});
  EXPECT_EQ(r.status, 7) << r.err;
  EXPECT_EQ(r.err.rfind("vsk: the image read fails its checksum: stored 0x", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("computed from its 4096 bytes 0x"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--raw reads it as it is"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(w.dir.path / "g.bin"));

  r = w.run({"diff", "hdata2u.nvr", "--port", garbled});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("the image read fails its checksum"), std::string::npos) << r.err;
  r = w.run({"verify", "hdata2u.nvr", "--port", garbled});
  EXPECT_EQ(r.status, 8) << r.err;
  EXPECT_NE(r.err.find("first at 0x064"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("its image fails its checksum too"), std::string::npos) << r.err;

  // Taken as it is: the cells from 100 on are the garbled ones.
  r = w.run({"read", "--raw", "--port", garbled, "-o", "g.bin"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string dump = test::slurp(w.dir.path / "g.bin");
  ASSERT_EQ(dump.size(), kEpromSize);
  EXPECT_EQ(dump.substr(0, 100), burnt.substr(0, 100));
  EXPECT_NE(dump.substr(100), burnt.substr(100));
  // The same chip read cleanly passes.
  EXPECT_EQ(w.run({"read", "-o", "good.bin"}).status, 0);
  EXPECT_EQ(test::slurp(w.dir.path / "good.bin"), burnt);

  // A blank chip: refused for its version, dumped with --raw.
  for (const char* programmer : {"serial", "ps852"}) {
    SCOPED_TRACE(programmer);
    ASSERT_EQ(w.run({"erase", "--programmer", programmer}).status, 0);
    r = w.run({"read", "--programmer", programmer, "-o", "blank.bin"});
    EXPECT_EQ(r.status, 7) << r.err;
    r = w.run({"read", "--programmer", programmer, "--raw", "-o", "blank.bin"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::slurp(w.dir.path / "blank.bin"), std::string(kEpromSize, '\xFF'));
  }
}

// The blank check alone, and a burn refused by it, name the first programmed
// address; vsk blank also counts the cells that are not blank.
TEST(VskEprom, BlankCheckNamesTheFirstProgrammedAddress) {
  for (const char* programmer : {"serial", "ps852"}) {
    SCOPED_TRACE(programmer);
    Workshop w;
    const std::vector<std::string> p{"--programmer", programmer};
    auto with = [&](std::vector<std::string> args) {
      args.insert(args.end(), p.begin(), p.end());
      return args;
    };
    auto r = w.run(with({"blank"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("EPROM is blank (2732 on the ", 0), 0u) << r.out;
    sim::SimEprom chip;
    chip.cells[0x234] = 0x7F;
    chip.cells[0xABC] = 0x00;
    sim::save_sim_eprom(chip, w.chip());
    r = w.run(with({"blank"}));
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, "vsk: EPROM is not blank: 2 cells are programmed, the first at address 0x234\n");
    r = w.run(with({"burn", "hdata2u.nvr"}));
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, "vsk: EPROM is not blank: the first programmed cell is at address 0x234\n");
    EXPECT_EQ(sim::load_sim_eprom(w.chip()).cells, chip.cells);
  }
}

TEST(VskEprom, TypesListsEachProgrammerWithTheTypesItTakes) {
  Workshop w;
  const auto r = w.run({"types"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "serial: 2732 2732A 2764 (PGS 49 or PROM 1000 on a serial port)\n"
            "ps852: 2732 2732A 2764 (PS 852 on a parallel port)\n");
  // Each listed type is one --type takes for that programmer.
  for (const char* programmer : {"serial", "ps852"})
    for (const char* type : {"2732", "2732A", "2764"}) {
      SCOPED_TRACE(std::string(programmer) + " " + type);
      EXPECT_EQ(w.run({"blank", "--programmer", programmer, "--type", type}).status, 0);
    }
}

// A pseudo-terminal carries no line error: the simulator refuses the option
// that would promise one, as a mistake on the command line.
TEST(VskEprom, LineErrorOnTheSimulatorIsRefused) {
  Workshop w;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"burn", "--port", "sim:line-error-at=0x123", "hdata2u.nvr"},
        std::vector<std::string>{"read", "--port", "sim:timeout=20,line-error-at=5", "-o", "x.bin"},
        std::vector<std::string>{"blank", "--programmer", "ps852", "--port", "sim:line-error-at=0"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const auto r = w.run(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("is not taken: the simulated programmer's pseudo-terminal cannot carry a line error"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(w.chip()));
    EXPECT_FALSE(fs::exists(w.dir.path / "x.bin"));
  }
}

// Without its firmware template a data file or a JSON set has no image to burn
// or to compare: the command refuses and names the folders it searched.
TEST(VskEprom, MissingTemplateRefusesBurnAndVerify) {
  Workshop w;
  const auto json = w.run({"show", "--json", "hdata2u.nvr"});
  ASSERT_EQ(json.status, 0) << json.err;
  std::ofstream(w.dir.path / "set.json") << json.out;
  fs::create_directories(w.dir.path / "empty");
  for (const char* name : {"hmobz1.nvr", "hmobz2.nvr", "hmobc.nvr", "mobz1.nvr"}) fs::remove(w.dir.path / name);
  // After the current directory: share/vaskor beside the program's folder.
  const test::LoneProgram lone("vsk");
  w.program = lone.path();
  const std::string installed = lone.data_folder().string();
  for (const char* file : {"hdata2u.nvr", "set.json"}) {
    for (const char* command : {"burn", "verify"}) {
      for (bool named : {false, true}) {
        SCOPED_TRACE(std::string(command) + " " + file + (named ? " --templates empty" : ""));
        std::vector<std::string> args{command, file};
        if (named) args.insert(args.end(), {"--templates", "empty"});
        const auto r = w.run(args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.err, std::string("vsk: firmware template hmobz1.nvr not found (looked in ") +
                             (named ? "empty, " : "") + "the current directory, " + installed + ")\n");
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(w.chip()));
      }
    }
  }
  // A templates folder that is not there is a mistake on the command line.
  const auto r = w.run({"burn", "hdata2u.nvr", "--templates", "no-such-folder"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("no-such-folder"), std::string::npos) << r.err;
}

// An image file burns only when it is a whole radio image: its stored checksum
// is the sum of its bytes and its software version passes the EPROM read's
// test. --raw burns any 4096 bytes.
TEST(VskEprom, ImageToBurnMustBeAWholeRadioImage) {
  Workshop w;
  ASSERT_EQ(w.run({"burn", "hdata2u.nvr"}).status, 0);
  const std::string good = test::slurp(w.chip()).substr(0, kEpromSize);
  fs::remove(w.chip());
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(w.dir.path / name, std::ios::binary) << bytes;
  };
  write("four.int", ":0400000001020304F2\r\n:00000001FF\r\n");
  std::string wrong_sum = good;
  wrong_sum[100] = static_cast<char>(wrong_sum[100] ^ 0x01);
  write("wrong-sum.bin", wrong_sum);
  // Software version 3 under a checksum made right again: only the version
  // test fails. The four checksum bytes always add up to 0x1FE.
  std::string version3 = good;
  version3[0x300] = static_cast<char>((static_cast<unsigned char>(version3[0x300]) & 0xC0) | 0x03);
  unsigned sum = 0x1FE;
  for (std::size_t i = 0; i < kEpromSize; ++i)
    if (i < 819 || i > 822) sum += static_cast<unsigned char>(version3[i]);
  sum &= 0xFFFF;
  const unsigned char words[] = {static_cast<unsigned char>(sum >> 8), static_cast<unsigned char>(sum),
                                 static_cast<unsigned char>(~sum >> 8), static_cast<unsigned char>(~sum)};
  for (std::size_t k = 0; k < 4; ++k) version3[819 + k] = static_cast<char>(words[k]);
  write("version3.bin", version3);
  // The checksum is the bytes' sum, but its complement's bytes are swapped.
  std::string swapped = good;
  std::swap(swapped[821], swapped[822]);
  ASSERT_NE(swapped[821], swapped[822]);
  write("swapped-complement.bin", swapped);
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"four.int", "vsk: four.int: not a whole radio image: the checksum at 819-822 is"},
      {"wrong-sum.bin", "vsk: wrong-sum.bin: not a whole radio image: the checksum at 819-822 is"},
      {"version3.bin", "vsk: version3.bin: not a whole radio image: byte 0x300 is 0x"},
      {"swapped-complement.bin", "vsk: swapped-complement.bin: not a whole radio image: the checksum at 819-822 is"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto r = w.run({"burn", c.file});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("--raw"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(w.chip()));
    r = w.run({"burn", "--raw", c.file});
    EXPECT_EQ(r.status, 0) << r.err;
    // The EPROM holds the file byte for byte: verify refuses a chip whose
    // checksum fails, unless it compares as it is; a version alone is no
    // reason to refuse.
    const bool bad_sum = std::string(c.message).find("checksum") != std::string::npos;
    r = w.run({"verify", c.file});
    EXPECT_EQ(r.status, bad_sum ? 7 : 0) << r.err;
    if (bad_sum) {
      EXPECT_NE(r.err.find("the image read fails its checksum: stored 0x"), std::string::npos) << r.err;
    }
    r = w.run({"verify", "--raw", c.file});
    EXPECT_EQ(r.status, 0) << r.err;
    fs::remove(w.chip());
  }
  write("good.bin", good);
  EXPECT_EQ(w.run({"burn", "good.bin"}).status, 0);
}

// A fleet radio's image whose checksum is still the one the manifest lists,
// but whose complement bytes were swapped: the burn refuses it as no whole
// radio image.
TEST(VskEprom, FleetRadioWithSwappedComplementIsRefused) {
  Workshop w;
  const auto json = w.run({"show", "--json", "hdata2u.nvr"});
  ASSERT_EQ(json.status, 0) << json.err;
  std::ofstream(w.dir.path / "base.json") << json.out;
  std::ofstream(w.dir.path / "fleet.csv") << "name;identification.prom_number\r\nFW-101;101\r\n";
  ASSERT_EQ(w.run({"fleet", "base.json", "fleet.csv", "-o", "fleet"}).status, 0);
  const fs::path bin = w.dir.path / "fleet" / "FW-101.bin";
  std::string image = test::slurp(bin);
  ASSERT_EQ(image.size(), kEpromSize);
  std::swap(image[821], image[822]);
  ASSERT_NE(image[821], image[822]);
  std::ofstream(bin, std::ios::binary | std::ios::trunc) << image;
  const auto r = w.run({"burn", "--fleet", "fleet", "--radio", "FW-101"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.err.rfind("vsk: " + bin.lexically_relative(w.dir.path).string() +
                            ": not a whole radio image: the checksum at 819-822 is",
                        0),
            0u)
      << r.err;
  EXPECT_FALSE(fs::exists(w.chip()));
}

// A parameter set whose software version no EPROM read takes: vsk build and
// vsk burn refuse it alike, unless --raw; an EPROM burnt from it all the same
// is refused by vsk read, and vsk verify still compares its bytes.
TEST(VskEprom, UnknownSoftwareVersionIsRefusedByBuildAndBurnAlike) {
  Workshop w;
  std::ofstream(w.dir.path / "v0.json") << R"({"identification": {"software_version": 0}})";
  auto r = w.run({"build", "v0.json", "--templates", ".", "--bin", "v0.bin", "--dat", "v0.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "vsk: v0.json: not a whole radio image: byte 0x300 is 0x00, whose software version 0 is not 1 or 2 "
            "(--raw builds it all the same)\n");
  EXPECT_FALSE(fs::exists(w.dir.path / "v0.bin"));
  EXPECT_FALSE(fs::exists(w.dir.path / "v0.dat"));
  r = w.run({"burn", "v0.json"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("whose software version 0 is not 1 or 2 (--raw burns it as it stands)"), std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(w.chip()));
  EXPECT_EQ(w.run({"build", "v0.json", "--templates", ".", "--dat", "v0.dat", "--raw"}).status, 0);
  r = w.run({"burn", "v0.dat"});
  EXPECT_EQ(r.status, 2) << r.err;
  r = w.run({"burn", "--raw", "v0.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(w.run({"read", "-o", "back.bin"}).status, 7);
  r = w.run({"verify", "v0.dat"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("EPROM matches v0.dat"), std::string::npos) << r.out;
  r = w.run({"verify", "hdata2u.nvr"});
  EXPECT_EQ(r.status, 8) << r.err;
}

// The README's examples one after the other, as a technician types them.
TEST(VskEprom, ReadmeExamplesChain) {
  Workshop w;
  const std::vector<std::vector<std::string>> steps = {
      {"show", "hdata2u.nvr"},
      {"build", "set.json", "--dat", "job.dat", "--bin", "radio.bin", "--templates", "."},
      {"show", "--json", "radio.bin"},
      {"convert", "job.dat"},
      {"convert", "radio.bin"},
      {"burn", "job.dat", "--programmer", "serial", "--port", "sim"},
      {"read", "-o", "back.dat", "--port", "sim"},
      {"verify", "job.dat", "--port", "sim"},
      {"verify", "back.dat", "--port", "sim"},
  };
  const auto json = w.run({"show", "--json", "hdata2u.nvr"});
  ASSERT_EQ(json.status, 0) << json.err;
  std::ofstream(w.dir.path / "set.json") << json.out;
  for (const auto& args : steps) {
    const auto r = w.run(args);
    EXPECT_EQ(r.status, 0) << ::testing::PrintToString(args) << ": " << r.err;
    EXPECT_EQ(r.err, "") << ::testing::PrintToString(args);
  }
  for (const char* made : {"job.bin", "job.int", "job.txt", "radio.dat", "radio.int", "radio.txt", "back.dat"})
    EXPECT_TRUE(fs::is_regular_file(w.dir.path / made)) << made;
  // An image made by vsk build is a whole radio image and burns as it is.
  fs::remove(w.chip());
  const auto r = w.run({"burn", "radio.bin"});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(VskEprom, SetupRecordChoosesTheProgrammer) {
  struct Case {
    std::uint16_t kind;
    const char* label;
  };
  const Case cases[] = {{1, "PS 852"}, {0, "serial programmer"}, {0x0101, "serial programmer"}};
  for (const auto& c : cases) {
    Workshop w;
    w.write_setup(c.kind);
    ASSERT_EQ(w.run({"burn", "--type", "2764", "hdata2u.nvr"}).status, 0);
    const auto r = w.run({"verify", "hdata2u.nvr"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.label), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace vsk
