#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vsk {
namespace {

TEST(Sha256, KnownDigests) {
  const std::string abc = "abc";
  EXPECT_EQ(sha256_hex({reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size()}),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // A blank EPROM, as sha256sum gives it.
  const std::vector<std::uint8_t> blank(4096, 0xFF);
  EXPECT_EQ(sha256_hex(blank), "f47a8ec3e9aff2318d896942282ad4fe37d6391c82914f54a5da8a37de1300c6");
  EXPECT_EQ(sha256_hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

}  // namespace
}  // namespace vsk
