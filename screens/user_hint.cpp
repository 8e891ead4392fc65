#include "screens/user_hint.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "kit/editor.h"
#include "kit/error_signal.h"
#include "model/channel_ops.h"
#include "model/cp437.h"
#include "model/feedback.h"
#include "model/internal_error.h"
#include "screens/base/bar_text.h"
#include "screens/base/bars.h"

namespace vsk {
namespace {

std::string with_number(const char* utf8_format, int n) {
  char buf[120];
  std::snprintf(buf, sizeof buf, cp437(utf8_format).c_str(), n);
  return buf;
}

void show_hints(ShellContext& shell, const std::vector<std::string>& rows) {
  const std::string bottom = cp437("Beliebige Taste drücken");
  std::size_t longest = bottom.size();
  for (const auto& r : rows) longest = std::max(longest, r.size() + 1);
  const int width = static_cast<int>(longest) + 1;
  const int height = static_cast<int>(rows.size());
  Layout l;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    l.print("@p[%d,1]", {static_cast<long long>(i)});
    l.raw(rows[i]);
  }
  l.close();
  Editor w(shell.screen, std::move(l));
  const std::uint8_t attr = shell.attr(pal::kChoiceBox);
  w.set_attributes(attr, attr, attr);
  w.set_size(height, width);
  // The frame's corner there; the inside starts one row and column further.
  w.set_position(shell.terminal().rows() / 2 - height / 2 - 3 + 1, 39 - width / 2 + 1);
  w.set_border(single_border(), attr);
  w.set_title("Hinweise");
  w.set_prompt(centre_text(bottom, static_cast<std::size_t>(width)));
  Terminal& t = shell.terminal();
  const CursorShape shape = t.cursor_shape();
  // The form's keys do nothing here: the bar says what does.
  shell_bars(shell, bar_texts::kPressKeyFirst, bar_texts::kQuestionSecond, 0);
  w.save_area();
  w.paint();
  t.set_cursor_shape(CursorShape::hidden);
  error_signal(t);
  t.read_key();
  w.restore_area();
  t.set_cursor_shape(shape);
  t.flush();
}

}  // namespace

void do_user_hint(ShellContext& shell, int form_number) {
  WorkingData& data = shell.data;
  auto& table = data.channels;
  std::int16_t& cold = data.options.cold_start_channel;
  std::vector<std::string> rows;
  const bool present =
      std::any_of(table.begin(), table.end(), [&](const ChannelEntry& c) { return c.number == cold; });
  if (!present && form_number == 1) {
    auto used = std::find_if(table.begin(), table.end(), [](const ChannelEntry& c) { return c.number != kEmptyChannel; });
    if (used != table.end()) {
      cold = used->number;
      rows.push_back(with_number("In den Geräteoptionen wurde Kaltstartkanal %d eingetragen !", cold));
    }
  }
  bool created = false;
  switch (make_channel(data, table.data(), cold)) {
    case MakeChannel::created:
      created = true;
      rows.push_back(with_number("Kaltstartkanal %d wurde generiert! ", cold));
      rows.emplace_back();
      break;
    case MakeChannel::table_full:
      rows.push_back(cp437("Kein Platz in der Kanaltabelle für Kaltstartkanal! "));
      rows.push_back(with_number("Achtung! Kanalnummer %d wurde gelöscht! ", table.back().number));
      clear_channel(table.back());
      if (make_channel(data, table.data(), cold) != MakeChannel::created)
        throw InternalError("Unnown reason: Couldn't create new channel", "do_user_hint");
      created = true;
      rows.push_back(with_number("Kaltstartkanal %d wurde generiert ", cold));
      rows.emplace_back();
      break;
    case MakeChannel::exists: break;
  }
  if (!rows.empty()) show_hints(shell, rows);
  if (created) sort_and_pack(data, table.data(), shell.feedback);
}

}  // namespace vsk
