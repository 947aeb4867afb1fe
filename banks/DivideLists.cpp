// The divide lists: the multiply lists of the same difficulty inverted, each
// a × b becoming (a · b) ÷ b = a, so every row is a quotient with its divisors.
// The products with the right operand 0 have no division and are left out, and
// the sides are split anew.

#include "banks/BankLists.h"

namespace game {

namespace {

// By quotient, then divisor. Side A ends on 8 ÷ 2; 20 ÷ 5, the inverse of the
// last easy multiplication of side A, opens side B.
ProblemList easyA() {
  return quotientRowsOf({{0, {through(1, 12)}},
                         {1, {through(1, 12)}},
                         {2, {through(1, 10)}},
                         {3, {1, 2, 5, 10}},
                         {4, {1, 2}}});
}

ProblemList easyB() {
  return quotientRowsOf({{4, {5, 10}},
                         {5, {through(1, 10)}},
                         {6, {1, 2, 5, 10}},
                         {7, {1, 2, 5, 10}},
                         {8, {1, 2, 5, 10}},
                         {9, {1, 2, 5, 10}},
                         {10, {through(1, 9)}},
                         {11, {1}},
                         {12, {1}}});
}

// Side A takes one more than the multiply side A: 81 ÷ 9. On side B the
// inverses of 3 × 5 and 5 × 3 stand in each other's place, and so do those of
// 3 × 10 and 10 × 3.
ProblemList mediumA() {
  return quotientRowsOf({{2, {11, 12}},
                         {3, {3, 4, through(6, 9), 11}},
                         {4, {3, 4, through(6, 9), 11}},
                         {5, {11}},
                         {6, {3, 4, 6, 9, 11}},
                         {7, {3, 4, 7, 9, 11}},
                         {8, {3, 4, 9, 11}},
                         {9, {3, 4, through(6, 9)}}});
}

ProblemList mediumB() {
  return quotientRowsOf({{9, {11}},
                         {11, {through(2, 9)}},
                         {5, {3}},
                         {10, {3}},
                         {4, {5, 10}},
                         {3, {5}},
                         {5, {through(4, 10)}},
                         {6, {5, 10}},
                         {7, {5, 10}},
                         {8, {5, 10}},
                         {9, {5, 10}},
                         {3, {10}},
                         {10, {through(4, 9)}}});
}

// Frame for frame the hard multiply lists inverted: on side B 36 ÷ 6 stands
// after 66 ÷ 11, as 6 × 6 stands after 6 × 11.
ProblemList hardA() {
  return quotientRowsOf({{2, {12}},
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

ProblemList hardB() {
  return quotientRowsOf({{2, {11}},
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

const OperationLists& divideLists() {
  static const OperationLists lists{
      .easy = {easyA(), easyB()},
      .medium = {mediumA(), mediumB()},
      .hard = {hardA(), hardB()},
  };
  return lists;
}

}  // namespace game
