#pragma once
// Selective-call codes (five positions) and tone digits as the user types
// them: alphabets, the syntax checks with their messages, and the key
// handling of the code and tone fields.
#include <functional>
#include <string>
#include <string_view>

#include "screens/form_context.h"

namespace vsk {

enum class CodeKind { encoder, decoder, identifier };
enum class ToneKind { emergency, collective, clear, group_call };

inline constexpr int kCodeLength = 5;

bool code_char_allowed(CodeKind kind, char c);
bool tone_char_allowed(ToneKind kind, char c);

// Empty: the first character is "-".
bool is_empty_code(std::string_view code);
// A tone, then four "-".
bool is_single_tone_code(std::string_view code);

// The syntax checks of a code field's exit; the message (CP437), or empty
// when the code passes.
std::string code_check_message(CodeKind kind, std::string_view code);

// What a code or tone field does once its own checks passed: a form's
// cross-field rules; false refuses (the rule told the user why).
using FieldRule = std::function<bool(Editor&, Field&)>;

// A code field on a std::string variable of five characters. Its exit
// runs the syntax checks and then `rule` (identifier and decoder codes).
FieldRoutines code_field(FormContext& form, CodeKind kind, FieldRule rule = {});
// A tone digit field on a one-character std::string. Its exit runs `rule`
// (the form's tone checks) and then refreshes the field.
FieldRoutines tone_field(FormContext& form, ToneKind kind, FieldRule rule = {});

namespace code_texts {
inline constexpr std::string_view kFiveTones = " 5 Töne eingeben oder Eingabe mit Leertaste loeschen!";
inline constexpr std::string_view kSingleVariable = " Bei Eintongebern keine variable Stelle erlaubt!";
inline constexpr std::string_view kTwoVariables = " Nur 2 variable Stellen erlaubt!";
inline constexpr std::string_view kTonesDiffer =
    " Tonnummern des Eintonauswerters, Sammel - Löschrufs müssen verschieden sein!";
inline constexpr std::string_view kPlusMinus500 = " Bei Auswahl +/-500 keine variable Auswerterstelle an 3.Stelle!";
inline constexpr std::string_view kEmergencyTone = " Gültige Tonnummer eingeben wenn <mit Notton> gewählt ist!";
}  // namespace code_texts

}  // namespace vsk
