#include "screens/admin_screens.h"

#include <string>

#include "kit/editor.h"
#include "kit/field_routines.h"
#include "screens/date_field.h"
#include "screens/field_kinds.h"

namespace vsk {
namespace {

const ChoiceList& receiver_options() {
  static const ChoiceList list{{"ToonontvangerZVEI", "ToonontvangerCCIR", "Geen toonontv.   "}};
  return list;
}

const ChoiceList& option_prints() {
  static const ChoiceList list{{"  zonder optie print   ", "Subaudio-G/O           ", "Subaudio-G/O met Nood  ",
                                "Nood zonder Subaud.-G/O", "Nood zonder Subaud.-G  ", "Subaudio-G met Nood    ",
                                "Subaudio-Gever         "}};
  return list;
}

// A text field whose variable keeps its full width: the kit's screen exit
// cuts the trailing blanks, the record has them.
FieldRoutines padded_text_field(FormContext& form) {
  FieldRoutines r = text_field(form);
  r.screen_exit = [exit = r.screen_exit](Editor& e, Field& f) {
    exit(e, f);
    if (auto s = std::get_if<std::string*>(&f.var); s && *s) (*s)->resize(f.record.size(), ' ');
  };
  return r;
}

std::string positions(int n) { return "@[" + std::to_string(n) + ",#]"; }

struct FormBuilder {
  Layout layout;

  void label(int row, int col, std::string_view text) {
    layout.print("@p[%d,%d]", {static_cast<long long>(row), static_cast<long long>(col)});
    layout.raw(text);
  }
  // "@fd2" with the prompt and a second datum (a range or a choice list);
  // protected fields show and are never entered.
  void field(int row, int col, const std::string& picture, FieldBind bind, const PromptRow& prompt,
             LayoutArg second, bool is_protected = false) {
    const std::string format = std::string(is_protected ? "@p[%d,%d]@fpd2[" : "@p[%d,%d]@fd2[") + picture + "]";
    layout.print(format, {static_cast<long long>(row), static_cast<long long>(col), std::move(bind), prompt.prompt,
                          std::move(second)});
  }
};

LayoutArg range_of(const PromptRow& row) { return row.range; }
LayoutArg list_of(const ChoiceList& list) { return Datum{&list}; }
const LayoutArg kNoSecond = std::string();

// Runs a form in the window both screens use: below `frame_row` at column
// 0, 76 wide and rows - 13 high, under its help bar.
void run_window(ShellContext& shell, Layout layout, int frame_row, std::string_view title, int chapter,
                std::string_view help_first) {
  run_form_window(shell, std::move(layout),
                  {.number = chapter,
                   .row = frame_row + 1,
                   .col = 1,
                   .height = shell.terminal().rows() - 13,
                   .width = 76,
                   .title = title,
                   .help_bar = HelpBarTexts{help_first, ""}});
}

}  // namespace

void run_admin_screen(ShellContext& shell) {
  AdminData& a = shell.data.admin;
  const FieldPromptTable& p = shell.prompts;
  DateRecord date = date_record(a.admin_date);

  FormContext form{shell, form_number::kAdmin};
  const FieldRoutines text = padded_text_field(form);
  const FieldRoutines choice = choice_field(form);
  FormBuilder b;
  b.label(1, 2, "Klant.............:");
  b.label(3, 2, "Opdrachtgever.....:");
  b.label(5, 2, "Aantal Apparaten..:");
  b.label(5, 30, "Materiaal  :");
  b.label(7, 2, "Hardware-Opties:   ");
  b.label(9, 2, "Vlgs..............:");
  b.label(11, 2, "Datum:");
  b.label(11, 21, "Programmeur   :");
  b.label(14, 2, "Opmerkingen.......:");
  for (int row = 15; row <= 23; ++row) b.label(row, 2, "                  :");

  b.field(1, 22, positions(50), {&a.customer, text}, p.row("customer"), kNoSecond);
  b.field(3, 22, positions(50), {&a.client, text}, p.row("client"), kNoSecond);
  b.field(5, 22, "###", {&a.device_count, numeric_field(form)}, p.row("device_count"), range_of(p.row("device_count")));
  b.field(5, 43, positions(15), {&a.material, text}, p.row("material"), kNoSecond);
  b.field(7, 22, positions(17), {&a.receiver_option, choice}, p.row("receiver_option"), list_of(receiver_options()));
  b.field(7, 41, positions(23), {&a.option_print, choice}, p.row("option_print"), list_of(option_prints()));
  b.field(9, 22, positions(50), {&a.according_to, text}, p.row("according_to"), kNoSecond);
  b.field(11, 9, "##.##.##", {std::monostate{}, date_field(form, date)}, p.row("admin_date"), kNoSecond);
  b.field(11, 37, positions(29), {&a.made_by, text}, p.row("made_by"), kNoSecond);
  for (std::size_t k = 0; k < kRemarkLines; ++k)
    b.field(14 + static_cast<int>(k), 22, positions(50), {&a.remarks[k], text}, p.row("remarks"), kNoSecond);

  run_window(shell, std::move(b.layout), 6, "Administratieve Data", form_number::kAdmin, kAdminHelpFirst);
  a.admin_date = date_text_of(date);
}

void run_identification_screen(ShellContext& shell) {
  Identification& id = shell.data.identification;
  const FieldPromptTable& p = shell.prompts;
  DateRecord date = date_record(id.prom_date);

  FormContext form{shell, form_number::kIdentification};
  FormBuilder b;
  b.label(5, 0, " Softwareversie  :");
  b.label(6, 0, " Checksum........:");
  b.label(7, 0, " Promnr..........:");
  b.label(8, 0, " Datum...........:");
  b.field(5, 19, "####", {&id.software_version, int32_routines()}, p.row("software_version"), kNoSecond, true);
  b.field(6, 19, "####", {&id.checksum, hex_routines()}, p.row("checksum"), kNoSecond, true);
  b.field(7, 19, "#####", {&id.prom_number, long_numeric_field(form)}, p.row("prom_number"),
          range_of(p.row("prom_number")));
  b.field(8, 19, "##.##.##", {std::monostate{}, date_field(form, date)}, p.row("prom_date"), kNoSecond);

  run_window(shell, std::move(b.layout), 3, "Identificatie-gegevens  ", form_number::kIdentification,
             kIdentificationHelpFirst);
  id.prom_date = date_text_of(date);
}

}  // namespace vsk
