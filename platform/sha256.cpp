#include "platform/sha256.h"

#include <openssl/evp.h>

#include "model/internal_error.h"
#include "platform/loaded_library.h"

namespace vsk {
namespace {

// libcrypto is loaded at the first digest: linked, it would add to every
// start of the programs, and only a row of the workshop's log needs one.
// libpq needs it too, so the package's libpq brings it.
struct DigestCalls {
  decltype(&::EVP_Digest) digest = nullptr;
  decltype(&::EVP_sha256) sha256 = nullptr;
  std::string why;  // empty once loaded
};

const DigestCalls& digest_calls() {
  static const DigestCalls calls = [] {
    DigestCalls c;
    const WantedCall wanted[] = {{"EVP_Digest", reinterpret_cast<void**>(&c.digest)},
                                 {"EVP_sha256", reinterpret_cast<void**>(&c.sha256)}};
    load_library_calls("libcrypto.so.3", "the OpenSSL library", wanted, c.why);
    return c;
  }();
  return calls;
}

}  // namespace

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
  const DigestCalls& c = digest_calls();
  // Only a broken installation lacks it; what needs the digest says so.
  if (!c.why.empty()) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (c.digest(bytes.data(), bytes.size(), digest, &size, c.sha256(), nullptr) != 1 || size != 32)
    throw InternalError("SHA-256 digest failed", "sha256_hex");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (unsigned int i = 0; i < size; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0x0F];
  }
  return out;
}

std::string sha256_trouble() { return digest_calls().why; }

}  // namespace vsk
