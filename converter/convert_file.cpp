#include "converter/convert_file.h"

#include <ctime>

#include "converter/printout.h"
#include "converter/resources.h"
#include "formats/data_record.h"
#include "formats/intel_hex.h"
#include "model/cp437.h"

namespace vsk {
namespace {

std::size_t extension_start(std::string_view name) {
  const auto slash = name.find_last_of('/');
  const auto dot = name.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return name.size();
  return dot;
}

// File names are UTF-8 on this system; the log is CP437.
std::string log_text_of(std::string_view name) {
  if (auto text = utf8_to_cp437(name)) return *text;
  std::string text(name);
  for (char& c : text)
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  return text;
}

std::string result_word(bool ok) { return ok ? "successfull" : "failed"; }

bool load(FileKind kind, const std::string& file, const ConverterContext& context, DataRecord& record,
          std::string& reason) {
  switch (kind) {
    case FileKind::data:
      if (load_data_file(file, record)) return true;
      read_input_file(file, 0);  // an unreadable file is an error, not a refused one
      return false;
    case FileKind::binary: return load_binary_file(file, context.reproduction, record, reason);
    case FileKind::intel: return load_intel_file(file, context.reproduction, record, reason);
    case FileKind::unknown: break;
  }
  return false;
}

bool save(FileKind kind, const std::string& file, const DataRecord& record, const ConverterContext& context) {
  switch (kind) {
    case FileKind::data: return write_output_file(file, record);
    case FileKind::binary: return save_binary_file(file, record, context.templates);
    case FileKind::intel: return save_intel_file(file, record, context.templates);
    case FileKind::unknown: break;
  }
  return false;
}

void write_printout(const std::string& file_name, const DataRecord& record, bool printout_wanted, Log* log,
                    const ConverterContext& context) {
  std::vector<std::string> lines;
  if (!build_printout(record, context.printout_template, context.header_contact, lines)) {
    log_line(log, "Error decoding datafile");
    return;
  }
  log_line(log, "");
  if (!printout_wanted) return;
  const std::string text = join_crlf(lines);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  // The result stays that of the saves; a lost printout is still reported.
  if (!write_output_file(with_extension(file_name, ".txt"), {bytes, text.size()}))
    log_line(log, "Saving \".TXT\" file... failed");
}

}  // namespace

std::string_view kind_name(FileKind kind) {
  switch (kind) {
    case FileKind::data: return "Data";
    case FileKind::binary: return "Binary";
    case FileKind::intel: return "Intel";
    case FileKind::unknown: break;
  }
  return "Unknown";
}

FileKind file_kind(std::string_view file_name) {
  std::string ext(file_name.substr(extension_start(file_name)));
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (ext == ".DAT") return FileKind::data;
  if (ext == ".BIN") return FileKind::binary;
  if (ext == ".INT") return FileKind::intel;
  return FileKind::unknown;
}

std::string with_extension(std::string_view file_name, std::string_view ext) {
  return std::string(file_name.substr(0, extension_start(file_name))) + std::string(ext);
}

void log_line(Log* log, std::string_view text) {
  if (log) log->emplace_back(text);
}

ConverterContext make_context(const ConverterSettings& settings) {
  ConverterContext context;
  context.templates = builtin_templates();
  context.printout_template = builtin_printout();
  context.reproduction.producer = settings.producer;
  context.reproduction.contact = settings.contact;
  context.header_contact = settings.contact;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  context.reproduction.day = local.tm_mday;
  context.reproduction.month = local.tm_mon + 1;
  context.reproduction.year = local.tm_year + 1900;
  return context;
}

bool convert_file(const std::string& file_name, OutputSet outputs, bool printout_wanted, Log* log,
                  const ConverterContext& context) {
  log_line(log, "Opening file: " + log_text_of(file_name));
  const FileKind kind = file_kind(file_name);
  DataRecord record{};
  std::string reason;
  bool ok = false;
  if (kind == FileKind::unknown)
    log_line(log, "Data format could not be determined");
  else
    ok = load(kind, file_name, context, record, reason);
  if (!reason.empty()) log_line(log, reason);
  log_line(log, "VASKOR " + std::string(kind_name(kind)) + " file load " + result_word(ok));
  if (!ok) return false;

  outputs = static_cast<OutputSet>(outputs & ~output_bit(kind));
  struct Step {
    FileKind kind;
    const char* ext;
    const char* shown;
  };
  constexpr Step kSteps[] = {{FileKind::data, ".dat", ".DAT"},
                             {FileKind::binary, ".bin", ".BIN"},
                             {FileKind::intel, ".int", ".INT"}};
  for (const Step& step : kSteps) {
    if (!ok) break;
    if (!(outputs & output_bit(step.kind))) continue;
    ok = save(step.kind, with_extension(file_name, step.ext), record, context);
    log_line(log, std::string("Saving \"") + step.shown + "\" file... " + result_word(ok));
  }
  if (ok) write_printout(file_name, record, printout_wanted, log, context);
  return ok;
}

}  // namespace vsk
