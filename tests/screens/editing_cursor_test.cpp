// Forms opened from a menu, which hides the cursor: a field that edits at a
// position shows the cursor, a choice field hides it, and leaving the form
// gives the menu its hidden cursor back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "screens/admin_screens.h"
#include "screens/channel_form.h"
#include "screens/channel_form_fixture.h"
#include "screens/device_options_form.h"
#include "screens/special_tones_form.h"

namespace vsk {
namespace {

struct FormCase {
  const char* name;
  std::function<void(ShellContext&)> run;
  std::vector<Key> keys;  // the last is read in the field that must show the cursor
  bool first_field_hides;  // the form starts on a choice field
};

struct EditingCursorTest : testing::ChannelFormTest {};

TEST_F(EditingCursorTest, PositionalFieldsShowTheCursorAfterAMenuHidIt) {
  const FormCase cases[] = {
      {"identification (EPROM number)", run_identification_screen, {keys::kEsc}, false},
      {"administrative data (customer)", run_admin_screen, {keys::kEsc}, false},
      {"device options (a timer after the display choice)", run_device_options_form, {keys::kEnter, keys::kEsc}, true},
      {"special tone table (tone H)", run_special_tones_form, {keys::kEsc}, false},
      {"channel entry (channel number)", run_channel_form, {keys::kEsc}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    term.seen.clear();
    term.set_cursor_shape(CursorShape::hidden);
    for (Key k : c.keys) term.push_key(k);
    c.run(shell);
    ASSERT_EQ(term.keys_left(), 0u);
    ASSERT_EQ(term.seen.size(), c.keys.size());
    EXPECT_NE(term.seen.back().shape, CursorShape::hidden);
    if (c.first_field_hides) {
      EXPECT_EQ(term.seen.front().shape, CursorShape::hidden);
    }
    EXPECT_EQ(term.cursor_shape(), CursorShape::hidden);
  }
}

}  // namespace
}  // namespace vsk
