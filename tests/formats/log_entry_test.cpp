// Rows of the workshop's log made from an image: its SHA-256 and what the
// image says, and a row whose digest could not be made refused, never
// written without it.
#include <gtest/gtest.h>

#include <algorithm>

#include "formats/log_entry.h"

namespace vsk {
namespace {

// Keeps what it is given.
class KeptLog final : public WorkshopLog {
 public:
  std::string where() const override { return "kept.sqlite"; }
  LogStatus write(const LogEntry& entry) override {
    rows.push_back(entry);
    return {};
  }
  LogStatus query(const LogFilter&, std::vector<LogEntry>&) override { return {}; }
  std::vector<LogEntry> rows;
};

TEST(LogEntry, AnImageIsNamedByItsDigest) {
  EpromImage image;
  std::fill(image.begin(), image.end(), std::uint8_t{0xFF});
  LogEntry entry = new_log_entry("vsk", LogOperation::burn);
  describe_image(image, entry);
  // sha256sum of 4096 bytes of 0xFF.
  EXPECT_EQ(entry.image_sha256, "f47a8ec3e9aff2318d896942282ad4fe37d6391c82914f54a5da8a37de1300c6");
  ASSERT_TRUE(entry.checksum.has_value());
}

TEST(LogEntry, ARowOfAnImageWithoutItsDigestIsRefused) {
  struct Case {
    const char* what;
    std::optional<std::int64_t> checksum;
    std::string sha256;
    bool written;
  } cases[] = {
      {"image with its digest", 0x315F, std::string(64, 'a'), true},
      {"no image (a save that failed before one was made)", std::nullopt, "", true},
      {"image whose digest could not be made", 0x315F, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeptLog log;
    LogEntry entry = new_log_entry("vaskor", LogOperation::save);
    entry.checksum = c.checksum;
    entry.image_sha256 = c.sha256;
    const LogStatus status = write_log_entry(log, entry);
    EXPECT_EQ(status.ok(), c.written) << status.error;
    EXPECT_EQ(log.rows.size(), c.written ? 1u : 0u);
    if (!c.written) {
      EXPECT_EQ(status.error.rfind("cannot write the workshop's log kept.sqlite: the image's SHA-256 cannot be made", 0),
                0u)
          << status.error;
    }
  }
}

}  // namespace
}  // namespace vsk
