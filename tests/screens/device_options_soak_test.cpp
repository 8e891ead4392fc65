// Tens of thousands of random keys in the device options form and the
// special tone table; afterwards every rule of the form still holds and the
// options survive a round trip through the EPROM image.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>

#include "formats/eprom_conversion.h"
#include "image/image_build.h"
#include "model/feedback.h"
#include "screens/device_options_form.h"
#include "screens/range_test.h"
#include "screens/tone_codes.h"
#include "support/produced_keys.h"
#include "support/test_paths.h"

namespace vsk {
namespace {

// Random keys while the budget lasts, then a sequence that leaves any field
// valid and ends the form, over and over.
class SoakTerminal : public testing::ProducedKeysTerminal {
 public:
  explicit SoakTerminal(unsigned seed, long budget) : rng_(seed), budget_(budget) {}
  long budget() const { return budget_; }
  long ending_keys() const { return ending_; }


 private:
  Key produce() override {
    if (budget_ > 0) {
      --budget_;
      return pool_[std::uniform_int_distribution<std::size_t>(0, pool_.size() - 1)(rng_)];
    }
    static const Key leave[] = {keys::kEsc, keys::kSpace, keys::kEsc, '1', '0', '0', '0', keys::kEsc, 'B', keys::kEsc,
                                'C', keys::kEsc};
    if (++ending_ > 5000) throw ScriptExhausted();
    return leave[static_cast<std::size_t>(ending_) % std::size(leave)];
  }
  std::mt19937 rng_;
  long budget_;
  long ending_ = 0;
  const std::vector<Key> pool_ = {
      '0', '1', '2', '3', '4', '5', '7', '9', 'A', 'b', 'C', 'D', 'E', 'G', 'H', 'j', 'L', 'V', 'v', 'x', '-',
      keys::kSpace, keys::kSpace, keys::kTab, keys::kBackspace, keys::kDel, keys::kEnter, keys::kEnter, keys::kUp,
      keys::kDown, keys::kLeft, keys::kRight, keys::kHome, keys::kEnd, keys::kPgUp, keys::kPgDn, keys::kCtrlHome,
      keys::kCtrlEnd, keys::kCtrlPgUp, keys::kCtrlPgDn, keys::kF1, keys::kF2, keys::kF4, keys::kF5, keys::kF9,
      keys::kIns, keys::kEsc};
};

void expect_rules_hold(const WorkingData& data) {
  const DeviceOptions& o = data.options;
  EXPECT_EQ(code_check_message(CodeKind::encoder, o.encoder_a), "") << o.encoder_a;
  EXPECT_EQ(code_check_message(CodeKind::encoder, o.encoder_b), "") << o.encoder_b;
  EXPECT_EQ(code_check_message(CodeKind::decoder, o.decoder_code), "") << o.decoder_code;
  EXPECT_EQ(code_check_message(CodeKind::identifier, o.id_code), "") << o.id_code;
  EXPECT_EQ(code_check_message(CodeKind::identifier, o.ack_code), "") << o.ack_code;
  for (char c : o.decoder_code) EXPECT_TRUE(c == '-' || code_char_allowed(CodeKind::decoder, c)) << o.decoder_code;
  EXPECT_LE(o.status_lower, o.preselect_status);
  EXPECT_LE(o.preselect_status, o.status_upper);
  if (is_empty_code(o.decoder_code)) {
    EXPECT_EQ(o.ack_code, "-----");
    EXPECT_EQ(o.ack_mode, 0);
    EXPECT_EQ(o.emergency_mode, 0);
    EXPECT_EQ(o.atris_mode, 0);
    EXPECT_EQ(o.authorisation, 0);
    EXPECT_EQ(o.squelch_open_time, 0);
  }
  if (is_single_tone_code(o.decoder_code)) {
    EXPECT_EQ(o.ack_mode, 0);
    EXPECT_EQ(o.emergency_mode, 0);
    EXPECT_NE(o.decoder_code.substr(0, 1), o.clear_tone);
    EXPECT_NE(o.decoder_code.substr(0, 1), o.collective_tone);
  }
  if (is_empty_code(o.id_code)) {
    EXPECT_EQ(o.id_repeat, 0);
  }
  if (o.emergency_mode == 2) {
    EXPECT_NE(o.emergency_tone, "-");
  }
  if (o.clear_tone != "-") {
    EXPECT_NE(o.clear_tone, o.collective_tone);
  }
  struct Range {
    std::int16_t value;
    const char* range;
  } ranges[] = {{o.tx_time_limit, "(0,255)"},   {o.squelch_open_time, "(0,255)"}, {o.tx_lead_time, "(0,2550)"},
                {o.first_tone_a, "(10,2550)"},  {o.first_tone_b, "(10,2550)"},  {o.pause_a_b, "(10,2550)"},
                {o.id_repeat, "(0,255)"},       {o.status_lower, "(0,99)"},     {o.status_upper, "(0,99)"},
                {o.preselect_status, "(0,99)"}, {o.cold_start_channel, "(0,99)"}};
  for (const auto& r : ranges) EXPECT_TRUE(range_accepts(r.value, r.range)) << r.value << " " << r.range;
  for (std::int16_t v : {o.tx_lead_time, o.first_tone_a, o.first_tone_b, o.pause_a_b}) EXPECT_EQ(v % 10, 0);
  struct Choice {
    std::int16_t value;
    int highest;
  } choices[] = {{o.display_mode, 1}, {o.channel_spacing, 2}, {o.tone_system, 2}, {o.emergency_mode, 2},
                 {o.encoder_a_plus_b, 1}, {o.group_call_mode, 3}, {o.external_signal, 1}, {o.authorisation, 1},
                 {o.atris_mode, 1}, {o.call_signal, 1}, {o.ack_mode, 2}};
  for (const auto& c : choices) {
    EXPECT_GE(c.value, 0);
    EXPECT_LE(c.value, c.highest);
  }
  for (std::int16_t f : data.special_tones) {
    EXPECT_GE(f, 300);
    EXPECT_LE(f, 3000);
  }
}

TEST(DeviceOptionsSoak, RandomKeysKeepEveryRule) {
  const std::filesystem::path source = test::source_data();
  SoakTerminal term(20261221u, 40000);
  Screen screen{term};
  WorkingData data;
  SilentFeedback feedback;
  ShellContext shell{screen, data, feedback};
  shell.folders.installed = {source};
  reset_parameters(data, "21.11.26");
  int runs = 0;
  while (term.budget() > 0) {
    run_device_options_form(shell);
    ++runs;
    expect_rules_hold(data);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(runs, 1);
  // What the form left survives the EPROM image.
  const DeviceOptions before = data.options;
  ASSERT_TRUE(convert_to_eprom_format(data, shell.folders, feedback).complete());
  decode_image(data, feedback);
  DeviceOptions a = data.options;
  // Under "+/-500" the image holds the acknowledgement derived from the
  // decoder code, not the (cleared) code of the form.
  if (before.ack_mode == 2) a.ack_code = before.ack_code;
  EXPECT_EQ(a, before);
}

}  // namespace
}  // namespace vsk
