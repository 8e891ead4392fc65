#include "screens/special_tones_form.h"

#include <cstdio>

#include "model/cp437.h"
#include "screens/field_kinds.h"

namespace vsk {

StoredTone special_tone_storage(int f) {
  const std::int32_t n = 5000000 / (4 * f);
  std::int32_t d = 2 * n;
  std::int32_t stored = 5000000 / (2 * d);
  while (stored > 3000) {
    d += 2;
    stored = 5000000 / (2 * d);
  }
  return {static_cast<int>(stored), static_cast<int>(d)};
}

void special_tone_storage_check(ShellContext& shell, Editor& e, Field& f, int value) {
  const std::string entered = f.record;
  const StoredTone s = special_tone_storage(value);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%4d", s.frequency);
  set_record(f, buf);
  e.draw_field(field_number(e, f));
  if (s.frequency == value) return;
  shell_notice(shell, " Ablegen der Frequenz " + entered + cp437(" Hz ist nicht möglich !") + std::string(13, ' ') +
                          "Weiter mit beliebiger Taste" + std::string(11, ' '));
}

void run_special_tones_form(ShellContext& shell) {
  FormContext form{shell, form_number::kSpecialTones};
  const FieldRoutines numeric =
      numeric_field(form, [&shell](Editor& e, Field& f, int value) { special_tone_storage_check(shell, e, f, value); });
  const PromptRow& row = shell.prompts.row("special_tones");
  auto& tones = shell.data.special_tones;
  Layout l;
  const char* names = "HIJKL";
  for (int i = 0; i < 5; ++i) {
    l.print("@p[%d,0]Ton %c:      Hz@p[%d,7]@fd2[####]",
            {static_cast<long long>(i), static_cast<long long>(names[i]), static_cast<long long>(i),
             FieldBind{&tones[static_cast<std::size_t>(i)], numeric}, row.prompt, row.range});
  }
  // 20 columns hold the fields and the prompt; the window is as wide as
  // its title, so that the title shows whole.
  const std::string title = cp437("  Tontabelle   (Sondertöne)");
  run_form_window(shell, std::move(l),
                  {.number = form_number::kSpecialTones,
                   .row = 11,
                   .col = 51,
                   .height = 5,
                   .width = static_cast<int>(title.size()),
                   .title = title});
}

}  // namespace vsk
