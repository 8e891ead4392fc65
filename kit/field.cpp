#include "kit/field.h"

#include <charconv>


namespace vsk {

int Field::column_of(int i) const {
  int n = 0;
  for (int p = 0; p < static_cast<int>(picture.size()); ++p)
    if (picture[p] == '#' && n++ == i) return col + p;
  return col + static_cast<int>(picture.size());
}

std::string Field::shown() const {
  std::string s = picture;
  std::size_t n = 0;
  for (char& c : s)
    if (c == '#') c = n < record.size() ? record[n++] : ' ';
  return s;
}

void set_record(Field& f, std::string_view text) {
  std::string r(text.substr(0, f.record.size()));
  r.resize(f.record.size(), ' ');
  f.record = std::move(r);
}

std::optional<long long> parse_decimal(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  std::size_t j = t.size();
  while (j > i && t[j - 1] == ' ') --j;
  t = t.substr(i, j - i);
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  long long v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

}  // namespace vsk
