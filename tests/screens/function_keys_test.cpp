// Function keys belong to their form: a key that another form gives a
// meaning (F2 pack, F4 special tones, F5 tone table, F9 band limits) leaves
// every other form as it was.
#include <gtest/gtest.h>

#include <functional>

#include "screens/admin_screens.h"
#include "screens/channel_form.h"
#include "screens/channel_form_fixture.h"
#include "screens/device_options_form.h"

namespace vsk {
namespace {

struct FunctionKeys : testing::ChannelFormTest {
  // True when the screen, attributes and cursor shape seen at key read
  // `after` are those seen at read `before`.
  bool unchanged(std::size_t before, std::size_t after) const {
    const auto& a = term.seen.at(before);
    const auto& b = term.seen.at(after);
    return a.rows == b.rows && a.attrs == b.attrs && a.shape == b.shape;
  }
};

TEST_F(FunctionKeys, AKeyOfAnotherFormChangesNothing) {
  struct Case {
    const char* form;
    std::function<void(ShellContext&)> run;
    Key key;
    bool in_special_tones = false;  // opened with F4 from the device options form first
  };
  const Case cases[] = {
      {"channel form", run_channel_form, keys::kF4},
      {"channel form", run_channel_form, keys::kF5},
      {"device options", run_device_options_form, keys::kF2},
      {"device options", run_device_options_form, keys::kF9},
      {"special tones", run_device_options_form, keys::kF4, true},
      {"special tones", run_device_options_form, keys::kF5, true},
      {"special tones", run_device_options_form, keys::kF9, true},
      {"administrative data", run_admin_screen, keys::kF4},
      {"administrative data", run_admin_screen, keys::kF9},
      {"identification", run_identification_screen, keys::kF2},
      {"identification", run_identification_screen, keys::kF5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " key " + std::to_string(c.key));
    term.seen.clear();
    if (c.in_special_tones) term.push_key(keys::kF4);
    term.push_keys({c.key, keys::kEsc});
    if (c.in_special_tones) term.push_key(keys::kEsc);
    c.run(shell);
    EXPECT_EQ(term.keys_left(), 0u);
    const std::size_t first = c.in_special_tones ? 1 : 0;
    ASSERT_GE(term.seen.size(), first + 2);
    EXPECT_TRUE(unchanged(first, first + 1));
  }
}

}  // namespace
}  // namespace vsk
