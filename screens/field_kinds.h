#pragma once
// The field kinds the parameter forms share: choice, numeric, long numeric
// and text fields. Each key routine offers a key to the dispatchers first;
// every kind turns the kit's default keys off, so a key no routine takes is
// dropped.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screens/form_context.h"

namespace vsk {

// The second datum of a choice field ("@fd2" with Datum{&list}): the texts,
// index 0 first; the variable is an int16_t index into it.
struct ChoiceList {
  std::vector<std::string> texts;  // CP437
  int highest() const { return static_cast<int>(texts.size()) - 1; }
};
// The list of a table's texts (UTF-8).
ChoiceList choice_list(std::span<const std::string_view> utf8_texts);

// The keys before which a choice field runs its exit and enter routines.
enum class ChoiceExits { all_moves, forward_moves };

// Choice: SPACE and TAB step through the list, writing the variable at
// once; the text shows trimmed and centred. An index outside the list
// (a decoded image can bring one) shows as "?" and its number; SPACE then
// gives 0 and TAB the highest index. `extra_exit` runs first in the exit
// (a form's rule; false refuses).
FieldRoutines choice_field(FormContext& form, ChoiceExits exits = ChoiceExits::all_moves,
                           std::function<bool(Editor&, Field&)> extra_exit = {});
// The shown text of a choice field for its variable's index.
std::string choice_text(const Field& f);

// What a form adds to a numeric field's exit once the range test accepted
// `value`: a rule of its own, which may rewrite the field's text.
using NumericRule = std::function<void(Editor&, Field&, int value)>;

// Numeric (16-bit): digits shift in from the right; exit checks the range
// text, then runs `rule`.
FieldRoutines numeric_field(FormContext& form, NumericRule rule = {});
// Long numeric (32-bit): the same keys; exit checks the range only.
FieldRoutines long_numeric_field(FormContext& form);
// Text: Home, Left, Right and End move inside the field before they leave
// it; Ins toggles insert; printable characters insert or overwrite.
FieldRoutines text_field(FormContext& form);

// The digit editing of numeric fields, on the current field; true when the key was one.
bool numeric_edit_key(Editor& e, Key k);

inline constexpr std::string_view kIllegalValueText = " Illegaler Wert!";

}  // namespace vsk
