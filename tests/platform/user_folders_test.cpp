// The user's folders: XDG variables or their defaults, made private with
// their parents, and a folder that cannot be made named.
#include "platform/user_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "support/fs_faults.h"

namespace vsk {
namespace {

namespace fs = std::filesystem;

Environment environment(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    const auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(UserFolders, XdgVariableOrItsDefaultBelowHome) {
  struct Case {
    const char* name;
    UserFolder which;
    std::map<std::string, std::string> env;
    const char* path;
    const char* error;
  } cases[] = {
      {"config default", UserFolder::config, {{"HOME", "/home/tech"}}, "/home/tech/.config/vaskor", ""},
      {"data default", UserFolder::data, {{"HOME", "/home/tech"}}, "/home/tech/.local/share/vaskor", ""},
      {"state default", UserFolder::state, {{"HOME", "/home/tech"}}, "/home/tech/.local/state/vaskor", ""},
      {"config set", UserFolder::config, {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/cfg"}}, "/cfg/vaskor", ""},
      {"data set", UserFolder::data, {{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}}, "/d/vaskor", ""},
      {"state set", UserFolder::state, {{"HOME", "/h"}, {"XDG_STATE_HOME", "/s"}}, "/s/vaskor", ""},
      // Another kind's variable does not count.
      {"other kind's", UserFolder::state, {{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}}, "/h/.local/state/vaskor", ""},
      // The rules pass over an empty or a relative value.
      {"empty", UserFolder::data, {{"HOME", "/h"}, {"XDG_DATA_HOME", ""}}, "/h/.local/share/vaskor", ""},
      {"relative", UserFolder::data, {{"HOME", "/h"}, {"XDG_DATA_HOME", "rel"}}, "/h/.local/share/vaskor", ""},
      // The variable alone is enough without HOME.
      {"no HOME, set", UserFolder::config, {{"XDG_CONFIG_HOME", "/cfg"}}, "/cfg/vaskor", ""},
      // Never the root folder for a missing HOME.
      {"no HOME", UserFolder::data, {}, "", "HOME is not set (nor XDG_DATA_HOME)"},
      {"empty HOME", UserFolder::state, {{"HOME", ""}}, "", "HOME is not set (nor XDG_STATE_HOME)"},
      {"relative HOME", UserFolder::config, {{"HOME", "tech"}}, "", "HOME is not an absolute path: tech"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const UserFolderPath f = user_folder(c.which, environment(c.env));
    EXPECT_EQ(f.path, fs::path(c.path));
    EXPECT_EQ(f.error, c.error);
  }
}

TEST(UserFolders, MadeWithTheirParentsPrivateToTheUser) {
  test::ScratchDir home;
  const auto env = environment({{"HOME", home.path().string()}});
  const UserFolderPath made = make_user_folder(UserFolder::data, "vskdat", env);
  ASSERT_TRUE(made.ok()) << made.error;
  EXPECT_EQ(made.path, home.path() / ".local/share/vaskor/vskdat");
  for (const fs::path& p : {home.path() / ".local", home.path() / ".local/share/vaskor", made.path}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
  // Made again: nothing changes, and an existing folder keeps its mode.
  fs::permissions(made.path, fs::perms(0755));
  const UserFolderPath again = make_user_folder(UserFolder::data, "vskdat", env);
  EXPECT_TRUE(again.ok()) << again.error;
  EXPECT_EQ(fs::status(made.path).permissions(), fs::perms(0755));
}

TEST(UserFolders, AFolderThatCannotBeMadeIsNamed) {
  test::ScratchDir home;
  // A file where the folder's parent belongs.
  std::ofstream(home.path() / ".local") << "not a folder";
  const UserFolderPath made = make_user_folder(UserFolder::state, {}, environment({{"HOME", home.path().string()}}));
  EXPECT_FALSE(made.ok());
  EXPECT_EQ(made.error, (home.path() / ".local/state").string() + " cannot be made: Not a directory");
  const UserFolderPath none = make_user_folder(UserFolder::state, {}, environment({}));
  EXPECT_EQ(none.error, "HOME is not set (nor XDG_STATE_HOME)");
}

}  // namespace
}  // namespace vsk
