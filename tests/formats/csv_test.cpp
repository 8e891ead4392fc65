// The CSV reader and writer.
#include "formats/csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vsk {
namespace {

using Fields = std::vector<std::string>;

std::vector<Fields> fields_of(const CsvTable& t) {
  std::vector<Fields> out;
  for (const auto& r : t.records) out.push_back(r.fields);
  return out;
}

TEST(Csv, ReadsRecordsAsRfc4180WritesThem) {
  struct Case {
    const char* what;
    std::string text;
    char separator;
    std::vector<Fields> records;
  };
  const Case cases[] = {
      {"CRLF lines", "a,b\r\n1,2\r\n", ',', {{"a", "b"}, {"1", "2"}}},
      {"LF lines, no break at the end", "a,b\n1,2", ',', {{"a", "b"}, {"1", "2"}}},
      {"empty fields keep their places", "a,,c,\r\n", ',', {{"a", "", "c", ""}}},
      {"semicolons, where the header has more of them", "n;TX MHz;x,y\r\n1;146,01250;3\r\n", ';',
       {{"n", "TX MHz", "x,y"}, {"1", "146,01250", "3"}}},
      {"quoted separators, quotes and line breaks", "a,\"b,\"\"c\"\"\r\nd\"\r\n\"\",x\r\n", ',',
       {{"a", "b,\"c\"\nd"}, {"", "x"}}},
      {"a byte order mark is no part of the first field", "\xEF\xBB\xBFnumber,tx\r\n", ',', {{"number", "tx"}}},
      {"separators inside quotes do not choose the separator", "\"a;b;c\",d\r\n", ',', {{"a;b;c", "d"}}},
      {"a blank line is a record of one empty field", "a\r\n\r\nb\r\n", ',', {{"a"}, {""}, {"b"}}},
      {"blank lines and empty rows above the header do not choose the separator",
       "\r\n \r\n,,\r\nn;TX MHz\r\n1;146,5\r\n", ';', {{""}, {" "}, {",,"}, {"n", "TX MHz"}, {"1", "146,5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CsvTable t;
    ASSERT_TRUE(read_csv(c.text, t).ok());
    EXPECT_EQ(t.separator, c.separator);
    EXPECT_EQ(fields_of(t), c.records);
  }
}

TEST(Csv, LinesCountTheBreaksInsideQuotes) {
  CsvTable t;
  ASSERT_TRUE(read_csv("h1,h2\r\n\"two\r\nlines\",x\r\n3,\"y\ny\",z\r\n", t).ok());
  ASSERT_EQ(t.records.size(), 3u);
  EXPECT_EQ(t.records[1].line, 2u);
  EXPECT_EQ(t.records[2].line, 4u);
  EXPECT_EQ(t.records[1].field_lines, (std::vector<std::size_t>{2, 3}));
  EXPECT_EQ(t.records[2].field_lines, (std::vector<std::size_t>{4, 4, 5}));
}

TEST(Csv, RefusesBrokenQuotingWithItsPlace) {
  struct Case {
    std::string text;
    std::string where;
    std::string why;
  };
  const Case cases[] = {
      {"a,b\r\n1,2\"3\r\n", "line 2, column 2", "a quote inside a field"},
      {"a,\"b\"c\r\n", "line 1, column 2", "text after the closing quote"},
      {"a,b\r\nx,\"open\r\nstill open\r\n", "line 2, column 2", "never closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CsvTable t;
    t.records.resize(7);
    const Outcome o = read_csv(c.text, t);
    EXPECT_EQ(o.reason, Reason::bad_value);
    EXPECT_EQ(o.where, c.where);
    EXPECT_THAT(o.detail, ::testing::HasSubstr(c.why));
    EXPECT_EQ(t.records.size(), 7u);  // untouched
  }
}

TEST(Csv, WritesQuotesOnlyWhereTheyAreNeededAndReadsItBack) {
  const Fields fields = {"plain", "146,01250", "say \"hi\"", "two\nlines", " padded", ""};
  EXPECT_EQ(csv_line(fields, ','), "plain,\"146,01250\",\"say \"\"hi\"\"\",\"two\nlines\",\" padded\",\r\n");
  EXPECT_EQ(csv_line(fields, ';'), "plain;146,01250;\"say \"\"hi\"\"\";\"two\nlines\";\" padded\";\r\n");
  for (char sep : {',', ';'}) {
    CsvTable t;
    ASSERT_TRUE(read_csv(csv_line(Fields{"a", "b", "c", "d", "e", "f"}, sep) + csv_line(fields, sep), t).ok());
    EXPECT_EQ(t.separator, sep);
    EXPECT_EQ(t.records.at(1).fields, fields);
  }
}

// Found by fuzzing: a last record of one empty field, after lines ended by
// a lone CR; a field that begins with a byte order mark.
TEST(Csv, FieldsTheReaderCouldTakeOtherwiseAreWrittenSoThatTheyReadBack) {
  CsvTable t;
  ASSERT_TRUE(read_csv("a,b\rx\r\r\n\r\n", t).ok());
  ASSERT_EQ(fields_of(t), (std::vector<Fields>{{"a", "b"}, {"x"}, {""}}));
  std::string written;
  for (const auto& r : t.records) written += csv_line(r.fields, ',');
  EXPECT_EQ(written, "a,b\r\nx\r\n\"\"\r\n");
  CsvTable again;
  ASSERT_TRUE(read_csv(written, again, ',').ok());
  EXPECT_EQ(fields_of(again), fields_of(t));

  // A second byte order mark is the first field's.
  ASSERT_TRUE(read_csv("\xEF\xBB\xBF\xEF\xBB\xBF" "ber", t).ok());
  ASSERT_EQ(fields_of(t), (std::vector<Fields>{{"\xEF\xBB\xBF" "ber"}}));
  ASSERT_TRUE(read_csv(csv_line(t.records[0].fields, ','), again).ok());
  EXPECT_EQ(fields_of(again), fields_of(t));
}

}  // namespace
}  // namespace vsk
