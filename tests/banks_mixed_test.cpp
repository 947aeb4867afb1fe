// The mixed banks (AddSubtract, MultiplyDivide, All) and their training twins, each
// checked against the rule that makes its own list and against named frames. The
// expected lists are built here from operand pairs, never by reading the
// single-operation banks, so a wrong join (order, side, difficulty or split) shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "tests/helpers/BankReading.h"

using testing_support::additionShown;
using testing_support::everyProblemOf;
using testing_support::makeBank;
using testing_support::Scenario;
using testing_support::shownOn;
using testing_support::ShownProblem;

namespace {

using Shown = std::vector<ShownProblem>;

struct Pair {
  int a, b;
  bool operator==(const Pair&) const = default;
};
using Pairs = std::vector<Pair>;

ShownProblem shown(const char* sign, int left, int right, int answer) {
  return {sign, "L" + std::to_string(left), "R" + std::to_string(right), std::to_string(answer)};
}

ShownProblem times(int a, int b) {
  return shown("Multiply", a, b, a * b);
}
// Integer division drops a remainder and a zero divisor is undefined, so callers pass a product
// and one of its nonzero factors.
ShownProblem divide(int dividend, int divisor) {
  return shown("Divide", dividend, divisor, dividend / divisor);
}
ShownProblem sum(int a, int b) {
  return additionShown(a, b);
}
ShownProblem minus(int minuend, int subtrahend) {
  return shown("Minus", minuend, subtrahend, minuend - subtrahend);
}

// ---- Addition and subtraction: one pair list per difficulty, sides cut at half rounded up.

Pairs additionPairs(const std::string& difficulty) {
  Pairs pairs;
  // The limit of 20 shapes the hard list, whose sums reach 20 + 20 = 40; the other two are held by
  // their sums. The three ranges share out all 21 × 21 = 441 pairs: 66, 144 and 231.
  for (int a = 0; a <= 20; ++a)
    for (int b = 0; b <= 20; ++b) {
      int s = a + b;
      if ((difficulty == "Easy" && s <= 10) || (difficulty == "Medium" && s >= 11 && s <= 19) ||
          (difficulty == "Hard" && s >= 20))
        pairs.push_back({a, b});
    }
  return pairs;
}

// sizeOfA must not exceed the list, or the cut lies past its end. Any side but 'A' gives the rest.
Pairs sideOf(const Pairs& whole, std::size_t sizeOfA, char side) {
  auto cut = whole.begin() + static_cast<std::ptrdiff_t>(sizeOfA);
  return side == 'A' ? Pairs(whole.begin(), cut) : Pairs(cut, whole.end());
}

Pairs additionSide(const std::string& difficulty, char side) {
  Pairs whole = additionPairs(difficulty);
  // Adding 1 before halving gives side A the odd pair: the 231 hard pairs split 116 and 115, the
  // 144 medium ones 72 and 72.
  return sideOf(whole, (whole.size() + 1) / 2, side);
}

// The additions of the side's pairs, then the subtractions that undo them, in the same order.
Shown additionsThenSubtractions(const Pairs& pairs) {
  Shown list;
  // Two loops, since all sums come before the first difference. With the 33 pairs of easy side A,
  // 3 + 2 is the last sum on frame 34 and its 5 - 3 the last difference on frame 67.
  for (auto [a, b] : pairs) list.push_back(sum(a, b));
  for (auto [a, b] : pairs) list.push_back(minus(a + b, a));
  return list;
}

// ---- Multiplication and division: the factor pairs of each side, and the divisions that
// undo them (the answer is the left factor).

bool isAnyOf(int n, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), n) != values.end();
}

// 6 × 7, 6 × 8, 7 × 6, 7 × 8, 8 × 6, 8 × 7 and 8 × 8: hard on side A, left out of medium.
bool isHardProductOfSixToEight(int a, int b) {
  // Nine pairs have both factors from 6 to 8; the last condition takes out 6 × 6 and 7 × 7 but
  // leaves 8 × 8.
  auto sixToEight = [](int n) { return n >= 6 && n <= 8; };
  return sixToEight(a) && sixToEight(b) && !(a == b && a < 8);
}

// Takes both bounds in, and the nested loops give the order: left factor first, then right. The
// rule sees no pair outside the bounds, so the rules below lean on `from` for their lower limit.
Pairs sortedPairs(int from, int to, auto keep) {
  Pairs pairs;
  for (int a = from; a <= to; ++a)
    for (int b = from; b <= to; ++b)
      if (keep(a, b)) pairs.push_back({a, b});
  return pairs;
}

// Every a × b of 0 to 12 with a factor 0 or 1, and of 2 to 10 with a factor 2, 5 or 10 but 10 × 10.
Pairs easyProducts() {
  return sortedPairs(0, 12, [](int a, int b) {
    // Tested ahead of the limit of 10, so 1 × 12 is in while 2 × 12 is not. These make 48 pairs;
    // the twos, fives and tens below add 44, 92 in all.
    if (a <= 1 || b <= 1) return true;
    bool small = a <= 10 && b <= 10;
    bool telling = isAnyOf(a, {2, 5, 10}) || isAnyOf(b, {2, 5, 10});
    return small && telling && !(a == 10 && b == 10);
  });
}

// The first block (products of 3, 4, 6 to 9 but the seven of 6 to 8, the elevens, 2 × 12),
// then the second (3 to 10 with a factor 5 or 10, but 10 × 10), each sorted.
Pairs mediumProducts() {
  Pairs list = sortedPairs(2, 12, [](int a, int b) {
    auto table = [](int n) { return isAnyOf(n, {3, 4, 6, 7, 8, 9}); };
    bool fromTable = table(a) && table(b) && !isHardProductOfSixToEight(a, b);
    // The lower limit of 2 comes from the loop, so these are 2 × 11 to 9 × 11 and 11 × 2 to 11 ×
    // 9, 16 pairs beside 29 from the table and 2 × 12.
    bool eleven = (b == 11 && a <= 9) || (a == 11 && b <= 9);
    return fromTable || eleven || (a == 2 && b == 12);
  });
  Pairs second = sortedPairs(3, 10, [](int a, int b) {
    return (isAnyOf(a, {5, 10}) || isAnyOf(b, {5, 10})) && !(a == 10 && b == 10);
  });
  // Appended, not sorted in: 3 × 5 follows 11 × 9. The blocks share no pair, since the first has
  // no 10 and has a 5 only next to an 11, which the second stops short of. 46 + 27 = 73.
  list.insert(list.end(), second.begin(), second.end());
  return list;
}

// Side A: a factor 12, two factors of 10 and 11, two of 6 to 8 but 6 × 6 and 7 × 7; sorted.
Pairs hardProductsOfA() {
  return sortedPairs(2, 12, [](int a, int b) {
    auto tenOrEleven = [](int n) { return n == 10 || n == 11; };
    return a == 12 || b == 12 || (tenOrEleven(a) && tenOrEleven(b)) ||
           isHardProductOfSixToEight(a, b);
  });
}

// Side B follows no rule: its pairs as the list stands, 6 × 6 after 6 × 11.
const Pairs kHardProductsOfB = {
    {2, 11}, {3, 8},  {3, 9},  {3, 11}, {4, 8},  {4, 9},  {4, 11}, {5, 11}, {6, 9}, {6, 11}, {6, 6},
    {7, 7},  {7, 9},  {7, 11}, {8, 9},  {8, 11}, {9, 3},  {9, 4},  {9, 6},  {9, 7}, {9, 8},  {9, 9},
    {9, 11}, {11, 2}, {11, 3}, {11, 4}, {11, 5}, {11, 6}, {11, 7}, {11, 8}, {11, 9}};

// Where a product stands both ways in the medium list, its division on side B takes the left
// factor as divisor: 15 ÷ 3 for 3 × 5, 30 ÷ 3 for 3 × 10, 15 ÷ 5 for 5 × 3, 30 ÷ 10 for 10 × 3.
bool dividesByLeftFactor(const std::string& difficulty, Pair p) {
  static const Pairs kBothWays = {{3, 5}, {3, 10}, {5, 3}, {10, 3}};
  // The easy list holds the same four pairs and divides them by the right factor, 3 × 5 as 15 ÷ 5,
  // so the difficulty has to be tested.
  return difficulty == "Medium" &&
         std::find(kBothWays.begin(), kBothWays.end(), p) != kBothWays.end();
}

struct FactorSides {
  Pairs products, divisions;
};

FactorSides factorSide(const std::string& difficulty, char side) {
  if (difficulty == "Hard") {
    // No hard pair holds a zero, so the same list serves products and divisions.
    Pairs own = side == 'A' ? hardProductsOfA() : kHardProductsOfB;
    return {own, own};
  }
  Pairs whole = difficulty == "Easy" ? easyProducts() : mediumProducts();
  Pairs dividing;
  // A pair with right factor 0 has no division. Easy loses 13 of its 92 that way and keeps 79;
  // medium loses none.
  for (Pair p : whole)
    if (p.b != 0) dividing.push_back(p);
  // Easy: products 46 | 46, divisions 40 | 39. Medium: products 36 | 37, divisions 37 | 36.
  std::size_t productsOfA = difficulty == "Easy" ? 46 : 36;
  // Easy side A has five pairs with right factor 0 among its 46, which would leave 41 divisions;
  // the cut at 40 moves 20 ÷ 5 to side B though 4 × 5 is on side A. In medium, 81 ÷ 9 is on side A
  // and 9 × 9 on side B.
  std::size_t divisionsOfA = difficulty == "Easy" ? 40 : 37;
  return {sideOf(whole, productsOfA, side), sideOf(dividing, divisionsOfA, side)};
}

Shown productsThenDivisions(const std::string& difficulty, char side) {
  FactorSides pairs = factorSide(difficulty, side);
  Shown list;
  for (auto [a, b] : pairs.products) list.push_back(times(a, b));
  // The dividend is the product either way, so the division is exact. In medium 3 × 5 becomes 15 ÷
  // 3 = 5; other pairs give back the left factor, such as 9 × 8 as 72 ÷ 8 = 9.
  for (Pair p : pairs.divisions)
    list.push_back(dividesByLeftFactor(difficulty, p) ? divide(p.a * p.b, p.a)
                                                      : divide(p.a * p.b, p.b));
  return list;
}

// ---- The mixed lists.

Shown mixedList(const std::string& operation, const std::string& difficulty, char side) {
  Shown list;
  // The two tests let All through both, giving products, divisions, sums and differences in that
  // order. The name of a single operation would pass both as well, so the caller keeps to the
  // mixed ones.
  if (operation != "AddSubtract") list = productsThenDivisions(difficulty, side);
  if (operation != "MultiplyDivide") {
    Shown rest = additionsThenSubtractions(additionSide(difficulty, side));
    list.insert(list.end(), rest.begin(), rest.end());
  }
  return list;
}

class MixedBankTest : public ::testing::Test {
 protected:
  void SetUp() override { s.launch(); }
  Scenario s;
};

TEST_F(MixedBankTest, EveryMixedBankAndItsTwinHoldTheListOfItsRule) {
  for (const auto& row : testing_support::kBankSizes) {
    if (game::operationIndex(row.operation) <= 4) continue;  // the single operations
    for (auto [side, size] : {std::pair{'A', row.sideA}, std::pair{'B', row.sideB}}) {
      Shown expected = mixedList(row.operation, row.difficulty, side);
      std::string name = std::string(row.operation) + row.difficulty + side;
      // Checks the list built here first, so that a wrong rule in the test is not blamed on the
      // bank.
      ASSERT_EQ(expected.size(), size) << name << ": the rule itself";
      for (const char* prefix : {"", "Training"}) {
        Shown actual = everyProblemOf(s, prefix + name);
        EXPECT_EQ(actual.size(), size) << prefix << name;
        // Stops at the first difference, as one problem too many or too few would make the later
        // frames differ too; the size check above catches a tail the shorter list cannot reach.
        for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
          if (actual[i] != expected[i]) {
            ADD_FAILURE() << prefix << name << " frame " << i + 2 << " shows " << actual[i]
                          << ", expected " << expected[i];
            break;
          }
      }
    }
  }
  for (const auto& line : s.platform().trace.lines()) ADD_FAILURE() << line;
}

struct FrameCase {
  const char* bank;
  int problems;  // N of the bank
  int frame;
  ShownProblem expected;
};

// Each case draws r in the middle of its frame's share, so the frame is floor(r × N) + 2.
TEST_F(MixedBankTest, NamedFramesComeUpByTheDrawAndShowTheirProblems) {
  // Many cases stand where one block meets the next. AllHardA has 32 products, 32 divisions, 116
  // sums and 116 differences, so frame 65 ends the divisions, 66 opens the sums and 182 the
  // differences.
  const FrameCase cases[] = {
      {"AddSubtractEasyA", 66, 2, sum(0, 0)},
      {"AddSubtractEasyA", 66, 34, sum(3, 2)},
      {"AddSubtractEasyA", 66, 35, minus(0, 0)},
      {"AddSubtractEasyA", 66, 67, minus(5, 3)},
      {"AddSubtractEasyB", 66, 2, sum(3, 3)},
      {"AddSubtractEasyB", 66, 35, minus(6, 3)},
      {"TrainingAddSubtractEasyB", 66, 40, minus(4, 4)},
      {"AddSubtractEasyB", 66, 67, minus(10, 10)},
      {"AddSubtractMediumA", 144, 74, minus(11, 0)},
      {"AddSubtractMediumA", 144, 137, minus(11, 7)},
      {"AddSubtractMediumA", 144, 145, minus(19, 7)},
      {"AddSubtractMediumB", 144, 2, sum(8, 3)},
      {"TrainingAddSubtractMediumB", 144, 29, sum(11, 0)},
      {"AddSubtractMediumB", 144, 74, minus(11, 8)},
      {"AddSubtractMediumB", 144, 101, minus(11, 11)},
      {"AddSubtractMediumB", 144, 145, minus(19, 19)},
      {"AddSubtractHardA", 232, 117, sum(14, 16)},
      {"AddSubtractHardA", 232, 118, minus(20, 0)},
      {"AddSubtractHardA", 232, 122, minus(21, 2)},
      {"TrainingAddSubtractHardA", 232, 222, minus(33, 13)},
      {"AddSubtractHardA", 232, 223, minus(20, 14)},
      {"AddSubtractHardA", 232, 233, minus(30, 14)},
      {"AddSubtractHardB", 230, 2, sum(14, 17)},
      {"AddSubtractHardB", 230, 96, sum(20, 0)},
      {"AddSubtractHardB", 230, 117, minus(31, 14)},
      {"TrainingAddSubtractHardB", 230, 211, minus(20, 20)},
      {"AddSubtractHardB", 230, 231, minus(40, 20)},

      {"MultiplyDivideEasyA", 86, 2, times(0, 0)},
      {"MultiplyDivideEasyA", 86, 43, times(3, 10)},
      {"MultiplyDivideEasyA", 86, 47, times(4, 5)},
      {"MultiplyDivideEasyA", 86, 48, divide(0, 1)},
      {"MultiplyDivideEasyA", 86, 85, divide(30, 10)},
      {"MultiplyDivideEasyA", 86, 87, divide(8, 2)},
      {"MultiplyDivideEasyB", 85, 2, times(4, 10)},
      {"MultiplyDivideEasyB", 85, 47, times(12, 1)},
      {"MultiplyDivideEasyB", 85, 48, divide(20, 5)},
      {"TrainingMultiplyDivideEasyB", 85, 84, divide(90, 9)},
      {"MultiplyDivideEasyB", 85, 86, divide(12, 1)},
      {"MultiplyDivideMediumA", 73, 2, times(2, 11)},
      {"MultiplyDivideMediumA", 73, 37, times(9, 8)},
      {"MultiplyDivideMediumA", 73, 38, divide(22, 11)},
      {"MultiplyDivideMediumA", 73, 74, divide(81, 9)},
      {"MultiplyDivideMediumB", 73, 2, times(9, 9)},
      {"MultiplyDivideMediumB", 73, 39, divide(99, 11)},
      {"MultiplyDivideMediumB", 73, 48, divide(15, 3)},
      {"MultiplyDivideMediumB", 73, 49, divide(30, 3)},
      {"MultiplyDivideMediumB", 73, 52, divide(15, 5)},
      {"TrainingMultiplyDivideMediumB", 73, 68, divide(30, 10)},
      {"MultiplyDivideMediumB", 73, 74, divide(90, 9)},
      {"MultiplyDivideHardA", 64, 33, times(12, 12)},
      {"MultiplyDivideHardA", 64, 34, divide(24, 12)},
      {"TrainingMultiplyDivideHardA", 64, 65, divide(144, 12)},
      {"MultiplyDivideHardB", 62, 11, times(6, 11)},
      {"MultiplyDivideHardB", 62, 12, times(6, 6)},
      {"MultiplyDivideHardB", 62, 43, divide(36, 6)},
      {"MultiplyDivideHardB", 62, 63, divide(99, 9)},

      {"AllEasyA", 152, 47, times(4, 5)},
      {"AllEasyA", 152, 85, divide(30, 10)},
      {"AllEasyA", 152, 88, sum(0, 0)},
      {"AllEasyA", 152, 121, minus(0, 0)},
      {"TrainingAllEasyA", 152, 153, minus(5, 3)},
      {"AllEasyB", 151, 75, divide(90, 10)},
      {"AllEasyB", 151, 87, sum(3, 3)},
      {"AllEasyB", 151, 120, minus(6, 3)},
      {"TrainingAllEasyB", 151, 152, minus(10, 10)},
      {"AllMediumA", 217, 74, divide(81, 9)},
      {"AllMediumA", 217, 75, sum(0, 11)},
      {"AllMediumA", 217, 146, sum(7, 12)},
      {"AllMediumA", 217, 147, minus(11, 0)},
      {"AllMediumB", 217, 38, times(10, 9)},
      {"AllMediumB", 217, 47, divide(99, 9)},
      {"AllMediumB", 217, 75, sum(8, 3)},
      {"AllMediumB", 217, 147, minus(11, 8)},
      {"TrainingAllMediumB", 217, 174, minus(11, 11)},
      {"TrainingAllMediumB", 217, 218, minus(19, 19)},
      {"AllHardA", 296, 65, divide(144, 12)},
      {"AllHardA", 296, 66, sum(0, 20)},
      {"AllHardA", 296, 148, sum(12, 12)},
      {"TrainingAllHardA", 296, 149, sum(12, 13)},
      {"TrainingAllHardA", 296, 181, sum(14, 16)},
      {"TrainingAllHardA", 296, 182, minus(20, 0)},
      {"TrainingAllHardA", 296, 286, minus(33, 13)},
      {"AllHardA", 296, 297, minus(30, 14)},
      {"AllHardB", 292, 12, times(6, 6)},
      {"AllHardB", 292, 33, divide(22, 11)},
      {"AllHardB", 292, 64, sum(14, 17)},
      {"AllHardB", 292, 158, sum(20, 0)},
      {"AllHardB", 292, 179, minus(31, 14)},
      {"TrainingAllHardB", 292, 273, minus(20, 20)},
      {"AllHardB", 292, 293, minus(40, 20)},
  };
  for (const auto& c : cases) {
    // frame - 1.5 is the entry number plus a half, which keeps rounding away from the border of a
    // share. For frame 67 with 66 problems, r = 65.5 / 66 and floor(65.5) + 2 = 67; a bank of 65
    // would land on 66.
    double r = (c.frame - 1.5) / c.problems;
    auto bank = makeBank(s, c.bank, r);
    EXPECT_EQ(bank->currentFrame(), c.frame) << c.bank;
    EXPECT_EQ(shownOn(s.root(), bank), c.expected) << c.bank << " frame " << c.frame;
    bank->removeFromParent();
  }
}

}  // namespace
