// The subtraction banks as the doors show them: each difficulty against its rule
// and its cut between the sides, the frames players and the asset list rely on,
// the draws at the ends of the list, and the kinship with the addition banks.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "banks/ProblemBank.h"
#include "tests/helpers/BankReading.h"

using testing_support::everyProblemOf;
using testing_support::makeBank;
using testing_support::Scenario;
using testing_support::shownOn;
using testing_support::ShownProblem;

namespace {

using Shown = std::vector<ShownProblem>;

// Fed to a bank as its draw, this value must reach the last problem frame: with the 33 problems of
// an Easy side the expected frame is 34, not 35.
constexpr double kJustBelowOne = platform::Random::kBelowOne;

// Builds the expected reading of a door from the operands alone: 5 - 3 becomes operator "Minus",
// labels "L5" and "R3", answer "2". The larger number stands on the left half, and the result is
// compared as text. Callers keep the subtrahend at or below the minuend, so no negative answer
// arises.
ShownProblem subtractionShown(int minuend, int subtrahend) {
  return {"Minus", "L" + std::to_string(minuend), "R" + std::to_string(subtrahend),
          std::to_string(minuend - subtrahend)};
}

// One difficulty as a predicate plus the facts expected from it. The two boundary problems are
// written out by hand, so a wrong cut shows up even if the generated list and the counts were
// changed together.
struct SubtractRule {
  const char* difficulty;
  bool (*holds)(int minuend, int subtrahend);
  // The total covers both sides, and sideA is how many of them go to side A; the rest fall to side
  // B. Hard has an odd total, 231, so A gets 116 and B 115.
  std::size_t total, sideA;
  ShownProblem lastOfA, firstOfB;
};

// The predicates assume what ruleList feeds them, a subtrahend from 0 up to the minuend and at
// most 20. Easy then has 11 + 10 + ... + 1 = 66 problems. Its cut after 33 falls inside subtrahend
// 3: subtrahends 0 to 2 use 11 + 10 + 9 = 30 places, then 3 - 3, 4 - 3 and 5 - 3 complete side A.
const SubtractRule kRules[] = {
    {"Easy", [](int m, int) { return m <= 10; }, 66, 33, subtractionShown(5, 3),
     subtractionShown(6, 3)},
    {"Medium", [](int m, int) { return m >= 11 && m <= 19; }, 144, 72, subtractionShown(19, 7),
     subtractionShown(11, 8)},
    {"Hard", [](int m, int s) { return m >= 20 && m - s <= 20; }, 231, 116,
     subtractionShown(30, 14), subtractionShown(31, 14)},
};

// Every m - s (s <= m, s at most 20) the rule allows, by subtrahend, then minuend.
Shown ruleList(const SubtractRule& rule) {
  Shown list;
  // The nesting order is part of the expectation, since position in this list decides the frame.
  // Starting the minuend at s rules out negative differences, and stopping at 40 loses nothing:
  // Hard allows a difference of at most 20 and s ends at 20.
  for (int s = 0; s <= 20; ++s)
    for (int m = s; m <= 40; ++m)
      if (rule.holds(m, s)) list.push_back(subtractionShown(m, s));
  return list;
}

// Puts the side letter last, which the draw test relies on when it reads name.back().
std::string bankName(const char* prefix, const char* difficulty, char side) {
  return std::string(prefix) + "Subtract" + difficulty + side;
}

class SubtractBankTest : public ::testing::Test {
 protected:
  void SetUp() override { s.launch(); }
  Scenario s;
};

TEST_F(SubtractBankTest, SidesSplitTheRuleInItsOwnOrderAndTwinsHoldTheSameList) {
  for (const auto& rule : kRules) {
    Shown whole = ruleList(rule);
    // Has to stop the test on a mismatch: the cut below steps sideA places into the list, which
    // would be invalid in a shorter one.
    ASSERT_EQ(whole.size(), rule.total) << rule.difficulty;
    auto cut = whole.begin() + static_cast<std::ptrdiff_t>(rule.sideA);
    Shown sideA(whole.begin(), cut), sideB(cut, whole.end());
    // The mission bank and its Training twin are each compared with the same generated halves,
    // order included, which also proves the twins equal to one another.
    for (const char* prefix : {"", "Training"}) {
      Shown a = everyProblemOf(s, bankName(prefix, rule.difficulty, 'A'));
      Shown b = everyProblemOf(s, bankName(prefix, rule.difficulty, 'B'));
      EXPECT_EQ(a, sideA) << prefix << rule.difficulty;
      EXPECT_EQ(b, sideB) << prefix << rule.difficulty;
      // back() and front() below are undefined on an empty vector, so an empty side ends the test
      // here.
      ASSERT_FALSE(a.empty() || b.empty()) << prefix << rule.difficulty;
      EXPECT_EQ(a.back(), rule.lastOfA) << prefix << rule.difficulty;
      EXPECT_EQ(b.front(), rule.firstOfB) << prefix << rule.difficulty;
      for (const auto& p : a)
        EXPECT_EQ(std::find(b.begin(), b.end(), p), b.end())
            << prefix << rule.difficulty << ": " << p << " on both sides";
    }
  }
}

// A problem pinned to a frame number as the bank counts it. Frame 1 holds the draw, so the first
// problem is on frame 2 and list index is frame - 2. For SubtractEasyA, frame 13 is index 11: the
// eleven problems with subtrahend 0 fill indices 0 to 10, and 1 - 1 follows.
struct FrameCase {
  const char* bank;
  int frame;
  ShownProblem shown;
};

TEST_F(SubtractBankTest, NamedFramesShowTheirProblems) {
  const FrameCase cases[] = {
      {"SubtractEasyA", 2, subtractionShown(0, 0)},
      {"SubtractEasyA", 12, subtractionShown(10, 0)},
      {"SubtractEasyA", 13, subtractionShown(1, 1)},
      {"SubtractEasyA", 34, subtractionShown(5, 3)},
      {"SubtractEasyB", 2, subtractionShown(6, 3)},
      {"SubtractEasyB", 6, subtractionShown(10, 3)},
      {"SubtractEasyB", 7, subtractionShown(4, 4)},
      {"SubtractEasyB", 34, subtractionShown(10, 10)},
      {"SubtractMediumA", 2, subtractionShown(11, 0)},
      {"SubtractMediumA", 10, subtractionShown(19, 0)},
      {"SubtractMediumA", 11, subtractionShown(11, 1)},
      {"SubtractMediumA", 65, subtractionShown(11, 7)},
      {"SubtractMediumA", 73, subtractionShown(19, 7)},
      {"SubtractMediumB", 2, subtractionShown(11, 8)},
      {"SubtractMediumB", 10, subtractionShown(19, 8)},
      {"SubtractMediumB", 29, subtractionShown(11, 11)},
      {"SubtractMediumB", 38, subtractionShown(12, 12)},
      {"SubtractMediumB", 73, subtractionShown(19, 19)},
      {"SubtractHardA", 2, subtractionShown(20, 0)},
      {"SubtractHardA", 3, subtractionShown(20, 1)},
      {"SubtractHardA", 4, subtractionShown(21, 1)},
      {"SubtractHardA", 5, subtractionShown(20, 2)},
      {"SubtractHardA", 60, subtractionShown(23, 10)},
      {"SubtractHardA", 106, subtractionShown(33, 13)},
      {"SubtractHardA", 107, subtractionShown(20, 14)},
      {"SubtractHardA", 117, subtractionShown(30, 14)},
      {"SubtractHardB", 2, subtractionShown(31, 14)},
      {"SubtractHardB", 5, subtractionShown(34, 14)},
      {"SubtractHardB", 6, subtractionShown(20, 15)},
      {"SubtractHardB", 22, subtractionShown(20, 16)},
      {"SubtractHardB", 96, subtractionShown(20, 20)},
      {"SubtractHardB", 116, subtractionShown(40, 20)},
      {"TrainingSubtractEasyA", 12, subtractionShown(10, 0)},
      {"TrainingSubtractEasyB", 6, subtractionShown(10, 3)},
      {"TrainingSubtractMediumA", 65, subtractionShown(11, 7)},
      {"TrainingSubtractMediumB", 10, subtractionShown(19, 8)},
      {"TrainingSubtractHardA", 106, subtractionShown(33, 13)},
      {"TrainingSubtractHardB", 96, subtractionShown(20, 20)},
  };
  for (const auto& c : cases) {
    Shown all = everyProblemOf(s, c.bank);
    // The cast also covers a frame below 2 in the table: the negative index turns into a huge
    // unsigned number and fails here instead of reading outside the list.
    ASSERT_LT(static_cast<std::size_t>(c.frame - 2), all.size()) << c.bank;
    EXPECT_EQ(all[static_cast<std::size_t>(c.frame - 2)], c.shown)
        << c.bank << " frame " << c.frame;
  }
}

// The frames of a bank where the door asks for a difference of 0.
std::vector<int> zeroFrames(const Shown& shown) {
  std::vector<int> frames;
  // Adds 2 to turn a list index back into a frame number, the reverse of the frame - 2 used for
  // the named frames.
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i].answer == "0") frames.push_back(static_cast<int>(i) + 2);
  return frames;
}

// Drops the one-letter side mark and reads the rest, so "L19" gives 19. A label without digits
// after the first character makes std::stoi throw, which fails the test.
int operandOf(const std::string& label) {
  return std::stoi(label.substr(1));
}

// Both ends are included: {4, 10} stands for seven values.
struct Span {
  int first, last;
  bool operator==(const Span&) const = default;
};

std::set<int> spanSet(Span span) {
  std::set<int> all;
  for (int v = span.first; v <= span.last; ++v) all.insert(v);
  return all;
}

// What one side uses as a whole. The spans are compared as complete sets, so a gap inside a span
// fails as surely as a value beyond it. zeroAt lists frames in rising order and is empty where the
// side never reaches 0, as in SubtractMediumA, whose smallest difference is 11 - 7 = 4.
struct BankShape {
  const char* bank;
  Span minuends, subtrahends, differences;
  std::vector<int> zeroAt;
};

// The labels each door must carry and the answers each side can ask for.
TEST_F(SubtractBankTest, EachSideUsesExactlyItsOperandLabelsAndAnswers) {
  // A span's end need not come from the last problem. SubtractHardA reaches minuend 33 through 33
  // - 13, while its final subtrahend, 14, stops at 30 because of the cut.
  const BankShape shapes[] = {
      {"SubtractEasyA", {0, 10}, {0, 3}, {0, 10}, {2, 13, 23, 32}},
      {"SubtractEasyB", {4, 10}, {3, 10}, {0, 7}, {7, 14, 20, 25, 29, 32, 34}},
      {"SubtractMediumA", {11, 19}, {0, 7}, {4, 19}, {}},
      {"SubtractMediumB", {11, 19}, {8, 19}, {0, 11}, {29, 38, 46, 53, 59, 64, 68, 71, 73}},
      {"SubtractHardA", {20, 33}, {0, 14}, {6, 20}, {}},
      {"SubtractHardB", {20, 40}, {14, 20}, {0, 20}, {96}},
  };
  for (const auto& shape : shapes) {
    Shown shown = everyProblemOf(s, shape.bank);
    std::set<int> minuends, subtrahends, differences;
    for (const auto& p : shown) {
      minuends.insert(operandOf(p.left));
      subtrahends.insert(operandOf(p.right));
      differences.insert(std::stoi(p.answer));
    }
    EXPECT_EQ(minuends, spanSet(shape.minuends)) << shape.bank;
    EXPECT_EQ(subtrahends, spanSet(shape.subtrahends)) << shape.bank;
    EXPECT_EQ(differences, spanSet(shape.differences)) << shape.bank;
    EXPECT_EQ(zeroFrames(shown), shape.zeroAt) << shape.bank;
  }
}

// Where a problem stands follows from its operands alone.
TEST_F(SubtractBankTest, FramesFollowFromTheOperands) {
  Shown mediumA = everyProblemOf(s, "SubtractMediumA");
  // Nine minuends per subtrahend give index 9 * sub + m - 11. For 19 - 7 that is 63 + 8 = 71, the
  // last of 72 problems. at() throws if the list is too short.
  for (int sub = 0; sub <= 7; ++sub)
    for (int m = 11; m <= 19; ++m)
      EXPECT_EQ(mediumA.at(static_cast<std::size_t>(9 * sub + m - 11)), subtractionShown(m, sub));

  Shown hardA = everyProblemOf(s, "SubtractHardA");
  Shown hardB = everyProblemOf(s, "SubtractHardB");
  for (int sub = 0; sub <= 20; ++sub)
    for (int m = 20; m <= sub + 20; ++m) {
      // Subtrahend sub has sub + 1 minuends, so sub * (sub + 1) / 2 problems come before its
      // first. For 31 - 14: 105 + 11 = 116, one past side A's last index 115, hence index 0 of
      // side B.
      std::size_t position = static_cast<std::size_t>(sub * (sub + 1) / 2 + m - 20);
      const ShownProblem& shown = position <= 115 ? hardA.at(position) : hardB.at(position - 116);
      EXPECT_EQ(shown, subtractionShown(m, sub)) << "position " << position;
    }
}

TEST_F(SubtractBankTest, EachFrameTakesBackTheAdditionOfTheSameFrame) {
  for (const char* difficulty : {"Easy", "Medium", "Hard"})
    for (char side : {'A', 'B'}) {
      std::string tail = std::string(difficulty) + side;
      Shown additions = everyProblemOf(s, "Addition" + tail);
      Shown subtractions = everyProblemOf(s, "Subtract" + tail);
      ASSERT_EQ(subtractions.size(), additions.size()) << tail;
      for (std::size_t i = 0; i < additions.size(); ++i) {
        int a = operandOf(additions[i].left), b = operandOf(additions[i].right);
        // The addition a + b becomes (a + b) - a, so the left addend is taken away and the right
        // one is the answer. The last problem of AdditionHardA, 14 + 16, pairs with 30 - 14 = 16.
        EXPECT_EQ(subtractions[i], subtractionShown(a + b, a)) << tail << " frame " << i + 2;
      }
    }
}

TEST_F(SubtractBankTest, NoProblemStandsInTwoDifficulties) {
  // Keyed by the two operand labels; insert reports false when a pair was already there. Training
  // banks stay out because they repeat the mission lists and would all count as duplicates.
  std::set<std::pair<std::string, std::string>> seen;
  for (const char* difficulty : {"Easy", "Medium", "Hard"})
    for (char side : {'A', 'B'})
      for (const auto& p : everyProblemOf(s, bankName("", difficulty, side)))
        EXPECT_TRUE(seen.insert({p.left, p.right}).second) << difficulty << side << ": " << p;
  EXPECT_EQ(seen.size(), 66u + 144u + 231u);
}

// r is the random value handed to the bank when it is made. With N problems the expected frame is
// floor(r * N) + 2: 0.5 on the 116 of SubtractHardA gives 58 + 2 = 60.
struct DrawCase {
  const char* bank;
  double r;
  int frame;
  ShownProblem shown;
};

TEST_F(SubtractBankTest, DrawsAtTheEndsAndMiddleWriteOnlyTheirSide) {
  const DrawCase cases[] = {
      {"SubtractEasyA", 0, 2, subtractionShown(0, 0)},
      {"SubtractEasyA", kJustBelowOne, 34, subtractionShown(5, 3)},
      {"SubtractEasyB", 0, 2, subtractionShown(6, 3)},
      {"SubtractEasyB", kJustBelowOne, 34, subtractionShown(10, 10)},
      {"SubtractMediumA", 0, 2, subtractionShown(11, 0)},
      {"SubtractMediumA", kJustBelowOne, 73, subtractionShown(19, 7)},
      {"SubtractMediumB", 0, 2, subtractionShown(11, 8)},
      {"SubtractMediumB", kJustBelowOne, 73, subtractionShown(19, 19)},
      {"SubtractHardA", 0, 2, subtractionShown(20, 0)},
      {"SubtractHardA", 0.5, 60, subtractionShown(23, 10)},
      {"SubtractHardA", kJustBelowOne, 117, subtractionShown(30, 14)},
      {"SubtractHardB", 0, 2, subtractionShown(31, 14)},
      {"SubtractHardB", kJustBelowOne, 116, subtractionShown(40, 20)},
      {"TrainingSubtractEasyA", 0, 2, subtractionShown(0, 0)},
      {"TrainingSubtractEasyB", kJustBelowOne, 34, subtractionShown(10, 10)},
      {"TrainingSubtractMediumA", kJustBelowOne, 73, subtractionShown(19, 7)},
      {"TrainingSubtractMediumB", 0, 2, subtractionShown(11, 8)},
      {"TrainingSubtractHardA", kJustBelowOne, 117, subtractionShown(30, 14)},
      {"TrainingSubtractHardB", 0, 2, subtractionShown(31, 14)},
  };
  for (const auto& c : cases) {
    std::string name = c.bank;
    // A reference to the root's field for the opposite door, so the check after the draw reads the
    // live value and not an earlier copy.
    std::string& otherSide = name.back() == 'A' ? s.root().MyProblemB : s.root().MyProblemA;
    otherSide = "untouched";
    auto bank = makeBank(s, name, c.r);
    EXPECT_EQ(bank->currentFrame(), c.frame) << name << " r=" << c.r;
    EXPECT_EQ(shownOn(s.root(), bank), c.shown) << name << " r=" << c.r;
    EXPECT_EQ(otherSide, "untouched") << name;
    bank->removeFromParent();
  }
  // Nothing may have been traced during the whole run. ADD_FAILURE does not stop the test, so each
  // stray line is reported.
  for (const auto& line : s.platform().trace.lines()) ADD_FAILURE() << line;
}

}  // namespace
