/*
 * Turns names and optional values into bounded numbers and text, with fallbacks for unknown or
 * absent input.
 */
#include "shell/Types.h"

#include <algorithm>

namespace game {

int operationIndex(std::string_view name) {
  auto it = std::find(kOperations.begin(), kOperations.end(), name);
  return it == kOperations.end() ? 0 : static_cast<int>(it - kOperations.begin()) + 1;
}

// With 3 places, 7 becomes "007", 1234 is capped to "999", and an absent or negative value gives
// "000".
std::string paddedNumber(std::optional<Whole> value, int places) {
  long long v = value.value_or(0);
  if (v < 0) v = 0;
  long long largest = 1;
  for (int i = 0; i < places; ++i) largest *= 10;
  v = std::min(v, largest - 1);
  std::string text = std::to_string(v);
  if (static_cast<int>(text.size()) < places) text.insert(0, places - text.size(), '0');
  return text;
}

int gearNumber(std::optional<Whole> value) {
  if (!value || *value < 1 || *value > 15) return 1;
  return *value;
}

}  // namespace game
