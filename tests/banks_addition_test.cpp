// The problem lists as the doors show them: the addition banks against the rule of
// each difficulty, and what every built bank of the family must hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <tuple>

#include "banks/ProblemBank.h"
#include "tests/helpers/BankReading.h"

using testing_support::additionShown;
using testing_support::everyProblemOf;
using testing_support::Scenario;
using testing_support::ShownProblem;

namespace {

using Shown = std::vector<ShownProblem>;

// One difficulty: the bounds that make its list, the sizes of list and side A, and the two
// problems at the cut. The sizes and the cut are written out so that a mistake in ruleList cannot
// agree with itself.
struct AdditionRule {
  const char* difficulty;
  int largestAddend, smallestSum, largestSum;
  std::size_t total, sideA;
  ShownProblem lastOfA, firstOfB;
};

const AdditionRule kRules[] = {
    {"Easy", 10, 0, 10, 66, 33, additionShown(3, 2), additionShown(3, 3)},
    {"Medium", 19, 11, 19, 144, 72, additionShown(7, 12), additionShown(8, 3)},
    {"Hard", 20, 20, 40, 231, 116, additionShown(14, 16), additionShown(14, 17)},
};

// Every a + b the rule allows, by left operand, then right operand.
Shown ruleList(const AdditionRule& rule) {
  // For Easy, left operand 0 gives 11 sums, 1 gives 10 and 2 gives 9; those 30 and then 3 + 0, 3 +
  // 1 and 3 + 2 make the 33 of side A.
  Shown list;
  for (int a = 0; a <= rule.largestAddend; ++a)
    for (int b = 0; b <= rule.largestAddend; ++b)
      if (a + b >= rule.smallestSum && a + b <= rule.largestSum)
        list.push_back(additionShown(a, b));
  return list;
}

class BankListTest : public ::testing::Test {
 protected:
  void SetUp() override { s.launch(); }
  Scenario s;
};

TEST_F(BankListTest, AdditionSidesSplitTheRuleInItsOwnOrder) {
  for (const auto& rule : kRules) {
    Shown whole = ruleList(rule);
    // Must stop here on a wrong size: the cut below would step past the end of a list shorter than
    // side A.
    ASSERT_EQ(whole.size(), rule.total) << rule.difficulty;
    Shown sideA(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(rule.sideA));
    Shown sideB(whole.begin() + static_cast<std::ptrdiff_t>(rule.sideA), whole.end());
    for (const char* prefix : {"", "Training"}) {
      std::string name = std::string(prefix) + "Addition" + rule.difficulty;
      Shown a = everyProblemOf(s, name + "A");
      Shown b = everyProblemOf(s, name + "B");
      EXPECT_EQ(a, sideA) << name;
      EXPECT_EQ(b, sideB) << name;
      ASSERT_FALSE(a.empty() || b.empty()) << name;
      EXPECT_EQ(a.back(), rule.lastOfA) << name;
      EXPECT_EQ(b.front(), rule.firstOfB) << name;
    }
  }
}

// A frame number counts from 2 for the first problem, so frame f is entry f - 2 of the list.
struct FrameCase {
  const char* bank;
  int frame;
  ShownProblem shown;
};

TEST_F(BankListTest, NamedFramesShowTheirProblems) {
  const FrameCase cases[] = {
      {"AdditionEasyA", 17, additionShown(1, 4)},
      {"AdditionEasyB", 8, additionShown(4, 1)},
      {"AdditionEasyA", 26, additionShown(2, 3)},
      {"AdditionEasyB", 7, additionShown(4, 0)},
      {"AdditionEasyB", 32, additionShown(9, 0)},
      {"AdditionMediumA", 64, additionShown(6, 13)},
      {"AdditionMediumB", 64, additionShown(16, 0)},
      {"TrainingAdditionMediumA", 10, additionShown(0, 19)},
      {"TrainingAdditionMediumA", 11, additionShown(1, 10)},
      {"TrainingAdditionMediumB", 29, additionShown(11, 0)},
      {"TrainingAdditionMediumB", 38, additionShown(12, 0)},
      {"AdditionHardA", 30, additionShown(7, 13)},
      {"AdditionHardA", 107, additionShown(14, 6)},
      {"AdditionHardB", 57, additionShown(18, 2)},
      {"TrainingAdditionHardB", 5, additionShown(14, 20)},
      {"TrainingAdditionHardB", 6, additionShown(15, 5)},
      {"TrainingAdditionHardB", 22, additionShown(16, 4)},
      {"TrainingAdditionHardB", 96, additionShown(20, 0)},
  };
  for (const auto& c : cases) {
    Shown all = everyProblemOf(s, c.bank);
    // AdditionEasyA frame 17 is entry 15: entries 0 to 10 are 0 + 0 to 0 + 10, entry 11 is 1 + 0
    // and entry 15 is 1 + 4. A frame below 2 turns into a huge number in the cast and fails as
    // well.
    ASSERT_LT(static_cast<std::size_t>(c.frame - 2), all.size()) << c.bank;
    EXPECT_EQ(all[static_cast<std::size_t>(c.frame - 2)], c.shown)
        << c.bank << " frame " << c.frame;
  }
}

// Drops the one-letter side mark: L12 gives 12. stoi throws on a label with no number after the
// letter.
int operandOf(const std::string& label) {
  return std::stoi(label.substr(1));
}

// The exact result of what the door shows, or nothing when it has none.
std::optional<int> exactResult(const ShownProblem& p) {
  int a = operandOf(p.left), b = operandOf(p.right);
  if (p.sign == "Add") return a + b;
  if (p.sign == "Minus") return a >= b ? std::optional(a - b) : std::nullopt;
  if (p.sign == "Multiply") return a * b;
  // b > 0 stands before a % b so that a zero divisor gives no result and does not reach the
  // remainder. 7 ÷ 2 gives none either, as it leaves 1.
  if (p.sign == "Divide") return b > 0 && a % b == 0 ? std::optional(a / b) : std::nullopt;
  return std::nullopt;
}

// The sign a door shows has its own word, such as Minus for Subtract. A bank whose operation is
// not a key here makes at() throw in the test below.
const std::map<std::string, std::set<std::string>> kSignsOf = {
    {"Addition", {"Add"}},
    {"Subtract", {"Minus"}},
    {"Multiply", {"Multiply"}},
    {"Divide", {"Divide"}},
    {"AddSubtract", {"Add", "Minus"}},
    {"MultiplyDivide", {"Multiply", "Divide"}},
    {"All", {"Add", "Minus", "Multiply", "Divide"}},
};

// Its ASSERTs return from this function alone, so the rest of this bank goes unchecked while the
// calling test carries on with the next one.
void expectSoundProblems(const std::string& bank, const Shown& shown,
                         const std::set<std::string>& signs) {
  // Refuses an empty answer, a sign and leading zeros: 0 and 10 pass, 07 does not.
  static const std::regex kDecimal("0|[1-9][0-9]*");
  // The answer is no part of the key, so a problem repeated with another answer still counts as a
  // repeat; 3 + 5 and 5 + 3 are two problems.
  std::set<std::tuple<std::string, std::string, std::string>> seen;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const ShownProblem& p = shown[i];
    std::string where = bank + " frame " + std::to_string(i + 2);
    EXPECT_TRUE(signs.contains(p.sign)) << where << ": " << p;
    EXPECT_TRUE(seen.insert({p.sign, p.left, p.right}).second) << where << " repeats " << p;
    ASSERT_TRUE(std::regex_match(p.answer, kDecimal)) << where << ": " << p;
    auto result = exactResult(p);
    ASSERT_TRUE(result.has_value()) << where << ": " << p;
    EXPECT_EQ(p.answer, std::to_string(*result)) << where;
  }
}

TEST_F(BankListTest, EveryBuiltBankHoldsDistinctExactProblemsAndMatchesItsTwin) {
  for (const auto& bank : game::problemBankClasses()) {
    // Takes one entry per operation and difficulty; side B and the training twins are reached
    // through their names, so each pair is checked once.
    if (bank.training || bank.side != game::BankSide::A || !bank.built()) continue;
    std::string pair = std::string(bank.operation) + std::string(bank.difficulty);
    Shown a = everyProblemOf(s, pair + "A");
    Shown b = everyProblemOf(s, pair + "B");
    const auto& signs = kSignsOf.at(std::string(bank.operation));
    expectSoundProblems(pair + "A", a, signs);
    expectSoundProblems(pair + "B", b, signs);
    for (const auto& p : a)
      EXPECT_EQ(std::find(b.begin(), b.end(), p), b.end()) << pair << ": " << p << " on both sides";
    EXPECT_EQ(everyProblemOf(s, "Training" + pair + "A"), a) << pair;
    EXPECT_EQ(everyProblemOf(s, "Training" + pair + "B"), b) << pair;
  }
  for (const auto& line : s.platform().trace.lines()) ADD_FAILURE() << line;
}

TEST_F(BankListTest, AMixedBankIsItsPartsOneAfterTheOther) {
  // The order of the parts matters, as the frames follow it: AllEasyA is 46 products, 40
  // divisions, 33 additions and 33 subtractions, 152 in all.
  const std::map<std::string, std::vector<std::string>> kParts = {
      {"AddSubtract", {"Addition", "Subtract"}},
      {"MultiplyDivide", {"Multiply", "Divide"}},
      {"All", {"Multiply", "Divide", "Addition", "Subtract"}},
  };
  for (const auto& bank : game::problemBankClasses()) {
    auto parts = kParts.find(std::string(bank.operation));
    if (bank.training || parts == kParts.end() || !bank.built()) continue;
    std::string tail = std::string(bank.difficulty) + (bank.side == game::BankSide::A ? "A" : "B");
    Shown joined;
    for (const auto& part : parts->second) {
      Shown list = everyProblemOf(s, part + tail);
      joined.insert(joined.end(), list.begin(), list.end());
    }
    EXPECT_EQ(everyProblemOf(s, bank.name), joined) << bank.name;
  }
}

}  // namespace
