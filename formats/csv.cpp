#include "formats/csv.h"

namespace vsk {
namespace {

Outcome refused(std::size_t line, std::size_t column, const std::string& why) {
  Outcome o = failure(Reason::bad_value);
  o.where = csv_place(line, column);
  o.detail = why;
  return o;
}

// The separator of the first record that holds more than blanks and
// separators (the header row; a spreadsheet may put empty rows above it):
// the more frequent of ',' and ';' outside quotes.
char detect_separator(std::string_view text) {
  std::size_t commas = 0, semicolons = 0;
  bool quoted = false, filled = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    else if (!quoted && (c == '\n' || c == '\r')) {
      if (filled) break;
      commas = semicolons = 0;
    } else if (!quoted && c == ',') ++commas;
    else if (!quoted && c == ';') ++semicolons;
    else if (c != ' ' && c != '\t') filled = true;
  }
  return semicolons > commas ? ';' : ',';
}

// Reads records one character at a time; `line` counts every line break,
// also those inside quotes.
class Reader {
 public:
  Reader(std::string_view text, char separator) : text_(text), sep_(separator) {}

  Outcome read(std::vector<CsvRecord>& records) {
    while (at_ < text_.size()) {
      CsvRecord record;
      record.line = line_;
      if (Outcome o = read_record(record); !o.ok()) return o;
      records.push_back(std::move(record));
    }
    return {};
  }

 private:
  bool at_line_end() const { return text_[at_] == '\n' || text_[at_] == '\r'; }

  // Steps over CRLF, LF or a lone CR.
  void line_break() {
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
    ++at_;
    ++line_;
  }

  Outcome read_record(CsvRecord& record) {
    for (;;) {
      record.field_lines.push_back(line_);
      std::string field;
      if (Outcome o = read_field(record.fields.size() + 1, field); !o.ok()) return o;
      record.fields.push_back(std::move(field));
      if (at_ >= text_.size()) return {};
      if (at_line_end()) {
        line_break();
        return {};
      }
      ++at_;  // the separator
    }
  }

  Outcome read_field(std::size_t column, std::string& field) {
    if (at_ < text_.size() && text_[at_] == '"') return read_quoted(column, field);
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != sep_ && !at_line_end()) {
      if (text_[at_] == '"')
        return refused(line_, column, "a quote inside a field that does not begin with one (quote the whole field)");
      ++at_;
    }
    field.assign(text_.substr(start, at_ - start));
    return {};
  }

  Outcome read_quoted(std::size_t column, std::string& field) {
    const std::size_t opened = line_;
    ++at_;
    for (;;) {
      if (at_ >= text_.size()) return refused(opened, column, "the quote opened here is never closed");
      const char c = text_[at_];
      if (c == '"') {
        if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
          field += '"';
          at_ += 2;
          continue;
        }
        ++at_;
        if (at_ < text_.size() && text_[at_] != sep_ && !at_line_end())
          return refused(line_, column, "text after the closing quote of a field");
        return {};
      }
      if (c == '\n' || c == '\r') {
        // A line break inside quotes is part of the field, as LF.
        line_break();
        field += '\n';
        continue;
      }
      field += c;
      ++at_;
    }
  }

  std::string_view text_;
  char sep_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
};

}  // namespace

std::string csv_place(std::size_t line, std::size_t column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

Outcome read_csv(std::string_view text, CsvTable& table, char separator) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // The last record's line break ends it; it starts no empty record.
  if (text.ends_with("\r\n")) text.remove_suffix(2);
  else if (text.ends_with('\n') || text.ends_with('\r')) text.remove_suffix(1);
  CsvTable read;
  read.separator = separator ? separator : detect_separator(text);
  if (Outcome o = Reader(text, read.separator).read(read.records); !o.ok()) return o;
  table = std::move(read);
  return {};
}

std::string csv_field(std::string_view text, char separator) {
  // A byte order mark would be taken for the file's own at its start.
  const bool quote = text.find_first_of(std::string{'"', '\r', '\n', separator}) != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' ')) ||
                     text.starts_with("\xEF\xBB\xBF");
  if (!quote) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

std::string csv_line(std::span<const std::string> fields, char separator) {
  // A record of one empty field would be an empty line, which a last line
  // break cannot be told from.
  if (fields.size() == 1 && fields[0].empty()) return "\"\"\r\n";
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) line += separator;
    line += csv_field(fields[i], separator);
  }
  return line + "\r\n";
}

}  // namespace vsk
