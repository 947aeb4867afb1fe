// Mission play: the lock layouts, the two doors taking turns in front, judging
// against the front door, the exit scene and the last lock.

#include <gtest/gtest.h>

#include "tests/helpers/MissionPlaySteps.h"

using namespace testing_support;

namespace {

// These tests answer problems on the play screen and follow what a right answer sets off: a lock
// opens, the front door slides apart, the doors change places and the opened one returns closed
// with a new problem. Which door is in front decides which answer counts, so the tests read it
// from the scenario instead of assuming it. Many waits are 0.75 or 0.8 seconds because the slide
// ends between 0.65 and 0.75 seconds after the answer. The layout table at the top also gives the
// number of locks a mission starts with.
struct Spot {
  double x, y;
};

// One mission and what its play screen must show. The locks are listed from Lock1 on, and the
// length of the list is also the expected starting value of MyLocks.
struct LayoutCase {
  std::string operation;
  int mission;
  int panelFrame;
  std::string difficulty;
  std::vector<Spot> locks;
};

// The order is the order of opening, and consecutive locks lie 57 apart along one axis, as from
// 605 to 548. The five layouts hold 5, 7, 11, 17 and 23 locks.
const std::vector<Spot> kLayout1 = {{135, 605}, {135, 548}, {135, 491}, {135, 434}, {135, 377}};
const std::vector<Spot> kLayout2 = {{135, 663}, {135, 606}, {135, 549}, {135, 492},
                                    {135, 435}, {135, 378}, {135, 321}};
const std::vector<Spot> kLayout3 = {{135, 663}, {135, 606}, {192, 606}, {192, 549},
                                    {135, 549}, {135, 492}, {135, 435}, {78, 435},
                                    {78, 378},  {135, 378}, {135, 321}};
const std::vector<Spot> kLayout4 = {{135, 663}, {78, 663},  {78, 606},  {78, 549},  {135, 549},
                                    {135, 606}, {192, 606}, {192, 549}, {192, 492}, {135, 492},
                                    {78, 492},  {78, 435},  {135, 435}, {192, 435}, {192, 378},
                                    {135, 378}, {135, 321}};
const std::vector<Spot> kLayout5 = {
    {221, 671}, {164, 671}, {107, 671}, {50, 671},  {50, 614},  {50, 557},  {107, 557}, {107, 614},
    {164, 614}, {221, 614}, {221, 557}, {164, 557}, {164, 500}, {107, 500}, {50, 500},  {50, 443},
    {107, 443}, {164, 443}, {221, 443}, {221, 386}, {164, 386}, {107, 386}, {107, 329}};

class LockLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LockLayout, SetsThePanelTheLocksAndTheBanks) {
  const auto& c = GetParam();
  Scenario s;
  loadPlayer(s);
  toPlay(s, c.operation, c.mission);
  auto& r = s.root();
  EXPECT_EQ(r.MissionMap->currentFrame(), c.panelFrame);
  EXPECT_EQ(r.MyLocks, static_cast<int>(c.locks.size()));
  // All 23 locks are checked for every layout, since the largest one uses them all. The index
  // counts from zero while the locks count from one.
  for (std::size_t i = 0; i < 23; ++i) {
    auto& lock = r.Lock(static_cast<int>(i) + 1);
    if (i < c.locks.size()) {
      EXPECT_EQ(lock->x, c.locks[i].x) << "Lock" << i + 1;
      EXPECT_EQ(lock->y, c.locks[i].y) << "Lock" << i + 1;
    } else {
      // Locks past the layout's count keep their authored place and look.
      EXPECT_EQ(lock->x, 1310) << "Lock" << i + 1;
      EXPECT_EQ(lock->y, 768) << "Lock" << i + 1;
    }
    EXPECT_DOUBLE_EQ(lock->alpha, 0.35) << "Lock" << i + 1;
  }
  EXPECT_EQ(r.Pulse->x, c.locks[0].x);
  EXPECT_EQ(r.Pulse->y, c.locks[0].y);
  // The bank names are put together from operation, difficulty and side: mission 1 of Addition
  // gives AdditionEasyB and AdditionEasyA.
  EXPECT_EQ(r.MyDifficultyB, c.operation + c.difficulty + "B");
  EXPECT_EQ(r.MyDifficultyA, c.operation + c.difficulty + "A");
  EXPECT_EQ(r.DoorB->className(), r.MyDifficultyB);
  EXPECT_EQ(r.DoorA->className(), r.MyDifficultyA);
  // A higher child index lies further in front, so play begins with door B at the back, the shadow
  // between them and door A to be answered first.
  EXPECT_EQ(r.getChildIndex(r.DoorB), 1);
  EXPECT_EQ(r.getChildIndex(r.DoorShadowFade), 2);
  EXPECT_EQ(r.getChildIndex(r.DoorA), 3);
  EXPECT_EQ(r.DoorShadowFade->className(), "DoorShadow");
  for (const auto& door : {r.DoorA, r.DoorShadowFade, r.DoorB}) {
    EXPECT_EQ(door->x, 791);
    EXPECT_EQ(door->y, 384);
  }
  EXPECT_EQ(r.myExitPic->className(), "ExitScene" + std::to_string(c.mission));
  // The exit scene is already created at this point but has no parent; it is put on the stage
  // later, when two locks remain.
  EXPECT_FALSE(r.myExitPic->parent());
}

// In these cases missions 1 to 5 are Easy, 6 to 10 Medium and 11 to 15 Hard, and the panel repeats
// every five missions. Mission 12, for example, is Hard with panel 2, the same as mission 7.
INSTANTIATE_TEST_SUITE_P(FiveKinds, LockLayout,
                         ::testing::Values(LayoutCase{"Addition", 1, 1, "Easy", kLayout1},
                                           LayoutCase{"Addition", 6, 1, "Medium", kLayout1},
                                           LayoutCase{"Divide", 11, 1, "Hard", kLayout1},
                                           LayoutCase{"Subtract", 7, 2, "Medium", kLayout2},
                                           LayoutCase{"Addition", 12, 2, "Hard", kLayout2},
                                           LayoutCase{"Subtract", 8, 3, "Medium", kLayout3},
                                           LayoutCase{"All", 3, 3, "Easy", kLayout3},
                                           LayoutCase{"Multiply", 4, 4, "Easy", kLayout4},
                                           LayoutCase{"AddSubtract", 14, 4, "Hard", kLayout4},
                                           LayoutCase{"MultiplyDivide", 5, 5, "Easy", kLayout5},
                                           LayoutCase{"Addition", 15, 5, "Hard", kLayout5}));

TEST(Doors, ARightAnswerOpensALockAndBringsTheOtherDoorToTheFront) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s);
  auto& r = s.root();
  auto doorA = r.DoorA, doorB = r.DoorB;
  // Door B's problem is noted before the swap to show that it comes to the front with the problem
  // it already had.
  std::string firstB = r.MyProblemB;
  SoundLog sounds(s.platform());
  answerRight(s);
  EXPECT_EQ(r.MyLocks, 4);
  EXPECT_EQ(r.MySolution, "");
  EXPECT_EQ(entryShown(s), "");
  EXPECT_EQ(sounds.count("BeepCorrect"), 1);
  EXPECT_EQ(sounds.count("Door"), 1);
  EXPECT_EQ(lightOf(doorA), "Correct");
  s.advance(0.25);
  EXPECT_DOUBLE_EQ(r.Lock(1)->alpha, 1);
  EXPECT_DOUBLE_EQ(r.Lock(2)->alpha, 0.35);
  s.advance(0.3);
  EXPECT_EQ(r.Pulse->x, 135);
  EXPECT_EQ(r.Pulse->y, 548);
  // Still sliding: A is in front, its halves on their way out.
  EXPECT_TRUE(doorAInFront(s));
  EXPECT_LT(doorA->child("LeftDoor")->x, -500);
  EXPECT_GT(doorA->child("RightDoor")->x, 500);
  // Scripted right before the swap, where door A draws its new problem, so that the draw is the
  // same in each run.
  s.platform().random.script({0.0});
  s.advance(0.2);
  // The swap: A behind the shadow, B in front, and A has drawn anew.
  EXPECT_EQ(r.getChildIndex(doorA), 1);
  EXPECT_EQ(r.getChildIndex(r.DoorShadowFade), 2);
  EXPECT_EQ(r.getChildIndex(doorB), 3);
  EXPECT_EQ(frontAnswer(s), firstB);
  // The door behind is never judged.
  if (r.MyProblemA != firstB) {
    keys(s, r.MyProblemA + "E");
    EXPECT_EQ(r.MyLocks, 4);
    EXPECT_EQ(lightOf(doorA), "Wrong");
    // Both lights turn to Wrong, although the answer was compared with the front door alone.
    EXPECT_EQ(lightOf(doorB), "Wrong");
  }
  answerRight(s);
  EXPECT_EQ(r.MyLocks, 3);
  EXPECT_EQ(lightOf(doorB), "Correct");
  s.advance(0.9);
  EXPECT_TRUE(doorAInFront(s));
  EXPECT_EQ(r.getChildIndex(doorB), 1);
  EXPECT_EQ(r.getChildIndex(r.DoorShadowFade), 2);
  EXPECT_DOUBLE_EQ(r.DoorShadowFade->alpha, 1);
}

// The halves as the bank's author placed them.
void expectClosed(Scenario& s, const platform::ClipPtr& bank) {
  // The expected places come from the bank's scene definition, not from fixed numbers, so the
  // check works for whichever bank the mission uses.
  const auto* def = s.platform().scenes.find(bank->className());
  // A failed assertion here returns from this helper only; the calling test carries on.
  ASSERT_NE(def, nullptr);
  for (const auto& placement : def->children) {
    if (placement.name != "LeftDoor" && placement.name != "RightDoor") continue;
    auto half = bank->child(placement.name);
    EXPECT_EQ(half->x, placement.x) << bank->name() << "." << placement.name;
    EXPECT_DOUBLE_EQ(half->alpha, 1) << bank->name() << "." << placement.name;
  }
}

TEST(Doors, TheSameAnswerTwiceWithinTheSlideOpensTwoLocksAndSwapsOnce) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s, "Addition", 2);
  auto& r = s.root();
  auto doorA = r.DoorA;
  // The answer is kept now because door A stays in front and keeps its problem during the slide,
  // so the same keys are right a second time.
  std::string answer = r.MyProblemA;
  answerRight(s);
  s.advance(0.3);
  keys(s, answer + "E");
  EXPECT_EQ(r.MyLocks, 5);
  s.advance(0.6);  // 0.9 s after the first answer
  // The first slide alone would have swapped the doors by 0.75 seconds. The second answer at 0.3
  // began it anew, so the swap is due by 1.05.
  EXPECT_TRUE(doorAInFront(s));
  s.advance(0.15);
  EXPECT_FALSE(doorAInFront(s));
  EXPECT_EQ(r.getChildIndex(doorA), 1);
  // The restarted door stands closed, and stays closed: no slide runs on over it.
  expectClosed(s, doorA);
  // Long enough for a leftover of the first slide to move the halves of the restarted door, if one
  // were still running.
  s.advance(1.0);
  expectClosed(s, doorA);
  EXPECT_DOUBLE_EQ(r.Lock(2)->alpha, 1);
  EXPECT_EQ(r.Pulse->y, 549);  // on Lock3
}

TEST(Doors, WithinTheLastButOneSlideTheSameAnswerAgainOpensTheLastLockAndWins) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s, "Addition", 1);
  auto& r = s.root();
  // Stops with two locks left, so the two quick answers below open the last two within a single
  // slide.
  openLocksUntil(s, 2);
  std::string answer = frontAnswer(s);
  answerRight(s);
  s.advance(0.3);
  keys(s, answer + "E");
  EXPECT_EQ(r.MyLocks, 0);
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 14; }, 3));
  // Two answers fell into the slide, but the win must be announced a single time.
  EXPECT_EQ(s.traceCount("MISSION SUCCESSFUL"), 1);
  EXPECT_EQ(s.storeFile("Player1Data6")["values"]["Player1Addition1"], 1);
}

TEST(Doors, BackDuringTheLastDoorsSlideForfeitsTheWin) {
  // Right after the answer, in the middle of the slide, and shortly before its end, where the win
  // would be decided.
  for (double backAfter : {0.0, 0.35, 0.65}) {
    SCOPED_TRACE(backAfter);
    Scenario s;
    loadPlayer(s);
    toCountdown(s, "Addition", 1);
    openLocksUntil(s, 1);
    answerRight(s);
    s.advance(backAfter);
    ASSERT_TRUE(s.tap("BackButton"));
    s.advance(5);
    EXPECT_EQ(s.location(), "ChooseOperation");
    EXPECT_FALSE(s.traced("MISSION SUCCESSFUL"));
    // The stored result for the mission is still 0, where a win would have written 1.
    EXPECT_EQ(s.storeFile("Player1Data6")["values"]["Player1Addition1"], 0);
  }
}

TEST(Doors, EveryRestartedDoorIsClosedWhenItComesToTheFront) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s, "Addition", 3);
  for (int answer = 1; answer <= 6; ++answer) {
    auto opened = doorAInFront(s) ? s.root().DoorA : s.root().DoorB;
    answerRight(s);
    s.advance(0.75);
    // The front must have changed: if door A was opened, it may no longer be in front, and the
    // same goes for door B.
    ASSERT_NE(doorAInFront(s), opened == s.root().DoorA);
    expectClosed(s, opened);
    expectClosed(s, doorAInFront(s) ? s.root().DoorA : s.root().DoorB);
  }
  // Mission 3 starts with 11 locks, and six answers leave five.
  EXPECT_EQ(s.root().MyLocks, 5);
}

TEST(Doors, TheExitSceneShowsWhenTwoLocksRemain) {
  // The shortest and the longest layout, with 5 and 23 locks, show that the scene depends on the
  // locks remaining and not on the number of answers.
  for (int mission : {1, 5}) {
    Scenario s;
    loadPlayer(s);
    toCountdown(s, "Addition", mission);
    auto& r = s.root();
    int count = r.MyLocks;
    for (int answer = 1; answer <= count - 2; ++answer) {
      // Checked before each answer. With five locks the loop runs three times, and its last check
      // comes with three locks still closed.
      EXPECT_FALSE(r.ExitMovieLoader->hasChild(r.myExitPic)) << mission << " after " << answer - 1;
      answerRight(s);
      s.advance(0.75);
    }
    EXPECT_TRUE(r.ExitMovieLoader->hasChild(r.myExitPic)) << mission;
    EXPECT_EQ(r.myExitPic->className(), "ExitScene" + std::to_string(mission));
  }
}

TEST(Doors, TheLastLockStopsTheCountdownAtOnceAndLeadsToTheWinAfterTheSlide) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s);
  auto& r = s.root();
  for (int lock = 1; lock <= 4; ++lock) {
    answerRight(s);
    s.advance(0.8);
  }
  // Lets the countdown move on before its reading is kept, so the later comparison is made with a
  // value in the middle of the count.
  s.advance(2.0);
  std::string shown = digitsShown(r.MissionTimer.get());
  bool aInFront = doorAInFront(s);
  auto front = aInFront ? r.DoorA : r.DoorB;
  auto behind = aInFront ? r.DoorB : r.DoorA;
  answerRight(s);
  EXPECT_EQ(r.MyLocks, 0);
  EXPECT_FALSE(countdownOf(s)->myTimer.running());
  // The door behind leaves at once; its field stays until the slide has ended.
  EXPECT_FALSE(behind->parent());
  EXPECT_TRUE(front->parent());
  // Created after the last answer, whose own sounds would otherwise be in the log. An empty log
  // then shows that the key pressed during the slide was ignored.
  SoundLog sounds(s.platform());
  keys(s, "E");
  EXPECT_TRUE(sounds.symbols.empty());
  s.advance(0.65);
  EXPECT_EQ(s.location(), "PlayingMission");
  // MyLocks is already 0, but the fifth lock does not light up until the slide has ended.
  EXPECT_DOUBLE_EQ(r.Lock(5)->alpha, 0.35);
  s.advance(0.1);
  // The slide has ended: the last lock, and the arm leaves.
  EXPECT_EQ(s.location(), "MissionWin");
  EXPECT_TRUE(s.traced("MISSION SUCCESSFUL"));
  EXPECT_FALSE(r.DoorA || r.DoorB || r.DoorShadowFade);
  EXPECT_FALSE(front->parent());
  EXPECT_FALSE(r.EnterScreen || r.BackButton || r.Pulse || r.TimerCodeRed);
  // Arm, timer and panel stay for the arm's exit and are gone once frame 14 is reached.
  EXPECT_TRUE(r.MyArm && r.MissionTimer && r.MissionMap);
  EXPECT_EQ(digitsShown(r.MissionTimer.get()), shown);
  s.advance(0.25);
  EXPECT_DOUBLE_EQ(r.Lock(5)->alpha, 1);
  EXPECT_EQ(s.frame(), 12);
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 14; }, 0.6));
  EXPECT_EQ(s.location(), "MissionSuccess");
  EXPECT_FALSE(r.MyArm || r.MissionTimer || r.MissionMap);
}

}  // namespace
