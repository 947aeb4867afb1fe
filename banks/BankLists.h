#pragma once
// The problem lists of the single operations, as data. Each operation's file
// (AdditionLists.cpp, ...) fills one OperationLists; the mixed operations are
// joined from them in ProblemBank.cpp. An empty list means "not built yet".

#include <initializer_list>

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

const OperationLists& additionLists();
const OperationLists& subtractLists();
const OperationLists& multiplyLists();
const OperationLists& divideLists();

}  // namespace game
