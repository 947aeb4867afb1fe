// The multiply lists. Between them the three difficulties hold every a × b of
// the 0 to 12 table at least once; the division lists are these inverted.

#include "banks/BankLists.h"

namespace game {

namespace {

// Every a × b with a factor 0 or 1, and the two-, five- and ten-times tables of
// factors 2 to 10 without 10 × 10, by left operand, then right operand. Side A
// takes the first half; the cut falls inside the left operand 4.
ProblemList easyA() {
  return rowsOf(Sign::Multiply, {{0, {through(0, 12)}},
                                 {1, {through(0, 12)}},
                                 {2, {through(0, 10)}},
                                 {3, {0, 1, 2, 5, 10}},
                                 {4, {0, 1, 2, 5}}});
}

ProblemList easyB() {
  return rowsOf(Sign::Multiply, {{4, {10}},
                                 {5, {through(0, 10)}},
                                 {6, {0, 1, 2, 5, 10}},
                                 {7, {0, 1, 2, 5, 10}},
                                 {8, {0, 1, 2, 5, 10}},
                                 {9, {0, 1, 2, 5, 10}},
                                 {10, {through(0, 9)}},
                                 {11, {0, 1}},
                                 {12, {0, 1}}});
}

// Two runs, each by left operand, then right operand: first the products of 3,
// 4, 6, 7, 8 and 9 (without the ones left to the hard list), the elevens and
// 2 × 12; then the fives and tens of factors 3 to 10 that easy already holds.
// Side A takes the first 36 of the first run, side B the rest.
ProblemList mediumA() {
  return rowsOf(Sign::Multiply, {{2, {11, 12}},
                                 {3, {3, 4, through(6, 9), 11}},
                                 {4, {3, 4, through(6, 9), 11}},
                                 {5, {11}},
                                 {6, {3, 4, 6, 9, 11}},
                                 {7, {3, 4, 7, 9, 11}},
                                 {8, {3, 4, 9, 11}},
                                 {9, {3, 4, through(6, 8)}}});
}

ProblemList mediumB() {
  return rowsOf(Sign::Multiply, {{9, {9, 11}},
                                 {11, {through(2, 9)}},
                                 {3, {5, 10}},
                                 {4, {5, 10}},
                                 {5, {through(3, 10)}},
                                 {6, {5, 10}},
                                 {7, {5, 10}},
                                 {8, {5, 10}},
                                 {9, {5, 10}},
                                 {10, {through(3, 9)}}});
}

// Picked by hand. Side A: the twelves, the products of 6 to 8 but 6 × 6 and
// 7 × 7, and those of 10 and 11.
ProblemList hardA() {
  return rowsOf(Sign::Multiply, {{2, {12}},
                                 {3, {12}},
                                 {4, {12}},
                                 {5, {12}},
                                 {6, {7, 8, 12}},
                                 {7, {6, 8, 12}},
                                 {8, {6, 7, 8, 12}},
                                 {9, {12}},
                                 {10, {10, 11, 12}},
                                 {11, {10, 11, 12}},
                                 {12, {through(2, 12)}}});
}

// Side B repeats medium problems: the elevens and nines of the first medium run
// and four more; 6 × 6 stands after 6 × 11.
ProblemList hardB() {
  return rowsOf(Sign::Multiply, {{2, {11}},
                                 {3, {8, 9, 11}},
                                 {4, {8, 9, 11}},
                                 {5, {11}},
                                 {6, {9, 11, 6}},
                                 {7, {7, 9, 11}},
                                 {8, {9, 11}},
                                 {9, {3, 4, through(6, 9), 11}},
                                 {11, {through(2, 9)}}});
}

}  // namespace

const OperationLists& multiplyLists() {
  static const OperationLists lists{
      .easy = {easyA(), easyB()},
      .medium = {mediumA(), mediumB()},
      .hard = {hardA(), hardB()},
  };
  return lists;
}

}  // namespace game
