#include "platform/sha256.h"

#include <dlfcn.h>
#include <openssl/evp.h>

#include "model/internal_error.h"

namespace vsk {
namespace {

// libcrypto is loaded at the first digest: linked, it would add to every
// start of the programs, and only a row of the workshop's log needs one.
struct DigestCalls {
  decltype(&::EVP_Digest) digest = nullptr;
  decltype(&::EVP_sha256) sha256 = nullptr;
};

const DigestCalls& digest_calls() {
  static const DigestCalls calls = [] {
    DigestCalls c;
    if (void* h = ::dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL)) {
      c.digest = reinterpret_cast<decltype(c.digest)>(::dlsym(h, "EVP_Digest"));
      c.sha256 = reinterpret_cast<decltype(c.sha256)>(::dlsym(h, "EVP_sha256"));
    }
    return c;
  }();
  return calls;
}

}  // namespace

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
  const DigestCalls& c = digest_calls();
  // The package depends on libcrypto3: without it the installation is broken.
  if (c.digest == nullptr || c.sha256 == nullptr)
    throw InternalError("libcrypto.so.3 (SHA-256) cannot be loaded", "sha256_hex");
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

}  // namespace vsk
