// vsk read: an EPROM into an image or a parameter set file.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "apps/vsk/command.h"
#include "apps/vsk/eprom_command.h"
#include "formats/data_folders.h"
#include "formats/parameter_set.h"
#include "platform/atomic_file.h"
#include "platform/local_date.h"

namespace vsk::cli {
namespace {

struct ReadOptions {
  ProgrammerOptions programmer;
  std::string out;
  bool raw = false;
};

// A read takes seconds on the simulator and minutes on a programmer: an output
// that cannot be made is refused before it. The write can still fail after.
Outcome creatable(const std::filesystem::path& file) {
  if (Outcome o = check_link_chain(file); !o.ok()) return o;
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return failure(Reason::cannot_create, file, EISDIR);
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  // The trailing separator makes a file where the folder belongs "not a directory".
  if (::access((folder / "").c_str(), W_OK | X_OK) != 0) return failure(Reason::cannot_create, file, errno);
  return {};
}

void run_read(const ReadOptions& options, const ProgrammerKinds& kinds) {
  // The standard output takes the image as it stands.
  const bool to_stdout = is_standard_stream(options.out);
  const FileFormat* format = to_stdout ? &file_format(Format::image) : format_by_name(options.out);
  if (format == nullptr)
    throw CommandFailure(kExitUsage, options.out + ": the output must end in the extension of a format (" +
                                         all_extensions_text() + ")");
  check_standard_output("-o", options.out, format->id);
  if (Outcome o = to_stdout ? Outcome{} : creatable(options.out); !o.ok()) fail(kExitFailure, o);
  const ProgrammerChoice choice = chosen_programmer(options.programmer, kinds);
  EpromImage image{};
  // Without --raw the image must be a radio's: a known software version and
  // the checksum its bytes give.
  const ReadChecks checks{!options.raw, !options.raw};
  fail_unless_ok(run_on_programmer(choice, "reading",
                                   [&](const ProgrammerAt& at, const Work& work) {
                                     return read_eprom(at, image, ReadScope::whole, checks, work);
                                   },
                                   LogRow{&image, options.out, "", std::nullopt}),
                 "--raw reads it as it is");
  if (to_stdout) {
    write_standard_output({reinterpret_cast<const char*>(image.data()), image.size()});
    std::cerr << "vsk: EPROM read into the standard output (" << programmer_label(choice) << ")\n";
    return;
  }
  const std::filesystem::path target[] = {options.out};
  remove_stale_temporaries(target);
  const Outcome saved =
      save_eprom_image(options.out, format->id, image, DataFolders{}, local_today());
  if (!saved.ok()) fail(kExitFailure, saved);
  std::cout << "EPROM read into " << options.out << " (" << programmer_label(choice) << ")\n";
}

}  // namespace

void add_read_command(CLI::App& app, const ProgrammerKinds& kinds) {
  auto options = std::make_shared<ReadOptions>();
  auto* cmd = app.add_subcommand(
      "read",
      "Read an EPROM into a file of the format its extension names: an image (.bin, .int, .s19, ...),\n"
      "a data file (.dat) or a JSON parameter set (.json); see vsk --help for the formats. An EPROM\n"
      "without a known software version (low six bits of address 0x300 are 1 or 2), or whose image\n"
      "fails its checksum and complement (819-822), is refused and nothing is written.");
  add_common_flags(*cmd);
  add_programmer_options(*cmd, options->programmer, kinds);
  cmd->add_option("-o,--output", options->out, "Output file, in the format its extension names; - writes the 4096-byte image to the standard output")->required();
  cmd->add_flag("--raw", options->raw,
                "Read the EPROM as it is: a blank or foreign one too, whatever its software version and checksum");
  cmd->callback([options, &kinds] { run_read(*options, kinds); });
}

}  // namespace vsk::cli
