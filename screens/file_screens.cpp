#include "screens/file_screens.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

#include "formats/data_file.h"
#include "formats/outcome_text.h"
#include "formats/setup_file.h"
#include "image/image_build.h"
#include "kit/boxes.h"
#include "kit/display.h"
#include "kit/editor.h"
#include "kit/field_routines.h"
#include "kit/error_signal.h"
#include "platform/station_files.h"
#include "screens/base/bar_text.h"
#include "screens/base/failure_box.h"
#include "screens/base/operation_log.h"
#include "screens/dispatchers.h"
#include "screens/field_kinds.h"

namespace vsk {
namespace {

// Only this much of the full name is searched for the drive colon.
constexpr std::size_t kColonSearch = 40;

std::string trimmed_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

const ChoiceList& station_names() {
  static const ChoiceList list{{"a:", "b:", "c:"}};
  return list;
}

int station_of_drive(char letter) {
  switch (letter) {
    case 'a': return 0;
    case 'b': return 1;
    case 'c': return 2;
    default: return -1;
  }
}

void file_screen_bars(ShellContext& shell) { shell_bars(shell, bar_texts::kFileScreenFirst, "", 0); }

int ask(ShellContext& shell, std::string_view title, std::string_view choices) {
  shell_bars(shell, bar_texts::kQuestionFirst, bar_texts::kQuestionSecond, 0);
  // 40 wide; the box widens for a longer title.
  return shell_choice(shell, title, choices, 13, 12, 2, 40);
}

enum class Step { open, edit_again, gave_up };

// A failure of the checks: "Bewerken invoer  " shows the screen again,
// "Terug " gives up.
Step raise(ShellContext& shell, std::string_view message) {
  if (ask(shell, message, file_texts::kEditChoices) != 1) return Step::gave_up;
  file_screen_bars(shell);
  return Step::edit_again;
}

// A question: "Verder" goes on (true), "Terug " gives up.
bool go_on(ShellContext& shell, std::string_view question) {
  if (ask(shell, question, file_texts::kGoOnChoices) != 2) return false;
  file_screen_bars(shell);
  return true;
}

// What stands in for the floppy controller's tests, in their order.
std::optional<std::string_view> station_fault(ShellContext& shell, FileMode mode, int station) {
  DiskStations& st = *shell.stations;
  if (!st.readable(station)) return file_texts::kDiskError;
  if (mode != FileMode::save) return std::nullopt;
  if (st.write_protected(station)) return file_texts::kWriteProtected;
  if (auto space = st.free_space(station); space && space->block_size > 0) {
    const std::uint64_t needed = 1002 / space->block_size + 1;
    if (space->free_blocks < needed) return file_texts::kDiskFull;
  }
  return std::nullopt;
}

// Steps from the full name to the file that opens as the mode needs.
Step check_name(ShellContext& shell, FileMode mode, const StationPath& sp, std::filesystem::path& file) {
  const std::string name = trimmed_right(shell.file_name);
  const std::string full = sp.prefix + name;
  const auto colon = full.substr(0, kColonSearch).find(':');
  const char drive = colon != std::string::npos && colon > 0 ? full[colon - 1] : '\0';
  if (sp.station <= 1) {
    const int tested = station_of_drive(drive) >= 0 ? station_of_drive(drive) : sp.station;
    if (auto fault = station_fault(shell, mode, tested)) return raise(shell, *fault);
  }
  if (colon != std::string::npos && station_of_drive(drive) < 0) return raise(shell, file_texts::kWrongDrive);
  const int station = colon != std::string::npos ? station_of_drive(drive) : sp.station;
  const auto target = station_file(shell.stations->folder(station), name);
  if (mode == FileMode::save) {
    if (target && can_read_file(*target) && !go_on(shell, file_texts::kFileExists)) return Step::gave_up;
  } else if (!go_on(shell, file_texts::kLoadQuestion)) {
    return Step::gave_up;
  }
  // The test never creates or empties the file: the writer replaces it as a whole.
  const bool opens = target && (mode == FileMode::save ? can_replace_file(*target) : can_read_file(*target));
  if (!opens) return raise(shell, mode == FileMode::save ? file_texts::kNoFolder : file_texts::kNoFile);
  file = *target;
  return Step::open;
}

// The place after the name's last character.
int name_end(const Field& f) {
  const auto last = f.record.find_last_not_of(' ');
  return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
}

// The cursor stays within the name and the place after it: moved further,
// the next letter would leave blanks in the name.
bool move_in_name(Editor& e, Field& f, Key k) {
  switch (k) {
    case keys::kLeft: e.set_field_cursor(f.cursor - 1); return true;
    case keys::kRight: e.set_field_cursor(std::min(f.cursor + 1, name_end(f))); return true;
    case keys::kHome: e.set_field_cursor(0); return true;
    case keys::kEnd: e.set_field_cursor(name_end(f)); return true;
    default: return false;
  }
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : trimmed_right(s.substr(first));
}

void list_key(ShellContext& shell, Editor& e, int station) {
  if (station <= 1 && !shell.stations->readable(station)) {
    shell_message(shell, file_texts::kListDiskError);
    error_signal(shell.terminal());
    shell.terminal().wait(20);
    message_box(shell.screen, "");
    return;
  }
  e.set_field_text(e.current(), choose_station_file(shell, station));
}

void edit_name_key(Editor& e, Field& f, Key k) {
  if (move_in_name(e, f, k)) return;
  switch (k) {
    case keys::kBackspace:
      if (f.cursor > 0) {
        e.set_field_cursor(f.cursor - 1);
        e.delete_char();
      }
      return;
    case keys::kDel: e.delete_char(); return;
    // The terminal has toggled the insert flag already.
    case keys::kIns: e.terminal().set_cursor_shape(insert_cursor_shape(e.terminal())); return;
    default: break;
  }
  if (!is_printable(k) || key_char(k) == ' ') return;
  std::uint8_t c = key_char(k);
  if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
  if (e.terminal().insert_state()) e.insert_char(c);
  else e.put_char(c);
}

FieldRoutines name_field(FormContext& form, int station) {
  FieldRoutines r = text_routines();
  r.default_keys = false;
  ShellContext& shell = form.shell;
  r.screen_enter = [&shell](Editor&, Field& f) { set_record(f, shell.file_name); };
  r.screen_exit = [&shell](Editor&, Field& f) {
    // The name as the field shows it, left-aligned.
    shell.file_name = trimmed(f.record);
    shell.file_name.resize(kFileNameBufferSize, ' ');
  };
  r.key = [&form, &shell, station](Editor& e, Field& f, Key k) {
    if (function_keys(form, e, k)) return true;
    switch (k) {
      case keys::kEsc: e.set_exit(0); return true;
      // The name is the one field to enter: RETURN ends the screen.
      case keys::kEnter: e.set_exit(e.current() + 1); return true;
      case keys::kUp: case keys::kDown: return true;
      default: break;
    }
    if (page_keys(form, e, k)) return true;
    if (k == keys::kF10) list_key(shell, e, station);
    else edit_name_key(e, f, k);
    return true;
  };
  return r;
}

// The row of a save: the file, the image it holds and the job.
LogEntry save_log_entry(const ShellContext& shell, const std::filesystem::path& file, const Outcome& saved) {
  LogEntry entry = editor_log_entry(shell, LogOperation::save);
  EpromImage image{};
  std::copy_n(shell.data.image.begin(), image.size(), image.begin());
  describe_image(image, entry);
  std::error_code ec;
  entry.source_file = std::filesystem::absolute(file, ec).string();
  if (!saved.ok()) {
    entry.result = LogResult::failed;
    entry.reason = describe(saved);
  }
  return entry;
}

}  // namespace

StationPath station_path(const SetupRecord& setup) {
  const std::string folder(setup.folder.data(), strnlen(setup.folder.data(), setup.folder.size()));
  const char drive = data_drive_letter(setup);
  StationPath sp;
  if (drive == 'A' || drive == 'B') {
    sp.station = drive == 'A' ? 0 : 1;
    sp.path_text = "\\" + folder + "\\";
    sp.prefix = drive == 'A' ? "a:" : "b:";
  } else {
    sp.station = 2;
    sp.path_text = "\\" + folder + "\\vskdat\\";
    sp.prefix = "c:\\" + folder + "\\vskdat\\";
  }
  sp.path_text = trimmed_right(sp.path_text);
  sp.prefix = trimmed_right(sp.prefix);
  return sp;
}

int run_file_screen(ShellContext& shell, FileMode mode, std::filesystem::path& file) {
  for (;;) {
    const StationPath sp = station_path(shell.data.setup);
    std::int16_t station = static_cast<std::int16_t>(sp.station);
    std::string path_text = sp.path_text;
    FormContext form{shell, form_number::kFiles};
    Layout l;
    l.print("@p[1,0]Station :    @p[2,0]Pad.....:    @p[3,0]Filenaam:          ");
    l.print("@p[1,10]@fpd2[##]", {FieldBind{&station, choice_field(form)}, std::string(file_texts::kStationPrompt),
                                  Datum{&station_names()}});
    l.print("@p[2,10]@fpd2[@[20,#]]", {FieldBind{&path_text, text_routines()}, std::string(file_texts::kPathPrompt),
                                       std::string()});
    l.print("@p[3,10]@fd[@[12,#]]", {FieldBind{std::monostate{}, name_field(form, sp.station)},
                                     std::string(file_texts::kNamePrompt)});
    const std::string title = centre_text(mode == FileMode::save ? file_texts::kSaveTitle : file_texts::kLoadTitle, 18);
    const FormWindow window{.number = form_number::kFiles,
                            .row = 9,
                            .col = 21,
                            .height = 4,
                            .width = 35,
                            .title = title,
                            .colours = FormColours::choice_box,
                            .editing_cursor = false};
    // The name is checked while the window still shows.
    Step step = Step::gave_up;
    run_form_window(shell, std::move(l), window, {}, [&](Editor&, int result) {
      if (result != 0) step = check_name(shell, mode, sp, file);
    });
    if (step == Step::open) return 1;
    if (step == Step::gave_up) return 0;
  }
}

void save_data_screen(ShellContext& shell) {
  std::filesystem::path file;
  const bool chosen = run_file_screen(shell, FileMode::save, file) == 1;
  shell_message(shell, file_texts::kWaitSaving);
  const LogStart started = std::chrono::steady_clock::now();
  const Outcome saved = chosen ? write_data_file(file, shell.data) : Outcome{};
  show_failure(shell, saved);
  message_box(shell.screen, "");
  shell.terminal().flush();
  if (!chosen) return;
  LogEntry row = save_log_entry(shell, file, saved);
  stamp_log_entry(row, started);
  log_operation(shell, row);
  tell_log_failure(shell);
}

void load_data_screen(ShellContext& shell) {
  std::filesystem::path file;
  if (run_file_screen(shell, FileMode::load, file) != 1) return;
  const Outcome read = read_data_file(file, shell.data);
  if (read.ok()) decode_image(shell.data, shell.feedback);
  else show_failure(shell, read);
}

}  // namespace vsk
