// vsk: the command-line companion. Each subcommand registers itself from its
// own file under vsk/.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <iostream>

#include "apps/vsk/command.h"
#include "eprom/programmer_kinds.h"
#include "formats/data_folders.h"
#include "formats/file_formats.h"
#include "formats/outcome_text.h"
#include "formats/parameter_set.h"
#include "platform/atomic_file.h"

namespace vsk::cli {

void save_outputs(const std::vector<ParameterOutput>& outputs, WorkingData& data, const DataFolders& folders) {
  std::vector<ParameterOutput> named;
  std::string to_stdout;
  bool stdout_wanted = false;
  for (const ParameterOutput& output : outputs) {
    if (is_standard_stream(output.file.string())) {
      // Made before any file is replaced: what fails here fails them all.
      if (Outcome made = parameter_set_bytes(output.file, output.format, data, folders, to_stdout); !made.ok())
        fail(kExitFailure, made);
      stdout_wanted = true;
    } else if (!output.file.empty()) {
      named.push_back(output);
    }
  }
  std::size_t replaced = 0;
  const Outcome saved = save_parameter_files(named, data, folders, replaced);
  if (saved.ok()) {
    if (stdout_wanted) write_standard_output(to_stdout);
    return;
  }
  std::string hint;
  if (named.size() > 1 && replaced == 0) hint = "no output was replaced";
  if (replaced > 0) {
    hint = "only ";
    for (std::size_t i = 0; i < replaced; ++i) hint += (i ? ", " : "") + named[i].file.string();
    hint += replaced == 1 ? " was replaced" : " were replaced";
  }
  fail(kExitFailure, saved, hint);
}

void check_output_kind(const std::string& option, const std::string& file, Format format) {
  const FileFormat* named = format_by_name(file);
  if (file.empty() || named == nullptr || named->id == format) return;
  throw CommandFailure(kExitUsage, option + " " + file + ": " + std::string(file_format(format).a_name) +
                                       " must not end in " + std::filesystem::path(file).extension().string() +
                                       ", which names another kind of file");
}

void check_distinct_outputs(const std::string& option_a, const std::string& a, const std::string& option_b,
                            const std::string& b) {
  if (a.empty() || b.empty()) return;
  namespace fs = std::filesystem;
  // A write goes through links to the file they lead to: names are the same
  // when those files' folders and names are.
  const auto entry = [](const std::string& name) {
    const fs::path file = fs::absolute(replaced_file(name)).lexically_normal();
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(file.parent_path(), ec);
    return (ec ? file.parent_path() : folder) / file.filename();
  };
  const bool same = entry(a) == entry(b);
  if (same) throw CommandFailure(kExitUsage, option_a + " and " + option_b + " both name " + b);
}

// An argument that the parser took for an option but that names a file: an
// existing one, or one with the extension of a file the commands take.
const char* dashed_file_name(int argc, char** argv) {
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg.size() < 2 || arg[0] != '-' || arg.starts_with("--")) continue;
    std::error_code ec;
    if (std::filesystem::exists(std::string(arg), ec) || has_format_extension(std::string(arg)))
      return argv[i];
  }
  return nullptr;
}

// The word where a command was expected that names none: the parser only says
// that a command is required. Empty when the words name known commands.
std::string unknown_command(CLI::App& app, int argc, char** argv) {
  CLI::App* at = &app;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg.starts_with("-")) continue;  // the flags before a command take no values
    if (at->get_subcommands([](CLI::App*) { return true; }).empty()) break;
    CLI::App* next = nullptr;
    for (CLI::App* sub : at->get_subcommands([](CLI::App*) { return true; }))
      if (sub->get_name() == arg) next = sub;
    if (next == nullptr) {
      std::string prefix = at == &app ? "vsk" : "vsk " + at->get_name();
      std::string names;
      for (CLI::App* sub : at->get_subcommands([](CLI::App*) { return true; }))
        names += (names.empty() ? "" : ", ") + sub->get_name();
      return "\"" + std::string(arg) + "\" is not a " + prefix + " command; the commands are " + names +
             " (see " + prefix + " --help)";
    }
    at = next;
  }
  return {};
}

// An option before the command that vsk does not know: the parser would only
// say that a command is required. Empty when there is none.
std::string unknown_option(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--" || !arg.starts_with("-")) break;
    if (arg != "-h" && arg != "--help" && arg != "--version") return std::string(arg);
  }
  return {};
}

// What bare vsk says: how it is called and its commands, each on one line.
std::string short_usage(CLI::App& app) {
  std::string text = "Usage: vsk COMMAND [OPTIONS] [ARGUMENTS]\nCommands:\n";
  for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
    std::string line = "  " + sub->get_name();
    line.resize(12, ' ');
    std::string what = sub->get_description().substr(0, sub->get_description().find('\n'));
    if (line.size() + what.size() > 79) {
      what.resize(79 - line.size() - 3);
      what = what.substr(0, what.find_last_of(' ')) + "...";
    }
    text += line + what + "\n";
  }
  return text + "vsk COMMAND --help: a command's options; vsk --help: the formats and statuses.\n";
}

// The table of file formats, for the help.
std::string formats_help() {
  std::string text = "File formats, told by their extension in any case (a name with none is read by its content):\n";
  for (const FileFormat& f : file_formats()) {
    std::string line = "  " + std::string(f.name);
    line.resize(15, ' ');
    line += extensions_text(f, " ");
    line.resize(33, ' ');
    text += line + std::string(f.what) + "\n";
  }
  return text;
}

}  // namespace vsk::cli

namespace vsk::cli {
namespace {

// What the commands share with main: the table of programmer kinds, made
// only for a command that takes a programmer, and the exit status of a
// command that ran to its end.
class Shared {
 public:
  const ProgrammerKinds& kinds() {
    if (!kinds_) kinds_.emplace(builtin_programmer_kinds());
    return *kinds_;
  }
  int status = kExitOk;

 private:
  std::optional<ProgrammerKinds> kinds_;
};

struct Command {
  std::string_view name;
  void (*add)(CLI::App& app, Shared& shared);
};

// Every command, in the order the help lists them.
constexpr Command kCommands[] = {
    {"show", [](CLI::App& app, Shared&) { add_show_command(app); }},
    {"build", [](CLI::App& app, Shared&) { add_build_command(app); }},
    {"convert", [](CLI::App& app, Shared&) { add_convert_command(app); }},
    {"burn", [](CLI::App& app, Shared& p) { add_burn_command(app, p.kinds()); }},
    {"read", [](CLI::App& app, Shared& p) { add_read_command(app, p.kinds()); }},
    {"verify", [](CLI::App& app, Shared& p) { add_verify_command(app, p.kinds()); }},
    {"blank", [](CLI::App& app, Shared& p) { add_blank_command(app, p.kinds()); }},
    {"diff", [](CLI::App& app, Shared& p) { add_diff_command(app, p.kinds(), p.status); }},
    {"channels", [](CLI::App& app, Shared&) { add_channels_command(app); }},
    {"fleet", [](CLI::App& app, Shared&) { add_fleet_command(app); }},
    {"erase", [](CLI::App& app, Shared& p) { add_erase_command(app, p.kinds()); }},
    {"types", [](CLI::App& app, Shared& p) { add_types_command(app, p.kinds()); }},
    {"log", [](CLI::App& app, Shared&) { add_log_command(app); }},
};

// A command line that starts with a command's name needs that command alone:
// building the others is most of a short command's start. Any other line
// (no command, an option first, a word that names none) gets all of them,
// for the help, the short usage and the messages that list them.
void add_commands(CLI::App& app, Shared& shared, int argc, char** argv) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  for (const Command& c : kCommands) {
    if (c.name == first) return c.add(app, shared);
  }
  for (const Command& c : kCommands) c.add(app, shared);
}

}  // namespace
}  // namespace vsk::cli

namespace vsk::cli {
namespace {

int run(CLI::App& app, Shared& shared, int argc, char** argv) {
  app.name("vsk");
  add_common_flags(app);
  app.require_subcommand(1);
  // Before the commands: each one's help ends with it too.
  app.footer(formats_help() + "\n" +
             "Exit status: 0 on success, 1 when the command failed, 2 when the command line was refused;\n"
             "burn, read, verify and blank tell their failures apart (see their --help); diff exits 1 when the sets differ.");
  add_commands(app, shared, argc, argv);

  if (argc == 1) {
    std::cerr << short_usage(app);
    return kExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    if (const std::string option = unknown_option(argc, argv); !option.empty()) {
      std::cerr << "vsk: unknown option " << option << " (see vsk --help)\n";
      return kExitUsage;
    }
    if (const std::string unknown = unknown_command(app, argc, argv); !unknown.empty()) {
      std::cerr << "vsk: " << unknown << '\n';
      return kExitUsage;
    }
    if (const char* file = dashed_file_name(argc, argv)) {
      std::cerr << "vsk: " << file << " is taken for an option; a file whose name begins with '-' is given as ./"
                << file << " or after -- (see vsk --help)\n";
      return kExitUsage;
    }
    std::cerr << "vsk: " << e.what() << " (see vsk --help)\n";
    return kExitUsage;
  } catch (const CommandFailure& e) {
    // A failure without words has been told already.
    if (*e.what() != '\0') std::cerr << "vsk: " << e.what() << '\n';
    return e.status;
  } catch (const std::exception& e) {
    // A fault of the program itself.
    std::cerr << "vsk: internal error: " << e.what() << '\n';
    return kExitFailure;
  }
  // What a command printed last may be its product, and a success not told
  // is none: an output that cannot take it fails the command.
  errno = 0;
  if (!(std::cout << std::flush)) {
    std::cerr << "vsk: the standard output cannot be written" << (errno ? std::string(": ") + std::strerror(errno) : "")
              << '\n';
    return kExitFailure;
  }
  return shared.status;
}

}  // namespace
}  // namespace vsk::cli

int main(int argc, char** argv) {
  vsk::cli::Shared shared;  // outlives the app, whose commands hold it
  CLI::App app{"Command-line companion of the radio programming toolset"};
  // Ends without taking the parser apart: that alone costs a short command
  // more than a tenth of its own work. The output is flushed by then.
  std::exit(vsk::cli::run(app, shared, argc, argv));
}
