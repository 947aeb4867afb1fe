// The problem bank clip type: the family of 84 classes, the draw on frame 1, the
// problem frames, restarting a door, and the banks not built yet.

#include <gtest/gtest.h>

#include <set>

#include "banks/ProblemBank.h"
#include "tests/helpers/BankReading.h"

using testing_support::additionShown;
using testing_support::answerFieldOf;
using testing_support::makeBank;
using testing_support::Scenario;
using testing_support::shownOn;
using testing_support::ShownProblem;

namespace {

// Stands for the top end of the draw range; multiplied by a bank's problem count and floored it
// must give the last index, never the count itself.
constexpr double kJustBelowOne = platform::Random::kBelowOne;


// GoogleTest creates a new fixture object for each test, so scripted random values, answer fields
// and traces do not carry over from one test to the next. Within a test, the banks it makes share
// one root and its two answer fields.
class BankTest : public ::testing::Test {
 protected:
  void SetUp() override { s.launch(); }
  game::GameRoot& root() { return s.root(); }
  Scenario s;
};

TEST_F(BankTest, TheFamilyHasEightyFourClassesWithTheirFrameCounts) {
  std::set<std::string> expected;
  for (const auto& row : testing_support::kBankSizes)
    for (const char* prefix : {"", "Training"})
      for (auto [side, count] : {std::pair{"A", row.sideA}, std::pair{"B", row.sideB}}) {
        std::string name = std::string(prefix) + row.operation + row.difficulty + side;
        expected.insert(name);
        const game::BankClass* bank = game::findProblemBank(name);
        // A missing class must end the test here, because the lines below dereference the pointer.
        ASSERT_NE(bank, nullptr) << name;
        EXPECT_TRUE(s.platform().hasClass(name)) << name;
        // Classes without a problem list are still required to exist and to be registered with the
        // platform; only the size checks are skipped for them.
        if (!bank->built()) continue;
        EXPECT_EQ(bank->problems->size(), count) << name;
        // One frame more than there are problems, since frame 1 is used for the draw: 116 problems
        // make 117 frames.
        EXPECT_EQ(makeBank(s, name)->totalFrames(), static_cast<int>(count) + 1) << name;
      }
  std::set<std::string> listed;
  for (const auto& bank : game::problemBankClasses()) listed.insert(bank.name);
  EXPECT_EQ(listed, expected);
  // A set swallows repeated names, so the length of the class list is checked separately from its
  // contents.
  EXPECT_EQ(game::problemBankClasses().size(), 84u);
  EXPECT_EQ(game::findProblemBank("AdditionEasyC"), nullptr);
  EXPECT_EQ(game::findProblemBank("TrainingTrainingAdditionEasyA"), nullptr);
}

TEST_F(BankTest, EveryAdditionClassIsBuilt) {
  for (const char* difficulty : {"Easy", "Medium", "Hard"})
    for (const char* prefix : {"", "Training"})
      for (const char* side : {"A", "B"}) {
        std::string name = std::string(prefix) + "Addition" + difficulty + side;
        EXPECT_TRUE(game::findProblemBank(name)->built()) << name;
      }
}

TEST_F(BankTest, ATrainingBankSharesTheListOfItsMissionTwin) {
  for (const auto& bank : game::problemBankClasses()) {
    // Training entries are passed over because a second "Training" in front of their names finds
    // no class, and the null check would fail.
    if (bank.training) continue;
    const game::BankClass* twin = game::findProblemBank("Training" + bank.name);
    ASSERT_NE(twin, nullptr) << bank.name;
    EXPECT_EQ(twin->problems, bank.problems) << bank.name;
  }
}

struct DrawCase {
  const char* bank;
  double r;
  int frame;
  ShownProblem shown;
};

// Checks the draw formula with its N taken from each bank: r = 0.5 on 115 problems is 57.5,
// floored to 57, plus 2 gives frame 59. The bank must also be at rest on that frame once it has
// been made.
TEST_F(BankTest, TheDrawGoesToFrameFloorOfRTimesNPlusTwo) {
  // Fractions such as 114.0 / 115.0 sit exactly on the step between two frames. If the product
  // came out slightly under 114, the floor would give frame 115 instead of 116. The value 113.5 /
  // 115.0 lies in the middle of the step before and must stay on 115.
  const DrawCase cases[] = {
      {"AdditionEasyA", 0, 2, additionShown(0, 0)},
      {"AdditionEasyA", kJustBelowOne, 34, additionShown(3, 2)},
      {"AdditionEasyB", 0, 2, additionShown(3, 3)},
      {"AdditionEasyB", kJustBelowOne, 34, additionShown(10, 0)},
      {"AdditionMediumA", 0, 2, additionShown(0, 11)},
      {"AdditionMediumA", kJustBelowOne, 73, additionShown(7, 12)},
      {"AdditionMediumB", 0, 2, additionShown(8, 3)},
      {"AdditionMediumB", kJustBelowOne, 73, additionShown(19, 0)},
      {"AdditionHardA", 0, 2, additionShown(0, 20)},
      {"AdditionHardA", kJustBelowOne, 117, additionShown(14, 16)},
      {"AdditionHardB", 0, 2, additionShown(14, 17)},
      {"AdditionHardB", kJustBelowOne, 116, additionShown(20, 20)},
      {"TrainingAdditionHardB", 0.5, 59, additionShown(18, 4)},
      {"TrainingAdditionHardB", 114.0 / 115.0, 116, additionShown(20, 20)},
      {"TrainingAdditionHardB", 113.5 / 115.0, 115, additionShown(20, 19)},
      {"TrainingAdditionMediumA", 0.5, 38, additionShown(4, 7)},
      {"TrainingAdditionMediumB", 0.5, 38, additionShown(12, 0)},
      {"TrainingAdditionMediumA", 71.0 / 72.0, 73, additionShown(7, 12)},
      {"TrainingAdditionMediumB", 71.0 / 72.0, 73, additionShown(19, 0)},
      {"TrainingAdditionEasyA", 1.0 / 33.0, 3, additionShown(0, 1)},
      // A random source that ever handed out 1 (or more) still lands on the last frame.
      {"AdditionHardA", 1.0, 117, additionShown(14, 16)},
  };
  for (const auto& c : cases) {
    auto bank = makeBank(s, c.bank, c.r);
    EXPECT_EQ(bank->currentFrame(), c.frame) << c.bank << " r=" << c.r;
    EXPECT_EQ(shownOn(root(), bank), c.shown) << c.bank << " r=" << c.r;
    EXPECT_FALSE(bank->isPlaying()) << c.bank;
  }
}

TEST_F(BankTest, NoDrawEverLandsOutsideTheProblemFrames) {
  for (const auto& bankClass : game::problemBankClasses()) {
    if (!bankClass.built()) continue;
    auto bank = makeBank(s, bankClass.name, kJustBelowOne);
    EXPECT_EQ(bank->currentFrame(), bank->totalFrames()) << bankClass.name;
    // Three values for the three restarts below: the lowest draw, the highest, and one in between.
    s.platform().random.script({0, kJustBelowOne, 0.25});
    for (int draw = 0; draw < 3; ++draw) {
      // Going back to frame 1 runs the draw again within this call, so the frame read next is
      // already a problem frame and never 1.
      bank->gotoAndPlay(1);
      EXPECT_GE(bank->currentFrame(), 2) << bankClass.name;
      EXPECT_LE(bank->currentFrame(), bank->totalFrames()) << bankClass.name;
    }
  }
  for (const auto& line : s.platform().trace.lines()) ADD_FAILURE() << line;
}

TEST_F(BankTest, TheAnswerIsPublishedBeforeTheCallThatCreatedOrRestartedTheBankReturns) {
  // Emptied first, so the "11" read below can only have come from making the bank.
  root().MyProblemA = "";
  auto bank = makeBank(s, "AdditionMediumA", 0);
  EXPECT_EQ(root().MyProblemA, "11");  // no frame has passed

  // The value has to be scripted before the restart, because gotoAndPlay(1) draws at once. The
  // highest draw gives 7 + 12, hence "19".
  s.platform().random.script({kJustBelowOne});
  bank->gotoAndPlay(1);
  EXPECT_EQ(root().MyProblemA, "19");
  EXPECT_EQ(bank->currentFrame(), 73);

  // The same problem drawn again writes its answer again.
  root().MyProblemA = "stale";
  // The draw lands on frame 73, where the bank already stands. A bank that wrote its answer only
  // when the frame changed would leave "stale" in place.
  s.platform().random.script({kJustBelowOne});
  bank->gotoAndPlay(1);
  EXPECT_EQ(root().MyProblemA, "19");

  // Then it rests: time passing changes nothing.
  s.frames(10);
  EXPECT_EQ(bank->currentFrame(), 73);
  EXPECT_EQ(root().MyProblemA, "19");
}

TEST_F(BankTest, EachSideWritesOnlyItsOwnAnswerField) {
  for (const auto& bankClass : game::problemBankClasses()) {
    if (!bankClass.built()) continue;
    // The two fields get different texts, so copying one into the other would be noticed as well
    // as a direct write to the wrong side.
    root().MyProblemA = "untouched A";
    root().MyProblemB = "untouched B";
    auto bank = makeBank(s, bankClass.name, 0.5);
    std::string& own = answerFieldOf(root(), bankClass.name);
    std::string& other =
        bankClass.side == game::BankSide::A ? root().MyProblemB : root().MyProblemA;
    // Asks only that the own field was changed; which answer belongs to which frame is covered by
    // the draw table.
    EXPECT_NE(own, bankClass.side == game::BankSide::A ? "untouched A" : "untouched B")
        << bankClass.name;
    EXPECT_EQ(other, bankClass.side == game::BankSide::A ? "untouched B" : "untouched A")
        << bankClass.name;
  }
}

TEST_F(BankTest, TwoBanksOfOneScreenKeepTheirOwnAnswers) {
  // Both doors stay alive together and are made B first, so neither creation order nor a later
  // restart of one door may disturb the other's field. B goes from 3 + 3 = 6 to 10 + 0 = 10, while
  // A keeps 3 + 2 = 5.
  auto doorB = makeBank(s, "AdditionEasyB", 0);
  auto doorA = makeBank(s, "AdditionEasyA", kJustBelowOne);
  EXPECT_EQ(root().MyProblemB, "6");
  EXPECT_EQ(root().MyProblemA, "5");
  s.platform().random.script({kJustBelowOne});
  doorB->gotoAndPlay(1);
  EXPECT_EQ(root().MyProblemB, "10");
  EXPECT_EQ(root().MyProblemA, "5");
}

TEST_F(BankTest, ARestartedDoorIsClosedOpaqueAndKeepsItsParts) {
  auto bank = makeBank(s, "AdditionHardA", 0);
  auto left = bank->child("LeftDoor");
  auto right = bank->child("RightDoor");
  ASSERT_TRUE(left && right);
  // The rest positions are read from the fresh bank before anything moves, so the test holds
  // wherever the halves are laid out.
  const double restLeft = left->x, restRight = right->x;
  // The clips themselves are kept, not just their names: a restart has to reuse these objects,
  // since code holding a pointer to a door half would otherwise go on working with a discarded
  // one.
  const std::vector<platform::ClipPtr> parts = {left,
                                                right,
                                                left->child("OperatorLeft"),
                                                left->child("BackgroundLeft"),
                                                left->child("AccessGranted"),
                                                right->child("OperatorRight"),
                                                right->child("BackgroundRight")};
  for (const auto& p : parts) ASSERT_NE(p, nullptr);
  // Set once, ahead of both openings, so the label must survive two restarts in a row.
  left->child("AccessGranted")->gotoAndStop("Correct");

  struct Opening {
    const char* how;
    double leftX, rightX, alpha;
  };
  // A mission slides the halves apart; training fades them out.
  for (const Opening& opening :
       {Opening{"slide", -772, 742, 1}, Opening{"fade", restLeft, restRight, 0}}) {
    // Puts the door into its opened state by hand. The fade case leaves both halves at their rest
    // positions and changes only alpha, so position and opacity are each shown to be restored.
    left->x = opening.leftX;
    right->x = opening.rightX;
    left->alpha = right->alpha = opening.alpha;
    // Moves the signs to another operation, so the addition signs expected after the restart must
    // have been set anew and cannot be left over from the first draw.
    for (const char* sign : {"OperatorLeft", "BackgroundLeft"})
      left->child(sign)->gotoAndStop("Divide");
    for (const char* sign : {"OperatorRight", "BackgroundRight"})
      right->child(sign)->gotoAndStop("Divide");
    s.platform().random.script({kJustBelowOne});
    bank->gotoAndPlay(1);
    EXPECT_EQ(shownOn(root(), bank), additionShown(14, 16)) << opening.how;
    EXPECT_EQ(left->x, restLeft) << opening.how;
    EXPECT_EQ(right->x, restRight) << opening.how;
    EXPECT_EQ(left->alpha, 1.0) << opening.how;
    EXPECT_EQ(right->alpha, 1.0) << opening.how;
    // Looks the parts up again by name, in the same order as before, because the vectors are
    // compared place by place.
    const std::vector<platform::ClipPtr> now = {
        bank->child("LeftDoor"),        bank->child("RightDoor"),     left->child("OperatorLeft"),
        left->child("BackgroundLeft"),  left->child("AccessGranted"), right->child("OperatorRight"),
        right->child("BackgroundRight")};
    EXPECT_EQ(now, parts) << opening.how;
    // The light is its users' business alone.
    EXPECT_EQ(left->child("AccessGranted")->currentLabel(), "Correct") << opening.how;
  }
}

TEST_F(BankTest, ABankNotBuiltYetIsAnEmptyClipThatSaysSo) {
  for (const auto& bankClass : game::problemBankClasses()) {
    if (bankClass.built()) continue;
    root().MyProblemA = "A";
    root().MyProblemB = "B";
    // Must come before the bank is made: the trace is then compared as a whole, so exactly one
    // line, naming this class, is allowed.
    s.clearTrace();
    auto bank = makeBank(s, bankClass.name, 0.5);
    EXPECT_EQ(s.platform().trace.lines(),
              std::vector<std::string>{"Problem bank not built yet: " + bankClass.name});
    EXPECT_EQ(bank->numChildren(), 0u) << bankClass.name;
    EXPECT_EQ(bank->child("LeftDoor"), nullptr);
    // A restart and two frames of running time must not write either answer field, since an empty
    // clip has no problem to draw. Should all classes be built, this loop has nothing to check and
    // the test passes.
    bank->gotoAndPlay(1);
    s.frames(2);
    EXPECT_EQ(root().MyProblemA, "A") << bankClass.name;
    EXPECT_EQ(root().MyProblemB, "B") << bankClass.name;
    bank->removeFromParent();
  }
}

}  // namespace
