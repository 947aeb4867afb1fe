#pragma once
// One arithmetic problem of a bank and how its parts are named on the door halves.

#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class Sign { Add, Minus, Multiply, Divide };

struct Problem {
  Sign sign = Sign::Add;
  int left = 0;
  int right = 0;
  bool operator==(const Problem&) const = default;
};

using ProblemList = std::vector<Problem>;

// The label of the four sign and background clips: "Add", "Minus", "Multiply", "Divide".
std::string_view signLabel(Sign sign);
// "L" + the left operand, the label of LeftDoor.
std::string leftLabel(const Problem& problem);
// "R" + the right operand, the label of RightDoor.
std::string rightLabel(const Problem& problem);
// The result as decimal text without sign or leading zeros.
std::string answerText(const Problem& problem);

}  // namespace game
