// The CSV reader on arbitrary bytes: a refusal is fine, a crash is not. What
// it reads, written again with its separator, reads back to the same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  vsk::CsvTable table;
  if (!vsk::read_csv(text, table).ok()) return 0;
  std::string written;
  for (const auto& r : table.records) written += vsk::csv_line(r.fields, table.separator);
  vsk::CsvTable again;
  if (!vsk::read_csv(written, again, table.separator).ok()) std::abort();
  if (again.records.size() != table.records.size()) std::abort();
  for (std::size_t i = 0; i < table.records.size(); ++i)
    if (again.records[i].fields != table.records[i].fields) std::abort();
  return 0;
}
