#include "converter/convert_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "converter/printout.h"
#include "converter/resources.h"
#include "formats/data_record.h"
#include "formats/outcome_text.h"
#include "image/identification_codec.h"
#include "model/cp437.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"
#include "platform/local_date.h"

namespace vsk {
namespace {

// The printout's: a name the converter writes, never one it reads.
constexpr std::string_view kPrintoutExtension = ".txt";

std::size_t extension_start(std::string_view name) {
  const auto slash = name.find_last_of('/');
  const auto dot = name.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return name.size();
  return dot;
}

bool equal_without_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// File names are UTF-8 on this system; the log is CP437.
std::string log_text_of(std::string_view name) { return utf8_to_cp437_marked(name); }

std::string_view result_word(bool ok) { return ok ? "successfull" : "failed"; }

// The reason of a refused step, as one log line (without the file, which the
// opening line names).
void log_reason(Log* log, const Outcome& outcome) {
  const std::string words = reason_text(outcome);
  log_line(log, outcome.where.empty() ? log_text_of(words) : log_text_of(outcome.where + ": " + words));
}

Outcome load(const FileFormat& format, const std::string& file, const ConverterContext& context, DataRecord& record) {
  if (format.holds == Holds::data_file) return load_data_file(file, record, context.data_files);
  record.fill(0);
  std::string bytes;
  if (Outcome read = read_format_file(file, format, bytes); !read.ok()) return read;
  std::vector<std::uint8_t> image;
  Outcome o = format.read_image(bytes, image);
  if (o.ok()) o = record_from_image(image, context.reproduction, record);
  if (!o.ok()) o.path = file;
  return o;
}

// The format a file's content shows, for a name that says none; null when
// it shows none the converter reads. A file that cannot be read stops the
// conversion as its load would.
const FileFormat* format_of_content(const std::string& file, Outcome& stopped, Log* log) {
  std::string start;
  if (Outcome read = read_file(file, kEpromSize + 1, start); !read.ok()) {
    stopped = read;
    return nullptr;
  }
  const FileFormat* format = format_by_content(start, start.size());
  if (format == nullptr || format->holds == Holds::parameter_set) return nullptr;
  log_line(log, "No extension gives the format; read as " + std::string(format->log_name) + " (" +
                    std::string(format->recognised_by) + ")");
  return format;
}

// An existing data file that holds other data is kept when the context asks.
bool keep_existing(const std::string& file, const DataRecord& record, const ConverterContext& context) {
  if (!context.keep_differing_data_files) return false;
  std::string old;
  if (!read_file(file, kDataFileSize + 1, old).ok()) return false;  // nothing there to lose
  return old != std::string_view(reinterpret_cast<const char*>(record.data()), record.size());
}

// A data file is reproduced only from an image that a read of the EPROM
// would take.
Outcome plausible_for_data_file(const DataRecord& record, const ConverterContext& context) {
  const std::uint8_t version_byte = record[rec::kParameterBlock];
  if (context.raw_images || is_known_software_version(version_byte)) return {};
  char text[96];
  std::snprintf(text, sizeof text, "byte 0x300 is 0x%02X, whose software version %d is not 1 or 2", version_byte,
                version_byte & 0x3F);
  Outcome o = failure(Reason::unknown_software);
  o.detail = text + context.raw_hint;
  return o;
}

// The bytes of each output; the EPROM image is built once for the .BIN and
// the .INT.
class OutputBytes {
 public:
  OutputBytes(const DataRecord& record, const ConverterContext& context) : record_(record), context_(context) {}

  Outcome make(const FileFormat& format, const std::string& file, std::string& bytes) {
    if (format.holds == Holds::data_file) {
      bytes.assign(record_.begin(), record_.end());
      return {};
    }
    if (!image_) {
      image_.emplace();
      built_ = build_eprom_image(record_, context_.templates, *image_);
    }
    if (!built_.ok()) return built_;
    format.write_image(*image_, file, bytes);
    return {};
  }

 private:
  const DataRecord& record_;
  const ConverterContext& context_;
  std::optional<EpromImage> image_;
  Outcome built_;
};

// The outputs of one input, replaced together once all are written. The log
// has said "successfull" for each one written; when they are not replaced
// after all, its last line says so. A failed output abandons them all.
class Outputs {
 public:
  Outputs(const std::string& input, Log* log, Durability durability)
      : input_(input), log_(log), set_(durability) {}
  ~Outputs() { give_up(); }

  Outcome add(const std::string& file, std::string_view bytes) {
    const Outcome o = set_.add(file, bytes);
    added_ = added_ || o.ok();
    return o;
  }
  // A failure after some outputs were logged: none of them is replaced.
  void give_up() {
    if (!added_) return;
    added_ = false;
    set_.abandon();
    log_line(log_, "No output of " + log_text_of(input_) + " was replaced");
  }
  Outcome commit() {
    if (!added_) return {};
    added_ = false;
    const Outcome o = set_.commit();
    if (!o.ok()) {
      log_reason(log_, o);
      log_line(log_, set_.replaced() == 0 ? "No output of " + log_text_of(input_) + " was replaced"
                                          : "Only some outputs of " + log_text_of(input_) + " were replaced");
    }
    return o;
  }

 private:
  const std::string& input_;
  Log* log_;
  ReplacementSet set_;
  bool added_ = false;
};

// The printout: built and logged; written into the outputs when wanted. A
// template it cannot use does not change the result of the saves.
Outcome write_printout(const std::string& file_name, const DataRecord& record, bool printout_wanted, Log* log,
                       const ConverterContext& context, Outputs& outputs) {
  thread_local std::string text;  // its storage serves every conversion of this thread
  const Outcome built = print_record(record, context.printout_template, context.header_contact, text);
  if (stops_the_conversion(built)) return built;
  if (!built.ok()) {
    log_line(log, "Error decoding datafile");
    return {};
  }
  log_line(log, "");
  if (!printout_wanted) return {};
  const Outcome saved = outputs.add(with_extension(file_name, kPrintoutExtension), text);
  if (!saved.ok() && !stops_the_conversion(saved)) {
    log_reason(log, saved);
    log_line(log, "Saving \".TXT\" file... failed");
  }
  return saved;
}

// A failure that ended the conversion at once.
FileConversion stopped(const Outcome& why) {
  FileConversion result;
  result.stopped = why;
  return result;
}

// A failure the log told, as one line naming the file.
FileConversion failed(const std::string& input, const Outcome& why) {
  FileConversion result;
  result.failure = why.path.empty() ? input + ": " + describe(why) : describe(why);
  return result;
}

}  // namespace

std::string_view kind_name(const FileFormat* format) { return format == nullptr ? "Unknown" : format->log_name; }

OutputSet converter_outputs() {
  OutputSet outputs = 0;
  for (const FileFormat& f : file_formats())
    if (f.converter_output) outputs |= output_bit(f.id);
  return outputs;
}

const FileFormat* file_kind(std::string_view file_name) {
  const FileFormat* format = format_by_extension(file_name.substr(extension_start(file_name)));
  if (format == nullptr || format->holds == Holds::parameter_set) return nullptr;
  return format;
}

std::string with_extension(std::string_view file_name, std::string_view ext) {
  return std::string(file_name.substr(0, extension_start(file_name))) + std::string(ext);
}

void log_line(Log* log, std::string_view text) {
  if (log) log->emplace_back(text);
}

std::vector<std::filesystem::path> output_files(const std::vector<std::string>& inputs) {
  std::vector<std::filesystem::path> files;
  for (const auto& input : inputs) {
    for (const FileFormat& f : file_formats())
      if (f.converter_output) files.emplace_back(with_extension(input, f.extensions[0]));
    files.emplace_back(with_extension(input, kPrintoutExtension));
  }
  return files;
}

bool stops_the_conversion(const Outcome& outcome) {
  switch (outcome.reason) {
    case Reason::cannot_open:
    case Reason::cannot_create:
    case Reason::cannot_read:
    case Reason::not_a_file:
    case Reason::bad_hex_digit:
    case Reason::bad_date: return true;
    default: return false;
  }
}

ConverterContext make_context(const ConverterSettings& settings) { return make_context(settings, local_date()); }

ConverterContext make_context(const ConverterSettings& settings, const LocalDate& today) {
  ConverterContext context;
  context.templates = builtin_templates();
  context.printout_template = builtin_printout();
  context.reproduction.producer = settings.producer;
  context.reproduction.contact = settings.contact;
  context.header_contact = settings.contact;
  context.reproduction.day = today.day;
  context.reproduction.month = today.month;
  context.reproduction.year = today.year;
  return context;
}

FileConversion convert_file(const std::string& file_name, OutputSet outputs, bool printout_wanted, Log* log,
                            const ConverterContext& context) {
  log_line(log, "Opening file: " + log_text_of(file_name));
  const FileFormat* format = file_kind(file_name);
  FileConversion result;
  const std::string_view extension = std::string_view(file_name).substr(extension_start(file_name));
  if (format == nullptr && context.formats_by_content && format_by_extension(extension) == nullptr &&
      !equal_without_case(extension, kPrintoutExtension)) {
    format = format_of_content(file_name, result.stopped, log);
    if (!result.stopped.ok()) return result;
  }
  DataRecord record{};
  if (format == nullptr) {
    log_line(log, "Data format could not be determined");
    result.failure = file_name + ": data format could not be determined";
  } else {
    const Outcome loaded = load(*format, file_name, context, record);
    if (stops_the_conversion(loaded)) return stopped(loaded);
    if (!loaded.ok()) {
      log_reason(log, loaded);
      result = failed(file_name, loaded);
    }
    result.ok = loaded.ok();
  }
  log_line(log, "VASKOR " + std::string(kind_name(format)) + " file load " + std::string(result_word(result.ok)));
  if (!result.ok) return result;

  if (format->converter_output) outputs = static_cast<OutputSet>(outputs & ~output_bit(format->id));
  OutputBytes maker(record, context);
  Outputs written(file_name, log, context.durability);
  bool kept = false;  // a kept data file does not stop the later steps
  thread_local std::string bytes;  // its storage serves every conversion of this thread
  for (const FileFormat& step : file_formats()) {
    if (!step.converter_output || !(outputs & output_bit(step.id))) continue;
    const std::string out = with_extension(file_name, step.extensions[0]);
    std::string shown(step.extensions[0]);
    for (char& c : shown)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (step.holds == Holds::data_file && keep_existing(out, record, context)) {
      Outcome differs = failure(Reason::file_differs, out);
      differs.detail = std::filesystem::path(out).filename().string() +
                       " holds other data than the one reproduced from " +
                       std::filesystem::path(file_name).filename().string() + "; kept (--force replaces it)";
      log_reason(log, differs);
      log_line(log, "Saving \"" + shown + "\" file... " + std::string(result_word(false)));
      result = failed(file_name, differs);
      kept = true;
      continue;
    }
    Outcome saved = step.holds == Holds::data_file ? plausible_for_data_file(record, context) : Outcome{};
    if (saved.ok()) saved = maker.make(step, out, bytes);
    if (saved.ok()) saved = written.add(out, bytes);
    if (stops_the_conversion(saved)) return stopped(saved);
    if (!saved.ok()) log_reason(log, saved);
    log_line(log, "Saving \"" + shown + "\" file... " + std::string(result_word(saved.ok())));
    if (!saved.ok()) return failed(file_name, saved);
  }
  if (Outcome printout = write_printout(file_name, record, printout_wanted, log, context, written); !printout.ok())
    return stops_the_conversion(printout) ? stopped(printout) : failed(file_name, printout);
  if (Outcome committed = written.commit(); !committed.ok())
    return stops_the_conversion(committed) ? stopped(committed) : failed(file_name, committed);
  result.ok = !kept;
  return result;
}

}  // namespace vsk
