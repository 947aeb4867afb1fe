#pragma once
// The problem lists of the single operations, as data. Each operation's file
// (AdditionLists.cpp, ...) fills one OperationLists; the mixed operations are
// joined from them in BankFamily.cpp. An empty list means "not built yet".

#include <initializer_list>
#include <vector>

#include "banks/Problem.h"

namespace game {

struct SideLists {
  ProblemList a, b;
};

struct OperationLists {
  SideLists easy, medium, hard;
};

// One row of a list table: a left operand with a rising run of right operands.
struct OperandRun {
  int left;
  int firstRight;
  int lastRight;
};

// The problems of the rows in order, every one with `sign`.
ProblemList runsOf(Sign sign, std::initializer_list<OperandRun> rows);

// One row of a list table: a right operand with a rising run of left operands.
struct LeftOperandRun {
  int right;
  int firstLeft;
  int lastLeft;
};

// The problems of the rows in order, every one with `sign`.
ProblemList leftRunsOf(Sign sign, std::initializer_list<LeftOperandRun> rows);

// Operands as a list table writes them: a single number, or a rising run
// `through(first, last)`. A number converts on its own, so that a row reads
// {3, 4, through(6, 9), 11}.
struct OperandSpan {
  constexpr OperandSpan(int single) : first(single), last(single) {}
  int first;
  int last;
};

constexpr OperandSpan through(int first, int last) {
  OperandSpan span(first);
  span.last = last;
  return span;
}

// One row of a list table: a left operand with its right operands in frame order.
struct OperandRow {
  int left;
  std::vector<OperandSpan> rights;
};

// The problems of the rows in order, every one with `sign`.
ProblemList rowsOf(Sign sign, std::initializer_list<OperandRow> rows);

// One row of a division table: a quotient with its divisors in frame order.
struct QuotientRow {
  int quotient;
  std::vector<OperandSpan> divisors;
};

// The divisions of the rows in order: (quotient · divisor) ÷ divisor, one per divisor.
ProblemList quotientRowsOf(std::initializer_list<QuotientRow> rows);

const OperationLists& additionLists();
const OperationLists& subtractLists();
const OperationLists& multiplyLists();
const OperationLists& divideLists();

}  // namespace game
