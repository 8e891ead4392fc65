#include "screens/band_screen.h"

#include "formats/data_file.h"
#include "image/device_option_table.h"
#include "image/image_build.h"
#include "model/channel_ops.h"
#include "screens/base/failure_box.h"
#include "screens/field_kinds.h"

namespace vsk {
namespace {

const ChoiceList& band_choices() {
  static const ChoiceList list = choice_list(choosable_choices(device_option("band")));
  return list;
}

void load_band_data_file(ShellContext& shell) {
  WorkingData& data = shell.data;
  const auto name = kBandDataFiles[static_cast<std::size_t>(data.options.band)];
  // Not found anywhere: the bare name, so that the reader says it cannot open it.
  const auto file = find_data_file(name, shell.folders).value_or(std::filesystem::path(name));
  const Outcome read = read_data_file(file, data);
  show_failure(shell, read);
  decode_image(data, shell.feedback);
  // An image that never held a parameter set decodes into entries without
  // frequencies, all numbered 0; the pack clears them, so the table can be
  // edited.
  if (!read.ok()) sort_and_pack(data, data.channels.data(), shell.feedback);
}

}  // namespace

// The band chosen in the window, switched to and its band data file read
// while the window is still up, so that a failed read is told over it.
void band_screen(ShellContext& shell) {
  FormContext form{shell, form_number::kBand};
  Layout l;
  const PromptRow& prompt = shell.prompts.row("band");
  l.print("@p[6,10]Frequentie  :@p[6,27]@fd2[@[17,#]]",
          {FieldBind{&shell.data.options.band, choice_field(form)}, prompt.prompt, Datum{&band_choices()}});
  l.close();
  FormWindow window{.number = form_number::kBand,
                    .row = 4,
                    .col = 1,
                    .height = shell.terminal().rows() - 13,
                    .width = 76,
                    .title = "Frequentie  ",
                    .help_bar = HelpBarTexts{kBandScreenHelpFirst, ""},
                    .editing_cursor = false};
  run_form_window(shell, std::move(l), window, {}, [&shell](Editor&, int) {
    WorkingData& data = shell.data;
    data.image_current = 0;
    switch_to_band(data.bands, static_cast<std::int16_t>(data.options.band + 1), 0, shell.feedback);
    load_band_data_file(shell);
  });
}

}  // namespace vsk
