// MHz and date texts of the parameter-set JSON.
#include <gtest/gtest.h>

#include "formats/param_json.h"

namespace vsk {
namespace {

TEST(MhzText, FormatsFiveDecimals) {
  EXPECT_EQ(format_mhz(14601250), "146.01250");
  EXPECT_EQ(format_mhz(6800000), "68.00000");
  EXPECT_EQ(format_mhz(44400000), "444.00000");
  EXPECT_EQ(format_mhz(0), "0.00000");
  EXPECT_EQ(format_mhz(-1250), "-0.01250");
  EXPECT_EQ(format_mhz(INT32_MIN), "-21474.83648");
}

TEST(MhzText, ParsesWhatItFormats) {
  for (std::int32_t f : {14601250, 6800000, 44400000, 47000000, 15800125})
    EXPECT_EQ(parse_mhz(format_mhz(f)), f) << f;
}

TEST(MhzText, ParsesShortDecimals) {
  EXPECT_EQ(parse_mhz("146.0125"), 14601250);
  EXPECT_EQ(parse_mhz("78.0"), 7800000);
  EXPECT_EQ(parse_mhz("0440.5"), 44050000);
}

TEST(MhzText, RefusesMalformedTexts) {
  for (const char* text : {"", "146", "146.", ".0125", "146.012501", "146,01250", " 146.01250", "146.01250 ",
                           "-146.01250", "+146.01250", "12345.00000", "146.0125x", "1e2.00000", "146..0125"})
    EXPECT_FALSE(parse_mhz(text).has_value()) << '"' << text << '"';
}

TEST(DateText, ShowsMonthCountedFromOne) {
  EXPECT_EQ(date_for_display("05.09.98"), "05.10.98");
  EXPECT_EQ(date_for_display("21.11.26"), "21.12.26");
  EXPECT_EQ(date_for_display("05.00.95"), "05.01.95");
}

TEST(DateText, LeavesNonDateTextsAlone) {
  EXPECT_EQ(date_for_display("0/.00.00"), "0/.00.00");
  EXPECT_EQ(date_for_display(""), "");
}

TEST(DateText, ReadsCalendarDates) {
  EXPECT_EQ(date_from_display("05.10.98"), "05.09.98");
  EXPECT_EQ(date_from_display("01.01.00"), "01.00.00");
  EXPECT_EQ(date_from_display("31.12.99"), "31.11.99");
  EXPECT_EQ(date_from_display("29.02.88"), "29.01.88");
  // 2000 is a leap year, and a two-digit 00 means 2000.
  EXPECT_EQ(date_from_display("29.02.00"), "29.01.00");
}

TEST(DateText, RefusesWhatIsNoCalendarDate) {
  for (const char* text : {"29.02.89", "31.04.90", "00.05.90", "05.00.95", "05.13.95", "32.01.95", "00.00.00",
                           "5.10.98", "05-10-98", "05.10.1998", "ab.10.98", ""})
    EXPECT_FALSE(date_from_display(text).has_value()) << '"' << text << '"';
}

}  // namespace
}  // namespace vsk
