// The numeric field kinds at their exit: only a number within the range is
// taken; a blank or a bad text is refused and never stored as 0.
#include <gtest/gtest.h>

#include "kit/layout.h"
#include "model/feedback.h"
#include "screens/field_kinds.h"
#include "screens/form_context.h"
#include "screens/screen_fixture.h"

namespace vsk {
namespace {

using testing::WatchedTerminal;

TEST(NumericFieldExit, BlankOrBadTextIsRefusedAndTheValueKept) {
  struct Case {
    const char* text;
    bool taken;
    std::int32_t stored;
  } cases[] = {{"    ", false, 77}, {" 1x3", false, 77}, {"1 23", false, 77}, {"  -0", true, 0},
               {" 255", true, 255}, {" 256", false, 77}, {"  12", true, 12}};
  for (const bool wide : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(wide ? "long " : "") + "'" + c.text + "'");
      WatchedTerminal term{25, 80};
      Screen screen{term};
      WorkingData data;
      SilentFeedback feedback;
      ShellContext shell{screen, data, feedback};
      FormContext form{shell, form_number::kAdmin};
      std::int16_t small = 77;
      std::int32_t big = 77;
      Layout l;
      if (wide)
        l.print("@fd2[####]", {FieldBind{&big, long_numeric_field(form)}, std::string(""), std::string("(0,255)")});
      else
        l.print("@fd2[####]", {FieldBind{&small, numeric_field(form)}, std::string(""), std::string("(0,255)")});
      l.close();
      Editor e(screen, std::move(l));
      e.set_prompt_line(2, 0, 40, 0x07);
      e.paint();
      ASSERT_TRUE(e.goto_field(0));
      e.set_field_text(0, c.text);
      term.push_key('x');  // ends the message's wait
      EXPECT_EQ(e.exit_current(), c.taken);
      EXPECT_EQ(wide ? big : small, c.stored);
      EXPECT_EQ(term.ever_showed("Illegaler Wert!"), !c.taken);
    }
  }
}

}  // namespace
}  // namespace vsk
