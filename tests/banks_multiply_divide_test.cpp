// The multiplication and division banks as the doors show them: each list
// against the rule of its difficulty, the division lists against the
// multiplication lists they invert, and how the difficulties overlap.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include "banks/ProblemBank.h"
#include "tests/helpers/BankReading.h"

using testing_support::everyProblemOf;
using testing_support::makeBank;
using testing_support::Scenario;
using testing_support::shownOn;
using testing_support::ShownProblem;

namespace {

using Shown = std::vector<ShownProblem>;

// The largest draw these tests use. It is below 1, so floor(r × N) + 2 ends on N + 1, the last
// problem's frame, not one past it.
constexpr double kJustBelowOne = platform::Random::kBelowOne;

ShownProblem multiplyShown(int a, int b) {
  return {"Multiply", "L" + std::to_string(a), "R" + std::to_string(b), std::to_string(a * b)};
}

ShownProblem divideShown(int dividend, int divisor) {
  return {"Divide", "L" + std::to_string(dividend), "R" + std::to_string(divisor),
          std::to_string(dividend / divisor)};
}

int operandOf(const std::string& label) {
  return std::stoi(label.substr(1));
}

bool among(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

bool within(int value, int first, int last) {
  return value >= first && value <= last;
}

using PairRule = std::function<bool(int, int)>;

// Every pair (x, y) of the 0 to 12 table that `rule` takes, by x, then y.
std::vector<std::pair<int, int>> tableWhere(const PairRule& rule) {
  // Rules are asked about all 169 pairs, zeros among them, so each rule has to set its own limits.
  // The order of the loops is the order of the list.
  std::vector<std::pair<int, int>> pairs;
  for (int x = 0; x <= 12; ++x)
    for (int y = 0; y <= 12; ++y)
      if (rule(x, y)) pairs.emplace_back(x, y);
  return pairs;
}

Shown productsWhere(const PairRule& rule) {
  Shown list;
  for (auto [a, b] : tableWhere(rule)) list.push_back(multiplyShown(a, b));
  return list;
}

// Each (quotient, divisor) pair the rule takes as the problem (q · d) ÷ d.
Shown quotientsWhere(const PairRule& rule) {
  // The answer is x here, so the list runs by answer, then divisor. The rule must refuse y = 0,
  // which would divide by zero; easyRule takes it, so the easy divisions need a rule of their own.
  Shown list;
  for (auto [q, d] : tableWhere(rule)) list.push_back(divideShown(q * d, d));
  return list;
}

// The rules, for a left factor (or quotient) x and a right factor (or divisor) y.
bool easyRule(int x, int y) {
  // The zeros and ones run to 12, the rest to 10: 1 × 12 is easy, 2 × 11 is not.
  if (x <= 1 || y <= 1) return true;
  return within(x, 2, 10) && within(y, 2, 10) && (among(x, {2, 5, 10}) || among(y, {2, 5, 10})) &&
         !(x == 10 && y == 10);
}

// Both from 6 to 8 but not 6 × 6 or 7 × 7: kept for hard side A, left out of medium.
bool hardSixToEight(int x, int y) {
  return within(x, 6, 8) && within(y, 6, 8) && !(x == y && x != 8);
}

bool mediumFirstRun(int x, int y) {
  const auto middle = [](int v) { return among(v, {3, 4, 6, 7, 8, 9}); };
  // Settles the pairs of two middle factors on its own: 6 × 7 goes out here, 6 × 6 stays. A pair
  // with an 11 or 12 falls through to the next line.
  if (middle(x) && middle(y)) return !hardSixToEight(x, y);
  return (y == 11 && within(x, 2, 9)) || (x == 11 && within(y, 2, 9)) || (x == 2 && y == 12);
}

bool mediumSecondRun(int x, int y) {
  return within(x, 3, 10) && within(y, 3, 10) && (among(x, {5, 10}) || among(y, {5, 10})) &&
         !(x == 10 && y == 10);
}

bool hardARule(int x, int y) {
  // The lower limit of 2 matters: 0 × 12 and 1 × 12 belong to the easy rule.
  if (within(x, 2, 12) && within(y, 2, 12) && (x == 12 || y == 12)) return true;
  return hardSixToEight(x, y) || (within(x, 10, 11) && within(y, 10, 11));
}

bool hardBRule(int x, int y) {
  const auto elevens = [](int v, int w) { return v == 11 && within(w, 2, 9); };
  const auto nines = [](int v, int w) { return v == 9 && among(w, {3, 4, 6, 7, 8, 9}); };
  const bool four =
      (x == 3 && y == 8) || (x == 4 && y == 8) || (x == 6 && y == 6) || (x == 7 && y == 7);
  // Each lambda is tried both ways round, for 11 × 2 and 2 × 11. That makes 16 elevens, 11 nines,
  // with 9 × 9 counted once, and four more: 31 pairs.
  return elevens(x, y) || elevens(y, x) || nines(x, y) || nines(y, x) || four;
}

Shown joined(Shown first, const Shown& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

std::pair<Shown, Shown> splitAt(const Shown& whole, std::size_t sideA) {
  // Clamped, so a list that came out too short gives an empty second side and a failed comparison
  // instead of a cut past the end.
  auto cut = whole.begin() + static_cast<std::ptrdiff_t>(std::min(sideA, whole.size()));
  return {Shown(whole.begin(), cut), Shown(cut, whole.end())};
}

// Frames first to last (bank frame numbers, from 2) of a list.
Shown framesOf(const Shown& list, int first, int last) {
  // Frame f is entry f - 2, and the end is exclusive: frames 12 to 38 run from entry 10 up to but
  // not including 37, 27 problems. The list must hold at least last - 1 problems.
  if (static_cast<std::size_t>(last - 1) > list.size()) {
    ADD_FAILURE() << "no frame " << last << " in a list of " << list.size();
    return {};
  }
  return Shown(list.begin() + (first - 2), list.begin() + (last - 1));
}

// The printed text serves as the key in a std::set, so two problems count as equal when they print
// alike.
std::string keyOf(const ShownProblem& p) {
  std::ostringstream out;
  out << p;
  return out.str();
}

// The problems of `list` that also stand in `other`, in the order of `list`.
Shown alsoIn(const Shown& list, const Shown& other) {
  // Keeps the order and the repeats of `list`, so alsoIn(x, y) == x says that the whole of x
  // stands in y, wherever it stands there.
  std::set<std::string> keys;
  for (const auto& p : other) keys.insert(keyOf(p));
  Shown both;
  for (const auto& p : list)
    if (keys.contains(keyOf(p))) both.push_back(p);
  return both;
}

void swapPlaces(Shown& list, const ShownProblem& one, const ShownProblem& other) {
  auto first = std::find(list.begin(), list.end(), one);
  auto second = std::find(list.begin(), list.end(), other);
  ASSERT_TRUE(first != list.end() && second != list.end()) << one << ", " << other;
  std::iter_swap(first, second);
}

// Moves the problem `moved` of the list to just after `after`.
void moveAfter(Shown& list, const ShownProblem& moved, const ShownProblem& after) {
  auto from = std::find(list.begin(), list.end(), moved);
  ASSERT_NE(from, list.end()) << moved;
  list.erase(from);
  // Searched for after the erase, which shifts the entries and could invalidate an iterator found
  // earlier. `to + 1` may be the end, so `after` can be the last problem.
  auto to = std::find(list.begin(), list.end(), after);
  ASSERT_NE(to, list.end()) << after;
  list.insert(to + 1, moved);
}

struct Sides {
  const char* difficulty;
  Shown a, b;
  ShownProblem lastOfA, firstOfB;
};

// The multiplication sides as each difficulty's rule lays them out.
std::vector<Sides> multiplyByRule() {
  Shown easy = productsWhere(easyRule);
  // EXPECT, because a failing ASSERT returns without a value and this function has to return one.
  EXPECT_EQ(easy.size(), 92u);
  auto [easyA, easyB] = splitAt(easy, 46);

  Shown firstRun = productsWhere(mediumFirstRun);
  Shown secondRun = productsWhere(mediumSecondRun);
  EXPECT_EQ(firstRun.size(), 46u);
  EXPECT_EQ(secondRun.size(), 27u);
  // The cut falls inside the first run: side B opens with its last 10 products, 9 × 9 to 11 × 9,
  // and the 27 of the second run follow.
  auto [mediumA, mediumB] = splitAt(joined(firstRun, secondRun), 36);

  Shown hardB = productsWhere(hardBRule);
  // The rule gives 6 × 6, 6 × 9, 6 × 11 in table order; the bank shows 6 × 6 last of the three, on
  // frame 12.
  moveAfter(hardB, multiplyShown(6, 6), multiplyShown(6, 11));
  return {
      {"Easy", easyA, easyB, multiplyShown(4, 5), multiplyShown(4, 10)},
      {"Medium", mediumA, mediumB, multiplyShown(9, 8), multiplyShown(9, 9)},
      {"Hard", productsWhere(hardARule), hardB, multiplyShown(12, 12), multiplyShown(2, 11)},
  };
}

// The division sides told without the multiplication lists.
std::vector<Sides> divideByClosedRule() {
  // States for each answer which divisors go with it. Answers 0 and 1 give 24 divisions, 2 and 5
  // give 20, 10 gives 9, 11 and 12 give 2 and the other six 4 each, 79 in all.
  const auto easyDivisors = [](int q, int d) {
    if (q <= 1) return within(d, 1, 12);
    if (among(q, {2, 5})) return within(d, 1, 10);
    if (q == 10) return within(d, 1, 9);
    if (q >= 11) return d == 1;
    return among(d, {1, 2, 5, 10});
  };
  auto [easyA, easyB] = splitAt(quotientsWhere(easyDivisors), 40);

  Shown secondRun = quotientsWhere(mediumSecondRun);
  // In table order 3 · 5 comes as 15 ÷ 5 and 5 · 3 as 15 ÷ 3; medium shows them the other way
  // round, on frames 11 and 15 of side B. 30 ÷ 10 and 30 ÷ 3 trade places likewise.
  swapPlaces(secondRun, divideShown(15, 5), divideShown(15, 3));
  swapPlaces(secondRun, divideShown(30, 10), divideShown(30, 3));
  auto [mediumA, mediumB] = splitAt(joined(quotientsWhere(mediumFirstRun), secondRun), 37);

  return {
      {"Easy", easyA, easyB, divideShown(8, 2), divideShown(20, 5)},
      {"Medium", mediumA, mediumB, divideShown(81, 9), divideShown(99, 11)},
  };
}

class MultiplyDivideBankTest : public ::testing::Test {
 protected:
  void SetUp() override { s.launch(); }

  Shown bank(const std::string& name) { return everyProblemOf(s, name); }
  // Side A then side B, the whole list of one difficulty.
  Shown whole(const std::string& operationAndDifficulty) {
    return joined(bank(operationAndDifficulty + "A"), bank(operationAndDifficulty + "B"));
  }

  // Holds a bank and its training twin to the same expected sides. The ASSERT leaves this helper
  // alone, so an empty side skips the twin but not the caller's next difficulty.
  void expectSides(const std::string& operation, const Sides& sides) {
    for (const char* prefix : {"", "Training"}) {
      std::string name = std::string(prefix) + operation + sides.difficulty;
      Shown a = bank(name + "A");
      Shown b = bank(name + "B");
      EXPECT_EQ(a, sides.a) << name << "A";
      EXPECT_EQ(b, sides.b) << name << "B";
      ASSERT_FALSE(a.empty() || b.empty()) << name;
      EXPECT_EQ(a.back(), sides.lastOfA) << name;
      EXPECT_EQ(b.front(), sides.firstOfB) << name;
    }
  }

  Scenario s;
};

// Multiply and divide sizes differ where a right factor is 0 or the cut moves: easy has 92
// products but 79 divisions.
struct SideSizes {
  const char* difficulty;
  std::size_t multiplyA, multiplyB, divideA, divideB;
  ShownProblem divideLastOfA, divideFirstOfB;
};

const SideSizes kSizes[] = {
    {"Easy", 46, 46, 40, 39, divideShown(8, 2), divideShown(20, 5)},
    {"Medium", 36, 37, 37, 36, divideShown(81, 9), divideShown(99, 11)},
    {"Hard", 32, 31, 32, 31, divideShown(144, 12), divideShown(22, 11)},
};

TEST_F(MultiplyDivideBankTest, EveryClassIsBuiltWithItsNumberOfProblems) {
  for (const auto& size : kSizes)
    for (const char* prefix : {"", "Training"})
      for (auto [operation, a, b] : {std::tuple{"Multiply", size.multiplyA, size.multiplyB},
                                     std::tuple{"Divide", size.divideA, size.divideB}})
        for (auto [side, count] : {std::pair{"A", a}, std::pair{"B", b}}) {
          std::string name = std::string(prefix) + operation + size.difficulty + side;
          // Looks up the class first, so a name that is unknown or not built is told apart from a
          // bank with the wrong number of problems.
          const game::BankClass* bankClass = game::findProblemBank(name);
          ASSERT_NE(bankClass, nullptr) << name;
          ASSERT_TRUE(bankClass->built()) << name;
          EXPECT_EQ(bank(name).size(), count) << name;
        }
  for (const auto& line : s.platform().trace.lines()) ADD_FAILURE() << line;
}

TEST_F(MultiplyDivideBankTest, MultiplySidesFollowTheRuleOfTheirDifficulty) {
  for (const Sides& sides : multiplyByRule()) expectSides("Multiply", sides);
}

TEST_F(MultiplyDivideBankTest, DivideSidesAreTheMultiplyListInvertedAndSplitAnew) {
  // The inverses of these four medium products divide by the left factor instead.
  const std::set<std::pair<int, int>> byLeftFactor = {{3, 5}, {3, 10}, {5, 3}, {10, 3}};
  for (const auto& size : kSizes) {
    std::string difficulty = size.difficulty;
    Shown inverted;
    // Starts from the products the banks show, not from the rules above, so this ties the lists of
    // the two operations to each other.
    for (const auto& p : whole("Multiply" + difficulty)) {
      int a = operandOf(p.left), b = operandOf(p.right);
      if (b == 0) continue;
      bool swapped = difficulty == "Medium" && byLeftFactor.contains({a, b});
      inverted.push_back(swapped ? divideShown(a * b, a) : divideShown(a * b, b));
    }
    ASSERT_EQ(inverted.size(), size.divideA + size.divideB) << difficulty;
    // The cut is at the division's own size: 4 × 5 ends easy multiply side A, yet its 20 ÷ 5 opens
    // divide side B.
    auto [a, b] = splitAt(inverted, size.divideA);
    expectSides("Divide", {size.difficulty, a, b, size.divideLastOfA, size.divideFirstOfB});
  }
}

TEST_F(MultiplyDivideBankTest, DivideSidesFollowTheirClosedRules) {
  for (const Sides& sides : divideByClosedRule()) expectSides("Divide", sides);
  // Hard side A stands by answer, then divisor; side B has no rule of its own.
  Shown hardA = quotientsWhere(hardARule);
  EXPECT_EQ(bank("DivideHardA"), hardA);
  EXPECT_EQ(bank("TrainingDivideHardA"), hardA);
}

struct FrameCase {
  const char* bank;
  int frame;
  ShownProblem shown;
};

TEST_F(MultiplyDivideBankTest, NamedFramesShowTheirProblems) {
  const FrameCase cases[] = {
      {"MultiplyEasyA", 43, multiplyShown(3, 10)},
      {"MultiplyEasyB", 33, multiplyShown(9, 10)},
      {"TrainingMultiplyEasyB", 43, multiplyShown(10, 9)},
      {"MultiplyMediumA", 4, {"Multiply", "L3", "R3", "9"}},
      {"MultiplyMediumA", 32, multiplyShown(8, 11)},
      {"MultiplyMediumB", 3, multiplyShown(9, 11)},
      {"MultiplyMediumB", 11, multiplyShown(11, 9)},
      {"MultiplyMediumB", 12, multiplyShown(3, 5)},
      {"TrainingMultiplyMediumB", 16, multiplyShown(5, 3)},
      {"MultiplyHardA", 23, multiplyShown(12, 2)},
      {"TrainingMultiplyHardB", 10, multiplyShown(6, 9)},
      {"MultiplyHardB", 12, {"Multiply", "L6", "R6", "36"}},
      {"MultiplyHardB", 24, multiplyShown(9, 11)},
      {"MultiplyHardB", 25, multiplyShown(11, 2)},
      {"DivideEasyA", 13, {"Divide", "L0", "R12", "0"}},
      {"DivideEasyA", 30, divideShown(10, 5)},
      {"TrainingDivideEasyB", 5, divideShown(10, 2)},
      {"DivideEasyB", 29, divideShown(90, 10)},
      {"DivideEasyB", 38, divideShown(90, 9)},
      {"DivideMediumA", 3, divideShown(24, 12)},
      {"DivideMediumB", 2, {"Divide", "L99", "R11", "9"}},
      {"DivideMediumB", 10, {"Divide", "L99", "R9", "11"}},
      {"DivideMediumB", 11, {"Divide", "L15", "R3", "5"}},
      {"DivideMediumB", 12, {"Divide", "L30", "R3", "10"}},
      {"TrainingDivideMediumB", 15, {"Divide", "L15", "R5", "3"}},
      {"TrainingDivideMediumB", 31, {"Divide", "L30", "R10", "3"}},
      {"DivideHardB", 12, divideShown(36, 6)},
      {"TrainingDivideHardB", 12, divideShown(36, 6)},
      {"TrainingDivideHardA", 33, {"Divide", "L144", "R12", "12"}},
  };
  for (const auto& c : cases) {
    Shown all = bank(c.bank);
    ASSERT_LT(static_cast<std::size_t>(c.frame - 2), all.size()) << c.bank;
    EXPECT_EQ(all[static_cast<std::size_t>(c.frame - 2)], c.shown)
        << c.bank << " frame " << c.frame;
  }
}

struct DrawCase {
  const char* bank;
  double r;
  int frame;
  ShownProblem shown;
};

TEST_F(MultiplyDivideBankTest, TheSmallestAndLargestDrawShowTheEndsOfEachList) {
  // With 46 problems, r = 0 gives frame 2 and the largest draw gives 45 + 2 = 47.
  const DrawCase cases[] = {
      {"MultiplyEasyA", 0, 2, {"Multiply", "L0", "R0", "0"}},
      {"MultiplyEasyA", kJustBelowOne, 47, multiplyShown(4, 5)},
      {"MultiplyEasyB", 0, 2, multiplyShown(4, 10)},
      {"TrainingMultiplyEasyB", kJustBelowOne, 47, multiplyShown(12, 1)},
      {"MultiplyMediumA", 0, 2, multiplyShown(2, 11)},
      {"TrainingMultiplyMediumA", kJustBelowOne, 37, multiplyShown(9, 8)},
      {"MultiplyMediumB", 0, 2, multiplyShown(9, 9)},
      {"MultiplyMediumB", kJustBelowOne, 38, multiplyShown(10, 9)},
      {"TrainingMultiplyHardA", 0, 2, multiplyShown(2, 12)},
      {"MultiplyHardA", kJustBelowOne, 33, {"Multiply", "L12", "R12", "144"}},
      {"MultiplyHardB", 0, 2, multiplyShown(2, 11)},
      {"TrainingMultiplyHardB", kJustBelowOne, 32, multiplyShown(11, 9)},
      {"TrainingDivideEasyA", 0, 2, {"Divide", "L0", "R1", "0"}},
      {"DivideEasyA", kJustBelowOne, 41, divideShown(8, 2)},
      {"DivideEasyB", 0, 2, {"Divide", "L20", "R5", "4"}},
      {"TrainingDivideEasyB", kJustBelowOne, 40, {"Divide", "L12", "R1", "12"}},
      {"TrainingDivideMediumA", 0, 2, {"Divide", "L22", "R11", "2"}},
      {"DivideMediumA", kJustBelowOne, 38, divideShown(81, 9)},
      {"DivideMediumB", 0, 2, divideShown(99, 11)},
      {"TrainingDivideMediumB", kJustBelowOne, 37, {"Divide", "L90", "R9", "10"}},
      {"TrainingDivideHardA", 0, 2, {"Divide", "L24", "R12", "2"}},
      {"DivideHardA", kJustBelowOne, 33, divideShown(144, 12)},
      {"DivideHardB", 0, 2, divideShown(22, 11)},
      {"TrainingDivideHardB", kJustBelowOne, 32, {"Divide", "L99", "R9", "11"}},
  };
  for (const auto& c : cases) {
    auto door = makeBank(s, c.bank, c.r);
    EXPECT_EQ(door->currentFrame(), c.frame) << c.bank << " r=" << c.r;
    EXPECT_EQ(shownOn(s.root(), door), c.shown) << c.bank << " r=" << c.r;
    door->removeFromParent();
  }
}

TEST_F(MultiplyDivideBankTest, TheThreeMultiplyDifficultiesCoverTheTableAndOverlapAsSaid) {
  Shown easy = whole("MultiplyEasy"), medium = whole("MultiplyMedium");
  Shown mediumA = bank("MultiplyMediumA"), mediumB = bank("MultiplyMediumB");
  Shown hardA = bank("MultiplyHardA"), hardB = bank("MultiplyHardB");
  Shown all = joined(joined(easy, medium), joined(hardA, hardB));
  // Repeats in `all` do no harm, as the count runs over the 13 × 13 table: 169 means that no
  // product of it is left out.
  EXPECT_EQ(alsoIn(productsWhere([](int, int) { return true; }), all).size(), 169u);

  EXPECT_EQ(alsoIn(easy, joined(hardA, hardB)), Shown{});
  // The fives and tens of factors 3 to 10 close medium side B.
  Shown fivesAndTens = productsWhere(mediumSecondRun);
  EXPECT_EQ(alsoIn(easy, medium), fivesAndTens);
  // Frames 2 to 11 hold the rest of the first run, so the second run starts on 12.
  EXPECT_EQ(framesOf(mediumB, 12, 38), fivesAndTens);
  EXPECT_EQ(alsoIn(bank("MultiplyEasyA"), medium),
            (Shown{multiplyShown(3, 5), multiplyShown(3, 10), multiplyShown(4, 5)}));

  EXPECT_EQ(alsoIn(hardA, medium), Shown{multiplyShown(2, 12)});
  // Up to frame 22, 9 × 8, hard side B lies in medium side A, and from 9 × 9 on in side B.
  // Membership is tested, not order, since 6 × 6 stands elsewhere in medium.
  EXPECT_EQ(alsoIn(framesOf(hardB, 2, 22), mediumA), framesOf(hardB, 2, 22));
  EXPECT_EQ(alsoIn(framesOf(hardB, 23, 32), mediumB), framesOf(hardB, 23, 32));
}

TEST_F(MultiplyDivideBankTest, TheDivideDifficultiesOverlapAsTheirMultiplyListsDo) {
  Shown easy = whole("DivideEasy"), medium = whole("DivideMedium");
  Shown mediumA = bank("DivideMediumA"), mediumB = bank("DivideMediumB");
  Shown hardA = bank("DivideHardA"), hardB = bank("DivideHardB");

  EXPECT_EQ(alsoIn(easy, joined(hardA, hardB)), Shown{});
  EXPECT_EQ(alsoIn(easy, mediumA), Shown{});
  // Asked from the medium side, because the swapped divisions put medium in another order than
  // easy. The count below shows that no other division is shared.
  EXPECT_EQ(alsoIn(framesOf(mediumB, 11, 37), easy), framesOf(mediumB, 11, 37));
  EXPECT_EQ(alsoIn(easy, medium).size(), 27u);
  // 20 ÷ 5 is absent though 4 × 5 is among the shared products of side A: it has moved to side B.
  EXPECT_EQ(alsoIn(bank("DivideEasyA"), medium), (Shown{divideShown(15, 5), divideShown(30, 10)}));

  EXPECT_EQ(alsoIn(hardA, medium), Shown{divideShown(24, 12)});
  EXPECT_EQ(alsoIn(framesOf(hardB, 2, 23), mediumA), framesOf(hardB, 2, 23));
  // Here the order agrees too: side A of medium ends with 81 ÷ 9, and both lists go on from 99 ÷
  // 11.
  EXPECT_EQ(framesOf(hardB, 24, 32), framesOf(mediumB, 2, 10));
}

}  // namespace
