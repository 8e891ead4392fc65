#include "screens/device_options_form.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "kit/editor.h"
#include "model/cp437.h"
#include "screens/field_kinds.h"
#include "screens/special_tones_form.h"
#include "screens/tone_codes.h"
#include "screens/tone_table_view.h"
#include "screens/user_hint.h"

namespace vsk {
namespace {

// Field numbers the rules name.
enum F {
  band_f = 0, display_f, squelch_f, tx_limit_f, lead_f, spacing_f, tone_system_f, cold_start_f,
  emergency_mode_f, emergency_tone_f, first_a_f, first_b_f, encoder_a_f, encoder_b_f, a_plus_b_f,
  pause_f, id_code_f, id_repeat_f, decoder_f, group_mode_f, external_f, authorisation_f,
  collective_f, clear_f, group_tone_f, atris_f, call_signal_f, placeholder1_f, ack_code_f,
  ack_mode_f, status_lower_f, status_upper_f, preselect_f, placeholder2_f
};

struct Lists {
  ChoiceList band, display, spacing, tone_system, emergency, a_plus_b, group_mode, off_on, call_signal, ack_mode;
};

Lists make_lists() {
  auto l = [](std::initializer_list<const char*> texts) {
    ChoiceList c;
    for (const char* t : texts) c.texts.push_back(cp437(t));
    return c;
  };
  return {l({" 4m (68-88MHz)", " 2m (146-162MHz)", " 2m (158-174MHz)", "70cm (400-440MHz)", "70cm (440-470MHz)"}),
          l({"Status", "Kanal"}),
          l({"12.5 KHz", "20.0 KHz", "25.0 KHz"}),
          l({" ZVEI I    ", "ZVEI II    ", "   CCIR    "}),
          l({"aus", "ohne Notton", "mit Notton"}),
          l({"nee ", "ja  "}),
          l({"0", "3", "2", "1"}),
          l({"aus", "ein"}),
          l({"ohne Anrufton", " mit Anrufton"}),
          l({" aus  ", " ein  ", "+/-500"})};
}

std::string formatted(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%*d", width, value);
  return buf;
}

std::string frame_top(const char* title) {
  std::string s = cp437("┌");
  for (int i = 0; i < 30; ++i) s += cp437("─");
  s += title;
  while (static_cast<int>(s.size()) < 74 - 3) s += cp437("─");
  s += cp437("┐");
  return s;
}

std::string frame_bottom() {
  std::string s = cp437("└");
  for (int i = 0; i < 70; ++i) s += cp437("─");
  return s + cp437("┘");
}

class DeviceOptionsForm {
 public:
  explicit DeviceOptionsForm(ShellContext& shell) : shell_(shell), ctx_{shell, form_number::device_options} {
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

  bool function_key(Editor& e, Key k);
  void status_rule(Field& f, int n, int value);
  bool decoder_rule(Editor& e);
  bool id_or_ack_rule(Editor& e, int n);
  bool ack_mode_rule(Editor& e);
  bool emergency_rule(Editor& e);
  bool tone_rule(Editor& e, int n);

  ShellContext& shell_;
  FormContext ctx_;
  Lists lists_ = make_lists();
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

Layout DeviceOptionsForm::build() {
  Layout l;
  static_text(l);
  const auto& p = shell_.prompts.device_options;
  FormContext& c = ctx_;
  DeviceOptions& o = opt();
  const FieldRoutines numeric = numeric_field(c);
  // Leaving a millisecond field rounds down to 10 ms.
  const FieldRoutines milliseconds = numeric_field(c, [](Editor&, Field& f, int value) {
    if (value % 10 != 0) set_record(f, formatted(value - value % 10, f.width()));
  });
  auto status = [this, &c](int n) {
    return numeric_field(c, [this, n](Editor&, Field& f, int value) { status_rule(f, n, value); });
  };
  const FieldRoutines choice = choice_field(c);
  auto field = [&l](int line, int col, int width, FieldBind bind, const PromptRow& row, LayoutArg second,
                    bool protect = false) {
    l.print(protect ? "@p[%d,%d]@fpd2[@[%d,#]]" : "@p[%d,%d]@fd2[@[%d,#]]",
            {static_cast<long long>(line), static_cast<long long>(col), static_cast<long long>(width),
             std::move(bind), row.prompt, std::move(second)});
  };
  auto range = [](const PromptRow& r) { return LayoutArg{r.range}; };
  auto of = [](const ChoiceList& cl) { return LayoutArg{Datum{&cl}}; };
  const PromptRow none{};
  auto rule = [this](bool (DeviceOptionsForm::*m)(Editor&)) {
    return [this, m](Editor& e, Field&) { return (this->*m)(e); };
  };
  auto tone = [this, &c](ToneKind kind, int n) {
    return tone_field(c, kind, [this, n](Editor& e, Field&) { return tone_rule(e, n); });
  };
  auto id_rule = [this](int n) { return [this, n](Editor& e, Field&) { return id_or_ack_rule(e, n); }; };

  field(0, 14, 17, {&o.band, choice}, p[3], of(lists_.band), true);
  field(0, 55, 6, {&o.display_mode, choice}, p[2], of(lists_.display));
  field(1, 22, 3, {&o.squelch_open_time, numeric}, p[14], range(p[14]));
  field(1, 62, 3, {&o.tx_time_limit, numeric}, p[0], range(p[0]));
  field(2, 20, 4, {&o.tx_lead_time, milliseconds}, p[25], range(p[25]));
  field(2, 60, 8, {&o.channel_spacing, choice}, p[4], of(lists_.spacing));
  field(3, 15, 11, {&o.tone_system, choice}, p[5], of(lists_.tone_system));
  field(3, 62, 2, {&o.cold_start_channel, numeric}, p[24], range(p[24]));
  field(5, 18, 11, {&o.emergency_mode, choice_field(c, ChoiceExits::forward_moves, rule(&DeviceOptionsForm::emergency_rule))},
        p[6], of(lists_.emergency));
  field(5, 54, 1, {&o.emergency_tone, tone(ToneKind::emergency, emergency_tone_f)}, p[7], std::string());
  field(9, 20, 4, {&o.first_tone_a, milliseconds}, p[26], range(p[26]));
  field(9, 61, 4, {&o.first_tone_b, milliseconds}, p[27], range(p[27]));
  field(10, 14, 5, {&o.encoder_a, code_field(c, CodeKind::encoder)}, p[8], std::string());
  field(10, 55, 5, {&o.encoder_b, code_field(c, CodeKind::encoder)}, p[9], std::string());
  field(11, 16, 4, {&o.encoder_a_plus_b, choice}, p[28], of(lists_.a_plus_b));
  field(11, 57, 4, {&o.pause_a_b, milliseconds}, p[29], range(p[29]));
  field(15, 20, 5, {&o.id_code, code_field(c, CodeKind::identifier, id_rule(id_code_f))}, p[13], std::string());
  field(15, 62, 3, {&o.id_repeat, numeric}, p[11], range(p[11]));
  field(19, 16, 5, {&o.decoder_code, code_field(c, CodeKind::decoder, rule(&DeviceOptionsForm::decoder_rule))}, p[16],
        std::string());
  field(19, 63, 1, {&o.group_call_mode, choice}, p[20], of(lists_.group_mode));
  field(20, 19, 3, {&o.external_signal, choice}, p[15], of(lists_.off_on));
  field(20, 60, 3, {&o.authorisation, choice}, p[17], of(lists_.off_on));
  field(21, 22, 1, {&o.collective_tone, tone(ToneKind::collective, collective_f)}, p[19], std::string());
  field(21, 59, 1, {&o.clear_tone, tone(ToneKind::clear, clear_f)}, p[18], std::string());
  field(22, 23, 1, {&shell_.data.group_call_tone, tone(ToneKind::group_call, group_tone_f)},
        shell_.prompts.group_call_tone, std::string());
  field(22, 57, 3, {&o.atris_mode, choice}, p[1], of(lists_.off_on));
  field(23, 19, 13, {&o.call_signal, choice}, p[30], of(lists_.call_signal));
  field(23, 58, 1, {&blank_, {}}, none, std::string(), true);
  field(27, 15, 5, {&o.ack_code, code_field(c, CodeKind::identifier, id_rule(ack_code_f))}, p[12], std::string());
  field(27, 62, 6, {&o.ack_mode, choice_field(c, ChoiceExits::all_moves, rule(&DeviceOptionsForm::ack_mode_rule))},
        p[10], of(lists_.ack_mode));
  field(31, 26, 2, {&o.status_lower, status(status_lower_f)}, p[22], range(p[22]));
  field(31, 66, 2, {&o.status_upper, status(status_upper_f)}, p[21], range(p[21]));
  field(32, 20, 2, {&o.preselect_status, status(preselect_f)}, p[23], range(p[23]));
  field(32, 58, 1, {&blank_, {}}, none, std::string(), true);
  l.close();
  return l;
}

bool DeviceOptionsForm::function_key(Editor& e, Key k) {
  if (k == keys::f4) run_special_tones_form(shell_);
  else if (k == keys::f5) show_tone_table(shell_, e.current());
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
  } else {
    r = std::min({r, static_cast<int>(o.status_upper), static_cast<int>(o.preselect_status)});
  }
  if (r != value) set_record(f, formatted(r, f.width()));
}

void DeviceOptionsForm::start_protection(Editor& e) {
  const DeviceOptions& o = opt();
  const bool no_decoder = is_empty_code(o.decoder_code);
  for (int n : {squelch_f, emergency_mode_f, group_mode_f, external_f, authorisation_f, atris_f, ack_code_f})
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
                  emergency_mode_f, squelch_f})
      e.protect(n, true);
    e.set_field_text(emergency_tone_f, "-");
    set_code(e, ack_code_f, o.ack_code, "-----");
    o.ack_mode = 0;
    set_choice(e, emergency_mode_f, o.emergency_mode, 0);
    set_choice(e, atris_f, o.atris_mode, 0);
    set_choice(e, authorisation_f, o.authorisation, 0);
    e.set_field_text(squelch_f, "  0");
    o.squelch_open_time = 0;
  } else {
    for (int n : {group_mode_f, external_f, authorisation_f, atris_f}) e.protect(n, false);
    if (o.ack_mode != 2 && !is_empty_code(o.ack_code)) e.protect(ack_code_f, false);
    for (int n : {ack_mode_f, emergency_mode_f, emergency_tone_f, squelch_f}) e.protect(n, false);
  }
  if (code.size() >= 2 && code[0] != '-' && code[1] == '-') {
    for (int n : {group_mode_f, ack_code_f, ack_mode_f}) e.protect(n, true);
    set_code(e, ack_code_f, o.ack_code, "-----");
    o.ack_mode = 0;
    e.protect(emergency_tone_f, true);
    e.protect(emergency_mode_f, true);
    e.set_field_text(emergency_tone_f, "-");
    set_choice(e, emergency_mode_f, o.emergency_mode, 0);
  }
  for (int n : {ack_mode_f, ack_code_f, atris_f, authorisation_f, external_f, group_mode_f, emergency_mode_f,
                emergency_tone_f})
    e.refresh_field(n);
  if (is_single_tone_code(code) &&
      (code.substr(0, 1) == text(e, collective_f) || code.substr(0, 1) == text(e, clear_f)))
    return field_error(e, cp437(code_texts::tones_differ));
  if (code.size() >= 3 && code[2] == 'V' && o.ack_mode == 2) return field_error(e, cp437(code_texts::plus_minus_500));
  e.set_prompt("");
  return true;
}

bool DeviceOptionsForm::id_or_ack_rule(Editor& e, int n) {
  DeviceOptions& o = opt();
  const int next = n + 1;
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
    return field_message(e, cp437(code_texts::plus_minus_500));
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
  const std::string differ = cp437(code_texts::tones_differ);
  if (is_single_tone_code(decoder) && tone != "-" && tone == decoder.substr(0, 1)) return field_error(e, differ);
  if (n == collective_f && tone != "-" && tone == text(e, clear_f)) return field_error(e, differ);
  if (n == clear_f && tone != "-" && tone == text(e, collective_f)) return field_error(e, differ);
  if (n == emergency_tone_f && opt().emergency_mode == 2 && tone == "-")
    return field_error(e, cp437(code_texts::emergency_tone));
  return true;
}

}  // namespace

void run_device_options_form(ShellContext& shell) {
  DeviceOptionsForm form(shell);
  const std::string title = cp437("Gerätespezifische Optionen");
  const FormWindow window{.number = form_number::device_options,
                          .row = 4,
                          .col = 1,
                          .height = shell.terminal().rows() - 13,
                          .width = 76,
                          .title = title,
                          .help_bar = HelpBarTexts{device_options_help_first, device_options_help_second}};
  run_form_window(shell, form.build(), window, [&form](Editor& e) { form.start_protection(e); });
}

void device_options_screen(ShellContext& shell) {
  run_device_options_form(shell);
  do_user_hint(shell, form_number::device_options);
}

}  // namespace vsk
