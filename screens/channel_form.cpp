#include "screens/channel_form.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "kit/editor.h"
#include "model/channel_ops.h"
#include "model/cp437.h"
#include "screens/band_limits_menu.h"
#include "screens/channel_fields.h"
#include "screens/user_hint.h"

namespace vsk {
namespace {

// Frame rows (screen row = frame row + 3) of a screen of R rows: the header
// down to row 5, the entries from row 6, then the closing line (R - 9), the
// prompt line (R - 8) and the line on the help bar's top edge (R - 7).
constexpr int kFrameTop = 3;
constexpr int kFirstEntryRow = 6;
constexpr int kNumberCol = 5, kTxCol = 14, kRxCol = 28, kTxToneCol = 41, kRxToneCol = 57;
constexpr int kMarkCol = 2, kScrollLineCol = 3;

std::string repeat(std::string_view utf8, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += utf8;
  return s;
}

// "├──┬──...╢" with another crossing glyph.
std::string column_line(const char* left, const char* cross, const char* right) {
  return cp437(std::string(left) + repeat("─", 10) + cross + repeat("─", 13) + cross + repeat("─", 13) + cross +
               repeat("─", 15) + cross + repeat("─", 15) + cross + repeat("─", 7) + right);
}

class ChannelForm {
 public:
  explicit ChannelForm(ShellContext& shell)
      : shell_(shell), rows_(channel_form_rows(shell.terminal().rows())), ctx_{shell, form_number::kChannelEntry, &window_} {
    window_.offset = 0;
    window_.rows = rows_;
    window_.last = rows_ - 1;
    window_.scroll = [this](Editor& e, int records, bool guarded) { scroll(e, records, guarded); };
    ctx_.own_keys = [this](Editor& e, Key k) { return function_key(e, k); };
  }
  ChannelForm(const ChannelForm&) = delete;
  ChannelForm& operator=(const ChannelForm&) = delete;

  Layout build();
  void draw_marks(Editor& e) const;

 private:
  void frame(Layout& l) const;
  void bind(Editor& e);
  void show_window(Editor& e);
  void scroll(Editor& e, int records, bool guarded);
  bool function_key(Editor& e, Key k);
  void pack(Editor& e);
  void band_limits(Editor& e);

  ShellContext& shell_;
  int rows_;
  ChannelWindow window_;
  FormContext ctx_;
};

// The frame's texts in CP437: converted once, the form opens often.
struct FrameTexts {
  std::string bar = cp437("│"), right_edge = cp437("│       ║"), double_bar = cp437("║");
  std::string top = cp437("┌" + repeat("─", 78) + "╖"), bottom = cp437("├" + repeat("─", 78) + "╢");
  std::string columns_open = column_line("├", "┬", "╢"), columns = column_line("├", "┼", "╢"),
              columns_close = column_line("├", "┴", "╢");
  std::string heading = cp437("│   Kanaal │");
  std::string units = cp437("│    nr.   │   Frequenz  │   Frequenz  │     Geber     │   Auswerter   │       ║");
};

const FrameTexts& frame_texts() {
  static const FrameTexts texts;
  return texts;
}

void ChannelForm::frame(Layout& l) const {
  const int screen_rows = shell_.terminal().rows();
  const FrameTexts& t = frame_texts();
  l.print("@c[%d]", {static_cast<long long>(shell_.attr(pal::kBorder))});
  auto at = [&l](int row, int col, std::string_view cp) {
    l.print("@p[%d,%d]", {static_cast<long long>(row), static_cast<long long>(col)});
    l.raw(cp);
  };
  at(0, 0, t.top);
  at(1, 0, t.bar);
  at(1, 31, "Invoer van kanalen");
  at(1, 79, t.double_bar);
  at(2, 0, t.columns_open);
  at(3, 0, t.heading);
  at(3, 18, "TX");
  at(3, 25, t.bar);
  at(3, 32, "RX");
  at(3, 39, t.bar);
  at(3, 46, "TSQ");
  at(3, 55, t.bar);
  at(3, 62, "TSQ");
  at(3, 71, t.right_edge);
  at(4, 0, t.units);
  at(5, 0, t.columns);
  const int body_end = screen_rows - 10;
  for (int row = kFirstEntryRow; row <= body_end; ++row) {
    for (int col : {0, 11, 25, 39, 55}) at(row, col, t.bar);
    if (row < kFirstEntryRow + rows_) at(row, kScrollLineCol, t.bar);
    at(row, 71, t.right_edge);
  }
  at(screen_rows - 9, 0, t.columns_close);
  at(screen_rows - 8, 0, t.bar);
  at(screen_rows - 8, 79, t.double_bar);
  at(screen_rows - 7, 0, t.bottom);
}

Layout ChannelForm::build() {
  Layout l;
  frame(l);
  const FieldPromptTable& p = shell_.prompts;
  const PromptRow &number_row = p.row("number"), &tx_row = p.row("tx_frequency"), &rx_row = p.row("rx_frequency"),
                  &tx_tone_row = p.row("tx_tone"), &rx_tone_row = p.row("rx_tone");
  auto& table = shell_.data.channels;
  const FieldRoutines number = channel_number_field(ctx_);
  const FieldRoutines tx = frequency_field(ctx_, true);
  const FieldRoutines rx = frequency_field(ctx_, false);
  const FieldRoutines tone = choice_field(ctx_);
  const Datum tones{&ctcss_choices()};
  for (int r = 0; r < rows_; ++r) {
    ChannelEntry& c = table[static_cast<std::size_t>(r)];
    const long long row = kFirstEntryRow + r;
    l.print("@p[%d,%d]@fd2[##]", {row, kNumberCol, FieldBind{&c.number, number}, number_row.prompt, number_row.range});
    l.print("@p[%d,%d]@fd2[###.#####]", {row, kTxCol, FieldBind{&c.tx_frequency, tx}, tx_row.prompt, tx_row.range});
    l.print("@p[%d,%d]@fd2[###.#####]", {row, kRxCol, FieldBind{&c.rx_frequency, rx}, rx_row.prompt, rx_row.range});
    l.print("@p[%d,%d]@fd2[@[13,#]]", {row, kTxToneCol, FieldBind{&c.tx_tone, tone}, tx_tone_row.prompt, tones});
    l.print("@p[%d,%d]@fd2[@[13,#]]", {row, kRxToneCol, FieldBind{&c.rx_tone, tone}, rx_tone_row.prompt, tones});
  }
  l.close();
  return l;
}

// Column 2 beside the entries: up while entries lie above the window, down
// while entries lie below it.
void ChannelForm::draw_marks(Editor& e) const {
  Terminal& t = e.terminal();
  const std::uint8_t attr = shell_.attr(pal::kBorder);
  const int top = e.row() + kFirstEntryRow;
  for (int r = 0; r < rows_; ++r) t.put(top + r, e.col() + kMarkCol, {' ', attr});
  if (window_.offset > 0) t.put(top, e.col() + kMarkCol, {30, attr});
  if (window_.last < kChannelCount - 1) t.put(top + rows_ - 1, e.col() + kMarkCol, {31, attr});
}

// Every field to the entry its row shows now.
void ChannelForm::bind(Editor& e) {
  auto& table = shell_.data.channels;
  for (int r = 0; r < rows_; ++r) {
    ChannelEntry& c = table[static_cast<std::size_t>(window_.offset + r)];
    e.field(r * kChannelFormColumns + channel_column::kNumber).var = &c.number;
    e.field(r * kChannelFormColumns + channel_column::kTx).var = &c.tx_frequency;
    e.field(r * kChannelFormColumns + channel_column::kRx).var = &c.rx_frequency;
    e.field(r * kChannelFormColumns + channel_column::kTxTone).var = &c.tx_tone;
    e.field(r * kChannelFormColumns + channel_column::kRxTone).var = &c.rx_tone;
  }
}

void ChannelForm::show_window(Editor& e) {
  bind(e);
  e.load_fields();
  e.paint();
  e.enter_current();
}

void ChannelForm::scroll(Editor& e, int records, bool guarded) {
  if (guarded) {
    if (!e.exit_current()) return;
    e.enter_current();
  }
  records = std::min(records, kChannelCount - 1 - window_.last);
  records = std::max(records, -window_.offset);
  if (records == 0) return;
  window_.offset += records;
  window_.last += records;
  show_window(e);
}

void ChannelForm::pack(Editor& e) {
  if (!e.exit_current()) return;
  sort_and_pack(shell_.data, shell_.data.channels.data(), shell_.feedback);
  window_.last -= window_.offset;
  window_.offset = 0;
  show_window(e);
}

// F2 packs, F9 changes the band limits.
bool ChannelForm::function_key(Editor& e, Key k) {
  if (k == keys::kF2) pack(e);
  else if (k == keys::kF9) band_limits(e);
  else return false;
  return true;
}

// The frequency fields take the prompts and ranges of the limits now in
// force, and the form is drawn again.
void ChannelForm::band_limits(Editor& e) {
  band_limits_menu(shell_);
  for (int r = 0; r < rows_; ++r) {
    for (auto [col, name] : {std::pair{channel_column::kTx, "tx_frequency"}, std::pair{channel_column::kRx, "rx_frequency"}}) {
      Field& f = e.field(r * kChannelFormColumns + col);
      f.prompt = shell_.prompts.row(name).prompt;
      f.range = shell_.prompts.row(name).range;
    }
  }
  e.paint();
  if (e.current() >= 0) e.set_prompt(e.current_field().prompt);
}

}  // namespace

int channel_form_rows(int screen_rows) { return std::clamp(screen_rows - 15, 1, kChannelCount); }

void run_channel_form(ShellContext& shell) {
  ChannelForm form(shell);
  const int rows = shell.terminal().rows();
  const FormWindow window{.number = form_number::kChannelEntry,
                          .row = kFrameTop,
                          .col = 0,
                          .height = rows - 6,
                          .width = 80,
                          .framed = false,
                          .prompt_line = PromptLinePlace{rows - 8, 1, 78},
                          .help_bar = HelpBarTexts{kChannelFormHelpFirst, kChannelFormHelpSecond}};
  run_form_window(
      shell, form.build(), window, [&form](Editor& e) { e.paint_hook = [&form](Editor& ed) { form.draw_marks(ed); }; },
      [&shell](Editor&, int) { sort_and_pack(shell.data, shell.data.channels.data(), shell.feedback); });
}

void channel_entry_screen(ShellContext& shell) {
  run_channel_form(shell);
  do_user_hint(shell, form_number::kChannelEntry);
}

}  // namespace vsk
