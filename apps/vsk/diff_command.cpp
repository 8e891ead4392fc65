// vsk diff A B: two parameter sets compared field by field; either side may
// be the EPROM in a programmer (--port).
#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/vsk/command.h"
#include "apps/vsk/eprom_command.h"
#include "formats/data_folders.h"
#include "formats/parameter_diff.h"
#include "platform/local_date.h"

namespace vsk::cli {
namespace {

// Exit statuses of diff, as diff(1) has them.
constexpr int kExitDiffers = 1;
constexpr int kExitTrouble = 2;

struct DiffOptions {
  std::string a, b;
  ProgrammerOptions programmer;
  std::string templates;
  bool json = false;
  bool raw = false;
};

DiffSide eprom_side(const DiffOptions& opt, const ProgrammerKinds& kinds, const std::string& today) {
  EpromImage image{};
  try {
    const ProgrammerChoice choice = chosen_programmer(opt.programmer, kinds);
    const ReadChecks checks{!opt.raw, !opt.raw};
    fail_unless_ok(run_on_programmer(choice, "reading",
                                     [&](const ProgrammerAt& at, const Work& work) {
                                       return read_eprom(at, image, ReadScope::whole, checks, work);
                                     },
                                     LogRow{&image, "", "", std::nullopt}),
                   "--raw compares it as it is");
    return eprom_diff_side("EPROM, " + programmer_label(choice), image, today);
  } catch (const CommandFailure& e) {
    throw CommandFailure(kExitTrouble, e.what());
  }
}

DiffSide file_side(const std::string& file, const DataFolders& folders, const std::string& today) {
  Input input;
  if (Outcome o = read_input(file, input); !o.ok()) fail(kExitTrouble, o);
  DiffSide side;
  if (Outcome o = load_diff_side(input.name, input.bytes, folders, today, side); !o.ok())
    fail(kExitTrouble, o);
  tell_format(input.name, side.taken);
  return side;
}

// The exit status: 0 the same, kExitDiffers different.
int print_diff(const DiffOptions& opt, const DiffSide& a, const DiffSide& b) {
  const ParameterDiff diff = diff_parameter_sets(a, b);
  std::cout << (opt.json ? diff_json(diff, a, b) : diff_text(diff, a, b)) << std::flush;
  if (!std::cout) throw CommandFailure(kExitTrouble, "cannot write the output");
  return diff.equal() ? kExitOk : kExitDiffers;
}

int run_diff(const DiffOptions& opt, const ProgrammerKinds& kinds, bool port_first) {
  const bool with_eprom = !opt.programmer.port.empty();
  if (opt.a.empty() || with_eprom != opt.b.empty())
    throw CommandFailure(kExitTrouble, with_eprom ? "compare one file with the EPROM of --port"
                                                  : "name two files, or one file and --port");
  if (is_standard_stream(opt.a) && is_standard_stream(opt.b))
    throw CommandFailure(kExitTrouble, "A and B both name the standard input, which is read once");
  const std::string today = local_today();
  // Made once for both sides: finding the installed data folder asks the
  // kernel where the program lies, which a short command notices.
  const DataFolders folders = data_folders(opt.templates);
  // Each side made in its place: a side is 10 KB, and every copy on the
  // stack is pages that a short command faults in.
  if (!with_eprom) {
    const DiffSide a = file_side(opt.a, folders, today);
    const DiffSide b = file_side(opt.b, folders, today);
    return print_diff(opt, a, b);
  }
  // The file first, so that a file that cannot be read costs no EPROM read.
  const DiffSide file = file_side(opt.a, folders, today);
  const DiffSide eprom = eprom_side(opt, kinds, today);
  return port_first ? print_diff(opt, eprom, file) : print_diff(opt, file, eprom);
}

}  // namespace

void add_diff_command(CLI::App& app, const ProgrammerKinds& kinds, int& status) {
  auto opt = std::make_shared<DiffOptions>();
  auto* cmd = app.add_subcommand("diff", "Compare two parameter sets field by field; either may be the EPROM of a "
                                         "programmer (--port)");
  add_common_flags(*cmd);
  cmd->add_option("A", opt->a, "the first set: a file of any format (see vsk --help); - reads the standard input");
  cmd->add_option("B", opt->b, "the second set (none with --port); - reads the standard input");
  add_programmer_options(*cmd, opt->programmer, kinds);
  add_templates_option(*cmd, opt->templates);
  cmd->add_flag("--json", opt->json, "print the differences as JSON, for scripts");
  cmd->add_flag("--raw", opt->raw,
                "compare an EPROM as it is, whatever its software version and checksum (with --port)");
  cmd->footer(
      "The differences are listed with the screens' labels and both values (frequencies in MHz, codes as\n"
      "typed, dates as shown); channels are matched by number; the bytes outside the parameter areas (the\n"
      "firmware) are summarised. `vsk diff job.dat --port sim` reads the EPROM as B, `vsk diff --port sim\n"
      "job.dat` as A.\n"
      "A data file or JSON set is compared as the image it would be burnt with (over its firmware\n"
      "template); a .bin, .int or EPROM as it stands. Job data (customer, remarks, ...) is compared only\n"
      "between two data files or sets: an EPROM holds none. An EPROM without a known software version,\n"
      "or whose image fails its checksum and complement, is refused unless --raw.\n"
      "Exit status: 0 the same, 1 different, 2 trouble (a file or the EPROM could not be read, a bad\n"
      "command line).");
  cmd->callback([opt, cmd, &kinds, &status] {
    // The EPROM is side A when --port comes before the file.
    bool port_first = false;
    for (const CLI::Option* o : cmd->parse_order()) {
      if (o->get_name() == "--port") port_first = true;
      if (o->get_name() == "A") break;
    }
    status = run_diff(*opt, kinds, port_first);
  });
}

}  // namespace vsk::cli
