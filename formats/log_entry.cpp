#include "formats/log_entry.h"

#include <algorithm>

#include "image/image_build.h"
#include "model/cp437.h"
#include "model/feedback.h"
#include "model/working_data.h"
#include "platform/sha256.h"

namespace vsk {
namespace {

// A CP437 field of the administrative record as UTF-8, without its padding.
std::string field_text(std::string_view cp437_text) {
  const auto end = cp437_text.find_last_not_of(" \0", std::string_view::npos, 2);
  return end == std::string_view::npos ? std::string() : cp437_to_utf8(cp437_text.substr(0, end + 1));
}

}  // namespace

LogEntry new_log_entry(std::string_view program, LogOperation operation) {
  LogEntry e;
  e.host = host_name();
  e.user_name = user_name();
  e.program = program;
  e.operation = operation;
  return e;
}

void stamp_log_entry(LogEntry& entry, LogStart started) {
  const auto took = std::chrono::steady_clock::now() - started;
  entry.time_utc = utc_now_text();
  entry.duration_ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
}

void describe_image(const EpromImage& image, LogEntry& entry) {
  entry.image_sha256 = sha256_hex(image);
  WorkingData data;
  std::copy(image.begin(), image.end(), data.image.begin());
  SilentFeedback quiet;
  decode_image(data, quiet);
  entry.checksum = data.identification.checksum;
  entry.prom_number = data.identification.prom_number;
  entry.software_version = data.identification.software_version;
  entry.id_code = cp437_to_utf8(data.options.id_code);
  entry.band = data.options.band + 1;
}

void describe_admin(const AdminData& admin, LogEntry& entry) {
  entry.customer = field_text(admin.customer);
  entry.client = field_text(admin.client);
  entry.made_by = field_text(admin.made_by);
}

LogStatus write_log_entry(WorkshopLog& log, const LogEntry& entry) {
  if (entry.checksum && entry.image_sha256.empty())
    return {"cannot write the workshop's log " + log.where() + ": the image's SHA-256 cannot be made: " +
            sha256_trouble()};
  return log.write(entry);
}

}  // namespace vsk
