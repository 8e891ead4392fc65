#include "screens/base/help_file.h"

#include <cctype>
#include <climits>

namespace vsk {
namespace {

// One piece of a line as the help file is read: up to 99 bytes,
// ending after '\n' when the line is shorter. False at the end of the file.
bool read_piece(std::istream& in, std::string& piece) {
  piece.clear();
  char c;
  while (piece.size() < kHelpLineMax && in.get(c)) {
    piece += c;
    if (c == '\n') break;
  }
  return !piece.empty();
}

bool starts_with_percents(const std::string& s) { return s.size() >= 2 && s[0] == '%' && s[1] == '%'; }

// Reads a decimal number as scanf("%d") would, saturating instead of overflowing.
bool read_int(const std::string& s, std::size_t& pos, int& value) {
  while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
  bool negative = false;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negative = s[pos++] == '-';
  if (pos >= s.size() || !std::isdigit(static_cast<unsigned char>(s[pos]))) return false;
  long long v = 0;
  while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
    if (v <= INT_MAX) v = v * 10 + (s[pos] - '0');
    ++pos;
  }
  if (v > INT_MAX) v = INT_MAX;
  value = static_cast<int>(negative ? -v : v);
  return true;
}

// Text number of a marker line ".n", or -1 when the line is not one.
int marker_number(const std::string& line) {
  if (line.empty() || line[0] != '.') return -1;
  if (line.size() < 2 || !std::isdigit(static_cast<unsigned char>(line[1]))) return -1;
  std::size_t pos = 1;
  int n = 0;
  read_int(line, pos, n);
  return n;
}

std::string crlf_to_lf(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out += s[i];
  }
  return out;
}

struct IndexEntry {
  int chapter, paragraph, text;
};

int build_table(HelpIndex& index, const std::vector<IndexEntry>& entries) {
  index = {};
  for (const auto& e : entries) {
    if (e.chapter > index.max_chapter) index.max_chapter = e.chapter;
    if (e.paragraph > index.max_paragraph) index.max_paragraph = e.paragraph;
  }
  std::size_t cols = static_cast<std::size_t>(index.max_paragraph) + 1;
  if (static_cast<std::size_t>(index.max_chapter) > kHelpIndexMaxCells / cols) return -1;
  index.cells.assign(static_cast<std::size_t>(index.max_chapter) * cols, 0);
  for (const auto& e : entries)
    index.cells[static_cast<std::size_t>(e.chapter - 1) * cols + static_cast<std::size_t>(e.paragraph)] = e.text;
  return 0;
}

// Reads forward from the scan position, noting markers, until `number` is
// noted (for 0: until any marker is) or the file ends.
void scan_for_marker(HelpFile& help, int number) {
  auto found = [&] { return number == 0 ? !help.markers.empty() : help.markers.contains(number); };
  auto& in = *help.stream;
  in.clear();
  in.seekg(help.scan_pos);
  std::string piece;
  while (!help.scan_done && !found()) {
    std::streamoff at = in.tellg();
    if (!read_piece(in, piece)) {
      help.scan_done = true;
      break;
    }
    int n = marker_number(piece);
    if (n >= 0 && !help.markers.contains(n)) help.markers[n] = at;
    help.scan_pos = in.tellg();
  }
}

}  // namespace

bool parse_help_index_line(const std::string& line, int& chapter, int& paragraph, int& text) {
  std::size_t pos = 0;
  if (!read_int(line, pos, chapter) || pos >= line.size() || line[pos++] != ',') return false;
  if (!read_int(line, pos, paragraph) || pos >= line.size() || line[pos++] != ':') return false;
  return read_int(line, pos, text);
}

int load_help_index(HelpFile& help, std::unique_ptr<std::istream> stream, std::size_t body_limit,
                    const HelpColours& colours) {
  help = HelpFile{};
  help.stream = std::move(stream);
  help.body_limit = body_limit;
  help.colours = colours;
  auto& in = *help.stream;
  std::string piece;
  bool opened = false;
  while (read_piece(in, piece))
    if (starts_with_percents(piece)) {
      opened = true;
      break;
    }
  if (!opened) return -1;

  std::vector<IndexEntry> entries;
  bool closed = false;
  while (read_piece(in, piece)) {
    if (starts_with_percents(piece)) {
      closed = true;
      break;
    }
    IndexEntry e{};
    // A text number below 1 is kept: it names no text, and a later line
    // can clear an earlier one so.
    if (parse_help_index_line(piece, e.chapter, e.paragraph, e.text) && e.chapter >= 1 && e.paragraph >= 0)
      entries.push_back(e);
  }
  if (!closed) return -1;
  if (build_table(help.index, entries) != 0) return -1;
  help.scan_pos = in.tellg();
  // The first marker is found now; later ones when they are asked for.
  scan_for_marker(help, 0);
  return 0;
}

int help_text_number(const HelpIndex& index, int chapter, int paragraph) {
  if (chapter < 1 || chapter > index.max_chapter) return 0;
  auto cols = static_cast<std::size_t>(index.max_paragraph) + 1;
  auto row = static_cast<std::size_t>(chapter - 1) * cols;
  if (paragraph < 1 || paragraph > index.max_paragraph || index.cells[row + static_cast<std::size_t>(paragraph)] == 0)
    paragraph = 0;
  return index.cells[row + static_cast<std::size_t>(paragraph)];
}

int load_help_text(HelpFile& help, int number) {
  if (number >= 1 && help.loaded.number == number) return 0;
  if (number < 1) return -1;
  if (!help.markers.contains(number)) scan_for_marker(help, number);
  auto found = help.markers.find(number);
  if (found == help.markers.end()) return -1;

  auto& in = *help.stream;
  in.clear();
  in.seekg(found->second);
  std::string piece;
  read_piece(in, piece);  // the marker line
  HelpText text;
  text.number = number;
  if (read_piece(in, piece)) text.title = crlf_to_lf(piece);
  std::string raw;
  while (read_piece(in, piece)) {
    if (piece[0] == '.') break;
    if (raw.size() + piece.size() >= help.body_limit) break;
    raw += piece;
  }
  text.body = crlf_to_lf(raw);
  help.loaded = std::move(text);
  return 0;
}

}  // namespace vsk
