// winvsk: the converter window; with --batch the same conversions without one.
#include <CLI/CLI.hpp>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "converter/batch.h"
#include "converter/converter_setup.h"
#include "converter/qt/main_form.h"
#include "model/cp437.h"
#include "platform/settings.h"

namespace {

bool wants_window(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    for (const char* option : {"--batch", "--help", "-h", "--version"})
      if (std::strcmp(argv[i], option) == 0) return false;
  }
  return true;
}

constexpr int kExitUsage = 2;
constexpr const char* kBatchHint = "winvsk --batch FILE... converts without a window (see winvsk --help)";

bool env_set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Qt stops a program that finds no display with abort() and a core dump; the
// window is not started then, and the user hears what works instead.
bool display_available() {
  if (env_set("DISPLAY") || env_set("WAYLAND_DISPLAY") || env_set("QT_QPA_PLATFORM")) return true;
  std::cerr << "winvsk: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n" << kBatchHint << '\n';
  return false;
}

// While the application starts: a display that is named but cannot be
// opened is Qt's fatal error; it ends the program with the same advice.
void on_start_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    std::cerr << qFormatLogMessage(type, context, message).toStdString() << '\n';
    return;
  }
  std::cerr << "winvsk: the display cannot be opened\n" << kBatchHint << '\n';
  std::_Exit(kExitUsage);
}

vsk::ConverterSetup load_setup(const std::filesystem::path& settings) {
  vsk::ConverterSetup setup = vsk::load_converter_setup(settings);
  for (const auto& e : setup.errors) std::cerr << "winvsk: " << vsk::cp437_to_utf8(e) << '\n';
  return setup;
}

bool is_batch_option(const std::string& arg) {
  for (const char* option : {"--no-bin", "--no-int", "--no-txt", "--raw"})
    if (arg == option) return true;
  return false;
}

// The window's command line: --settings FILE and the files to open.
struct WindowArguments {
  std::string settings;
  QStringList files;
  std::string refused;  // why the command line is refused; empty when it is not
};

// Anything that looks like an option and is none of ours is refused, never
// opened as a file. Before Qt has taken its own options out (`qt_done`
// false) only those with two dashes are looked at: Qt's have one.
WindowArguments window_arguments(const QStringList& args, bool qt_done) {
  WindowArguments w;
  bool options_end = false;
  for (qsizetype i = 0; i < args.size() && w.refused.empty(); ++i) {
    const std::string arg = args[i].toStdString();
    if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
      w.files.push_back(args[i]);
    } else if (arg == "--") {
      options_end = true;
    } else if (arg == "--settings" && i + 1 < args.size()) {
      w.settings = args[++i].toStdString();
    } else if (arg.starts_with("--settings=")) {
      w.settings = arg.substr(std::strlen("--settings="));
    } else if (is_batch_option(arg)) {
      w.refused = arg + " needs --batch (see winvsk --help)";
    } else if (qt_done || arg.starts_with("--")) {
      w.refused = "unknown option '" + arg + "' (see winvsk --help)";
    }
  }
  std::error_code ec;
  if (w.refused.empty() && !w.settings.empty() && !std::filesystem::is_regular_file(w.settings, ec))
    w.refused = "--settings " + w.settings + ": no such file";
  return w;
}

int run_window(int argc, char** argv) {
  QStringList before_qt;
  for (int i = 1; i < argc; ++i) before_qt.push_back(QString::fromLocal8Bit(argv[i]));
  if (const std::string refused = window_arguments(before_qt, false).refused; !refused.empty()) {
    std::cerr << "winvsk: " << refused << '\n';
    return kExitUsage;
  }
  if (!display_available()) return kExitUsage;
  qInstallMessageHandler(on_start_message);
  QApplication app(argc, argv);
  qInstallMessageHandler(nullptr);
  QApplication::setApplicationName(vsk::kApplicationTitle);
  const WindowArguments args = window_arguments(QApplication::arguments().mid(1), true);
  if (!args.refused.empty()) {
    std::cerr << "winvsk: " << args.refused << '\n';
    return kExitUsage;
  }
  const vsk::ConverterSetup setup = load_setup(args.settings);
  vsk::MainForm form(vsk::make_context(setup.texts), QString::fromStdString(setup.dialog_folder.string()));
  QStringList files = args.files;
  form.FormCreate(files);
  form.show();
  return QApplication::exec();
}

int run_batch(int argc, char** argv) {
  CLI::App cli{"Converts radio data files (.dat) to EPROM images (.bin, .int) and printouts (.txt), and images back"};
  cli.name("winvsk");
  cli.set_version_flag("--version", [] {
    std::string text = std::string("winvsk ") + VASKOR_VERSION + "\n" + vsk::settings_files_report({}, false);
    text.pop_back();  // the flag adds the newline
    return text;
  });
  bool batch = false, no_bin = false, no_int = false, no_txt = false, raw = false, sync = false;
  std::string settings;
  std::vector<std::string> files;
  cli.add_flag("--batch", batch, "Convert the files without a window");
  cli.add_flag("--no-bin", no_bin, "Write no .bin from a .dat");
  cli.add_flag("--no-int", no_int, "Write no .int from a .dat");
  cli.add_flag("--no-txt", no_txt, "Write no .txt printout");
  cli.add_flag("--raw", raw,
               "Make a .dat from a .bin or .int even when its byte 0x300 names no known software version");
  cli.add_option("--settings", settings, "Read the settings from FILE instead of the vaskor.conf found")
      ->option_text("FILE")
      ->check(CLI::ExistingFile);
  cli.add_flag("--sync", sync, "Have the outputs on the disk before winvsk ends (each file and its folder synced)");
  cli.add_option("FILE", files, "Files to convert (.dat, .bin, .int)");
  // An unknown option is named as such, not as an argument left over.
  cli.allow_extras();
  try {
    cli.parse(argc, argv);
    for (const std::string& extra : cli.remaining()) {
      std::cerr << "winvsk: " << (extra.starts_with("-") ? "unknown option '" : "unexpected argument '") << extra
                << "' (see winvsk --help)\n";
      return kExitUsage;
    }
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "winvsk: " << e.what() << " (see winvsk --help)\n";
    return kExitUsage;
  }
  if (files.empty()) {
    std::cerr << "winvsk: --batch needs at least one FILE (see winvsk --help)\n";
    return kExitUsage;
  }
  vsk::OutputSet outputs = vsk::converter_outputs();
  if (no_bin) outputs &= static_cast<vsk::OutputSet>(~vsk::output_bit(vsk::Format::image));
  if (no_int) outputs &= static_cast<vsk::OutputSet>(~vsk::output_bit(vsk::Format::intel_hex));
  std::vector<std::string> errors;
  const vsk::ConverterSettings texts = vsk::load_converter_texts(errors, settings);
  for (const auto& e : errors) std::cerr << "winvsk: " << vsk::cp437_to_utf8(e) << '\n';
  vsk::ConverterContext context = vsk::make_context(texts);
  context.raw_images = raw;
  context.raw_hint = "; --raw converts it as it stands";
  if (sync) context.durability = vsk::Durability::synced;
  return vsk::run_batch(files, outputs, !no_txt, context, std::cout, std::cerr, "winvsk");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return wants_window(argc, argv) ? run_window(argc, argv) : run_batch(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "winvsk: " << e.what() << '\n';
    return 1;
  }
}
