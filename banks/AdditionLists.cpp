// The addition lists. Each difficulty's problems run by left operand, then right
// operand, ascending; side A takes the first half of that order (rounded up) and
// side B the rest, so a left operand can be cut between the two sides.

#include "banks/BankLists.h"

namespace game {

namespace {

// Every a + b with a + b <= 10.
ProblemList easyA() {
  return runsOf(Sign::Add, {{0, 0, 10}, {1, 0, 9}, {2, 0, 8}, {3, 0, 2}});
}

ProblemList easyB() {
  return runsOf(
      Sign::Add,
      {{3, 3, 7}, {4, 0, 6}, {5, 0, 5}, {6, 0, 4}, {7, 0, 3}, {8, 0, 2}, {9, 0, 1}, {10, 0, 0}});
}

// Every a + b from 11 to 19.
ProblemList mediumA() {
  return runsOf(Sign::Add, {{0, 11, 19},
                            {1, 10, 18},
                            {2, 9, 17},
                            {3, 8, 16},
                            {4, 7, 15},
                            {5, 6, 14},
                            {6, 5, 13},
                            {7, 4, 12}});
}

ProblemList mediumB() {
  return runsOf(Sign::Add, {{8, 3, 11},
                            {9, 2, 10},
                            {10, 1, 9},
                            {11, 0, 8},
                            {12, 0, 7},
                            {13, 0, 6},
                            {14, 0, 5},
                            {15, 0, 4},
                            {16, 0, 3},
                            {17, 0, 2},
                            {18, 0, 1},
                            {19, 0, 0}});
}

// Every a + b of addends 0 to 20 that comes to 20 or more.
ProblemList hardA() {
  return runsOf(Sign::Add, {{0, 20, 20},
                            {1, 19, 20},
                            {2, 18, 20},
                            {3, 17, 20},
                            {4, 16, 20},
                            {5, 15, 20},
                            {6, 14, 20},
                            {7, 13, 20},
                            {8, 12, 20},
                            {9, 11, 20},
                            {10, 10, 20},
                            {11, 9, 20},
                            {12, 8, 20},
                            {13, 7, 20},
                            {14, 6, 16}});
}

ProblemList hardB() {
  return runsOf(
      Sign::Add,
      {{14, 17, 20}, {15, 5, 20}, {16, 4, 20}, {17, 3, 20}, {18, 2, 20}, {19, 1, 20}, {20, 0, 20}});
}

}  // namespace

const OperationLists& additionLists() {
  static const OperationLists lists{
      .easy = {easyA(), easyB()},
      .medium = {mediumA(), mediumB()},
      .hard = {hardA(), hardB()},
  };
  return lists;
}

}  // namespace game
