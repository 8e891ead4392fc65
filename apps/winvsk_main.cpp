// winvsk: the converter window; with --batch the same conversions without one.
#include <CLI/CLI.hpp>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "converter/batch.h"
#include "converter/converter_setup.h"
#include "converter/qt/main_form.h"
#include "model/cp437.h"

namespace {

bool wants_window(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    for (const char* option : {"--batch", "--help", "-h", "--version"})
      if (std::strcmp(argv[i], option) == 0) return false;
  }
  return true;
}

constexpr int exit_usage = 2;
constexpr const char* batch_hint = "winvsk --batch FILE... converts without a window (see winvsk --help)";

bool env_set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Qt stops a program that finds no display with abort() and a core dump; the
// window is not started then, and the user hears what works instead.
bool display_available() {
  if (env_set("DISPLAY") || env_set("WAYLAND_DISPLAY") || env_set("QT_QPA_PLATFORM")) return true;
  std::cerr << "winvsk: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n" << batch_hint << '\n';
  return false;
}

// While the application starts: a display that is named but cannot be
// opened is Qt's fatal error; it ends the program with the same advice.
void on_start_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    std::cerr << qFormatLogMessage(type, context, message).toStdString() << '\n';
    return;
  }
  std::cerr << "winvsk: the display cannot be opened\n" << batch_hint << '\n';
  std::_Exit(exit_usage);
}

vsk::ConverterSetup load_setup() {
  vsk::ConverterSetup setup = vsk::load_converter_setup();
  for (const auto& e : setup.errors) std::cerr << "winvsk: " << vsk::cp437_to_utf8(e) << '\n';
  return setup;
}

int run_window(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--", 2) == 0) {
      std::cerr << "winvsk: " << argv[i] << " needs --batch (see winvsk --help)\n";
      return exit_usage;
    }
  }
  if (!display_available()) return exit_usage;
  qInstallMessageHandler(on_start_message);
  QApplication app(argc, argv);
  qInstallMessageHandler(nullptr);
  QApplication::setApplicationName(vsk::kApplicationTitle);
  QStringList files = QApplication::arguments().mid(1);
  const vsk::ConverterSetup setup = load_setup();
  vsk::MainForm form(vsk::make_context(setup.texts), QString::fromStdString(setup.dialog_folder.string()));
  form.FormCreate(files);
  form.show();
  return QApplication::exec();
}

int run_batch(int argc, char** argv) {
  CLI::App cli{"Converts radio data files (.dat) to EPROM images (.bin, .int) and printouts (.txt), and images back"};
  cli.name("winvsk");
  cli.set_version_flag("--version", std::string("winvsk ") + VASKOR_VERSION);
  bool batch = false, no_bin = false, no_int = false, no_txt = false, raw = false;
  std::vector<std::string> files;
  cli.add_flag("--batch", batch, "Convert the files without a window");
  cli.add_flag("--no-bin", no_bin, "Write no .bin from a .dat");
  cli.add_flag("--no-int", no_int, "Write no .int from a .dat");
  cli.add_flag("--no-txt", no_txt, "Write no .txt printout");
  cli.add_flag("--raw", raw,
               "Make a .dat from a .bin or .int even when its byte 0x300 names no known software version");
  cli.add_option("FILE", files, "Files to convert (.dat, .bin, .int)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "winvsk: " << e.what() << " (see winvsk --help)\n";
    return exit_usage;
  }
  if (files.empty()) {
    std::cerr << "winvsk: --batch needs at least one FILE (see winvsk --help)\n";
    return exit_usage;
  }
  vsk::OutputSet outputs = vsk::converter_outputs();
  if (no_bin) outputs &= static_cast<vsk::OutputSet>(~vsk::output_bit(vsk::Format::image));
  if (no_int) outputs &= static_cast<vsk::OutputSet>(~vsk::output_bit(vsk::Format::intel_hex));
  std::vector<std::string> errors;
  const vsk::ConverterSettings texts = vsk::load_converter_texts(errors);
  for (const auto& e : errors) std::cerr << "winvsk: " << vsk::cp437_to_utf8(e) << '\n';
  vsk::ConverterContext context = vsk::make_context(texts);
  context.raw_images = raw;
  context.raw_hint = "; --raw converts it as it stands";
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
