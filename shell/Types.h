#pragma once
// Small shared vocabulary of the game: whole numbers, operations, number text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// A whole-number field: 32-bit, and arithmetic on it wraps instead of overflowing.
using Whole = std::int32_t;

inline Whole wrapAdd(Whole a, Whole b) {
  return static_cast<Whole>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The operations, in the order every table of the game uses.
inline constexpr std::array<std::string_view, 7> kOperations = {
    "Addition", "Subtract", "Multiply", "Divide", "AddSubtract", "MultiplyDivide", "All"};
inline constexpr std::array<std::string_view, 3> kSkills = {"Easy", "Medium", "Hard"};

// 1-based index of an operation name in kOperations, 0 when it is none of them.
int operationIndex(std::string_view name);

// A number as the decimal text a record display shows: left-padded with zeros to
// `places`; a number too large for the places shows as the largest that fits.
std::string paddedNumber(std::optional<Whole> value, int places);

// A gear number (watch or uniform) read from a store: 1 to 15, anything else is 1.
int gearNumber(std::optional<Whole> value);

}  // namespace game
