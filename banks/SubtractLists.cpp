// The subtract lists. Each difficulty's problems run by subtrahend, then minuend,
// ascending; side A takes the first half of that order (rounded up) and side B the
// rest, so a subtrahend can be cut between the two sides. Frame for frame this is
// the addition list of the same difficulty and side taken back: a + b becomes
// (a + b) - a.

#include "banks/BankLists.h"

namespace game {

namespace {

// Every m - s with 0 <= s <= m <= 10.
ProblemList easyA() {
  return leftRunsOf(Sign::Minus, {{0, 0, 10}, {1, 1, 10}, {2, 2, 10}, {3, 3, 5}});
}

ProblemList easyB() {
  return leftRunsOf(Sign::Minus, {{3, 6, 10},
                                  {4, 4, 10},
                                  {5, 5, 10},
                                  {6, 6, 10},
                                  {7, 7, 10},
                                  {8, 8, 10},
                                  {9, 9, 10},
                                  {10, 10, 10}});
}

// Every m - s with m from 11 to 19.
ProblemList mediumA() {
  return leftRunsOf(Sign::Minus, {{0, 11, 19},
                                  {1, 11, 19},
                                  {2, 11, 19},
                                  {3, 11, 19},
                                  {4, 11, 19},
                                  {5, 11, 19},
                                  {6, 11, 19},
                                  {7, 11, 19}});
}

ProblemList mediumB() {
  return leftRunsOf(Sign::Minus, {{8, 11, 19},
                                  {9, 11, 19},
                                  {10, 11, 19},
                                  {11, 11, 19},
                                  {12, 12, 19},
                                  {13, 13, 19},
                                  {14, 14, 19},
                                  {15, 15, 19},
                                  {16, 16, 19},
                                  {17, 17, 19},
                                  {18, 18, 19},
                                  {19, 19, 19}});
}

// Every m - s with s and m - s from 0 to 20 and m at least 20.
ProblemList hardA() {
  return leftRunsOf(Sign::Minus, {{0, 20, 20},
                                  {1, 20, 21},
                                  {2, 20, 22},
                                  {3, 20, 23},
                                  {4, 20, 24},
                                  {5, 20, 25},
                                  {6, 20, 26},
                                  {7, 20, 27},
                                  {8, 20, 28},
                                  {9, 20, 29},
                                  {10, 20, 30},
                                  {11, 20, 31},
                                  {12, 20, 32},
                                  {13, 20, 33},
                                  {14, 20, 30}});
}

ProblemList hardB() {
  return leftRunsOf(Sign::Minus, {{14, 31, 34},
                                  {15, 20, 35},
                                  {16, 20, 36},
                                  {17, 20, 37},
                                  {18, 20, 38},
                                  {19, 20, 39},
                                  {20, 20, 40}});
}

}  // namespace

const OperationLists& subtractLists() {
  static const OperationLists lists{
      .easy = {easyA(), easyB()},
      .medium = {mediumA(), mediumB()},
      .hard = {hardA(), hardB()},
  };
  return lists;
}

}  // namespace game
