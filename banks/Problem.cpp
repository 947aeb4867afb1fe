/*
 * Turns a problem into the frame labels and the answer text that a bank shows, computing the
 * answer from the operands on each call.
 */
#include "banks/Problem.h"

namespace game {

std::string_view signLabel(Sign sign) {
  switch (sign) {
    case Sign::Add:
      return "Add";
    case Sign::Minus:
      return "Minus";
    case Sign::Multiply:
      return "Multiply";
    case Sign::Divide:
      return "Divide";
  }
  return "Add";
}

std::string leftLabel(const Problem& problem) {
  return "L" + std::to_string(problem.left);
}

std::string rightLabel(const Problem& problem) {
  return "R" + std::to_string(problem.right);
}

std::string answerText(const Problem& problem) {
  switch (problem.sign) {
    case Sign::Add:
      return std::to_string(problem.left + problem.right);
    case Sign::Minus:
      return std::to_string(problem.left - problem.right);
    case Sign::Multiply:
      return std::to_string(problem.left * problem.right);
    // Integer division, so right must not be 0 and a remainder would be dropped; quotientRowsOf
    // makes only exact dividends.
    case Sign::Divide:
      return std::to_string(problem.left / problem.right);
  }
  return {};
}

}  // namespace game
