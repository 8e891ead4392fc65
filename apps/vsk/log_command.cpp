// vsk log: the operations of the workshop's log that match, newest first.
#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/vsk/command.h"
#include "apps/vsk/eprom_command.h"
#include "apps/vsk/log_row.h"
#include "formats/log_rows.h"
#include "platform/log_dates.h"
#include "platform/sha256.h"

namespace vsk::cli {
namespace {

// Exit statuses of log, as grep(1) has them.
constexpr int kExitNoRows = 1;
// Also the status of a bad command line, as the help says, so a script cannot tell the two apart
// by number.
constexpr int kExitTrouble = 2;

// An empty string or an unset optional means that the condition was not given. The PROM number is
// optional because 0 is a number one can ask for.
struct LogOptions {
  std::string radio;
  std::optional<std::int64_t> prom;
  std::string customer;
  std::string operation;
  std::string since;
  std::string until;
  std::optional<std::int64_t> limit;
  std::string image;
  std::string templates;
  bool json = false;
  bool csv = false;
};

// The option's name is passed in only so that the message can say which of the two dates was
// wrong.
LocalDate date_of(const std::string& option, const std::string& text) {
  const auto day = parse_log_date(text);
  if (!day) throw CommandFailure(kExitUsage, option + " " + text + ": expected a date as yyyy-mm-dd or dd.mm.yyyy");
  return *day;
}

// Builds the query's conditions and refuses bad ones by throwing, before the log is touched.
// Fields whose option was not given keep their defaults.
LogFilter filter_of(const LogOptions& o) {
  LogFilter f;
  f.radio = o.radio;
  f.prom_number = o.prom;
  f.customer = o.customer;
  if (!o.operation.empty()) f.operation = parse_log_operation(o.operation);
  if (!o.since.empty()) f.since_utc = local_day_start_utc(date_of("--since", o.since));
  if (!o.until.empty()) f.before_utc = local_day_end_utc(date_of("--until", o.until));
  // Checked only when both bounds are given. The bounds are compared directly, so both must be
  // written in one form whose order is that of time.
  if (!f.since_utc.empty() && !f.before_utc.empty() && f.before_utc <= f.since_utc)
    throw CommandFailure(kExitUsage, "--until " + o.until + " is before --since " + o.since);
  f.limit = o.limit;
  if (!o.image.empty()) {
    // The hash is made over the converted image, not the file's own bytes, so a data file and a
    // .bin that give the same image find the same rows. The whole-image check is off, so an image
    // with a wrong checksum can be looked up too.
    f.image_sha256 = sha256_hex(image_for_file(o.image, o.templates, false));
    // An empty hash has to stop here: left in the filter, it would look the same as no --image at
    // all.
    if (f.image_sha256.empty())
      throw CommandFailure(kExitTrouble, o.image + ": its SHA-256 cannot be made: " + sha256_trouble());
  }
  return f;
}

void run_log(const LogOptions& options) {
  const LogFilter filter = filter_of(options);
  const auto log = configured_log();
  if (!log) throw CommandFailure(kExitTrouble, "the workshop's log is off (workshop_log = off in vaskor.conf)");
  std::vector<LogEntry> rows;
  if (const LogStatus read = log->query(filter, rows); !read.ok()) throw CommandFailure(kExitTrouble, read.error);
  // JSON and CSV are printed even without rows, so a script still gets output in the form it asked
  // for; the table is left out then.
  if (options.json) std::cout << log_rows_json(rows);
  else if (options.csv) std::cout << log_rows_csv(rows);
  else if (!rows.empty()) std::cout << log_rows_table(rows);
  // Buffered output may fail only when it is flushed, so the stream is tested after this and not
  // before.
  std::cout.flush();
  if (!std::cout) throw CommandFailure(kExitTrouble, "cannot write the output");
  // Comes last, so the output is already written when an empty result becomes status 1.
  if (rows.empty()) throw CommandFailure(kExitNoRows, "no operation in the workshop's log " + log->where() + " matches");
}

}  // namespace

void add_log_command(CLI::App& app) {
  // The parser writes into these fields after this function has returned; the callback's copy of
  // the pointer keeps them alive until then.
  auto options = std::make_shared<LogOptions>();
  auto* cmd = app.add_subcommand(
      "log",
      "Show the operations of the workshop's log (burn, verify, read, blank, erase, save, print),\n"
      "newest first; every option given must match. The log is the one vaskor.conf names\n"
      "(workshop_log), by default workshop.sqlite in $XDG_DATA_HOME/vaskor.");
  add_common_flags(*cmd);
  cmd->add_option("--radio", options->radio, "the radio of a fleet, by its name")->option_text("NAME");
  cmd->add_option("--prom", options->prom, "the PROM number")->option_text("N")->check(CLI::Range(0, 65535));
  cmd->add_option("--customer", options->customer, "a part of the customer's name, in any case")
      ->option_text("TEXT");
  // The accepted words come from the log's own list of names, so filter_of can parse the operation
  // without a check of its own.
  std::vector<std::string> operations;
  for (std::string_view name : kLogOperationNames) operations.emplace_back(name);
  cmd->add_option("--operation", options->operation, "burn, verify, read, blank, erase, save or print")
      ->option_text("OP")
      ->check(CLI::IsMember(operations));
  cmd->add_option("--since", options->since, "from this day on (yyyy-mm-dd or dd.mm.yyyy, local time)")
      ->option_text("DATE");
  cmd->add_option("--until", options->until, "up to the end of this day")->option_text("DATE");
  // The lower bound is 1, so a limit of 0 is refused by the parser instead of asking for no rows.
  cmd->add_option("--limit", options->limit, "at most N rows, the newest")
      ->option_text("N")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 40));
  cmd->add_option("--image", options->image,
                  "every operation on the image of FILE (any file that burn takes), found by its SHA-256")
      ->option_text("FILE")
      ->check(CLI::ExistingFile);
  add_templates_option(*cmd, options->templates);
  auto* json = cmd->add_flag("--json", options->json, "print JSON, an object per row, times in UTC");
  auto* csv = cmd->add_flag("--csv", options->csv, "print CSV, a header line and a line per row, times in UTC");
  json->excludes(csv);
  cmd->footer(
      "Exit status: 0 rows were found, 1 none matched, 2 bad command line or the log could not be read.\n"
      "The table shows local times; a day of --since and --until is a day of local time.");
  cmd->callback([options] { run_log(*options); });
}

}  // namespace vsk::cli
