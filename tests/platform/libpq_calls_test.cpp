// libpq from the library loaded at run time: every call found, and a
// library that is not there named with the package that holds it.
#include "platform/libpq_calls.h"

#include <gtest/gtest.h>

namespace vsk {
namespace {

TEST(LibpqCalls, TheInstalledLibraryHasEveryCall) {
  std::string why;
  const LibpqCalls* pq = libpq_calls(why);
  ASSERT_NE(pq, nullptr) << why;
  EXPECT_TRUE(why.empty());
  // A call that answers without a server: the status of no connection.
  EXPECT_EQ(pq->status(nullptr), CONNECTION_BAD);
  EXPECT_EQ(pq->resultStatus(nullptr), PGRES_FATAL_ERROR);
}

TEST(LibpqCalls, AMissingLibraryIsNamedWithItsPackage) {
  std::string why;
  EXPECT_FALSE(open_libpq("libpq-not-installed.so.5", why));
  EXPECT_EQ(why.find("the PostgreSQL client library libpq-not-installed.so.5 cannot be loaded ("), 0u) << why;
  EXPECT_TRUE(why.ends_with("); the package libpq5 holds it")) << why;
}

TEST(LibpqCalls, ALibraryWithoutTheCallsIsRefused) {
  std::string why;
  // The C library loads, but it is no libpq.
  EXPECT_FALSE(open_libpq("libc.so.6", why));
  EXPECT_EQ(why, "the PostgreSQL client library libc.so.6 has no PQconnectdbParams");
}

}  // namespace
}  // namespace vsk
