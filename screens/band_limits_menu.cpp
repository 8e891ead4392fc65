#include "screens/band_limits_menu.h"

#include "kit/error_signal.h"
#include "model/channel_ops.h"
#include "model/cp437.h"
#include "screens/base/bars.h"

namespace vsk {

void band_limits_menu(ShellContext& shell) {
  shell_bars(shell, bar_texts::kQuestionFirst, " F1 = Helpfunctie   ", 0);
  // The 41-character title widens the box (40) by one.
  const int chosen = shell_choice(shell, cp437("Bandgrenzen ändern. Bitte Wählen Sie aus."),
                                  cp437("       Zurück        ") + "\nBandgrenzen erweitern\nBandgrenzen Standard ", 8,
                                  16, 3, 40, 13);
  const int band = shell.data.options.band;
  const bool known = band >= 0 && band < kBandCount;
  if (chosen == 2 && known) {
    switch_to_band(shell.data.bands, static_cast<std::int16_t>(band + 1),
                   kBandExtensions[static_cast<std::size_t>(band)], shell.feedback);
    shell_message(shell, cp437(kBandLimitsWarningUtf8));
    error_signal(shell.terminal());
    shell.terminal().read_key();
    shell_message(shell, "");
  } else if (chosen == 3 && known) {
    switch_to_band(shell.data.bands, static_cast<std::int16_t>(band + 1), 0, shell.feedback);
  }
  shell_bars(shell, " ESC = Stoppen invoer    F1 = Helpfunctie     F2 = Sortieren / Packen ",
             " F7 = Frequenz Inkrement   F8 = Frequenz Dekrement  F9 = Bandgrenzen ", 0);
}

}  // namespace vsk
