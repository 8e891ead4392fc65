#include "screens/device_options_form.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

#include "image/device_option_table.h"
#include "kit/editor.h"
#include "model/cp437.h"
#include "screens/field_kinds.h"
#include "screens/special_tones_form.h"
#include "screens/tone_codes.h"
#include "screens/tone_table_view.h"
#include "screens/user_hint.h"

namespace vsk {
namespace {

// What a field is and does. Ranges, choices and prompts come with its key.
enum class Kind {
  shown_choice,      // a choice that shows and is never entered
  choice,            // SPACE and TAB through the choices of its row
  emergency_choice,  // Notrufmodus: protects or releases Notton on leaving
  ack_choice,        // Quittungsmodus: its rule with Quittung on leaving
  number,            // within the range of its row
  milliseconds,      // and rounded down to 10 ms on leaving
  status,            // and kept within the other status limits on leaving
  encoder_code,
  identifier_code,  // protects or releases the field that depends on it
  decoder_code,     // protects, releases and resets what depends on it
  tone,             // a tone digit
  placeholder,      // a protected blank that keeps the numbers of the fields after it
};

struct FormField {
  std::string_view key;  // its row of the byte table and of the prompt table
  int line, col, width;
  Kind kind;
  ToneKind tone = ToneKind::emergency;  // of a tone digit
};

// In creation order: a field's number is its place here; help asks for
// paragraph number + 1, and F5 shows the tone table beside it by that number.
constexpr FormField kFields[] = {
    {"band", 0, 14, 17, Kind::shown_choice},  // chosen on the band screen
    {"display_mode", 0, 55, 6, Kind::choice},
    {"squelch_open_time", 1, 22, 3, Kind::number},
    {"tx_time_limit", 1, 62, 3, Kind::number},
    {"tx_lead_time", 2, 20, 4, Kind::milliseconds},
    {"channel_spacing", 2, 60, 8, Kind::choice},
    {"tone_system", 3, 15, 11, Kind::choice},
    {"cold_start_channel", 3, 62, 2, Kind::number},
    {"emergency_mode", 5, 18, 11, Kind::emergency_choice},
    {"emergency_tone", 5, 54, 1, Kind::tone, ToneKind::emergency},
    {"first_tone_a", 9, 20, 4, Kind::milliseconds},
    {"first_tone_b", 9, 61, 4, Kind::milliseconds},
    {"encoder_a", 10, 14, 5, Kind::encoder_code},
    {"encoder_b", 10, 55, 5, Kind::encoder_code},
    {"encoder_a_plus_b", 11, 16, 4, Kind::choice},
    {"pause_a_b", 11, 57, 4, Kind::milliseconds},
    {"id_code", 15, 20, 5, Kind::identifier_code},
    {"id_repeat", 15, 62, 3, Kind::number},
    {"decoder_code", 19, 16, 5, Kind::decoder_code},
    {"group_call_mode", 19, 63, 1, Kind::choice},
    {"external_signal", 20, 19, 3, Kind::choice},
    {"authorisation", 20, 60, 3, Kind::choice},
    {"collective_tone", 21, 22, 1, Kind::tone, ToneKind::collective},
    {"clear_tone", 21, 59, 1, Kind::tone, ToneKind::clear},
    {"group_call_tone", 22, 23, 1, Kind::tone, ToneKind::group_call},
    {"atris_mode", 22, 57, 3, Kind::choice},
    {"call_signal", 23, 19, 13, Kind::choice},
    {"", 23, 58, 1, Kind::placeholder},
    {"ack_code", 27, 15, 5, Kind::identifier_code},
    {"ack_mode", 27, 62, 6, Kind::ack_choice},
    {"status_lower", 31, 26, 2, Kind::status},
    {"status_upper", 31, 66, 2, Kind::status},
    {"preselect_status", 32, 20, 2, Kind::status},
    {"", 32, 58, 1, Kind::placeholder},
};
constexpr int kFieldCount = static_cast<int>(std::size(kFields));

// Each field's row of the byte table (none for a placeholder), found when
// compiling: every key but a placeholder's has one, and a form opened often
// looks none up.
constexpr std::array<const DeviceOptionField*, kFieldCount> kRows = [] {
  std::array<const DeviceOptionField*, kFieldCount> rows{};
  for (int n = 0; n < kFieldCount; ++n)
    if (!kFields[n].key.empty()) rows[static_cast<std::size_t>(n)] = &device_option(kFields[n].key);
  return rows;
}();

// The choice lists of the fields, from the byte table's texts: made once,
// and the fields' data point into them.
const std::array<ChoiceList, kFieldCount>& choice_lists() {
  static const std::array<ChoiceList, kFieldCount> lists = [] {
    std::array<ChoiceList, kFieldCount> l;
    for (int n = 0; n < kFieldCount; ++n)
      if (const DeviceOptionField* row = kRows[static_cast<std::size_t>(n)])
        l[static_cast<std::size_t>(n)] = choice_list(choosable_choices(*row));
    return l;
  }();
  return lists;
}

// The number of a key's field; a key the form lacks does not compile.
consteval int field_of(std::string_view key) {
  for (int n = 0; n < kFieldCount; ++n)
    if (kFields[n].key == key) return n;
  throw "no field of that key";
}

// The fields the rules name.
constexpr int kSquelchF = field_of("squelch_open_time"), kEmergencyModeF = field_of("emergency_mode"),
              emergency_tone_f = field_of("emergency_tone"), id_code_f = field_of("id_code"),
              id_repeat_f = field_of("id_repeat"), decoder_f = field_of("decoder_code"),
              group_mode_f = field_of("group_call_mode"), external_f = field_of("external_signal"),
              authorisation_f = field_of("authorisation"), collective_f = field_of("collective_tone"),
              clear_f = field_of("clear_tone"), atris_f = field_of("atris_mode"), ack_code_f = field_of("ack_code"),
              ack_mode_f = field_of("ack_mode"), status_upper_f = field_of("status_upper"),
              preselect_f = field_of("preselect_status");

std::string formatted(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%*d", width, value);
  return buf;
}

std::string frame_top(const char* title) {
  const char line = cp437("─")[0];
  std::string s = cp437("┌") + std::string(30, line) + title;
  if (s.size() < 74 - 3) s.resize(74 - 3, line);
  return s + cp437("┐");
}

std::string frame_bottom() { return cp437("└") + std::string(70, cp437("─")[0]) + cp437("┘"); }

class DeviceOptionsForm {
 public:
  explicit DeviceOptionsForm(ShellContext& shell) : shell_(shell), ctx_{shell, form_number::kDeviceOptions} {
    ctx_.own_keys = [this](Editor& e, Key k) { return function_key(e, k); };
  }

  Layout build();
  void start_protection(Editor& e);

 private:
  DeviceOptions& opt() { return shell_.data.options; }
  static std::string text(Editor& e, int n) { return e.field_text(n); }
  static void set_choice(Editor& e, int n, std::int16_t& var, std::int16_t value) {
    var = value;
    e.set_field_text(n, choice_text(e.field(n)));
  }
  void set_code(Editor& e, int n, std::string& var, const char* code) {
    var = code;
    e.set_field_text(n, code);
  }

  FieldVariable variable_of(int n);
  FieldRoutines routines_of(int n);
  bool function_key(Editor& e, Key k);
  void status_rule(Field& f, int n, int value);
  bool decoder_rule(Editor& e);
  bool id_or_ack_rule(Editor& e, int n);
  bool ack_mode_rule(Editor& e);
  bool emergency_rule(Editor& e);
  bool tone_rule(Editor& e, int n);

  ShellContext& shell_;
  FormContext ctx_;
  std::string blank_ = " ";
};

void static_text(Layout& l) {
  auto at = [&l](int line, int col, const char* utf8) {
    l.print("@p[%d,%d]", {static_cast<long long>(line), static_cast<long long>(col)});
    l.raw(cp437(utf8));
  };
  auto at_cp = [&l](int line, int col, const std::string& cp) {
    l.print("@p[%d,%d]", {static_cast<long long>(line), static_cast<long long>(col)});
    l.raw(cp);
  };
  at(0, 3, "  Bereich:");
  at(0, 44, "  Anzeige:");
  at(1, 3, "  LS-Öffnungszeit:     s");
  at(1, 44, "  Sendezeitbegr.:     s");
  at(2, 3, "  Sendervorlauf:      ms");
  at(2, 44, "  Kanalabstand:");
  at(3, 3, "  Tonreihe:");
  at(3, 44, "  Kaltstartkanal:");
  struct Frame {
    int top, bottom;
    const char* title;
  };
  for (const Frame& f : {Frame{4, 6, "Notruf"}, Frame{8, 12, "Geber"}, Frame{14, 16, "Kenngeber"},
                         Frame{18, 24, "Auswerter"}, Frame{26, 28, "Quittung"}, Frame{30, 33, "Status"}}) {
    at_cp(f.top, 3, frame_top(f.title));
    for (int line = f.top + 1; line < f.bottom; ++line) {
      at(line, 3, "│");
      at(line, 74, "│");
    }
    at_cp(f.bottom, 3, frame_bottom());
  }
  at(5, 3, "│ Notrufmodus:");
  at(5, 46, "Notton:");
  at(9, 3, "│ 1.Ton Geber A:      ms");
  at(9, 46, "1.Ton Geber B:      ms");
  at(10, 3, "│ Geber A:");
  at(10, 46, "Geber B:");
  at(11, 3, "│ Geber A+B:");
  at(11, 46, "Pause A-B:      ms");
  at(15, 3, "│ Kennungsgeber:");
  at(15, 46, "KG wiederholen:     s");
  at(19, 3, "│ Auswerter:");
  at(19, 46, "Gruppenrufmodus:");
  at(20, 3, "│ Aussensignal:");
  at(20, 46, "Autorisation:");
  at(21, 3, "│ Groepsoproepnr.:");
  at(21, 46, "Löschtonnr.:");
  at(22, 3, "│ Groepsoproepnr..:");
  at(22, 46, "Atrismode:");
  at(23, 3, "│ Anrufsignal.:");
  at(27, 3, "│ Quittung:");
  at(27, 46, "Quittungsmodus:");
  at(31, 3, "│ Untere Statusgrenze:");
  at(31, 46, "Obere Statusgrenze:");
  at(32, 3, "│ Vorwahlstatus:");
  at(32, 46, "               ");
}

// What a field edits: its device option, the group call tone beside the
// record, or a placeholder's blank.
FieldVariable DeviceOptionsForm::variable_of(int n) {
  const FormField& f = kFields[n];
  if (f.kind == Kind::placeholder) return &blank_;
  if (f.key == "group_call_tone") return &shell_.data.group_call_tone;
  const DeviceOptionField& row = *kRows[static_cast<std::size_t>(n)];
  if (row.number) return &(opt().*row.number);
  return &(opt().*row.digits);
}

FieldRoutines DeviceOptionsForm::routines_of(int n) {
  FormContext& c = ctx_;
  auto rule = [this](bool (DeviceOptionsForm::*m)(Editor&)) {
    return [this, m](Editor& e, Field&) { return (this->*m)(e); };
  };
  switch (kFields[n].kind) {
    case Kind::shown_choice:
    case Kind::choice: return choice_field(c);
    case Kind::emergency_choice:
      return choice_field(c, ChoiceExits::forward_moves, rule(&DeviceOptionsForm::emergency_rule));
    case Kind::ack_choice: return choice_field(c, ChoiceExits::all_moves, rule(&DeviceOptionsForm::ack_mode_rule));
    case Kind::number: return numeric_field(c);
    // Leaving a millisecond field rounds down to 10 ms.
    case Kind::milliseconds:
      return numeric_field(c, [](Editor&, Field& f, int value) {
        if (value % 10 != 0) set_record(f, formatted(value - value % 10, f.width()));
      });
    case Kind::status:
      return numeric_field(c, [this, n](Editor&, Field& f, int value) { status_rule(f, n, value); });
    case Kind::encoder_code: return code_field(c, CodeKind::encoder);
    case Kind::identifier_code:
      return code_field(c, CodeKind::identifier, [this, n](Editor& e, Field&) { return id_or_ack_rule(e, n); });
    case Kind::decoder_code: return code_field(c, CodeKind::decoder, rule(&DeviceOptionsForm::decoder_rule));
    case Kind::tone:
      return tone_field(c, kFields[n].tone, [this, n](Editor& e, Field&) { return tone_rule(e, n); });
    case Kind::placeholder: return {};
  }
  return {};
}

// The texts and frames, the same at every open: made once.
const Layout& static_layout() {
  static const Layout l = [] {
    Layout made;
    static_text(made);
    return made;
  }();
  return l;
}

Layout DeviceOptionsForm::build() {
  Layout l = static_layout();
  for (int n = 0; n < kFieldCount; ++n) {
    const FormField& f = kFields[n];
    const bool placeholder = f.kind == Kind::placeholder;
    const bool shown_only = placeholder || f.kind == Kind::shown_choice;
    const PromptRow none{};
    const PromptRow& prompt = placeholder ? none : shell_.prompts.row(f.key);
    LayoutArg second = prompt.range;
    if (const ChoiceList& list = choice_lists()[static_cast<std::size_t>(n)]; !list.texts.empty())
      second = Datum{&list};
    l.print(shown_only ? "@p[%d,%d]@fpd2[@[%d,#]]" : "@p[%d,%d]@fd2[@[%d,#]]",
            {static_cast<long long>(f.line), static_cast<long long>(f.col), static_cast<long long>(f.width),
             FieldBind{variable_of(n), routines_of(n)}, prompt.prompt, std::move(second)});
  }
  l.close();
  return l;
}

bool DeviceOptionsForm::function_key(Editor& e, Key k) {
  if (k == keys::kF4) run_special_tones_form(shell_);
  else if (k == keys::kF5) show_tone_table(shell_, e.current());
  else return false;
  return true;
}

// Leaving one of the three status fields keeps lower <= preselect <= upper,
// taking the other field's stored value where the entered one crosses it.
void DeviceOptionsForm::status_rule(Field& f, int n, int value) {
  const DeviceOptions& o = opt();
  int r = value;
  if (n == status_upper_f) {
    r = std::max({r, static_cast<int>(o.status_lower), static_cast<int>(o.preselect_status)});
  } else if (n == preselect_f) {
    if (r < o.status_lower) r = o.status_lower;
    if (r > o.status_upper) r = o.status_upper;
  } else {  // the lower limit
    r = std::min({r, static_cast<int>(o.status_upper), static_cast<int>(o.preselect_status)});
  }
  if (r != value) set_record(f, formatted(r, f.width()));
}

void DeviceOptionsForm::start_protection(Editor& e) {
  const DeviceOptions& o = opt();
  const bool no_decoder = is_empty_code(o.decoder_code);
  for (int n : {kSquelchF, kEmergencyModeF, group_mode_f, external_f, authorisation_f, atris_f, ack_code_f})
    e.protect(n, no_decoder);
  e.protect(emergency_tone_f, o.emergency_mode < 2 || no_decoder);
  e.protect(id_repeat_f, is_empty_code(o.id_code));
  e.protect(ack_mode_f, is_empty_code(o.ack_code) || no_decoder);
}

bool DeviceOptionsForm::decoder_rule(Editor& e) {
  DeviceOptions& o = opt();
  const std::string code = text(e, decoder_f);
  if (code.size() >= 2 && code[0] == '-' && code[1] == '-') {
    for (int n : {group_mode_f, external_f, authorisation_f, atris_f, ack_code_f, ack_mode_f, emergency_tone_f,
                  kEmergencyModeF, kSquelchF})
      e.protect(n, true);
    e.set_field_text(emergency_tone_f, "-");
    set_code(e, ack_code_f, o.ack_code, "-----");
    o.ack_mode = 0;
    set_choice(e, kEmergencyModeF, o.emergency_mode, 0);
    set_choice(e, atris_f, o.atris_mode, 0);
    set_choice(e, authorisation_f, o.authorisation, 0);
    e.set_field_text(kSquelchF, "  0");
    o.squelch_open_time = 0;
  } else {
    for (int n : {group_mode_f, external_f, authorisation_f, atris_f}) e.protect(n, false);
    if (o.ack_mode != 2 && !is_empty_code(o.ack_code)) e.protect(ack_code_f, false);
    for (int n : {ack_mode_f, kEmergencyModeF, emergency_tone_f, kSquelchF}) e.protect(n, false);
  }
  if (code.size() >= 2 && code[0] != '-' && code[1] == '-') {
    for (int n : {group_mode_f, ack_code_f, ack_mode_f}) e.protect(n, true);
    set_code(e, ack_code_f, o.ack_code, "-----");
    o.ack_mode = 0;
    e.protect(emergency_tone_f, true);
    e.protect(kEmergencyModeF, true);
    e.set_field_text(emergency_tone_f, "-");
    set_choice(e, kEmergencyModeF, o.emergency_mode, 0);
  }
  for (int n : {ack_mode_f, ack_code_f, atris_f, authorisation_f, external_f, group_mode_f, kEmergencyModeF,
                emergency_tone_f})
    e.refresh_field(n);
  if (is_single_tone_code(code) &&
      (code.substr(0, 1) == text(e, collective_f) || code.substr(0, 1) == text(e, clear_f)))
    return field_error(e, cp437(code_texts::kTonesDiffer));
  if (code.size() >= 3 && code[2] == 'V' && o.ack_mode == 2) return field_error(e, cp437(code_texts::kPlusMinus500));
  e.set_prompt("");
  return true;
}

bool DeviceOptionsForm::id_or_ack_rule(Editor& e, int n) {
  DeviceOptions& o = opt();
  const int next = n == id_code_f ? id_repeat_f : ack_mode_f;
  if (is_empty_code(text(e, n))) {
    if (n == id_code_f) {
      o.id_repeat = 0;
      e.set_field_text(id_repeat_f, "00");
    } else {
      set_choice(e, ack_mode_f, o.ack_mode, 0);
    }
    e.protect(next, true);
  } else {
    e.protect(next, false);
  }
  e.refresh_field(next);
  e.set_prompt("");
  return true;
}

bool DeviceOptionsForm::ack_mode_rule(Editor& e) {
  DeviceOptions& o = opt();
  const std::string decoder = text(e, decoder_f);
  if (decoder.size() >= 3 && decoder[2] == 'V' && o.ack_mode == 2) {
    e.terminal().tone(1500, 1);
    return field_message(e, cp437(code_texts::kPlusMinus500));
  }
  if (o.ack_mode == 1) {
    if (is_empty_code(o.ack_code)) set_code(e, ack_code_f, o.ack_code, "12345");
    e.protect(ack_code_f, false);
  } else if (o.ack_mode == 0 || o.ack_mode == 2) {
    set_code(e, ack_code_f, o.ack_code, "-----");
    e.protect(ack_code_f, true);
  }
  e.refresh_field(ack_code_f);
  return true;
}

bool DeviceOptionsForm::emergency_rule(Editor& e) {
  if (opt().emergency_mode < 2) {
    e.protect(emergency_tone_f, true);
    e.set_field_text(emergency_tone_f, "-");
  } else if (opt().emergency_mode == 2) {
    e.protect(emergency_tone_f, false);
    if (text(e, emergency_tone_f) == "-") e.set_field_text(emergency_tone_f, "A");
  }
  e.refresh_field(emergency_tone_f);
  return true;
}

bool DeviceOptionsForm::tone_rule(Editor& e, int n) {
  const std::string tone = text(e, n);
  const std::string decoder = text(e, decoder_f);
  const std::string differ = cp437(code_texts::kTonesDiffer);
  if (is_single_tone_code(decoder) && tone != "-" && tone == decoder.substr(0, 1)) return field_error(e, differ);
  if (n == collective_f && tone != "-" && tone == text(e, clear_f)) return field_error(e, differ);
  if (n == clear_f && tone != "-" && tone == text(e, collective_f)) return field_error(e, differ);
  if (n == emergency_tone_f && opt().emergency_mode == 2 && tone == "-")
    return field_error(e, cp437(code_texts::kEmergencyTone));
  return true;
}

}  // namespace

void run_device_options_form(ShellContext& shell) {
  DeviceOptionsForm form(shell);
  const std::string title = cp437("Gerätespezifische Optionen");
  const FormWindow window{.number = form_number::kDeviceOptions,
                          .row = 4,
                          .col = 1,
                          .height = shell.terminal().rows() - 13,
                          .width = 76,
                          .title = title,
                          .help_bar = HelpBarTexts{kDeviceOptionsHelpFirst, kDeviceOptionsHelpSecond}};
  run_form_window(shell, form.build(), window, [&form](Editor& e) { form.start_protection(e); });
}

void device_options_screen(ShellContext& shell) {
  run_device_options_form(shell);
  do_user_hint(shell, form_number::kDeviceOptions);
}

}  // namespace vsk
