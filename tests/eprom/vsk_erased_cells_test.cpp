// The cells an Intel HEX or S-record file leaves out read as an EPROM's
// erased cells (0xFF), in vsk diff, verify and burn alike: such a file is the
// same image as the .bin that holds those cells.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "formats/intel_hex.h"
#include "formats/srec.h"
#include "vsk_workshop.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;
using test::slurp;
using test::Workshop;

constexpr std::size_t kLeftOut = 16;

// A workshop whose templates end in erased cells, a job built over them as
// job.bin, and the job's image without its last 16 cells as Intel HEX and
// as S-records.
struct ErasedTail : Workshop {
  ErasedTail() {
    fs::create_directory(dir.path / "templates");
    for (const char* name : {"hmobz1.nvr", "hmobz2.nvr", "hmobc.nvr", "mobz1.nvr"}) {
      std::string bytes = slurp(dir.path / name);
      std::fill(bytes.end() - kLeftOut, bytes.end(), '\xFF');
      std::ofstream(dir.path / "templates" / name, std::ios::binary) << bytes;
    }
    std::ofstream(dir.path / "job.json") << run({"show", "--json", "hdata2u.nvr"}).out;
    built = run({"build", "job.json", "--templates", "templates", "--bin", "job.bin"}).status == 0;
    const std::string bin = slurp(dir.path / "job.bin");
    const std::span<const std::uint8_t> kept(reinterpret_cast<const std::uint8_t*>(bin.data()),
                                             bin.size() - kLeftOut);
    std::ofstream(dir.path / "short.int", std::ios::binary) << intel_hex_text(kept);
    std::ofstream(dir.path / "short.s19", std::ios::binary) << srec_text(kept);
  }
  bool tail_erased() const {
    const std::string bin = slurp(dir.path / "job.bin");
    return bin.size() == kEpromSize && bin.substr(kEpromSize - kLeftOut) == std::string(kLeftOut, '\xFF');
  }
  bool built = false;
};

TEST(VskErasedCells, AFileThatLeavesOutTheErasedTailIsTheImage) {
  for (const char* file : {"short.int", "short.s19"}) {
    SCOPED_TRACE(file);
    ErasedTail w;
    ASSERT_TRUE(w.built);
    ASSERT_TRUE(w.tail_erased());
    auto r = w.run({"diff", file, "job.bin"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(r.out, ::testing::HasSubstr("\nno differences\n"));
    // An EPROM burnt from the .bin matches the file.
    ASSERT_EQ(w.run({"burn", "job.bin", "--port", "sim"}).status, 0);
    r = w.run({"verify", file, "--port", "sim"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Burnt from the file, the EPROM holds the .bin, its checksum whole.
    ASSERT_EQ(w.run({"erase", "--port", "sim"}).status, 0);
    r = w.run({"burn", file, "--port", "sim"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(w.chip()).substr(0, kEpromSize), slurp(w.dir.path / "job.bin"));
  }
}

}  // namespace
}  // namespace vsk
