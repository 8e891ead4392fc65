#include "screens/form_context.h"

#include "kit/error_signal.h"

namespace vsk {

int field_number(Editor& e, const Field& f) {
  const auto& fields = e.layout().fields();
  return static_cast<int>(&f - fields.data());
}

bool field_message(Editor& e, std::string_view message) {
  const std::string prompt = e.current() >= 0 ? e.current_field().prompt : std::string();
  e.set_prompt(message);
  e.terminal().peek_key();
  e.set_prompt(prompt);
  return false;
}

bool field_error(Editor& e, std::string_view message) {
  error_signal(e.terminal());
  return field_message(e, message);
}

}  // namespace vsk
