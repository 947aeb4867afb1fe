/*
 * Expands the compact table rows into flat problem lists, keeping the order in which rows and
 * operands are written; nothing is sorted and duplicates stay. Both ends of a run are included,
 * and a run whose first number exceeds its last adds nothing.
 */
#include "banks/BankLists.h"

namespace game {

ProblemList runsOf(Sign sign, std::initializer_list<OperandRun> rows) {
  ProblemList list;
  for (const OperandRun& row : rows)
    for (int right = row.firstRight; right <= row.lastRight; ++right)
      list.push_back({sign, row.left, right});
  return list;
}

ProblemList leftRunsOf(Sign sign, std::initializer_list<LeftOperandRun> rows) {
  ProblemList list;
  for (const LeftOperandRun& row : rows)
    for (int left = row.firstLeft; left <= row.lastLeft; ++left)
      list.push_back({sign, left, row.right});
  return list;
}

namespace {

template <typename Emit>
void eachOperand(const std::vector<OperandSpan>& spans, Emit emit) {
  for (const OperandSpan& span : spans)
    for (int operand = span.first; operand <= span.last; ++operand) emit(operand);
}

}  // namespace

ProblemList rowsOf(Sign sign, std::initializer_list<OperandRow> rows) {
  ProblemList list;
  for (const OperandRow& row : rows)
    eachOperand(row.rights, [&](int right) { list.push_back({sign, row.left, right}); });
  return list;
}

ProblemList quotientRowsOf(std::initializer_list<QuotientRow> rows) {
  ProblemList list;
  for (const QuotientRow& row : rows)
    eachOperand(row.divisors, [&](int divisor) {
      // The dividend is built from the quotient, so the division leaves no remainder: quotient 4
      // with divisor 5 gives 20 ÷ 5. Divisors must not be 0.
      list.push_back({Sign::Divide, row.quotient * divisor, divisor});
    });
  return list;
}

}  // namespace game
